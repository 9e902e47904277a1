// DOS files of the PC model: 8.3 names, lookup whatever the case, reads, and atomic replace.
#include <gtest/gtest.h>

#include "pc/dos_name.hpp"
#include "pc/pc.hpp"
#include "hosts/common/native_files.hpp"
#include "platform_fixture.hpp"

namespace blockshift::platform {
namespace {

using testing::TempDir;

// An accepted name comes back in the case it was given, less a dot at its end. The refused ones
// include paths, drives, wildcards, blanks and bytes outside ASCII.
TEST(DosName, EightDotThreeRules) {
    struct Case {
        const char* name;
        const char* host; // nullptr: DOS refuses the name
    } cases[] = {
        {"qtiles.vga", "qtiles.vga"},
        {"QLEVEL1.VGA", "QLEVEL1.VGA"},
        {"abcdefgh.lv4", "abcdefgh.lv4"},
        {"a", "a"},
        {"abc.", "abc"},
        {"a.b", "a.b"},
        {"x_1-$~!.{}@", "x_1-$~!.{}@"},
        {"", nullptr},
        {".lv1", nullptr},
        {".", nullptr},
        {"..", nullptr},
        {"abcdefghi.lv1", nullptr},
        {"abc.defg", nullptr},
        {"a.b.c", nullptr},
        {"dir/a.lv1", nullptr},
        {"..\\a.lv1", nullptr},
        {"c:a.lv1", nullptr},
        {"a b.lv1", nullptr},
        {"*.lv1", nullptr},
        {"a?.lv1", nullptr},
        {"a+b", nullptr},
        {"a\t", nullptr},
        {"caf\xe9", nullptr},
    };
    for (const Case& c : cases) {
        const auto host = checkDosName(c.name);
        if (c.host) {
            ASSERT_TRUE(host) << c.name;
            EXPECT_EQ(*host, c.host);
        } else {
            EXPECT_FALSE(host) << c.name;
        }
    }
    // A null name is refused like a bad one, not read.
    EXPECT_FALSE(checkDosName(nullptr));
}

// A headless host whose DOS files go through the file system under test.
class FileHost : public HeadlessHost {
  public:
    // Only a reference is kept, so the file system must outlive the host.
    FileHost(const std::filesystem::path& dir, FileSystem& files)
        : HeadlessHost(dir), files_(files) {}
    FileSystem& fileSystem() override { return files_; }

  private:
    FileSystem& files_;
};

// Passes everything on, but stores only the first `budget` bytes written: a full disk.
class FullDisk : public FileSystem {
  public:
    explicit FullDisk(FileSystem& inner) : inner_(inner) {}
    // Shared by all handles and used up by each write. The default never runs out; a test lowers
    // it to the number of bytes that still fit.
    std::size_t budget = SIZE_MAX;
    int openForReading(const std::filesystem::path& f) override { return inner_.openForReading(f); }
    int beginReplace(const std::filesystem::path& f) override { return inner_.beginReplace(f); }
    long read(int id, std::uint8_t* dst, std::size_t n) override { return inner_.read(id, dst, n); }
    bool write(int id, const std::uint8_t* src, std::size_t n) override {
        // With a budget of 500, a write of 400 leaves 100. The next, of 240, stores 100 and fails,
        // and one of 10 then stores nothing and fails too.
        const std::size_t stored = std::min(n, budget);
        budget -= stored;
        // The inner write comes first in the condition, so the bytes that fit do reach the file
        // even when the call reports failure. That leaves a truly half-written file for the close
        // to deal with.
        return inner_.write(id, src, stored) && stored == n;
    }
    bool close(int id, bool commit) override { return inner_.close(id, commit); }
    void removeStaleTemporaries(const std::filesystem::path& folder) override {
        inner_.removeStaleTemporaries(folder);
    }

  private:
    FileSystem& inner_;
};

using Bytes = std::vector<std::uint8_t>;

// Runs each test once per file system. The parameter is a function that returns the file system,
// not the file system itself.
class PcFiles : public ::testing::TestWithParam<FileSystem* (*)()> {
  protected:
    // The order of these members matters: the PC refers to the host, the host to the disk, and the
    // disk's files lie in the folder. Each is built after what it uses and destroyed before it.
    TempDir dir;
    FullDisk disk{*GetParam()()};
    FileHost host{dir.path(), disk};
    Pc pc{host};

    // A refused open gives no bytes, just as an empty file does, so tests that must tell the two
    // apart look at the carry or the folder. A file longer than `size` is cut there.
    Bytes readWhole(const char* name, std::uint16_t size = 1000) {
        const DosResult open = pc.openFile(name);
        if (open.carry) return {};
        Bytes bytes(size);
        const DosResult read = pc.readFile(open.ax, bytes.data(), size);
        EXPECT_FALSE(read.carry);
        // On success ax is the count of bytes read, so the buffer shrinks to what the file held.
        bytes.resize(read.ax);
        EXPECT_FALSE(pc.closeFile(open.ax).carry);
        return bytes;
    }
    // Create, write each chunk, close: the carry of each step.
    std::vector<bool> save(const char* name, const std::vector<Bytes>& chunks) {
        std::vector<bool> carries;
        const DosResult create = pc.createFile(name);
        carries.push_back(create.carry);
        // Without a handle there is nothing to write or close, so a refused create gives a list of
        // one.
        if (create.carry) return carries;
        for (const Bytes& c : chunks) {
            const DosResult w =
                pc.writeFile(create.ax, c.data(), static_cast<std::uint16_t>(c.size()));
            // A failed write does not end the loop: later writes and the close still run, and
            // their carries show whether the failure sticks.
            carries.push_back(w.carry);
            if (!w.carry) {
                EXPECT_EQ(w.ax, c.size());
            }
        }
        carries.push_back(pc.closeFile(create.ax).carry);
        return carries;
    }
};

TEST_P(PcFiles, NamesAreFoundWhateverTheirCase) {
#ifdef _WIN32
    // The skip returns from the test here, before any file is made.
    GTEST_SKIP() << "Windows's names ignore case: the three saves below are one file";
#endif
    dir.write("QTILES.VGA", {1, 2, 3});
    // Capitals sort before small letters, so SAVE.LV1 comes first in byte order. A request for
    // sAVE.LV1 matches none of the three exactly and gets that one, with the 6.
    dir.write("Save.Lv1", {4});
    dir.write("save.lv1", {5});
    dir.write("SAVE.LV1", {6});
    EXPECT_EQ(readWhole("qtiles.vga"), (Bytes{1, 2, 3}));
    EXPECT_EQ(readWhole("QTiles.Vga"), (Bytes{1, 2, 3}));
    EXPECT_EQ(readWhole("save.lv1"), Bytes{5}); // the exact name first
    EXPECT_EQ(readWhole("sAVE.LV1"), Bytes{6}); // else the first in byte order
}

TEST_P(PcFiles, MissingOrRefusedNamesFail) {
    dir.write("abcdefgh.lv1", {1});
    // This file exists, but its nine letters break the 8.3 rule. It must be refused, not cut to
    // eight letters and taken for the file above.
    dir.write("abcdefghi.lv1", {1});
    std::filesystem::create_directory(dir / "folder.lv1");
    std::filesystem::create_directory(dir / "sub");
    dir.write("sub/a.lv1", {1});
    for (const char* name : {"missing.vga", "abcdefghi.lv1", "folder.lv1", "sub/a.lv1", ".lv1"}) {
        const DosResult r = pc.openFile(name);
        EXPECT_TRUE(r.carry) << name;
        // With the carry set, ax is an error code instead of a handle. A refused name and a folder
        // give the same code as a missing file.
        EXPECT_EQ(r.ax, 2) << name; // file not found
    }
    EXPECT_FALSE(pc.openFile("ABCDEFGH.LV1").carry);
    EXPECT_TRUE(pc.createFile("folder.lv1").carry);
    EXPECT_TRUE(pc.createFile("../escape.lv1").carry);
    EXPECT_TRUE(pc.createFile(".lv1").carry);
    // The refused create must not have left a file in the folder above either.
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "escape.lv1"));
}

TEST_P(PcFiles, AShortReadSucceedsWithTheBytesThere) {
    dir.write("qlevel1.vga", {9, 8, 7, 6, 5, 4, 3, 2, 1, 0});
    const DosResult open = pc.openFile("qlevel1.vga");
    ASSERT_FALSE(open.carry);
    // DOS keeps handles 0 to 4 for its standard devices, so a file's handle starts at 5 or later.
    EXPECT_GE(open.ax, 5);
    // The filler shows whether the read touches anything past the ten bytes of the file.
    Bytes buffer(40000, 0xAA);
    DosResult read = pc.readFile(open.ax, buffer.data(), 40000);
    EXPECT_FALSE(read.carry);
    EXPECT_EQ(read.ax, 10);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 10), (Bytes{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(buffer[10], 0xAA);
    // The end of the file is no error: the carry stays clear and only the count of 0 tells.
    read = pc.readFile(open.ax, buffer.data(), 100); // at the end
    EXPECT_FALSE(read.carry);
    EXPECT_EQ(read.ax, 0);
    EXPECT_FALSE(pc.closeFile(open.ax).carry);
}

TEST_P(PcFiles, HandlesAreCheckedAndLimited) {
    dir.write("a.vga", {1});
    std::uint8_t byte = 0;
    // Nothing is open yet, so 5 and 13 are refused just as the device numbers and 0xFFFF are.
    for (std::uint16_t bad : {0, 1, 4, 5, 13, 0xFFFF}) {
        EXPECT_TRUE(pc.readFile(bad, &byte, 1).carry) << bad;
        EXPECT_TRUE(pc.writeFile(bad, &byte, 1).carry) << bad;
        EXPECT_TRUE(pc.closeFile(bad).carry) << bad;
    }
    std::vector<std::uint16_t> open;
    // Eight files may be open at once, and opening one file again takes another handle each time.
    for (int i = 0; i < 8; ++i) {
        const DosResult r = pc.openFile("a.vga");
        ASSERT_FALSE(r.carry) << i;
        open.push_back(r.ax);
    }
    EXPECT_EQ(pc.openFile("a.vga").ax, 4); // too many open files
    // Creating draws on the same eight handles as opening, so it fails here and works once one is
    // closed.
    EXPECT_TRUE(pc.createFile("b.lv1").carry);
    EXPECT_TRUE(pc.writeFile(open[0], &byte, 1).carry); // opened for reading only
    EXPECT_FALSE(pc.closeFile(open[0]).carry);
    EXPECT_TRUE(pc.closeFile(open[0]).carry); // closed already
    const DosResult create = pc.createFile("b.lv1");
    ASSERT_FALSE(create.carry);
    EXPECT_TRUE(pc.readFile(create.ax, &byte, 1).carry); // created for writing only
    EXPECT_FALSE(pc.closeFile(create.ax).carry);
}

// The old file is found whatever its case and keeps its own spelling. New bytes go elsewhere until
// the close puts them in its place.
TEST_P(PcFiles, CreateWriteCloseReplacesTheFileWhole) {
    dir.write("SAVE.LV2", Bytes(640, 1));
    const DosResult create = pc.createFile("save.lv2");
    ASSERT_FALSE(create.carry);
    const Bytes data(640, 2);
    ASSERT_FALSE(pc.writeFile(create.ax, data.data(), 400).carry);
    ASSERT_FALSE(pc.writeFile(create.ax, data.data(), 240).carry);
    // Reading by name while the save is still open must give the old bytes, though all 640 new
    // ones are written.
    EXPECT_EQ(readWhole("save.lv2"), Bytes(640, 1)); // the old file until the close
    ASSERT_FALSE(pc.closeFile(create.ax).carry);
    EXPECT_EQ(readWhole("save.lv2"), data);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"SAVE.LV2"}); // same name, no leftovers

    EXPECT_EQ(save("new.lv3", {{1, 2, 3}}), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(dir.read("new.lv3"), (Bytes{1, 2, 3}));
    // Create and close without a write makes an empty file. The two carries are those of the
    // create and the close.
    EXPECT_EQ(save("empty.lv4", {}), (std::vector<bool>{false, false}));
    EXPECT_EQ(dir.read("empty.lv4"), Bytes{});
}

TEST_P(PcFiles, AFailedOrShortWriteKeepsTheOldFile) {
    dir.write("keep.lv1", Bytes(640, 7));
    disk.budget = 500; // the disk fills up in the second write
    // The carries are create, three writes, close. The first 400 bytes fit, the second write gets
    // only 100 of its 240, and from then on each step fails. The failed close is what tells the
    // program that the old file stayed.
    EXPECT_EQ(save("keep.lv1", {Bytes(400, 1), Bytes(240, 1), Bytes(10, 1)}),
              (std::vector<bool>{false, false, true, true, true}));
    EXPECT_EQ(dir.read("keep.lv1"), Bytes(640, 7));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"keep.lv1"});

    disk.budget = 0; // a new file that cannot be written does not appear either
    // The budget limits only writes, so the create still succeeds and the failure first shows at
    // the write.
    EXPECT_EQ(save("new.lv1", {Bytes(1, 1)}), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"keep.lv1"});
}

TEST_P(PcFiles, AWriteCutShortByTheEndOfTheProgramKeepsTheOldFile) {
    dir.write("keep.lv1", Bytes(640, 7));
    {
        // A second PC on the same host and folder stands for the program that ends. Its
        // destruction, with the handle still open, must drop the new bytes and leave no temporary
        // file.
        Pc other(host);
        const DosResult create = other.createFile("keep.lv1");
        ASSERT_FALSE(create.carry);
        const Bytes data(320, 1);
        ASSERT_FALSE(other.writeFile(create.ax, data.data(), 320).carry);
    } // never closed
    EXPECT_EQ(dir.read("keep.lv1"), Bytes(640, 7));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"keep.lv1"});
}

TEST_P(PcFiles, AReadOnlyFileIsNeitherReplacedNorEmptied) {
    namespace fs = std::filesystem;
    // No one may write. The check has to be made on purpose, since on POSIX a rename over a file
    // asks for write permission on the folder, not on the file.
    const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    dir.write("keep.lv1", Bytes(640, 7));
    fs::permissions(dir / "keep.lv1", readOnly);
    // The name differs in case from the file, so the lookup must find the file before its
    // permissions can be seen.
    const DosResult create = pc.createFile("KEEP.LV1");
    EXPECT_TRUE(create.carry);
    EXPECT_EQ(create.ax, 5); // access denied

    // Made read-only while the new bytes were written: the close fails instead.
    dir.write("late.lv1", Bytes(640, 1));
    const DosResult late = pc.createFile("late.lv1");
    ASSERT_FALSE(late.carry);
    // The temporary array lives until the end of the whole expression, so its pointer holds during
    // the call.
    ASSERT_FALSE(pc.writeFile(late.ax, Bytes(640, 2).data(), 640).carry);
    fs::permissions(dir / "late.lv1", readOnly);
    EXPECT_TRUE(pc.closeFile(late.ax).carry);

    EXPECT_EQ(dir.read("keep.lv1"), Bytes(640, 7));
    EXPECT_EQ(dir.read("late.lv1"), Bytes(640, 1));
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"keep.lv1", "late.lv1"}));
}

TEST_P(PcFiles, TemporaryFilesLeftBehindGoAtTheNextStartAndNoneIsEverFound) {
    // What a process killed in the middle of a save leaves, and dot files of the user's.
    dir.write(".keep.lv1.tmp4242-1", Bytes(320, 1));
    // Both this name and the one above end in .tmp, digits, a dash and digits, which marks them as
    // leftovers. The three below lack the numbers, have a letter in place of one, or go on after
    // them, and must stay.
    dir.write(".KEEP.LV1.tmp17-900", Bytes(320, 1));
    dir.write(".keep.lv1.tmp", {2});
    dir.write(".keep.lv1.tmp12-x", {2});
    dir.write(".notes.tmp1-1.txt", {2});
    dir.write("keep.lv1", Bytes(640, 7));
    // A temporary file cannot be reached by name: DOS names may not start with a dot.
    EXPECT_TRUE(pc.openFile(".keep.lv1.tmp4242-1").carry);
    EXPECT_EQ(readWhole("keep.lv1"), Bytes(640, 7)); // the first file the program opens
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{".keep.lv1.tmp", ".keep.lv1.tmp12-x",
                                                       ".notes.tmp1-1.txt", "keep.lv1"}));
}

// The suite stores the addresses of these functions, so a file system is first asked for when a
// fixture is built.
FileSystem* standard() {
    return &standardFileSystem();
}
// The file system of the system built for: POSIX, or Win32 in the Windows build.
FileSystem* native() {
    return &native::fileSystem();
}
#ifdef _WIN32
constexpr const char* kNative = "Win32";
#else
constexpr const char* kNative = "Posix";
#endif

// The index follows the order of the values: 0 is the standard one, 1 the native one. The ending
// becomes part of each test's name, so a failure tells which file system it came from.
INSTANTIATE_TEST_SUITE_P(Each, PcFiles, ::testing::Values(&standard, &native), [](const auto& info) {
    return std::string(info.index == 0 ? "Standard" : kNative);
});

// Windows has no permission bits beside the read-only attribute.
#ifndef _WIN32
TEST(PosixFileSystem, AReplacedFileKeepsItsPermissions) {
    TempDir dir;
    dir.write("save.lv1", {1});
    namespace fs = std::filesystem;
    // Owner only is narrower than what a new file commonly gets, so the replaced file has these
    // bits only if they are carried over from the old one.
    fs::permissions(dir / "save.lv1", fs::perms::owner_read | fs::perms::owner_write);
    HeadlessHost host(dir.path());
    Pc pc(host);
    const DosResult create = pc.createFile("save.lv1");
    ASSERT_FALSE(create.carry);
    // No write is needed: even a save of no bytes replaces the file at the close.
    ASSERT_FALSE(pc.closeFile(create.ax).carry);
    EXPECT_EQ(fs::status(dir / "save.lv1").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}
#endif

} // namespace
} // namespace blockshift::platform
