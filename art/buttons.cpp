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

// A clock face, 10 x 8: as even as the button's 12-pixel face, so that it sits in the middle,
// and a row of the face shows above and below it; the hands stand at three o'clock.
constexpr const char* kClockIcon = R"(
..######..
.#...#..#.
#....#...#
#....###.#
#........#
#........#
.#......#.
..######..
)";

// Switched off: the same face struck through once, corner to corner, under the hands, so it
// still reads as the clock.
constexpr const char* kClockOffIcon = R"(
..######..
.#x..#..#.
#..x.#...#
#...x###.#
#....x...#
#.....x..#
.#.....x#.
..######..
)";

// Two players, side by side.
constexpr const char* kPlayersIcon = R"(
.##....##.
.##....##.
..........
####..####
####..####
####..####
.##....##.
.##....##.
)";

// A cup, for the best times.
constexpr const char* kCupIcon = R"(
#######
#######
.#####.
.#####.
..###..
...#...
..###..
.#####.
)";

struct Label {
    Sprite normal;
    Sprite pressed;
};

Label labelOf(int command, int ink, int lit) {
    // A pictogram and a number beside it, on one line, centred on each other.
    const auto beside = [](const Sprite& a, const Sprite& b) {
        Sprite s(a.width + 2 + b.width, std::max(a.height, b.height));
        s.draw(a, 0, (s.height - a.height) / 2);
        s.draw(b, a.width + 2, (s.height - b.height) / 2);
        return s;
    };
    const auto icon = [](const char* art, int c) {
        return parseArt(art, "#=" + std::to_string(c));
    };
    const auto big = [&](const char* text, int c) { return lettering(Face::Label, text, c, true); };
    const auto label = [&](const char* text, int c) { return lettering(Face::Label, text, c); };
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
    case 9:
        return {lettering(Face::Caption, "TRAIN", ink), lettering(Face::Caption, "TRAIN", lit)};
    case 10:
        return {beside(label("2", ink), icon(kPlayersIcon, ink)),
                beside(label("2", lit), icon(kPlayersIcon, lit))};
    case 11: return {big("QUIT", ink), big("QUIT?", lit)};
    case 12:
        return {beside(icon(kCupIcon, ink), label("10", ink)),
                beside(icon(kCupIcon, lit), label("10", lit))};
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
