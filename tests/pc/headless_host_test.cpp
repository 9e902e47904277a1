// The headless host: input scheduled by refresh number, shift held for one keystroke,
// the refresh limit, captures, and the same frames for the same script.
#include <gtest/gtest.h>

#include "hosts/common/png_io.hpp"
#include "pc/schedule.hpp"
#include "platform_fixture.hpp"

namespace blockshift::platform {
namespace {

using testing::PcTest;

TEST_F(PcTest, ActionsRunAtTheirRefreshInTheOrderScheduled) {
    std::vector<std::string> log;
    auto note = [&](std::string what) {
        return [&log, what](HostEvents&) { log.push_back(what); };
    };
    host.at(2, note("2a"));
    host.at(0, note("0"));
    host.at(2, note("2b"));
    host.at(1, [&](HostEvents&) {
        log.push_back("1");
        host.at(1, note("1 again")); // scheduled for now: still in this pump
        host.at(2, note("2c"));
    });
    std::vector<std::uint64_t> when;
    for (int i = 0; i < 4; ++i) {
        const std::size_t before = log.size();
        pc.waitRetrace();
        for (std::size_t j = before; j < log.size(); ++j) when.push_back(pc.refreshes());
    }
    EXPECT_EQ(log, (std::vector<std::string>{"0", "1", "1 again", "2a", "2b", "2c"}));
    // An action for refresh R runs in the pump that opens the wait for refresh R + 1.
    EXPECT_EQ(when, (std::vector<std::uint64_t>{1, 2, 2, 3, 3, 3}));
}

TEST_F(PcTest, VirtualTimeJumpsStraightToEachDueEvent) {
    for (int i = 0; i < 1000; ++i) pc.waitRetrace();
    EXPECT_EQ(host.now(), kRefreshSchedule.dueAt(1000));
    EXPECT_EQ(host.presented(), 1000u);
}

// Takes one keystroke per tick as the game's tick handler does, and notes the shift flags
// read with it.
struct KeyTaker {
    Pc* pc;
    std::vector<std::pair<KeyStroke, std::uint8_t>> taken;
    static void tick(void* self) {
        auto* t = static_cast<KeyTaker*>(self);
        if (!t->pc->keyAvailable()) return;
        const KeyStroke key = t->pc->readKey();
        t->taken.emplace_back(key, t->pc->shiftFlags());
    }
};

constexpr KeyStroke kUp{0x48, 0}, kDown{0x50, 0}, kA{0x1E, 'a'};

TEST_F(PcTest, AShiftedKeystrokeHoldsShiftUntilItsTickIsOver) {
    KeyTaker taker{&pc, {}};
    pc.setVector(kTimerTickVector, {&KeyTaker::tick, &taker});
    host.shiftFlags(0, 0x04); // Ctrl held throughout
    host.key(0, kA);
    host.key(0, kA);
    host.keyWithShift(0, kUp, 0x02); // waits two ticks in the buffer behind the two letters
    host.key(0, kDown);
    host.keyWithShift(1, kUp, 0x01);
    host.key(1, kA);
    while (taker.taken.size() < 6) pc.idle();
    using Taken = std::vector<std::pair<KeyStroke, std::uint8_t>>;
    EXPECT_EQ(taker.taken,
              (Taken{{kA, 0x07}, {kA, 0x07}, {kUp, 0x07}, {kDown, 0x05}, {kUp, 0x05}, {kA, 0x04}}));
    EXPECT_EQ(pc.shiftFlags(), 0x04);
}

TEST_F(PcTest, AShiftedKeystrokeThatIsDroppedReleasesShiftAtOnce) {
    for (int i = 0; i < 15; ++i) host.key(0, kA);
    host.keyWithShift(0, kUp, 0x02);
    pc.idle();
    EXPECT_EQ(pc.shiftFlags(), 0x02);
    pc.idle(); // the first refresh; the host is pumped right after it
    pc.idle();
    EXPECT_EQ(pc.shiftFlags(), 0x00);
}

TEST_F(PcTest, TheRefreshLimitEndsTheProgramWithHostStop) {
    host.refreshLimit(100);
    EXPECT_THROW(for (;;) pc.waitRetrace(), HostStop);
    EXPECT_EQ(host.presented(), 100u);
}

TEST_F(PcTest, APresentWritesAsAPngInItsPaletteAndAsRawBytes) {
    pc.out(kDacWriteIndex, 5);
    for (std::uint8_t v : {63, 32, 1}) pc.out(kDacData, v);
    pc.frameBuffer()[screenOffset(3, 4)] = 5;
    std::vector<std::string> errors;
    host.onPresent([&](std::uint64_t n, const FrameBuffer& f, const DacPalette& p, bool) {
        if (n != 2) return;
        errors.push_back(writeIndexedPng(dir / "two.png", f, p));
        errors.push_back(writeRawFrame(dir / "two.raw", f));
    });
    pc.waitRetrace();
    pc.waitRetrace();
    pc.frameBuffer()[screenOffset(3, 4)] = 6;
    pc.waitRetrace();
    EXPECT_EQ(errors, (std::vector<std::string>{"", ""}));

    const std::vector<std::uint8_t> raw = dir.read("two.raw");
    ASSERT_EQ(raw.size(), kScreenBytes);
    EXPECT_EQ(raw[screenOffset(3, 4)], 5);
    IndexedImage png;
    ASSERT_EQ(readIndexedPng(dir / "two.png", png), "");
    EXPECT_EQ(png.pixels[screenOffset(3, 4)], 5);
    EXPECT_EQ(png.pixels[screenOffset(4, 4)], 0);
    EXPECT_EQ(png.palette[15], 255);
    EXPECT_EQ(png.palette[16], 130);
    EXPECT_EQ(png.palette[17], 4);

    EXPECT_EQ(writeRawFrame(dir / "now.raw", pc.frameBuffer()), "");
    EXPECT_EQ(dir.read("now.raw")[screenOffset(3, 4)], 6);
    EXPECT_NE(writeIndexedPng(dir / "missing" / "x.png", pc.frameBuffer(), pc.dac()), "");
}

TEST_F(PcTest, TheLastFrameIsWholeWhenKeptOnlyAfterPresentsSomethingLookedAt) {
    // The listener makes each present compare its frame; those changes never reach lastFrame().
    host.onPresent([](std::uint64_t, const FrameBuffer&, const DacPalette&, bool) {});
    pc.frameBuffer()[screenOffset(3, 4)] = 5;
    pc.waitRetrace();
    pc.waitRetrace();
    host.keepLastFrame();
    pc.frameBuffer()[screenOffset(5, 6)] = 7;
    pc.waitRetrace();
    EXPECT_EQ(host.lastFrame(), pc.frameBuffer());
}

// A small program: a dot that follows the mouse and a bar per tick, keys colour the corner.
std::vector<FrameBuffer> runScript(const std::filesystem::path& dir) {
    HeadlessHost host(dir);
    Pc pc(host);
    struct Program {
        Pc* pc;
        std::uint16_t ticks = 0;
        static void tick(void* self) {
            auto* p = static_cast<Program*>(self);
            p->pc->frameBuffer()[screenOffset(p->ticks++ % 320, 199)] = 9;
            if (p->pc->keyAvailable()) p->pc->frameBuffer()[0] = p->pc->readKey().ch;
        }
    } program{&pc};
    pc.setVector(kTimerTickVector, {&Program::tick, &program});
    for (int i = 0; i < 30; ++i) host.mouseMove(i, i * 5, i * 7);
    host.key(3, kA);
    host.keyWithShift(40, kUp, 0x02);
    host.refreshLimit(150);
    std::vector<FrameBuffer> frames;
    host.onPresent(
        [&](std::uint64_t, const FrameBuffer& f, const DacPalette&, bool) { frames.push_back(f); });
    pc.mouseReset();
    try {
        for (;;) {
            std::uint16_t x, y, b;
            pc.mouseState(x, y, b);
            pc.frameBuffer()[screenOffset(x, y)] = 4;
            pc.waitRetrace();
        }
    } catch (const HostStop&) {
    }
    return frames;
}

TEST(HeadlessHost, TheSameScriptGivesTheSameFrames) {
    testing::TempDir dir;
    const std::vector<FrameBuffer> first = runScript(dir.path());
    const std::vector<FrameBuffer> second = runScript(dir.path());
    ASSERT_EQ(first.size(), 150u);
    EXPECT_TRUE(first == second);
    EXPECT_NE(first[10], first[149]);
    EXPECT_EQ(first[20][0], 'a');
    EXPECT_EQ(first[149][0], 0); // the cursor key
}

} // namespace
} // namespace blockshift::platform
