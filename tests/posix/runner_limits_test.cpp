// The runner command where only system calls tell: a folder it may not read (as an account
// without rights, when the tests run as root), the memory a long script on standard input takes,
// how much of its input it reads.
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

#include "../scenes/scene_fixture.hpp"

namespace blockshift::testing {
namespace {

void writeText(const std::string& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Root reads every folder: the runner runs as an account without rights of its own.
TEST_F(SceneTest, RunnerCommandSaysAFolderItMayNotReadIsOne) {
    std::filesystem::create_directory("closed");
    std::filesystem::permissions("closed", std::filesystem::perms::owner_all);
    writeText("short.run", "wait 1\n");
    const std::string drop = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 "
                                                "--clear-groups "
                                              : "";
    const std::string command = drop + BLOCKSHIFT_RUN + " --dir closed short.run > out.txt 2>&1;"
                                                        " echo $? > status.txt";
    std::filesystem::permissions(dir, std::filesystem::perms::all);
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string output = read("out.txt");
    EXPECT_EQ(output.rfind("blockshift-run: closed: Permission denied\n", 0), 0u) << output;
    EXPECT_EQ(std::stoi(read("status.txt")), 2);
}

// A script is read as it plays: two million keystrokes (12 MB) need no more memory than a few.
TEST_F(SceneTest, RunnerCommandReadsALongScriptAsItPlays) {
    const std::string command = "yes 'key a' | head -n 2000000 | " + std::string(BLOCKSHIFT_RUN) +
                                " - > out.txt 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(read("out.txt"), "running at refresh 0\n");
    rusage children{};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &children), 0);
    EXPECT_LT(children.ru_maxrss, 200 * 1024) << "kilobytes at most";
}

// `yes 'wait 1' | blockshift-run --max-refreshes 10 -`, with an end to the waits all the same:
// the runner stops reading at its limit and leaves the rest in the pipe, where `wc` finds it.
TEST_F(SceneTest, RunnerCommandStopsReadingWaitsAtItsRefreshLimit) {
    constexpr long kWaits = 64 << 20;
    const std::string command = "yes 'wait 1' | head -c " + std::to_string(kWaits) + " | { " +
                                BLOCKSHIFT_RUN +
                                " --max-refreshes 10 - > out.txt 2>&1; wc -c > left.txt; }";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(read("out.txt"), "running at refresh 10\n");
    // The runner reads its input in blocks of 64 KiB.
    EXPECT_GT(std::stol(read("left.txt")), kWaits - (1 << 20)) << "bytes left unread";
}

} // namespace
} // namespace blockshift::testing
