// What only real system calls show: a short write cut by the kernel, a save whose process is
// killed, a temporary file another process is writing, pipes and devices where a file was.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "file_size_limit.hpp"
#include "hosts/headless/headless_host.hpp"
#include "pc/pc.hpp"
#include "hosts/posix/posix_file_system.hpp"
#include "hosts/common/temporary_name.hpp"
#include "temp_dir.hpp"

namespace blockshift::platform {
namespace {

using testing::FileSizeLimit;

TEST(PosixFileSystem, AWriteTheKernelCutsShortFailsAndKeepsTheOldFile) {
    testing::TempDir dir;
    dir.write("keep.lv1", std::vector<std::uint8_t>(640, 7));
    HeadlessHost host(dir.path());
    Pc pc(host);
    const std::vector<std::uint8_t> data(640, 1);
    {
        FileSizeLimit limit(300);
        const DosResult create = pc.createFile("keep.lv1");
        ASSERT_FALSE(create.carry);
        EXPECT_TRUE(pc.writeFile(create.ax, data.data(), 640).carry);
        EXPECT_TRUE(pc.closeFile(create.ax).carry);
    }
    EXPECT_EQ(dir.read("keep.lv1"), std::vector<std::uint8_t>(640, 7));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"keep.lv1"});

    FileSystem& files = posixFileSystem();
    const int id = files.beginReplace(dir / "keep.lv1");
    ASSERT_GE(id, 0);
    {
        FileSizeLimit limit(300);
        EXPECT_FALSE(files.write(id, data.data(), 640));
    }
    EXPECT_FALSE(files.close(id, false));
    EXPECT_EQ(dir.read("keep.lv1"), std::vector<std::uint8_t>(640, 7));
}

// A child process starts a save, writes half of it and is killed: at the next start the
// temporary file it left is gone, while one that a live process still writes stays.
TEST(PosixFileSystem, ASaveKilledMidwayLeavesNothingAfterTheNextStart) {
    testing::TempDir dir;
    dir.write("keep.lv1", std::vector<std::uint8_t>(640, 7));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        HeadlessHost host(dir.path());
        Pc pc(host);
        const DosResult create = pc.createFile("keep.lv1");
        const std::vector<std::uint8_t> half(320, 1);
        if (!create.carry) pc.writeFile(create.ax, half.data(), 320);
        kill(getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(dir.entries().size(), 2u); // the save's temporary file beside the old one

    const std::string live = temporaryName("other.lv2", 1, 1);
    dir.write(live, {1});
    const int writer = open((dir / live).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(flock(writer, LOCK_EX | LOCK_NB), 0);

    HeadlessHost host(dir.path());
    Pc pc(host);
    EXPECT_TRUE(pc.openFile("qtiles.vga").carry); // the start's first file
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{live, "keep.lv1"}));
    EXPECT_EQ(dir.read("keep.lv1"), std::vector<std::uint8_t>(640, 7));
    close(writer);
}

// The name was a regular file when it was looked up; by the open it is a pipe (with a writer,
// so that an open that waits for one does not hang here) or a device.
TEST(PosixFileSystem, WhatIsOpenedMustBeARegularFile) {
    testing::TempDir dir;
    ASSERT_EQ(mkfifo((dir / "qtiles.vga").c_str(), 0600), 0);
    const int writer = open((dir / "qtiles.vga").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    for (FileSystem* files : {&posixFileSystem(), &standardFileSystem()}) {
        for (const std::filesystem::path& file :
             {dir / "qtiles.vga", std::filesystem::path("/dev/null")}) {
            const int id = files->openForReading(file);
            EXPECT_EQ(id, kNoRegularFile) << file;
            if (id >= 0) files->close(id, false);
        }
    }
    close(writer);
}

} // namespace
} // namespace blockshift::platform
