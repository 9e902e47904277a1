// A real short write: the process's file-size limit makes the kernel store part of a write
// and refuse the rest, as a full disk does.
#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include "platform/headless/headless_host.hpp"
#include "platform/pc.hpp"
#include "platform/posix/posix_file_system.hpp"
#include "temp_dir.hpp"

namespace blockshift::platform {
namespace {

class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previous_);
    }

  private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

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

} // namespace
} // namespace blockshift::platform
