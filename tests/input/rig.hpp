#pragma once
// A whole system on the headless host: a fresh Game with the tick handler on vector 1Ch, a
// directory of its own, scheduled keys and mouse, and a disk that can be made to fail.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "game/clock.hpp"
#include "state/game.hpp"
#include "pc/file_system.hpp"
#include "hosts/headless/headless_host.hpp"
#include "pc/pc.hpp"

namespace blockshift::testing {

// Forwards to the host's disk unless told to fail reads or writes.
class FaultyFileSystem : public platform::FileSystem {
  public:
    explicit FaultyFileSystem(platform::FileSystem& real) : real_(real) {}
    bool failReads = false;
    bool failWrites = false;

    int openForReading(const std::filesystem::path& f) override { return real_.openForReading(f); }
    int beginReplace(const std::filesystem::path& f) override { return real_.beginReplace(f); }
    long read(int id, std::uint8_t* dst, std::size_t count) override {
        if (failReads) {
            // Some bytes arrive before the error, as a failing disk may leave them.
            for (std::size_t i = 0; i < count; ++i) dst[i] = 0xEE;
            return -1;
        }
        return real_.read(id, dst, count);
    }
    bool write(int id, const std::uint8_t* src, std::size_t count) override {
        // A full disk stores part of the bytes.
        if (failWrites) {
            real_.write(id, src, count / 2);
            return false;
        }
        return real_.write(id, src, count);
    }
    bool close(int id, bool commit) override { return real_.close(id, commit); }

  private:
    platform::FileSystem& real_;
};

class TestHost : public platform::HeadlessHost {
  public:
    TestHost(std::filesystem::path dir, bool mouse)
        : HeadlessHost(std::move(dir), mouse), faults(HeadlessHost::fileSystem()) {}
    platform::FileSystem& fileSystem() override { return faults; }
    FaultyFileSystem faults;
};

inline std::filesystem::path freshDirectory() {
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "blockshift-";
    name += info ? info->test_suite_name() : "test";
    name += '-';
    name += info ? info->name() : "";
    name += '-' + std::to_string(counter++);
    for (char& c : name)
        if (c == '/') c = '_';
    auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// "" when the two screens are equal, else where they first differ and how many pixels do.
inline std::string screenDiff(const FrameBuffer& actual, const FrameBuffer& expected) {
    std::size_t first = actual.size(), count = 0;
    for (std::size_t i = 0; i < actual.size(); ++i)
        if (actual[i] != expected[i]) {
            if (count++ == 0) first = i;
        }
    if (count == 0) return {};
    return std::to_string(count) + " pixels differ, the first at (" + std::to_string(first % 320) +
           ", " + std::to_string(first / 320) + "): " + std::to_string(actual[first]) +
           " instead of " + std::to_string(expected[first]);
}

// Keys as a BIOS reports them: set-1 scan code and character code.
constexpr platform::KeyStroke kEnter{0x1C, 0x0D};
constexpr platform::KeyStroke kEsc{0x01, 0x1B};
constexpr platform::KeyStroke kBackspace{0x0E, 0x08};
constexpr platform::KeyStroke kSpace{0x39, 0x20};
constexpr platform::KeyStroke kUp{0x48, 0};
constexpr platform::KeyStroke kRight{0x4D, 0};
constexpr platform::KeyStroke kF1{0x3B, 0};
constexpr platform::KeyStroke kF5{0x3F, 0};
constexpr platform::KeyStroke kDigit1{0x02, '1'};
constexpr platform::KeyStroke typed(char ch) {
    return {0x1E, static_cast<std::uint8_t>(ch)};
}

struct Rig {
    // Without `tickHandler` on vector 1Ch keystrokes stay in the BIOS buffer for a test to
    // translate itself.
    explicit Rig(bool mouse = true, bool tickHandler = true)
        : dir(freshDirectory()), host(dir, mouse), pc(host), g(pc) {
        if (tickHandler) pc.setVector(platform::kTimerTickVector, {&game::tickVector, &g});
    }
    ~Rig() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    std::uint64_t refresh() const { return host.presented(); }

    // Schedules the keystrokes `every` refreshes apart, starting `after` refreshes from now;
    // returns the refresh of the last. Five refreshes are more than one tick, so each reaches
    // the mailbox on a tick of its own.
    std::uint64_t type(std::initializer_list<platform::KeyStroke> keys, std::uint64_t after = 2,
                       std::uint64_t every = 5) {
        std::uint64_t at = refresh() + after;
        for (const auto& k : keys) {
            host.key(at, k);
            at += every;
        }
        return at - every;
    }
    std::uint64_t type(std::string_view letters, std::uint64_t after = 2) {
        std::uint64_t at = refresh() + after;
        for (char c : letters) {
            host.key(at, typed(c));
            at += 5;
        }
        return at - 5;
    }

    // Lets time pass at yield points until the host has handed over everything scheduled so
    // far: the PC pumps the host right after each tick or refresh.
    void deliver() {
        do pc.idle();
        while (host.pending() != 0);
    }
    // Lets time pass at yield points until `n` more ticks have run.
    void runTicks(std::uint64_t n) {
        const std::uint64_t until = pc.ticks() + n;
        while (pc.ticks() < until) pc.idle();
    }
    // Lets the display refresh `n` more times.
    void runRefreshes(std::uint64_t n) {
        for (std::uint64_t i = 0; i < n; ++i) pc.waitRetrace();
    }

    std::filesystem::path dir;
    TestHost host;
    platform::Pc pc;
    Game g;
};

} // namespace blockshift::testing
