// The page's script read a piece at a time: the same bytes, and the same verdict of the
// script's check, whatever the pieces' size and however short the page's reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>

#include "script/script.hpp"
#include "script_pieces.hpp"

namespace blockshift::app {
namespace {

// The page's side: up to `most` bytes a read, however many were asked for.
ScriptPieces::Read pageOf(const std::string& text, std::size_t most) {
    return [&text, most](char* to, std::size_t size, std::uint64_t from) -> std::size_t {
        if (from >= text.size()) return 0;
        const std::size_t n = std::min({size, most, text.size() - static_cast<std::size_t>(from)});
        std::copy_n(text.data() + from, n, to);
        return n;
    };
}

struct PieceCase {
    std::size_t pieceBytes, readAtMost;
};
const PieceCase kPieces[] = {{1, 1}, {7, 3}, {4096, 4096}, {16384, 100}, {16384, 1 << 20}};

TEST(ScriptPieces, ReadsTheScriptsBytesWhateverThePieces) {
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "move " + std::to_string(i % 320) + " 5\nwait 1\n";
    text += "# no newline at the end";
    for (const PieceCase& c : kPieces) {
        SCOPED_TRACE(std::to_string(c.pieceBytes) + " " + std::to_string(c.readAtMost));
        const auto in = ScriptPieces::open(pageOf(text, c.readAtMost), c.pieceBytes);
        const std::string got{std::istreambuf_iterator<char>(*in), {}};
        EXPECT_EQ(got, text);
        // Each stream starts again from the first byte.
        const auto again = ScriptPieces::open(pageOf(text, c.readAtMost), c.pieceBytes);
        EXPECT_EQ(again->get(), 'm');
    }
}

TEST(ScriptPieces, TheChecksVerdictIsTheWholeScripts) {
    const std::string scripts[] = {
        "key m\nwait 5\nclick 10 10\n",
        "wait 1\n" + std::string(5000, 'x') + "\n", // a line too long, across pieces
        "wait 2\nmove 400 1\n",                     // a bad line
        "key a\nwait 3\nmove 1",                    // cut off in its last line
        "",
    };
    for (const std::string& text : scripts) {
        std::istringstream whole(text);
        std::string wholeWarning;
        bool wholeCaptures = false;
        const std::string wholeError = run::checkScript(whole, wholeWarning, wholeCaptures);
        for (const PieceCase& c : kPieces) {
            SCOPED_TRACE(text.substr(0, 20) + " / " + std::to_string(c.pieceBytes));
            std::string warning;
            bool captures = false;
            const auto in = ScriptPieces::open(pageOf(text, c.readAtMost), c.pieceBytes);
            EXPECT_EQ(run::checkScript(*in, warning, captures), wholeError);
            EXPECT_EQ(warning, wholeWarning);
        }
    }
}

} // namespace
} // namespace blockshift::app
