#pragma once
// The six picture files and their conversion into the picture buffers.
//
// A picture file holds 320 x 200 pixels of 32 colours as five bit-planes of 8000 bytes, plane 0
// (the least significant bit) first; within a plane, byte 40 y + b holds pixels 8 b to 8 b + 7 of
// row y, bit 7 the leftmost. There is no header and no palette. Only the first 40000 bytes of a
// file are read.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "data/types.hpp"

namespace blockshift {
struct Game;
}

namespace blockshift::display {

constexpr std::size_t kPlaneBytes = 8000;
constexpr std::size_t kPlanes = 5;
constexpr std::size_t kPictureFileBytes = kPlaneBytes * kPlanes;

// The six files, as the game names them: the tile sheet, the end-picture sheet, levels 1 to 4.
constexpr std::array<const char*, 6> kPictureFiles{"qtiles.vga",  "qwins.vga",   "qlevel1.vga",
                                                   "qlevel2.vga", "qlevel3.vga", "qlevel4.vga"};

// Reads up to 40000 bytes of the named file into the load buffer, from its first byte on. A
// short file is a success and leaves the rest of the buffer as it was. False when the file
// cannot be opened or read; the file is closed in every case in which it was opened.
bool readPictureFile(Game& g, const char* name);

// Converts the load buffer into 64000 one-byte pixels, written strictly in order, and leaves the
// load buffer all 0.
void convertPicture(Game& g, std::span<std::uint8_t, kScreenBytes> destination);

// "qlevel1.vga" to "qlevel4.vga" into the level picture; any other level does nothing. A file
// that cannot be read gives colour 0 throughout, as the buffer it converts is then empty.
void loadLevelPicture(Game& g, std::uint16_t level);

// "qtiles.vga" into the tile sheet, then "qwins.vga" into the end-picture sheet.
void loadSheets(Game& g);

} // namespace blockshift::display
