/*
 * Converts the kernel's running usage counters for the process into a CpuTime.
 */
#include "hosts/sdl/process_usage.hpp"

#include <sys/resource.h>

namespace blockshift::platform::sdl {

CpuTime processCpuTime() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // A tv_sec of 2 with tv_usec 500000 gives 2.5.
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return {seconds(u.ru_utime), seconds(u.ru_stime), static_cast<std::uint64_t>(u.ru_nvcsw)};
}

} // namespace blockshift::platform::sdl
