// The clock and counter digits: seven-segment lamps, bright red on black. The "1" is the same
// two tapered segments as the right-hand side of the others, moved in to the middle of its cell
// so that they do not lean on the digit after it.
#include <string>

#include "art.hpp"
#include "look.hpp"

namespace blockshift::art {

namespace {

// Every segment of an 8 x 12 digit; the last column is the space before the next digit.
constexpr const char* kSegments = R"(
.aaaaa..
f.aaa.b.
ff...bb.
ff...bb.
f.....b.
.ggggg..
.ggggg..
e.....c.
ee...cc.
ee...cc.
e.ddd.c.
.ddddd..
)";

constexpr const char* kLitSegments[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                          "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};

Sprite segmentDigit(int digit) {
    std::string legend = "_=0";
    for (const char seg : std::string("abcdefg")) {
        const bool lit = std::string(kLitSegments[digit]).find(seg) != std::string::npos;
        legend +=
            std::string(" ") + seg + "=" + std::to_string(lit ? colour::kRed : colour::kBlack);
    }
    return parseArt(kSegments, legend);
}

} // namespace

// How far the 1's segments move left, from the columns of b and c to the cell's middle.
constexpr int kOneShift = 2;

Sprite digitLook(int digit) {
    Sprite s = segmentDigit(digit);
    if (digit == 1) {
        Sprite moved(s.width, s.height, colour::kBlack);
        for (int y = 0; y < s.height; ++y)
            for (int x = kOneShift; x < s.width; ++x) moved.at(x - kOneShift, y) = s.at(x, y);
        s = moved;
    }
    s.recolour(-1, colour::kBlack);
    return s;
}

} // namespace blockshift::art
