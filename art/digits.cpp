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

} // namespace

Sprite digitLook(int digit) {
    if (digit == 1) {
        Sprite s = parseArt(kOne, "#=" + std::to_string(colour::kRed));
        for (int& p : s.pixels)
            if (p < 0) p = colour::kBlack;
        return s;
    }
    std::string legend = "_=0";
    for (const char seg : std::string("abcdefg")) {
        const bool lit = std::string(kLitSegments[digit]).find(seg) != std::string::npos;
        legend += std::string(" ") + seg + "=" + std::to_string(lit ? colour::kRed : colour::kBlack);
    }
    Sprite s = parseArt(kSegments, legend);
    for (int& p : s.pixels)
        if (p < 0) p = colour::kBlack;
    return s;
}

} // namespace blockshift::art
