/*
 * Draws rectangles, frames and bevels on sprites and on the canvas, and builds sprites from text.
 * The shapes are written once as templates that touch pixels only through the surface's set(),
 * which drops points outside it. The surfaces differ in one rule: a negative colour makes a
 * sprite's pixel transparent but leaves the canvas as it was. Parsed sprites can be flipped,
 * transposed or layered before they are drawn on the canvas, and cut() takes a piece of the canvas
 * back as a sprite.
 */
#include "canvas.hpp"

#include <stdexcept>
#include <string>

namespace blockshift::art {

namespace {

// Sprites and the canvas share these shapes; each surface clips in its own set().
template <class Surface> void fillRect(Surface& s, int x, int y, int w, int h, int c) {
    // The far edges x + w and y + h are not included, so a width or height of 0 or less draws
    // nothing.
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) s.set(i, j, c);
}

// Width and height must be at least 1, because each loop writes both opposite edges without
// looking at the other size.
template <class Surface> void frameRect(Surface& s, int x, int y, int w, int h, int c) {
    for (int i = x; i < x + w; ++i) {
        s.set(i, y, c);
        s.set(i, y + h - 1, c);
    }
    for (int j = y; j < y + h; ++j) {
        s.set(x, j, c);
        s.set(x + w - 1, j, c);
    }
}

template <class Surface>
void bevelRect(Surface& s, int x, int y, int w, int h, int light, int dark, int thickness) {
    // Each pass draws one ring, t pixels further in than the outermost.
    for (int t = 0; t < thickness; ++t) {
        for (int i = x + t; i < x + w - t; ++i) {
            s.set(i, y + t, light);
            s.set(i, y + h - 1 - t, dark);
        }
        for (int j = y + t; j < y + h - t; ++j) {
            s.set(x + t, j, light);
            s.set(x + w - 1 - t, j, dark);
        }
        // The two corners where light meets dark split along the diagonal.
        s.set(x + w - 1 - t, y + t, dark);
        // This write is needed because the left-edge loop has just made the corner light. On a 4 x
        // 4 bevel of thickness 1, (3, 0) and (0, 3) end dark and (0, 0) stays light.
        s.set(x + t, y + h - 1 - t, dark);
    }
}

} // namespace

// Filling with -1 clears the area to transparent.
void Sprite::fill(int x, int y, int w, int h, int c) {
    fillRect(*this, x, y, w, h, c);
}
void Sprite::frame(int x, int y, int w, int h, int c) {
    frameRect(*this, x, y, w, h, c);
}
void Sprite::bevel(int x, int y, int w, int h, int light, int dark, int thickness) {
    bevelRect(*this, x, y, w, h, light, dark, thickness);
}

void Canvas::fill(int x, int y, int w, int h, int c) {
    fillRect(*this, x, y, w, h, c);
}
void Canvas::frame(int x, int y, int w, int h, int c) {
    frameRect(*this, x, y, w, h, c);
}
void Canvas::bevel(int x, int y, int w, int h, int light, int dark, int thickness) {
    bevelRect(*this, x, y, w, h, light, dark, thickness);
}

// The test for transparent pixels matters here: set() would store the -1 and punch a hole in what
// is already drawn.
void Sprite::draw(const Sprite& s, int x, int y) {
    for (int j = 0; j < s.height; ++j)
        for (int i = 0; i < s.width; ++i)
            if (s.at(i, j) >= 0) set(x + i, y + j, s.at(i, j));
}

// Either colour may be -1, to fill the transparent pixels or to create some. Swapping two colours
// needs a spare third one, since after 1 to 2 the old and new 2s are the same.
void Sprite::recolour(int from, int to) {
    for (int& p : pixels)
        if (p == from) p = to;
}

Sprite parseArt(std::string_view art, std::string_view legend) {
    int map[256];
    // -2 marks a character without a meaning, kept apart from -1, which is a valid transparent
    // pixel.
    for (int& m : map) m = -2;
    map[static_cast<unsigned char>('.')] = -1;
    map[static_cast<unsigned char>(' ')] = -1;
    for (std::size_t i = 0; i < legend.size();) {
        if (legend[i] == ' ') {
            ++i;
            continue;
        }
        if (i + 2 >= legend.size() || legend[i + 1] != '=')
            throw std::runtime_error("bad legend: " + std::string(legend));
        const unsigned char key = static_cast<unsigned char>(legend[i]);
        std::size_t j = i + 2;
        int value = 0;
        // For "o=19" the value goes 1, then 1 * 10 + 9 = 19, and j stops behind the last digit,
        // where the next pair is looked for.
        while (j < legend.size() && legend[j] >= '0' && legend[j] <= '9')
            value = value * 10 + (legend[j++] - '0');
        map[key] = value;
        i = j;
    }
    std::vector<std::string_view> rows;
    std::size_t start = 0;
    while (start <= art.size()) {
        std::size_t end = art.find('\n', start);
        if (end == std::string_view::npos) end = art.size();
        std::string_view row = art.substr(start, end - start);
        // Empty lines are dropped, so the text may begin or end with a line break. A blank row
        // inside the picture has to be spelled out in dots or spaces.
        if (!row.empty()) rows.push_back(row);
        start = end + 1;
    }
    if (rows.empty()) return {};
    Sprite s(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < s.height; ++y) {
        if (static_cast<int>(rows[std::size_t(y)].size()) != s.width)
            throw std::runtime_error("ragged pixel art row: " + std::string(rows[std::size_t(y)]));
        for (int x = 0; x < s.width; ++x) {
            const int v = map[static_cast<unsigned char>(rows[std::size_t(y)][std::size_t(x)])];
            if (v == -2)
                throw std::runtime_error(std::string("pixel art character not in legend: ") +
                                         rows[std::size_t(y)][std::size_t(x)]);
            s.at(x, y) = v;
        }
    }
    return s;
}

Sprite flipVertical(const Sprite& s) {
    Sprite r(s.width, s.height);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) r.at(x, s.height - 1 - y) = s.at(x, y);
    return r;
}

Sprite flipHorizontal(const Sprite& s) {
    Sprite r(s.width, s.height);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) r.at(s.width - 1 - x, y) = s.at(x, y);
    return r;
}

// Mirrors along the main diagonal, so (2, 0) goes to (0, 2) and width and height change places.
// This is not a rotation; a flipHorizontal afterwards makes it a clockwise quarter turn.
Sprite transpose(const Sprite& s) {
    Sprite r(s.height, s.width);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) r.at(y, x) = s.at(x, y);
    return r;
}

// Needs no test for transparency, as the canvas's set() ignores negative colours.
void Canvas::draw(const Sprite& s, int x, int y) {
    for (int j = 0; j < s.height; ++j)
        for (int i = 0; i < s.width; ++i) set(x + i, y + j, s.at(i, j));
}

Sprite Canvas::cut(int x, int y, int w, int h) const {
    Sprite s(w, h);
    // at() does not check its range, so inside() has to come first. Parts beyond the canvas become
    // transparent, and drawing the piece back at the same place restores the picture.
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) s.at(i, j) = inside(x + i, y + j) ? at(x + i, y + j) : -1;
    return s;
}

std::uint32_t noise(int x, int y, std::uint32_t seed) {
    // Unsigned arithmetic wraps, so negative coordinates are fine and the result is the same
    // everywhere. Each step can be undone, so with y and seed fixed two different x never give the
    // same value.
    std::uint32_t h = seed * 0x9E3779B9u ^ static_cast<std::uint32_t>(x) * 0x85EBCA6Bu ^
                      static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

int bayer4(int x, int y) {
    static constexpr int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // The mask repeats the matrix every 4 pixels, also for negative coordinates (-1 & 3 is 3). For
    // example (5, 2) reads row 2, column 1, which is 11. Each number from 0 to 15 occurs once, so
    // the test "less than k" picks k pixels of every 16.
    return m[y & 3][x & 3];
}

} // namespace blockshift::art
