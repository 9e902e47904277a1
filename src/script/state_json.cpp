/*
 * Writes chosen game variables to a stream as one JSON object, building the text by hand and
 * leaving the game unchanged. The helpers flag, number and board each write a whole entry with its
 * trailing comma, so none of them can come last. writeStateJson puts the entries in a fixed order,
 * writes pairs, times and names itself, and ends with the refresh it was given.
 */
#include "script/state_json.hpp"

#include <cstdio>

#include "data/best_times_text.hpp"
#include "state/game.hpp"

namespace blockshift::run {

namespace {

// The flags are 16-bit words, and any value but 0 counts as true.
void flag(std::ostream& out, const char* name, std::uint16_t value) {
    out << "  \"" << name << "\": " << (value ? "true" : "false") << ",\n";
}

void number(std::ostream& out, const char* name, unsigned long long value) {
    out << "  \"" << name << "\": " << value << ",\n";
}

void board(std::ostream& out, const char* name, const Board& b) {
    out << "  \"" << name << "\": [";
    for (std::size_t i = 0; i < b.size(); ++i) out << (i ? "," : "") << unsigned{b[i]};
    out << "],\n";
}

// Names come from save files too, so anything outside printable ASCII is escaped.
void jsonString(std::ostream& out, const std::uint8_t* chars, std::size_t n) {
    out << '"';
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t c = chars[i];
        // Both characters are printable, so they must be caught before the last branch, which
        // would write them bare and break the string.
        if (c == '"' || c == '\\') {
            out << '\\' << static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out << escaped;
        } else {
            out << static_cast<char>(c);
        }
    }
    out << '"';
}

} // namespace

void writeStateJson(std::ostream& out, const Game& g, std::uint64_t refresh) {
    const auto& play = g.play;
    out << "{\n";
    number(out, "levelIndex", g.puzzle.levelIndex);
    number(out, "gamePhase", play.gamePhase);
    number(out, "moveCount", play.moveCount);
    number(out, "scrambleCount", g.puzzle.scrambleCount);
    out << "  \"clock\": [" << g.clock.hours << "," << g.clock.minutes << "," << g.clock.seconds
        << "],\n";
    flag(out, "clockOff", play.clockOff);
    flag(out, "clockRunning", play.clockRunning);
    flag(out, "twoPlayer", play.twoPlayer);
    flag(out, "playerTwoTurn", play.playerTwoTurn);
    flag(out, "timedOut", play.timedOut);
    flag(out, "quitArmed", play.quitArmed);
    out << "  \"inputMode\": \"" << (g.pointer.inputMode ? "mouse" : "keyboard") << "\",\n";
    // The selection is one packed LineMove; it goes out as a pair, direction first, then line.
    out << "  \"keySelection\": [" << unsigned{moveDirection(play.keySelection)} << ","
        << unsigned{moveLine(play.keySelection)} << "],\n";
    board(out, "currentBoard", g.puzzle.currentBoard);
    board(out, "matchBoard", g.puzzle.matchBoard);
    out << "  \"bestTimes\": [";
    for (std::size_t i = 0; i < g.records.bestTimes.size(); ++i) {
        // The times are bytes, which a stream would write as characters; unsigned{} makes them
        // numbers, so 0:01:05 comes out as [0,1,5].
        const auto& t = g.records.bestTimes[i];
        out << (i ? "," : "") << "[" << unsigned{t[0]} << "," << unsigned{t[1]} << ","
            << unsigned{t[2]} << "]";
    }
    out << "],\n  \"bestNames\": [";
    for (std::size_t i = 0; i < data::kBestRows; ++i) {
        out << (i ? "," : "");
        jsonString(out,
                   g.records.bestTimesText.data() + i * data::kBestRowBytes + data::kBestNameAt, 7);
    }
    out << "],\n";
    number(out, "tickCount", g.clock.tickCount);
    // The last entry has no comma after it, as JSON demands; a new entry belongs above this one.
    out << "  \"refresh\": " << refresh << "\n}\n";
}

} // namespace blockshift::run
