/*
 * Checks how planar picture files become one-byte-per-pixel pictures. The tests write small
 * made-up files into a temporary folder, load them through a fresh game, then compare whole
 * buffers. Reading puts a file's bytes into the shared load buffer; conversion combines its five
 * bit planes into 320 x 200 colours from 0 to 31 and leaves that buffer zeroed. Because the load
 * buffer outlives a single load, several tests check what a short, missing or unreadable file
 * leaves in it. Buffers are prefilled with marker values so that an unwanted or skipped write
 * shows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "display/pictures.hpp"
#include "machine.hpp"
#include "pc/file_system.hpp"
#include "pc/temp_dir.hpp"

namespace blockshift {
namespace {

using display::kPictureFileBytes;
using display::kPlaneBytes;
using testing::TempDir;

constexpr std::size_t offsetOf(unsigned x, unsigned y) { return y * 320u + x; }

// True as well when n is 0, since there is then no byte that differs.
bool allBytes(const std::uint8_t* begin, std::size_t n, std::uint8_t v) {
    return std::all_of(begin, begin + n, [v](std::uint8_t b) { return b == v; });
}

// The colour of (x, y) as the file format defines it, computed bit by bit.
std::uint8_t colourInFile(const std::vector<std::uint8_t>& file, unsigned x, unsigned y) {
    unsigned colour = 0;
    for (unsigned p = 0; p < 5; ++p) {
        // Planes follow one another, each with 40 bytes a row, and the leftmost pixel of a byte is
        // its highest bit. Pixel (9, 1) is therefore bit 6 of byte 41 in each plane.
        const std::uint8_t byte = file[p * kPlaneBytes + y * 40 + x / 8];
        colour |= ((byte >> (7 - x % 8)) & 1u) << p;
    }
    return static_cast<std::uint8_t>(colour);
}

class Loader : public ::testing::Test {
protected:
    // Declared before the machine because its path is needed to build it; members are also
    // destroyed in reverse, so the folder outlives the machine.
    TempDir dir;
    std::unique_ptr<testing::Machine> m = testing::makeMachine(dir.path());
    Game& g = m->game;
};

struct SmallFile {
    const char* what;
    // Pairs of file offset and value, applied over `fill`.
    std::vector<std::pair<std::size_t, std::uint8_t>> bytes; // everything else 0
    std::uint8_t fill;
    std::vector<std::pair<std::size_t, std::uint8_t>> pixels; // expected; everything else `rest`
    std::uint8_t rest;
};

TEST_F(Loader, ConvertsTheEdgeCasesOfTheFormat) {
    // Example: the last byte of plane 2 is file byte 23999. Its bit 0 is the rightmost pixel of
    // the last row, (319, 199), and plane 2 contributes 1 << 2, colour 4. In the last case 0x40 is
    // bit 6, so x is 1, and all five planes together give 31.
    const SmallFile cases[] = {
        {"all planes 0xFF", {}, 0xFF, {}, 31},
        {"all planes 0", {}, 0x00, {}, 0},
        {"bit 7 of plane 0's first byte", {{0, 0x80}}, 0, {{offsetOf(0, 0), 1}}, 0},
        {"bit 0 of plane 4's first byte", {{4 * kPlaneBytes, 0x01}}, 0, {{offsetOf(7, 0), 16}}, 0},
        {"last byte of plane 2", {{3 * kPlaneBytes - 1, 0x01}}, 0, {{offsetOf(319, 199), 4}}, 0},
        {"second row, all planes", {{40, 0x40}, {8040, 0x40}, {16040, 0x40}, {24040, 0x40},
                                    {32040, 0x40}}, 0, {{offsetOf(1, 1), 31}}, 0},
    };
    for (const SmallFile& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> file(kPictureFileBytes, c.fill);
        for (auto [at, v] : c.bytes) file[at] = v;
        dir.write("qlevel1.vga", file);
        // Five planes cannot produce 0xEE, so a pixel the conversion skips fails the comparison.
        g.pictures.levelPicture.fill(0xEE);
        display::loadLevelPicture(g, 1);
        std::vector<std::uint8_t> expected(64000, c.rest);
        for (auto [at, v] : c.pixels) expected[at] = v;
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), g.pictures.levelPicture.begin()));
        EXPECT_TRUE(allBytes(g.pictures.loadBuffer.data(), kPictureFileBytes, 0));
    }
}

TEST_F(Loader, ConvertsEveryPixelOfAnArbitraryFile) {
    // A fixed seed gives the same file on every run, so a failing pixel can be reproduced.
    std::mt19937 random(7);
    std::vector<std::uint8_t> file(kPictureFileBytes);
    for (auto& b : file) b = static_cast<std::uint8_t>(random());
    // A longer file converts as its first 40000 bytes.
    std::vector<std::uint8_t> longer = file;
    // The tail is 0xFF and `file` keeps its original length, so it can serve as the reference
    // below.
    longer.resize(kPictureFileBytes + 1234, 0xFF);
    dir.write("qlevel2.vga", longer);
    display::loadLevelPicture(g, 2);
    for (unsigned y = 0; y < 200; ++y)
        for (unsigned x = 0; x < 320; ++x)
            ASSERT_EQ(g.pictures.levelPicture[offsetOf(x, y)], colourInFile(file, x, y))
                << x << "," << y;
}

TEST_F(Loader, EachLevelReadsItsOwnFile) {
    // All four files exist before the first load, so opening the wrong one gives a wrong pixel
    // count instead of a missing file.
    for (std::uint8_t level = 1; level <= 4; ++level) {
        std::vector<std::uint8_t> file(kPictureFileBytes, 0);
        std::fill_n(file.begin(), level, 0xFF); // colour 1 in the first 8 * level pixels
        dir.write("qlevel" + std::to_string(level) + ".vga", file);
    }
    for (std::uint16_t level = 1; level <= 4; ++level) {
        display::loadLevelPicture(g, level);
        const auto& p = g.pictures.levelPicture;
        EXPECT_EQ(std::count(p.begin(), p.end(), 1), 8 * level);
    }
    // There is no level 0 or 5: nothing is read and the picture stays.
    g.pictures.levelPicture.fill(9);
    // Still 3 afterwards means neither a read nor a conversion, which would zero it, took place.
    g.pictures.loadBuffer.fill(3);
    display::loadLevelPicture(g, 0);
    display::loadLevelPicture(g, 5);
    EXPECT_TRUE(allBytes(g.pictures.levelPicture.data(), 64000, 9));
    EXPECT_TRUE(allBytes(g.pictures.loadBuffer.data(), kPictureFileBytes, 3));
}

TEST_F(Loader, AShortFileKeepsTheRestOfTheLoadBuffer) {
    dir.write("full.vga", std::vector<std::uint8_t>(kPictureFileBytes, 0xFF));
    dir.write("short.vga", std::vector<std::uint8_t>(100, 0x00));
    ASSERT_TRUE(display::readPictureFile(g, "full.vga"));
    // A short file still counts as success; only the bytes it has are overwritten.
    ASSERT_TRUE(display::readPictureFile(g, "short.vga"));
    const auto& buffer = g.pictures.loadBuffer;
    EXPECT_TRUE(allBytes(buffer.data(), 100, 0x00));
    EXPECT_TRUE(allBytes(buffer.data() + 100, kPictureFileBytes - 100, 0xFF));

    // After a conversion the buffer is empty, so a short file gives its bytes, then zeros.
    display::convertPicture(g, g.pictures.winSheet);
    std::vector<std::uint8_t> shortFile(100, 0xFF);
    dir.write("qlevel3.vga", shortFile);
    display::loadLevelPicture(g, 3);
    const auto& p = g.pictures.levelPicture;
    EXPECT_TRUE(allBytes(p.data(), 800, 1)); // 100 bytes of plane 0: 800 pixels of colour 1
    EXPECT_TRUE(allBytes(p.data() + 800, 64000 - 800, 0));
}

TEST_F(Loader, AMissingFileGivesABlackPictureAndTouchesNothingElse) {
    EXPECT_FALSE(display::readPictureFile(g, "qlevel4.vga"));
    // Three different marker values: the level picture must be overwritten even though its file is
    // missing, while the two sheets must keep theirs.
    g.pictures.levelPicture.fill(7);
    g.pictures.winSheet.fill(8);
    g.pictures.tileSheet.fill(9);
    display::loadLevelPicture(g, 4);
    EXPECT_TRUE(allBytes(g.pictures.levelPicture.data(), 64000, 0));
    EXPECT_TRUE(allBytes(g.pictures.winSheet.data(), 64000, 8));
    EXPECT_TRUE(allBytes(g.pictures.tileSheet.data(), 64800, 9));
}

TEST_F(Loader, SheetsLoadIntoTheirBuffersAndAFailedOneLeavesTheOthers) {
    // Only the tile sheet gets a file, so the other sheet's load fails within the same call.
    dir.write("qtiles.vga", std::vector<std::uint8_t>(kPictureFileBytes, 0xFF));
    g.pictures.levelPicture.fill(5);
    g.pictures.winSheet.fill(6);
    g.pictures.tileSheet.fill(4); // bytes 64000 on are the dialog save area: never converted
    display::loadSheets(g);
    EXPECT_TRUE(allBytes(g.pictures.tileSheet.data(), 64000, 31));
    EXPECT_TRUE(allBytes(g.pictures.tileSheet.data() + 64000, 800, 4));
    EXPECT_TRUE(allBytes(g.pictures.winSheet.data(), 64000, 0)); // "qwins.vga" is missing
    EXPECT_TRUE(allBytes(g.pictures.levelPicture.data(), 64000, 5));
    EXPECT_TRUE(allBytes(g.pictures.loadBuffer.data(), kPictureFileBytes, 0));
}

TEST_F(Loader, TheSameFileGivesTheSamePictureWhateverCameBetween) {
    std::vector<std::uint8_t> a(kPictureFileBytes), b(kPictureFileBytes, 0xA5);
    // The values run 7, 138, 13 and so on; as 131 is odd, each run of 256 bytes holds every byte
    // value once.
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<std::uint8_t>(i * 131 + 7);
    dir.write("qlevel1.vga", a);
    dir.write("qlevel2.vga", b);
    display::loadLevelPicture(g, 1);
    // A copy, not a reference: the next two loads overwrite the level picture.
    const auto first = g.pictures.levelPicture;
    display::loadLevelPicture(g, 2);
    display::loadLevelPicture(g, 1);
    EXPECT_EQ(g.pictures.levelPicture, first);
}

// A disk on which every read fails after the file has opened.
class FailingReads : public platform::FileSystem {
public:
    // Counts attempts, then opens the real file, so the loader holds a genuine handle that it has
    // to give back.
    int openForReading(const std::filesystem::path& file) override {
        ++opens;
        return platform::standardFileSystem().openForReading(file);
    }
    int beginReplace(const std::filesystem::path& file) override {
        return platform::standardFileSystem().beginReplace(file);
    }
    // Reports failure without touching the destination.
    long read(int, std::uint8_t*, std::size_t) override { return -1; }
    bool write(int id, const std::uint8_t* src, std::size_t count) override {
        return platform::standardFileSystem().write(id, src, count);
    }
    bool close(int id, bool commit) override {
        ++closes;
        return platform::standardFileSystem().close(id, commit);
    }
    int opens = 0, closes = 0;
};

// A headless host that differs only in the disk it hands out, so the loader under test runs
// unchanged.
class HostWithFailingReads : public platform::HeadlessHost {
public:
    using HeadlessHost::HeadlessHost;
    platform::FileSystem& fileSystem() override { return disk; }
    FailingReads disk;
};

TEST(LoaderReadError, IsAFailureAndStillClosesTheFile) {
    TempDir dir;
    dir.write("qtiles.vga", std::vector<std::uint8_t>(kPictureFileBytes, 0xFF));
    // Host, Pc and Game are each built on the one before, so they are declared in this order and
    // destroyed in the reverse one.
    HostWithFailingReads host(dir.path());
    platform::Pc pc(host);
    auto g = std::make_unique<Game>(pc);
    // More attempts than DOS has handles: each must give its handle back.
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(display::readPictureFile(*g, "qtiles.vga"));
    // Shows that every attempt got as far as opening the file; without it, equal counts could also
    // mean that nothing was opened.
    EXPECT_EQ(host.disk.opens, 20);
    EXPECT_EQ(host.disk.closes, 20);
    // The file holds only 0xFF, so zeros show that none of it reached the buffer.
    EXPECT_TRUE(allBytes(g->pictures.loadBuffer.data(), kPictureFileBytes, 0));
}

} // namespace
} // namespace blockshift
