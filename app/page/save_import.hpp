#pragma once
// Which files from outside may join the page's save files: those the game itself could have
// written and can load, NAME.lv1 to NAME.lv4 of 640 bytes, NAME being a name the game's field
// takes (1 to 7 letters a to z). Letters of either case, as DOS finds them.
#include <cstdint>
#include <string>
#include <string_view>

namespace blockshift::app {

struct SaveImport {
    bool ok = false;
    std::string name; // the name as the page keeps it (small letters), or what is wrong
};

// `size` in bytes, as large as a file can be: 4 GiB and 640 bytes is no save file either.
SaveImport checkSaveImport(std::string_view fileName, std::uint64_t size);

// A size the page gives as a JavaScript number: whole bytes, exact to 2^53; anything that is
// no size at all (negative, fractional, not a number) counts as the largest.
std::uint64_t sizeFromPage(double size);

} // namespace blockshift::app
