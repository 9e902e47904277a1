#include <gtest/gtest.h>

#include "display/pictures.hpp"
#include "temp_dir.hpp"
#include "user_folder.hpp"

namespace blockshift::app {
namespace {

using testing::TempDir;

TEST(UserFolder, FollowsTheXdgRules) {
    EXPECT_EQ(userFolder("/data", "/home/p"), "/data/blockshift");
    EXPECT_EQ(userFolder(nullptr, "/home/p"), "/home/p/.local/share/blockshift");
    // An empty or relative XDG_DATA_HOME is to be ignored.
    EXPECT_EQ(userFolder("", "/home/p"), "/home/p/.local/share/blockshift");
    EXPECT_EQ(userFolder("data", "/home/p"), "/home/p/.local/share/blockshift");
    EXPECT_EQ(userFolder(nullptr, nullptr), "");
    EXPECT_EQ(userFolder(nullptr, "relative"), "");
}

std::vector<std::uint8_t> bytes(char c) {
    return std::vector<std::uint8_t>(100, static_cast<std::uint8_t>(c));
}

TEST(UserFolder, GetsTheMissingPicturesAndKeepsThePlayers) {
    TempDir installed, folder;
    for (const char* name : display::kPictureFiles) installed.write(name, bytes('i'));
    folder.write("qwins.vga", bytes('p'));   // repainted by the player
    folder.write("QLEVEL2.VGA", bytes('q')); // the game finds it whatever its case
    folder.write("alice.lv1", bytes('s'));

    EXPECT_EQ(copyMissingPictures(installed.path(), folder.path()), "");
    EXPECT_EQ(folder.entries(),
              (std::vector<std::string>{"QLEVEL2.VGA", "alice.lv1", "qlevel1.vga", "qlevel3.vga",
                                        "qlevel4.vga", "qtiles.vga", "qwins.vga"}));
    EXPECT_EQ(folder.read("qtiles.vga"), bytes('i'));
    EXPECT_EQ(folder.read("qwins.vga"), bytes('p'));
    EXPECT_EQ(folder.read("QLEVEL2.VGA"), bytes('q'));
    EXPECT_EQ(folder.read("alice.lv1"), bytes('s'));

    // A second start finds nothing to do, and a repainted picture stays.
    folder.write("qtiles.vga", bytes('r'));
    EXPECT_EQ(copyMissingPictures(installed.path(), folder.path()), "");
    EXPECT_EQ(folder.read("qtiles.vga"), bytes('r'));
}

TEST(UserFolder, CopiesWhatTheInstallationHas) {
    TempDir installed, folder;
    installed.write("qtiles.vga", bytes('i'));
    EXPECT_EQ(copyMissingPictures(installed.path(), folder.path()), "");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"qtiles.vga"});
    // No installation at all is no failure either: the game's warning names what is missing.
    EXPECT_EQ(copyMissingPictures(installed / "none", folder.path()), "");
}

TEST(UserFolder, NamesAFolderItCannotWriteTo) {
    TempDir installed, folder;
    installed.write("qtiles.vga", bytes('i'));
    const std::string failed = copyMissingPictures(installed.path(), folder / "gone");
    EXPECT_NE(failed.find("qtiles.vga"), std::string::npos) << failed;
}

// Links planted where a copy is made, to a file elsewhere or to nowhere, are never written
// through, and no picture becomes a link.
TEST(UserFolder, APlantedLinkIsNeverWrittenThrough) {
    TempDir installed, folder, outside;
    for (const char* name : display::kPictureFiles) installed.write(name, bytes('i'));
    outside.write("victim", bytes('v'));
    namespace fs = std::filesystem;
    fs::create_symlink(outside / "victim", folder / ".qlevel2.vga.copying");
    fs::create_symlink(outside / "made", folder / ".qlevel3.vga.copying");
    // Even names guessed from the process id are taken, never written through.
    const std::string pid = fs::read_symlink("/proc/self").string();
    for (int serial = 1; serial <= 20; ++serial)
        fs::create_symlink(outside / "victim",
                           folder / (".qtiles.vga.copying" + pid + "-" + std::to_string(serial)));

    EXPECT_EQ(copyMissingPictures(installed.path(), folder.path()), "");
    EXPECT_EQ(outside.read("victim"), bytes('v'));
    EXPECT_EQ(outside.entries(), std::vector<std::string>{"victim"});
    for (const char* name : display::kPictureFiles) {
        EXPECT_FALSE(fs::is_symlink(folder / name)) << name;
        EXPECT_EQ(folder.read(name), bytes('i')) << name;
    }
}

TEST(UserFolder, SaysWhyAPictureCouldNotBeCopied) {
    TempDir installed, folder;
    installed.write("qwins.vga", std::vector<std::uint8_t>((1 << 20) + 1, 1));
    EXPECT_EQ(copyMissingPictures(installed.path(), folder.path()),
              (installed / "qwins.vga").string() + ": larger than 1048576 bytes");
    EXPECT_TRUE(folder.entries().empty());
}

} // namespace
} // namespace blockshift::app
