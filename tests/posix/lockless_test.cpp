// Saves on a file system whose locks fail (NFS without a lock daemon, some FUSE file systems):
// flock is replaced in this test program, so that it fails as there when asked to.
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#include <gtest/gtest.h>

#include "hosts/headless/headless_host.hpp"
#include "pc/pc.hpp"
#include "hosts/posix/posix_file_system.hpp"
#include "hosts/common/temporary_name.hpp"
#include "temp_dir.hpp"

namespace {
int lockFailure = 0; // the errno every flock fails with; 0: the system's own
}

// The program's own definition comes before the C library's.
extern "C" int flock(int fd, int operation) {
    if (lockFailure == 0) return static_cast<int>(::syscall(SYS_flock, fd, operation));
    errno = lockFailure;
    return -1;
}

namespace blockshift::platform {
namespace {

class Lockless : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override { lockFailure = GetParam(); }
    void TearDown() override { lockFailure = 0; }
};

TEST_P(Lockless, SavesWorkAndTheSweepLeavesYoungFiles) {
    testing::TempDir dir;
    // Left behind by a save that was killed: one an hour old, one of a moment ago that another
    // process may still be writing.
    const std::string old = temporaryName("old.lv1", 1, 1), young = temporaryName("new.lv1", 1, 2);
    dir.write(old, {1});
    dir.write(young, {2});
    const timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir / old).c_str(), anHourAgo, 0), 0);

    HeadlessHost host(dir.path());
    Pc pc(host);
    const DosResult create = pc.createFile("save.lv1");
    ASSERT_FALSE(create.carry) << "error " << create.ax;
    const std::vector<std::uint8_t> data(640, 5);
    EXPECT_FALSE(pc.writeFile(create.ax, data.data(), 640).carry);
    EXPECT_FALSE(pc.closeFile(create.ax).carry);
    EXPECT_EQ(dir.read("save.lv1"), data);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{young, "save.lv1"}));
}

INSTANTIATE_TEST_SUITE_P(PosixFileSystem, Lockless, ::testing::Values(ENOLCK, EOPNOTSUPP, ENOSYS),
                         [](const auto& info) {
                             return std::string(info.param == ENOLCK       ? "ENOLCK"
                                                : info.param == EOPNOTSUPP ? "EOPNOTSUPP"
                                                                           : "ENOSYS");
                         });

} // namespace
} // namespace blockshift::platform
