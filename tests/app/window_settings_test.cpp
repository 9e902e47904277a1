/*
 * Checks that window settings survive a trip through their text form and through the file "window"
 * in the config folder. Reading never fails: whatever is missing, damaged or not a regular file
 * gives default values. Saving can fail, and then returns the reason as text, while an empty
 * string means success. The file tests each work in a temporary folder of their own.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "temp_dir.hpp"
#include "window_settings.hpp"

namespace blockshift::app {
namespace {

using testing::TempDir;

std::vector<std::uint8_t> text(const std::string& s) {
    return {s.begin(), s.end()};
}

// Cases whose file gives no valid size pass 0 for width and height, the default values. An absent
// x or y is kept apart from 0, which is a real position.
WindowSettings settings(int w, int h, std::optional<int> x = {}, std::optional<int> y = {},
                        bool full = false, bool told = false) {
    WindowSettings s;
    s.width = w, s.height = h, s.x = x, s.y = y, s.fullScreen = full, s.toldHelp = told;
    return s;
}

TEST(WindowSettings, TheWindowsClassIsTheDesktopEntrys) {
    std::ifstream entry(BLOCKSHIFT_DESKTOP_ENTRY);
    ASSERT_TRUE(entry) << BLOCKSHIFT_DESKTOP_ENTRY;
    std::vector<std::string> classes;
    // The prefix is 15 characters long, so substr(15) leaves the value. Collecting all matches
    // makes a missing or a repeated entry fail as well as a wrong one.
    for (std::string line; std::getline(entry, line);)
        if (line.starts_with("StartupWMClass=")) classes.push_back(line.substr(15));
    EXPECT_EQ(classes, std::vector<std::string>{kAppId});
}

TEST(WindowSettings, TheConfigFolderFollowsTheXdgRules) {
    EXPECT_EQ(configFolder("/conf", "/home/p"), "/conf/blockshift");
    EXPECT_EQ(configFolder(nullptr, "/home/p"), "/home/p/.config/blockshift");
    EXPECT_EQ(configFolder("", "/home/p"), "/home/p/.config/blockshift");
    EXPECT_EQ(configFolder("conf", "/home/p"), "/home/p/.config/blockshift");
    // With no folder to go by, the result is an empty path, which loadWindowSettings below accepts
    // and answers with the defaults.
    EXPECT_EQ(configFolder(nullptr, nullptr), "");
}

TEST(WindowSettings, ComeBackAsTheyWereWritten) {
    const WindowSettings cases[] = {
        {},
        settings(1280, 960, 40, 30, false, true),
        settings(640, 480, -1920, 0, true, false), // a display left of the first
        settings(800, 600, std::nullopt, std::nullopt, true, true),
    };
    for (const WindowSettings& s : cases) {
        const std::string file = formatWindowSettings(s);
        EXPECT_EQ(parseWindowSettings(file), s) << file;
    }
}

// Whatever the file holds, reading gives settings: what it cannot read stays at the default,
// and the lines it can read still count.
TEST(WindowSettings, ADamagedFileFallsBackToTheDefaults) {
    struct Case {
        const char* text;
        WindowSettings expected;
    };
    // A size line needs exactly two positive numbers within range; 100000 is too large, and the
    // 20-digit number does not even fit an int. A bad line spoils only itself: after "size 640
    // 480", the damaged second size line leaves 640 by 480 in force, and the fullscreen line after
    // it still counts.
    const Case cases[] = {
        {"", {}},
        {"\n\n\n", {}},
        {"size 800", {}},
        {"size 800 600 4", {}},
        {"size 0 600", {}},
        {"size -800 600", {}},
        {"size 99999999999999999999 600", {}},
        {"size 80x0 600", {}},
        {"size 100000 600", {}},
        {"place 10", {}},
        {"place 10 20", settings(0, 0, 10, 20)},
        {"fullscreen maybe", {}},
        {"fullscreen yes", settings(0, 0, {}, {}, true)},
        {"told-help yes", settings(0, 0, {}, {}, false, true)},
        {"size 640 480\nsize 6\x01\xff 480\nfullscreen yes\n", settings(640, 480, {}, {}, true)},
        {"\x89PNG\r\n\x1a\n\0\0\0", {}},
        {"size 640 480\r\n", {}}, // a carriage return is damage too
        {"colour purple\nsize 640 480", settings(640, 480)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseWindowSettings(c.text), c.expected) << "'" << c.text << "'";
}

TEST(WindowSettings, LoadingWhatIsNoFileGivesTheDefaults) {
    TempDir dir;
    EXPECT_EQ(loadWindowSettings(dir.path()), WindowSettings{}) << "no file";
    EXPECT_EQ(loadWindowSettings(dir / "missing"), WindowSettings{}) << "no folder";
    EXPECT_EQ(loadWindowSettings({}), WindowSettings{}) << "no home";

    // The obstacles all take the name "window", so each is removed before the next is made.
    std::filesystem::create_directory(dir / "window"); // a folder in the file's place
    EXPECT_EQ(loadWindowSettings(dir.path()), WindowSettings{});
    std::filesystem::remove(dir / "window");
    ASSERT_EQ(mkfifo((dir / "window").c_str(), 0600), 0); // would block a reader for ever
    EXPECT_EQ(loadWindowSettings(dir.path()), WindowSettings{});
    std::filesystem::remove(dir / "window");
    dir.write("window", std::vector<std::uint8_t>(1 << 20, 'x')); // far too long
    EXPECT_EQ(loadWindowSettings(dir.path()), WindowSettings{});
}

TEST(WindowSettings, SavingReplacesTheFileWholeAndMakesTheFolder) {
    TempDir dir;
    // Neither level of this path exists yet, so the first save has to create both.
    const auto folder = dir / "config/blockshift";
    const WindowSettings first = settings(1024, 768, 5, 6, false, true);
    ASSERT_EQ(saveWindowSettings(folder, first), "");
    EXPECT_EQ(loadWindowSettings(folder), first);
    // These settings have no position where the first had 5 and 6, so anything left over from the
    // old file would show in the comparison.
    const WindowSettings second = settings(640, 480, {}, {}, true, true);
    ASSERT_EQ(saveWindowSettings(folder, second), "");
    EXPECT_EQ(loadWindowSettings(folder), second);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left behind";
}

TEST(WindowSettings, ALinkInTheFilesPlaceIsReplacedNotWrittenThrough) {
    TempDir dir;
    dir.write("elsewhere", text("keep me"));
    std::filesystem::create_symlink(dir / "elsewhere", dir / "window");
    EXPECT_EQ(loadWindowSettings(dir.path()), WindowSettings{}) << "a link is not read";
    // The save puts a regular file where the link was, so the link's target keeps its content.
    ASSERT_EQ(saveWindowSettings(dir.path(), settings(800, 600)), "");
    EXPECT_EQ(dir.read("elsewhere"), text("keep me"));
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "window"));
}

TEST(WindowSettings, AFolderThatCannotBeWrittenSaysWhy) {
    TempDir dir;
    dir.write("file", text("not a folder"));
    // "file" is a regular file used as a parent folder, so creating the folder fails for any user,
    // root included.
    const std::string error = saveWindowSettings(dir / "file/blockshift", settings(800, 600));
    EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
    // Root passes over permission bits, so the denial tested below could not occur.
    if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    // Without write permission on the folder no entry can be created or renamed in it, while
    // reading and entering it still work.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_exec);
    const std::string denied = saveWindowSettings(dir.path(), settings(800, 600));
    // Write permission comes back before the result is checked, since without it the folder's
    // entries could not be removed.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    // Leaving out the first letter accepts the message with either a capital or a small p.
    EXPECT_NE(denied.find("ermission denied"), std::string::npos) << denied;
}

} // namespace
} // namespace blockshift::app
