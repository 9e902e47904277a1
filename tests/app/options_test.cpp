/*
 * Checks what parseOptions makes of a command line: the action to take, the options it sets and
 * the exact text of an error. Each test hands its arguments to parse as a braced list and compares
 * fields of the result. The tests run from good command lines, through those that only ask for an
 * answer, to a table of bad ones.
 */
#include <gtest/gtest.h>

#include <vector>

#include "options.hpp"

namespace blockshift::app {
namespace {

// The list holds no program name, so an empty one stands for a start without arguments.
ParsedOptions parse(std::vector<const char*> args) {
    return parseOptions(args);
}

TEST(GameOptions, ChooseTheFolderAndTheWindow) {
    EXPECT_EQ(parse({}).action, Action::play);
    EXPECT_TRUE(parse({}).options.directory.empty());
    EXPECT_FALSE(parse({}).options.fullScreen);

    // The folder's name has a space in it and still arrives whole, since it is a single argument.
    const ParsedOptions both = parse({"--fullscreen", "--dir", "my games"});
    EXPECT_EQ(both.action, Action::play);
    EXPECT_EQ(both.options.directory, "my games");
    EXPECT_TRUE(both.options.fullScreen);
    // The last --dir wins, as with most programs.
    EXPECT_EQ(parse({"--dir", "a", "--dir", "b"}).options.directory, "b");

    EXPECT_EQ(parse({"--record", "game.run"}).options.record, "game.run");
    EXPECT_EQ(parse({"--replay", "game.run", "--fullscreen"}).options.replay, "game.run");

    // Sharp unless asked otherwise; the last --scale wins.
    EXPECT_FALSE(parse({}).options.integerScale);
    EXPECT_TRUE(parse({"--scale", "integer"}).options.integerScale);
    EXPECT_FALSE(parse({"--scale", "integer", "--scale", "sharp"}).options.integerScale);
}

// An answer ends the reading: --bogus after --version brings no error, though alone it would. Good
// options before --help don't keep it from being answered either.
TEST(GameOptions, HelpAndVersionAnswerWhateverFollows) {
    EXPECT_EQ(parse({"--help"}).action, Action::help);
    EXPECT_EQ(parse({"-h"}).action, Action::help);
    EXPECT_EQ(parse({"--version", "--bogus"}).action, Action::version);
    EXPECT_EQ(parse({"--dir", "x", "--help"}).action, Action::help);
}

TEST(GameOptions, BadCommandLinesNameTheirFault) {
    // An empty value counts as a missing one, and the message quotes an unknown argument as it was
    // given. The two file options are each good alone, so their row fails only for the pair.
    const struct {
        std::vector<const char*> args;
        const char* error;
    } cases[] = {
        {{"--dir"}, "--dir needs a folder"},
        {{"--dir", ""}, "--dir needs a folder"},
        {{"--fullscreen", "--dir"}, "--dir needs a folder"},
        {{"--full"}, "unknown option '--full'"},
        {{"-f"}, "unknown option '-f'"},
        {{"games"}, "unexpected argument 'games'"},
        {{"--record"}, "--record needs a file"},
        {{"--replay", ""}, "--replay needs a file"},
        {{"--scale"}, "--scale needs 'sharp' or 'integer'"},
        {{"--scale", "2"}, "--scale needs 'sharp' or 'integer'"},
        {{"--record", "a.run", "--replay", "b.run"}, "--record and --replay exclude each other"},
        // Options come before anything they would swallow.
        {{"--bogus", "--help"}, "unknown option '--bogus'"},
    };
    // EXPECT lets the loop go on after a failure, so one run reports every bad row; the expected
    // error, printed with the action, tells which row it was.
    for (const auto& c : cases) {
        const ParsedOptions p = parse(c.args);
        EXPECT_EQ(p.action, Action::error) << c.error;
        EXPECT_EQ(p.error, c.error);
    }
}

} // namespace
} // namespace blockshift::app
