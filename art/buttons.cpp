// The fourteen command buttons: grey bevelled keys, the same on every level. The pressed look
// is sunk into the panel with its label lit, so a switched-on button reads from across the
// screen.
#include <stdexcept>

#include "art.hpp"
#include "data/buttons.hpp"
#include "letters.hpp"
#include "look.hpp"

namespace blockshift::art {

namespace {

using namespace colour;

// A clock face, 9 x 9; the hands stand at ten past two.
constexpr const char* kClockIcon = R"(
..#####..
.#..#..#.
#...#...#
#...#..##
#...###.#
#.......#
#.......#
.#.....#.
..#####..
)";

// Crossed out: the clock is switched off.
constexpr const char* kClockOffIcon = R"(
x.#####.x
.x..#..x.
#.x.#.x.#
#..x#x.##
#...x##.#
#..x.x..#
#.x...x.#
.x.....x.
x.#####.x
)";

struct Label {
    Sprite normal;
    Sprite pressed;
};

Label labelOf(int command, int ink, int lit) {
    const auto two = [&](const char* top, const char* bottom, int c) {
        const Sprite a = lettering(Face::Caption, top, c);
        const Sprite b = lettering(Face::Caption, bottom, c);
        Sprite s(std::max(a.width, b.width), 11);
        s.draw(a, (s.width - a.width) / 2, 0);
        s.draw(b, (s.width - b.width) / 2, 6);
        return s;
    };
    const auto big = [&](const char* text, int c) { return lettering(Face::Label, text, c, true); };
    switch (command) {
    case 1: return {big("1", ink), big("1", lit)};
    case 2: return {big("2", ink), big("2", lit)};
    case 3: return {big("3", ink), big("3", lit)};
    case 4: return {big("4", ink), big("4", lit)};
    case 5: return {big("START", ink), big("STOP", lit)};
    case 6: {
        Sprite off = parseArt(kClockOffIcon, "#=" + std::to_string(lit) + " x=" +
                                                 std::to_string(kRed));
        return {parseArt(kClockIcon, "#=" + std::to_string(ink)), off};
    }
    case 7: return {big("+", ink), big("+", lit)};
    case 8: return {big("-", ink), big("-", lit)};
    case 9: return {two("PRAC-", "TICE", ink), two("PRAC-", "TICE", lit)};
    case 10: return {two("TWO", "PLAYER", ink), two("TWO", "PLAYER", lit)};
    case 11: return {big("QUIT", ink), big("QUIT?", lit)};
    case 12: return {two("BEST", "TIMES", ink), two("BEST", "TIMES", lit)};
    case 13: return {big("SAVE", ink), big("SAVE", lit)};
    case 14: return {big("LOAD", ink), big("LOAD", lit)};
    default: throw std::runtime_error("no such command");
    }
}

} // namespace

Sprite buttonLook(int command, bool pressed) {
    const auto& record = data::buttonTable.at(std::size_t(command - 1));
    const int w = record.width, h = record.height;
    Sprite s(w, h, kGrey);
    s.frame(0, 0, w, h, kBlack);
    const Label label = labelOf(command, kBlack, kYellow);
    if (!pressed) {
        s.bevel(1, 1, w - 2, h - 2, kWhite, kDarkGrey);
        const Sprite& l = label.normal;
        s.draw(l, (w - l.width) / 2, (h - l.height) / 2);
    } else {
        // Sunk: the face drops into shadow and the label lights up, one pixel down and right.
        s.fill(1, 1, w - 2, h - 2, kDarkGrey);
        for (int x = 1; x < w - 1; ++x) s.set(x, 1, kBlack);
        for (int y = 1; y < h - 1; ++y) s.set(1, y, kBlack);
        for (int x = 2; x < w - 1; ++x) s.set(x, h - 2, kGrey);
        for (int y = 2; y < h - 1; ++y) s.set(w - 2, y, kGrey);
        const Sprite& l = label.pressed;
        s.draw(l, (w - l.width) / 2 + 1, (h - l.height) / 2 + 1);
    }
    return s;
}

} // namespace blockshift::art
