// Whatever escapes a program's body ends it with one line and status 1, never an abort.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "cli/cli.hpp"

namespace blockshift::cli {
namespace {

TEST(Guarded, AnEscapingFailureIsOneLineAndStatusOne) {
    using Body = int (*)(int, char**);
    // Running out of memory has its own wording, other standard exceptions report their what()
    // text, and a thrown int has no text to give. The last body returns normally, so its status 2
    // passes through and stderr stays empty.
    const struct {
        Body body;
        int status;
        const char* says;
    } cases[] = {
        {[](int, char**) -> int { throw std::bad_alloc(); }, 1, "prog: out of memory\n"},
        {[](int, char**) -> int { throw std::runtime_error("disk on fire"); }, 1,
         "prog: disk on fire\n"},
        {[](int, char**) -> int { throw 7; }, 1, "prog: an unknown failure\n"},
        {[](int, char**) { return 2; }, 2, ""},
    };
    // Each case has its own capture, so one message cannot leak into the next comparison.
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(guarded("prog", c.body, 0, nullptr), c.status) << c.says;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.says);
    }
}

} // namespace
} // namespace blockshift::cli
