// The runner command given what a careless or hostile user gives it: folders, devices, endless
// lines, absurd counts, a recording cut off mid-line, lines after the game's end.
#include <fstream>

#include "display/pictures.hpp"
#include "scene_fixture.hpp"

namespace blockshift::testing {
namespace {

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
    EXPECT_FALSE(std::filesystem::exists("after.png"));
}

TEST_F(SceneTest, RunnerCommandWarnsOfPicturesOfTheWrongSize) {
    std::filesystem::create_directory("odd");
    for (const char* name : display::kPictureFiles)
        std::filesystem::copy_file(name, std::filesystem::path("odd") / name);
    std::filesystem::resize_file("odd/qtiles.vga", 100);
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
