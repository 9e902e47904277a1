// The one way to open a file named from outside: what a hostile folder can put under a name
// (a folder, a FIFO without a writer, a device, links dangling or to a file elsewhere).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "hosts/posix/open_file.hpp"
#include "temp_dir.hpp"

namespace blockshift::platform::posix {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> bytes(const char* text) {
    return {text, text + std::char_traits<char>::length(text)};
}

// The folder: a file, a folder, a FIFO nobody writes to, a link to the file outside, a
// dangling link into the outside folder.
struct Hostile {
    testing::TempDir dir, outside;
    Hostile() {
        dir.write("plain", bytes("plain"));
        outside.write("victim", bytes("keep me"));
        fs::create_directory(dir / "folder");
        EXPECT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
        fs::create_symlink(outside / "victim", dir / "link");
        fs::create_symlink(outside / "made-outside", dir / "dangling");
    }
};

TEST(OpenFile, ReadingRefusesWhatIsNoRegularFileWithoutWaiting) {
    Hostile h;
    const struct {
        fs::path file;
        const char* says; // the end of the message; empty: opens
    } cases[] = {
        {h.dir / "plain", ""},
        {h.dir / "link", ""}, // a link to a regular file reads what it points to
        {h.dir / "folder", ": is a folder"},
        {h.dir / "fifo", ": is not a regular file"},
        {"/dev/zero", ": is not a regular file"},
        {h.dir / "missing", ": No such file or directory"},
        {h.dir / "dangling", ": No such file or directory"},
    };
    for (const auto& c : cases) {
        std::string error;
        const Fd fd = openRegular(c.file, error);
        EXPECT_EQ(static_cast<bool>(fd), !*c.says) << c.file;
        EXPECT_EQ(error, *c.says ? c.file.string() + c.says : "") << c.file;
    }
}

TEST(OpenFile, CreatingNeverWritesThroughANameThatIsTaken) {
    Hostile h;
    for (const char* name : {"plain", "link", "dangling", "fifo", "folder"}) {
        std::string error;
        bool taken = false;
        EXPECT_FALSE(createNew(h.dir / name, error, &taken)) << name;
        EXPECT_TRUE(taken) << name;
        EXPECT_EQ(error, (h.dir / name).string() + ": exists already");
        EXPECT_EQ(writeNewFile(h.dir / name, bytes("evil")),
                  (h.dir / name).string() + ": exists already");
    }
    EXPECT_EQ(h.outside.read("victim"), bytes("keep me"));
    EXPECT_FALSE(fs::exists(h.outside / "made-outside"));
    EXPECT_EQ(h.dir.read("plain"), bytes("plain"));

    EXPECT_EQ(writeNewFile(h.dir / "new", bytes("new")), "");
    EXPECT_EQ(h.dir.read("new"), bytes("new"));
}

// A replacement renames over the name: a link there goes, the file it pointed to stays.
TEST(OpenFile, AReplacementReplacesALinkRatherThanWritingThroughIt) {
    Hostile h;
    for (const char* name : {"link", "dangling", "plain"}) {
        EXPECT_EQ(replaceFile(h.dir / name, bytes("new")), "") << name;
        EXPECT_FALSE(fs::is_symlink(h.dir / name)) << name;
        EXPECT_EQ(h.dir.read(name), bytes("new")) << name;
    }
    EXPECT_EQ(h.outside.read("victim"), bytes("keep me"));
    EXPECT_FALSE(fs::exists(h.outside / "made-outside"));
    // Nothing but the names it had, and the one replaced file per name.
    EXPECT_EQ(h.dir.entries(),
              (std::vector<std::string>{"dangling", "fifo", "folder", "link", "plain"}));
    EXPECT_EQ(replaceFile(h.dir / "folder", bytes("x")),
              (h.dir / "folder").string() + ": Is a directory");
    EXPECT_EQ(replaceFile(h.dir / "nowhere" / "x", bytes("x")),
              (h.dir / "nowhere" / "x").string() + ": No such file or directory");
}

TEST(OpenFile, ReadsAreBounded) {
    testing::TempDir dir;
    dir.write("five", bytes("12345"));
    std::vector<std::uint8_t> got;
    EXPECT_EQ(readFile(dir / "five", 5, got), "");
    EXPECT_EQ(got, bytes("12345"));
    EXPECT_EQ(readFile(dir / "five", 4, got), (dir / "five").string() + ": larger than 4 bytes");
    EXPECT_TRUE(got.empty());
    // A device that never ends is cut at the bound too, once opened as a descriptor.
    const Fd zero(::open("/dev/zero", O_RDONLY | O_CLOEXEC));
    std::string error;
    EXPECT_FALSE(readAll(zero.get(), "/dev/zero", 100000, got, error));
    EXPECT_EQ(error, "/dev/zero: larger than 100000 bytes");
}

// Root may list every folder: the check runs as an account without rights of its own.
TEST(OpenFile, AFolderThatCannotBeListedSaysWhy) {
    testing::TempDir dir;
    fs::create_directory(dir / "closed");
    fs::permissions(dir / "closed", fs::perms::owner_exec | fs::perms::others_exec);
    EXPECT_EQ(testing::asUnprivileged([&] {
                  return checkListable(dir / "closed") ==
                             (dir / "closed").string() + ": Permission denied" &&
                         checkListable(dir.path()).empty();
              }),
              true);
    fs::permissions(dir / "closed", fs::perms::owner_all);
}

} // namespace
} // namespace blockshift::platform::posix
