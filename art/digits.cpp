// The clock and counter digits: seven-segment lamps, lit segments bright red and the others
// glowing faintly, on black.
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

} // namespace

Sprite digitLook(int digit) {
    std::string legend = "_=0";
    for (const char seg : std::string("abcdefg")) {
        const bool lit = std::string(kLitSegments[digit]).find(seg) != std::string::npos;
        legend += std::string(" ") + seg + "=" + std::to_string(lit ? colour::kRed : colour::kRust);
    }
    Sprite s = parseArt(kSegments, legend);
    // Dark segments glow only faintly: every other pixel.
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if (s.at(x, y) < 0 || (s.at(x, y) == colour::kRust && (x + y) % 2))
                s.at(x, y) = colour::kBlack;
    return s;
}

} // namespace blockshift::art
