// blockshift-picture to-png FILE.vga OUT.png
// blockshift-picture from-png IN.png FILE.vga
// Converts between the game's planar picture files and indexed PNGs in the game's palette, so
// the pictures can be repainted in any paint program that keeps the palette indices.
#include <cstdio>
#include <string>

#include "convert.hpp"

int main(int argc, char** argv) {
    const std::string mode = argc == 4 ? argv[1] : "";
    if (mode != "to-png" && mode != "from-png") {
        std::fprintf(stderr, "usage: blockshift-picture to-png FILE.vga OUT.png\n"
                             "       blockshift-picture from-png IN.png FILE.vga\n");
        return 2;
    }
    const std::string problem = mode == "to-png"
                                    ? blockshift::picture::planarToPng(argv[2], argv[3])
                                    : blockshift::picture::pngToPlanar(argv[2], argv[3]);
    if (!problem.empty()) {
        std::fprintf(stderr, "blockshift-picture: %s\n", problem.c_str());
        return 1;
    }
    return 0;
}
