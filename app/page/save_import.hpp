#pragma once
// Which files from outside may join the page's save files: those the game itself could have
// written and can load, NAME.lv1 to NAME.lv4 of 640 bytes, NAME being a name the game's field
// takes (1 to 7 letters a to z). Letters of either case, as DOS finds them.
#include <cstddef>
#include <string>
#include <string_view>

namespace blockshift::app {

struct SaveImport {
    bool ok = false;
    std::string name; // the name as the page keeps it (small letters), or what is wrong
};

SaveImport checkSaveImport(std::string_view fileName, std::size_t size);

} // namespace blockshift::app
