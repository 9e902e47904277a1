// The Win32 file system and safe file layer: names beyond ASCII, replacements whole, what is
// refused under a save's name. Run under Wine here; the links and junctions Wine cannot make
// are tried all the same, so that a run on Windows checks them.
#include <windows.h>
#include <winioctl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hosts/common/native_files.hpp"
#include "hosts/common/png_io.hpp"
#include "hosts/common/temporary_name.hpp"
#include "hosts/headless/headless_host.hpp"
#include "hosts/win32/win32_file_system.hpp"
#include "pc/pc.hpp"
#include "temp_dir.hpp"

namespace blockshift::platform {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using testing::TempDir;

Bytes readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<std::wstring> entries(const fs::path& folder) {
    std::vector<std::wstring> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// A save through the PC model's DOS calls, as the game makes it: true when it was stored.
bool save(Pc& pc, const char* name, const Bytes& bytes) {
    const DosResult create = pc.createFile(name);
    if (create.carry) return false;
    const DosResult w =
        pc.writeFile(create.ax, bytes.data(), static_cast<std::uint16_t>(bytes.size()));
    return !pc.closeFile(create.ax).carry && !w.carry;
}

Bytes load(Pc& pc, const char* name) {
    const DosResult open = pc.openFile(name);
    if (open.carry) return {};
    Bytes bytes(4096);
    const DosResult r = pc.readFile(open.ax, bytes.data(), 4096);
    pc.closeFile(open.ax);
    bytes.resize(r.carry ? 0 : r.ax);
    return bytes;
}

TEST(Win32Files, AFolderWithLettersBeyondAsciiHoldsSavesCapturesAndPictures) {
    TempDir dir;
    // "Spielstände ☃ Ωμέγα" in UTF-8, as a command line or a script names it.
    const std::string utf8 = "Spielst\xC3\xA4nde \xE2\x98\x83 \xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1";
    const fs::path folder = dir.path() / native::pathFromUtf8(utf8);
    ASSERT_EQ(folder.filename().native(), L"Spielst\u00e4nde \u2603 \u03a9\u03bc\u03ad\u03b3\u03b1");
    fs::create_directory(folder);
    EXPECT_EQ(native::checkListable(folder), "");

    HeadlessHost host(folder);
    Pc pc(host);
    const Bytes game(640, 9);
    ASSERT_TRUE(save(pc, "save.lv1", game));
    EXPECT_EQ(load(pc, "SAVE.LV1"), game);

    FrameBuffer frame{};
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = std::uint8_t(i % 251);
    const fs::path picture = folder / native::pathFromUtf8("bild \xC3\xBC.png");
    ASSERT_EQ(writeIndexedPng(picture, frame, DacPalette{}), "");
    IndexedImage image;
    ASSERT_EQ(readIndexedPng(picture, image), "");
    EXPECT_TRUE(std::equal(frame.begin(), frame.end(), image.pixels.begin()));
    // Names in messages are UTF-8 again.
    EXPECT_NE(native::readFile(folder / L"missing", 10, image.pixels).find(utf8),
              std::string::npos);

    EXPECT_EQ(entries(folder), (std::vector<std::wstring>{L"bild \u00fc.png", L"save.lv1"}));
}

TEST(Win32Files, ASaveReplacesTheFileWholeOrLeavesItAsItWas) {
    TempDir dir;
    FileSystem& files = win32FileSystem();
    const fs::path file = dir.path() / L"save.lv1";
    writeBytes(file, Bytes(640, 1));

    // While it is written, the new file is a temporary one that no other process may open;
    // the old file is whole beside it.
    int id = files.beginReplace(file);
    ASSERT_GE(id, 0);
    ASSERT_TRUE(files.write(id, Bytes(640, 2).data(), 640));
    ASSERT_EQ(entries(dir.path()).size(), 2u);
    const fs::path temporary = dir.path() / entries(dir.path())[0];
    EXPECT_TRUE(isTemporaryName(temporary.filename().string()));
    HANDLE other = CreateFileW(temporary.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(other, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
    // Nor does a sweep take it for a dead process's.
    files.removeStaleTemporaries(dir.path());
    EXPECT_EQ(entries(dir.path()).size(), 2u);
    EXPECT_EQ(readBytes(file), Bytes(640, 1));
    EXPECT_TRUE(files.close(id, true));
    EXPECT_EQ(readBytes(file), Bytes(640, 2));
    EXPECT_EQ(entries(dir.path()), std::vector<std::wstring>{L"save.lv1"});

    // Not committed: the old file stays, the new one goes.
    id = files.beginReplace(file);
    ASSERT_GE(id, 0);
    ASSERT_TRUE(files.write(id, Bytes(100, 3).data(), 100));
    EXPECT_FALSE(files.close(id, false));
    EXPECT_EQ(readBytes(file), Bytes(640, 2));
    EXPECT_EQ(entries(dir.path()), std::vector<std::wstring>{L"save.lv1"});

    // What a process that died in a save left behind goes at the next start.
    TempDir later;
    const std::string left = temporaryName("save.lv1", 4242, 1);
    writeBytes(later.path() / native::pathFromUtf8(left), Bytes(10, 4));
    writeBytes(later.path() / L"save.lv1", Bytes(640, 5));
    files.removeStaleTemporaries(later.path());
    EXPECT_EQ(entries(later.path()), std::vector<std::wstring>{L"save.lv1"});
}

TEST(Win32Files, WhatIsNoRegularWritableFileIsRefused) {
    TempDir dir;
    FileSystem& files = win32FileSystem();
    writeBytes(dir.path() / L"locked.lv1", Bytes(640, 7));
    SetFileAttributesW((dir.path() / L"locked.lv1").c_str(), FILE_ATTRIBUTE_READONLY);
    fs::create_directory(dir.path() / L"folder.lv1");
    const struct {
        const wchar_t* name;
        bool readable;
    } cases[] = {{L"locked.lv1", true}, {L"folder.lv1", false}, {L"NUL", false},
                 {L"CON", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(fs::path(c.name).string());
        const fs::path file = dir.path() / c.name;
        EXPECT_EQ(files.beginReplace(file), -1);
        EXPECT_NE(native::replaceFile(file, Bytes{1}), "");
        Bytes bytes;
        const int id = files.openForReading(file);
        EXPECT_EQ(id >= 0, c.readable);
        if (id >= 0) files.close(id, false);
        EXPECT_EQ(native::readFile(file, 1000, bytes).empty(), c.readable);
    }
    SetFileAttributesW((dir.path() / L"locked.lv1").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(readBytes(dir.path() / L"locked.lv1"), Bytes(640, 7));
    EXPECT_EQ(entries(dir.path()), (std::vector<std::wstring>{L"folder.lv1", L"locked.lv1"}));
}

// A junction (a folder's mount point) at `link`, to `target`; false where the system cannot.
bool makeJunction(const fs::path& link, const fs::path& target) {
    if (!CreateDirectoryW(link.c_str(), nullptr)) return false;
    HANDLE h = CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const std::wstring substitute = L"\\??\\" + fs::absolute(target).native(),
                       print = fs::absolute(target).native();
    // REPARSE_DATA_BUFFER for a mount point: tag, length, reserved; the offsets and lengths
    // of the two names; the names, each ended by a null.
    const std::size_t names = (substitute.size() + 1 + print.size() + 1) * sizeof(wchar_t);
    std::vector<std::uint8_t> data(16 + names, 0);
    const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
    const WORD length = WORD(8 + names);
    const WORD offsets[4] = {0, WORD(substitute.size() * 2), WORD(substitute.size() * 2 + 2),
                             WORD(print.size() * 2)};
    std::memcpy(data.data(), &tag, 4);
    std::memcpy(data.data() + 4, &length, 2);
    std::memcpy(data.data() + 8, offsets, 8);
    std::memcpy(data.data() + 16, substitute.c_str(), substitute.size() * 2);
    std::memcpy(data.data() + 16 + substitute.size() * 2 + 2, print.c_str(), print.size() * 2);
    DWORD out = 0;
    const bool made = DeviceIoControl(h, FSCTL_SET_REPARSE_POINT, data.data(), DWORD(data.size()),
                                      nullptr, 0, &out, nullptr);
    CloseHandle(h);
    if (!made) RemoveDirectoryW(link.c_str());
    return made;
}

bool isReparsePoint(const fs::path& file) {
    const DWORD attributes = GetFileAttributesW(file.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

TEST(Win32Files, ALinkOrJunctionUnderASavesNameIsRefused) {
    TempDir dir, outside;
    writeBytes(outside.path() / L"victim", Bytes{1, 2, 3});
    // A file's symbolic link (as an account without the right may make them in developer
    // mode), a folder's, and a junction.
    CreateSymbolicLinkW((dir.path() / L"file.lv1").c_str(), (outside.path() / L"victim").c_str(),
                        SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
    CreateSymbolicLinkW((dir.path() / L"folder.lv1").c_str(), outside.path().c_str(),
                        SYMBOLIC_LINK_FLAG_DIRECTORY |
                            SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
    makeJunction(dir.path() / L"junction.lv1", outside.path());
    HeadlessHost host(dir.path());
    Pc pc(host);
    int tried = 0;
    for (const char* name : {"file.lv1", "folder.lv1", "junction.lv1"}) {
        const fs::path file = dir.path() / name;
        if (!isReparsePoint(file)) continue;
        ++tried;
        SCOPED_TRACE(name);
        EXPECT_TRUE(load(pc, name).empty());
        EXPECT_FALSE(save(pc, name, Bytes(640, 9)));
        EXPECT_NE(native::replaceFile(file, Bytes{4}), "");
        bool taken = false;
        EXPECT_NE(writeNewIndexedPng(file, FrameBuffer{}, DacPalette{}, &taken), "");
        EXPECT_TRUE(taken);
        EXPECT_TRUE(isReparsePoint(file)) << "the link itself stays";
    }
    EXPECT_EQ(readBytes(outside.path() / L"victim"), (Bytes{1, 2, 3}));
    EXPECT_EQ(entries(outside.path()), std::vector<std::wstring>{L"victim"});
    if (tried == 0)
        GTEST_SKIP() << "this system makes no symbolic link or junction (Wine 8 does neither)";
}

// Links that Linux planted in the prefix's drive (tests/win32/planted_links.sh): Wine shows a
// link to a file as the file itself and a link to a folder as a folder, and a dangling link
// as no file at all. What the game does there must still never reach outside.
TEST(Win32Files, LinksPlantedFromLinuxAreNotWrittenThrough) {
    const char* planted = std::getenv("BLOCKSHIFT_PLANTED");
    if (!planted) GTEST_SKIP() << "run by planted_links.sh, which plants the links";
    const fs::path folder = native::pathFromUtf8(planted);
    HeadlessHost host(folder);
    Pc pc(host);
    // A link to a file: the save replaces the link, or is refused.
    save(pc, "file.lv1", Bytes(640, 9));
    // A link to a folder: refused.
    EXPECT_FALSE(save(pc, "folder.lv1", Bytes(640, 9)));
    // A dangling link: the exclusive create of a screenshot takes the name for taken.
    bool taken = false;
    EXPECT_NE(writeNewIndexedPng(folder / L"shot.png", FrameBuffer{}, DacPalette{}, &taken), "");
    EXPECT_TRUE(taken);
    // The script checks the outside folder afterwards.
}

} // namespace
} // namespace blockshift::platform
