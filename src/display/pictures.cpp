/*
 * Loads bit-plane picture files and turns them into one byte per pixel. Every file passes through
 * the same loadBuffer: readPictureFile fills it and convertPicture empties it into the
 * destination, so each read must be converted before the next one. The loaders go on to convert
 * even when a read fails.
 */
#include "display/pictures.hpp"

#include "state/game.hpp"

namespace blockshift::display {

static_assert(std::tuple_size_v<decltype(PictureBuffers::loadBuffer)> == kPictureFileBytes);
static_assert(kPictureFileBytes <= 0xFFFF, "one DOS read moves at most 65535 bytes");

bool readPictureFile(Game& g, const char* name) {
    const platform::DosResult opened = g.pc.openFile(name);
    if (opened.carry) return false;
    const std::uint16_t handle = opened.ax;
    const platform::DosResult read = g.pc.readFile(handle, g.pictures.loadBuffer.data(),
                                                   static_cast<std::uint16_t>(kPictureFileBytes));
    // A failed read still gives the handle back: DOS has only a few of them.
    g.pc.closeFile(handle);
    return !read.carry;
}

void convertPicture(Game& g, std::span<std::uint8_t, kScreenBytes> destination) {
    std::uint8_t* const source = g.pictures.loadBuffer.data();
    std::uint8_t* out = destination.data();
    for (std::size_t at = 0; at < kPlaneBytes; ++at) {
        unsigned plane[kPlanes];
        for (std::size_t p = 0; p < kPlanes; ++p) {
            plane[p] = source[p * kPlaneBytes + at];
            // Clearing each byte once it is taken keeps this picture's pixels out of the next one
            // when that file is short or unreadable.
            source[p * kPlaneBytes + at] = 0;
        }
        for (int bit = 7; bit >= 0; --bit) {
            unsigned colour = 0;
            // Plane p supplies bit p of the colour: a pixel set in planes 0 and 2 only becomes 1 +
            // 4 = 5.
            for (std::size_t p = 0; p < kPlanes; ++p) colour |= ((plane[p] >> bit) & 1u) << p;
            *out++ = static_cast<std::uint8_t>(colour);
        }
    }
}

void loadLevelPicture(Game& g, std::uint16_t level) {
    if (level < 1 || level > 4) return;
    // Entries 0 and 1 are the sheets, so level 1 is entry 2.
    readPictureFile(g, kPictureFiles[2 + level - 1]);
    convertPicture(g, g.pictures.levelPicture);
}

void loadSheets(Game& g) {
    readPictureFile(g, kPictureFiles[0]);
    convertPicture(
        g, std::span<std::uint8_t, kScreenBytes>(g.pictures.tileSheet.data(), kScreenBytes));
    readPictureFile(g, kPictureFiles[1]);
    convertPicture(g, g.pictures.winSheet);
}

} // namespace blockshift::display
