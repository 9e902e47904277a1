#pragma once
// A PC on a headless host in a fresh folder, and a vector that counts its calls.
#include <gtest/gtest.h>

#include "hosts/headless/headless_host.hpp"
#include "pc/pc.hpp"
#include "temp_dir.hpp"

namespace blockshift::testing {

struct CallCounter {
    int calls = 0;
    static void count(void* self) { ++static_cast<CallCounter*>(self)->calls; }
    platform::Vector vector() { return {&CallCounter::count, this}; }
};

class PcTest : public ::testing::Test {
  protected:
    TempDir dir;
    platform::HeadlessHost host{dir.path()};
    platform::Pc pc{host};
};

} // namespace blockshift::testing
