#pragma once
// Scene tests: the whole program on the headless host, driven by one script of scripts/, in a
// fresh folder that holds the six pictures, is the current directory and receives the
// script's captures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "run/runner.hpp"
#include "script/script.hpp"

namespace blockshift::testing {

inline std::string read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The runner command itself, through the shell, in the current folder: its output and exit
// code.
inline std::string runCommand(const std::string& arguments, int& status) {
#ifdef _WIN32
    // cmd.exe: the program by its Windows path, the whole line quoted once more (cmd /c strips
    // the outer quotes); system() gives the exit code, and the lines end in CR LF.
    const std::string program =
        std::filesystem::absolute(BLOCKSHIFT_RUN).make_preferred().string();
    const std::string command = "\"\"" + program + "\" " + arguments + " > out.txt 2>&1\"";
    status = std::system(command.c_str());
    std::string output = read("out.txt");
    std::erase(output, '\r');
    return output;
#else
    const std::string command =
        std::string(BLOCKSHIFT_RUN) + " " + arguments + " > out.txt 2>&1; echo $? > status.txt";
    EXPECT_EQ(std::system(command.c_str()), 0);
    status = std::stoi(read("status.txt"));
    return read("out.txt");
#endif
}

class SceneTest : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    std::unique_ptr<run::Runner> runner;
    run::RunResult result;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("blockshift-scene-" + std::string(info->name()) + "-" +
               std::to_string(std::random_device{}()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const char* art = std::getenv("BLOCKSHIFT_ART_DIR");
        ASSERT_NE(art, nullptr);
        for (const auto& f : std::filesystem::directory_iterator(art))
            if (f.path().extension() == ".vga")
                std::filesystem::copy_file(f.path(), dir / f.path().filename());
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir);
    }

    void TearDown() override {
        std::filesystem::current_path(previous_);
        if (!HasFailure()) std::filesystem::remove_all(dir);
    }

    // Runs scripts/<name>; `before` sees the PC before the program starts.
    void play(const std::string& name, bool mouse = true,
              const std::function<void(platform::Pc&)>& before = {}) {
        std::ifstream in(std::filesystem::path(BLOCKSHIFT_SCENE_SCRIPTS) / name);
        ASSERT_TRUE(in) << name;
        // An example run by hand must say what it needs.
        std::string first;
        std::getline(in, first);
        if (!mouse) {
            EXPECT_NE(first.find("--no-mouse"), std::string::npos) << name << ": " << first;
        }
        in.seekg(0);
        run::Script script;
        std::string error;
        ASSERT_TRUE(run::parseScript(in, script, error)) << error;
        runner = std::make_unique<run::Runner>(run::RunOptions{dir, mouse, 1'000'000});
        runner->schedule(script);
        if (before) before(runner->pc());
        result = runner->run();
        ASSERT_TRUE(result.errors.empty()) << result.errors.front();
    }

    Game& game() { return runner->game(); }

    // A frame written by `dump`.
    static FrameBuffer frame(const std::string& file) {
        FrameBuffer f{};
        const std::string bytes = read(file);
        EXPECT_EQ(bytes.size(), f.size()) << file;
        std::copy_n(bytes.begin(), std::min(bytes.size(), f.size()), f.begin());
        return f;
    }

    // Writes a save file: the board, then the built-in best-times text and the fixed tail.
    void writeSave(const std::string& name, const Board& board);

  private:
    std::filesystem::path previous_;
};

// One value of a file written by `state`: the text after "key": on its line.
class State {
  public:
    explicit State(const std::string& file);
    std::string raw(const std::string& key) const;
    long number(const std::string& key) const { return std::stol(raw(key)); }
    bool flag(const std::string& key) const { return raw(key) == "true"; }
    std::vector<int> numbers(const std::string& key) const; // every number in the value
    Board board(const std::string& key) const;
    std::vector<std::string> strings(const std::string& key) const;

  private:
    std::string text_;
};

// Pixels of `a` and `b` that differ outside the rectangles given (x1, y1, x2, y2 inclusive).
int differences(const FrameBuffer& a, const FrameBuffer& b,
                std::initializer_list<Rect> ignore = {});
// The frame's rectangle equals the picture's rectangle of the same size at (px, py).
bool showsPicture(const FrameBuffer& frame, unsigned x, unsigned y, const std::uint8_t* picture,
                  unsigned px, unsigned py, unsigned width, unsigned rows);
// Pixels of colour `colour` in the rectangle.
int count(const FrameBuffer& frame, Rect r, std::uint8_t colour);

} // namespace blockshift::testing
