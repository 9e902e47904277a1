// The runner command given what a careless or hostile user gives it: folders, devices, endless
// lines, absurd counts, a recording cut off mid-line, lines after the game's end.
#include <fstream>

#include "display/pictures.hpp"
#include "endless_script.hpp"
#include "scene_fixture.hpp"

namespace blockshift::testing {
namespace {

// The temporary stream is closed at the end of the statement, so the file is complete before a
// later runCommand opens it. Binary mode keeps the bytes as given, including a missing final
// newline.
void writeText(const std::string& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

TEST_F(SceneTest, RunnerCommandRefusesWhatIsNoScriptAndSaysWhy) {
    std::filesystem::create_directory("sub");
    writeText("cut.run", "key k\nwait 2\nm");
    writeText("whole.run", "key k\nwait 2\nwait 3");
    writeText("skip.run", "skip 1000000000000\n");
    writeText("stall.run", "skip 40000000\nwait 10\n");
    writeText("long.run", std::string(3000, 'x') + "\n");
    const struct {
        std::string arguments;
        std::string output; // the whole of it, or with a trailing '*' its start
        int status;
    } cases[] = {
        {"sub", "blockshift-run: sub: is a folder\n*", 2},
        {"/dev/zero", "blockshift-run: /dev/zero: is not a regular file\n*", 2},
#ifdef _WIN32
        // The system's words differ between Windows and Wine; cmd.exe itself refuses to
        // redirect from a folder, before the program starts.
        {"missing.run", "blockshift-run: missing.run: *", 2},
        {"- < /dev/zero", "stdin: line 1 is too long (more than 4096 bytes)\n", 2},
#else
        {"missing.run", "blockshift-run: missing.run: No such file or directory\n*", 2},
        {"- < /dev/zero", "stdin: line 1 is too long (more than 4096 bytes)\n", 2},
        {"- < sub", "stdin: read error: Is a directory\n", 2},
#endif
        {"skip.run", "skip.run: line 1: skip too long: more than a week of refreshes\n", 2},
        // Skipped refresh slots count toward the limit, which ends the stall.
        {"--max-refreshes 1000 stall.run", "running at refresh 0\n", 0},
        {"long.run", "long.run: line 1: unknown command '" + std::string(40, 'x') + "...'\n", 2},
        {"cut.run",
         "cut.run: warning: line 3: unknown command 'm'; it ends without a newline: the script "
         "was cut off there and plays up to it\nrunning at refresh 2\n",
         0},
        {"- < cut.run",
         "stdin: warning: line 3: unknown command 'm'; it ends without a newline: the script "
         "was cut off there and plays up to it\nrunning at refresh 2\n",
         0},
        {"whole.run", "running at refresh 5\n", 0},
    };
    for (const auto& c : cases) {
        int status = 0;
        const std::string output = runCommand(c.arguments, status);
        if (c.output.ends_with('*'))
            EXPECT_EQ(output.rfind(c.output.substr(0, c.output.size() - 1), 0), 0u)
                << c.arguments << " gives " << output;
        else
            EXPECT_EQ(output, c.output) << c.arguments;
        EXPECT_EQ(status, c.status) << c.arguments;
    }
}

TEST_F(SceneTest, RunnerCommandSaysWhenLinesComeAfterTheGameHasEnded) {
    writeText("after.run", read(std::filesystem::path(BLOCKSHIFT_SCENE_SCRIPTS) / "quit.run") +
                               "shot after.png\nkey k\n");
    int status = 0;
    const std::string output = runCommand("after.run", status);
    EXPECT_EQ(output.rfind("after.run: line 9: the game ended at refresh ", 0), 0u) << output;
    EXPECT_NE(output.find("; the lines from here did nothing\n"), std::string::npos) << output;
    EXPECT_EQ(status, 2);
    // The message alone would not show that the late lines were left out; the absent picture does.
    EXPECT_FALSE(std::filesystem::exists("after.png"));
}

// A script read as it plays is read no faster than its waits pass, so a refresh limit or the
// game's end stops it however long it goes on; lines that do nothing and let no refresh pass
// are refused before they can hold one for ever.
TEST_F(SceneTest, AnEndlessScriptIsReadOnlyAsFarAsTheRunGoes) {
    const std::string quit = read(std::filesystem::path(BLOCKSHIFT_SCENE_SCRIPTS) / "quit.run");
    constexpr std::uint64_t any = ~std::uint64_t{0};
    const struct {
        std::string head, repeated;
        std::uint64_t limit;
        std::uint64_t mostServed; // bytes
        std::uint64_t refresh;    // where the run stops
        std::string error;
    } cases[] = {
        {"", "wait 1\n", 10, 11 * 7, 10, ""},
        {"# recorded\n", "wait 1\n# a comment\n\nwait 3 ticks\n", 100, 11 + 101 * 33, 100, ""},
        // After the game's end the runner looks a little way on for lines that did nothing.
        {quit, "wait 1\n", 1'000'000, quit.size() + (run::kMaxIdleLines + 1) * 7, any, ""},
        {"", "#\n", 10, 65537 * 2, 0,
         "line 65537: more than 65536 lines in a row at refresh 0 with neither a command nor a "
         "wait that lets a refresh pass"},
        {"wait 5\n", "wait 0\n", 1000, 7 + 65537 * 7, 5,
         "line 65538: more than 65536 lines in a row at refresh 5 with neither a command nor a "
         "wait that lets a refresh pass"},
    };
    for (const auto& c : cases) {
        testing::EndlessScript endless(c.head, c.repeated);
        run::Runner runner(run::RunOptions{dir, true, c.limit});
        runner.schedule(std::make_unique<std::istream>(&endless), false);
        const run::RunResult result = runner.run();
        const std::string name = c.head.substr(0, 20) + "|" + c.repeated;
        EXPECT_LE(endless.served(), c.mostServed) << name;
        if (c.refresh != any) {
            EXPECT_EQ(result.refresh, c.refresh) << name;
        }
        if (c.error.empty()) {
            EXPECT_TRUE(result.errors.empty()) << name << ": " << result.errors.front();
        } else {
            EXPECT_EQ(result.errors, std::vector<std::string>{c.error}) << name;
        }
    }
}

TEST_F(SceneTest, RunnerCommandWarnsOfPicturesOfTheWrongSize) {
    std::filesystem::create_directory("odd");
    for (const char* name : display::kPictureFiles)
        std::filesystem::copy_file(name, std::filesystem::path("odd") / name);
    std::filesystem::resize_file("odd/qtiles.vga", 100);
    // One byte above the right size, to show that a file too long is reported like one too short.
    // Both are warnings, so the game still runs and the status stays 0.
    std::filesystem::resize_file("odd/qlevel3.vga", 40001);
    writeText("short.run", "wait 1\n");
    int status = 0;
    EXPECT_EQ(runCommand("--dir odd short.run", status),
              "blockshift-run: warning: in odd, qtiles.vga (100 bytes), qlevel3.vga (40001 bytes): "
              "a picture file has 40000 bytes, and the game reads no more\n"
              "running at refresh 1\n");
    EXPECT_EQ(status, 0);
}

} // namespace
} // namespace blockshift::testing
