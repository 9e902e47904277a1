// The clock and counter digits: seven-segment lamps, bright red on black. The "1" is a bar of its
// own down the middle of its cell: the two right-hand segments alone read as a colon.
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

constexpr const char* kOne = R"(
...##...
..###...
.####...
...##...
...##...
...##...
...##...
...##...
...##...
...##...
...##...
.######.
)";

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

Sprite digitLook(int digit) {
    Sprite s =
        digit == 1 ? parseArt(kOne, "#=" + std::to_string(colour::kRed)) : segmentDigit(digit);
    s.recolour(-1, colour::kBlack);
    return s;
}

} // namespace blockshift::art
