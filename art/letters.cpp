/*
 * Turns text into one-colour sprites and dresses them for the pictures. lettering() builds words
 * from the two glyph tables here, while fontLettering() reads the game's font bitmap; both add up
 * the width first and then draw from left to right. The remaining functions take a finished
 * sprite, in which a pixel of 0 or more is ink and a negative one is empty. Shading belongs before
 * outlining, because shadeRows() recolours all ink and would paint over an outline.
 */
#include "letters.hpp"

#include <stdexcept>
#include <string>

#include "data/font.hpp"

namespace blockshift::art {

namespace {

// Glyphs differ in width, but each has five rows in the caption table and seven in the label
// table, the heights that lettering() gives its sprite.
struct Glyph {
    char ch;
    std::string_view art; // rows separated by '|'
};

// 3 x 5 capitals for captions and the small buttons; M, N and W need more width.
// clang-format off
constexpr Glyph kCaption[] = {
    {'A', ".#.|#.#|###|#.#|#.#"}, {'B', "##.|#.#|##.|#.#|##."}, {'C', ".##|#..|#..|#..|.##"},
    {'D', "##.|#.#|#.#|#.#|##."}, {'E', "###|#..|##.|#..|###"}, {'F', "###|#..|##.|#..|#.."},
    {'G', ".##|#..|#.#|#.#|.##"}, {'H', "#.#|#.#|###|#.#|#.#"}, {'I', "###|.#.|.#.|.#.|###"},
    {'J', "..#|..#|..#|#.#|.#."}, {'K', "#.#|#.#|##.|#.#|#.#"}, {'L', "#..|#..|#..|#..|###"},
    {'M', "#...#|##.##|#.#.#|#...#|#...#"}, {'N', "#..#|##.#|#.##|#..#|#..#"},
    {'O', "###|#.#|#.#|#.#|###"}, {'P', "##.|#.#|##.|#..|#.."}, {'Q', ".#.|#.#|#.#|##.|.##"},
    {'R', "##.|#.#|##.|#.#|#.#"}, {'S', ".##|#..|.#.|..#|##."}, {'T', "###|.#.|.#.|.#.|.#."},
    {'U', "#.#|#.#|#.#|#.#|###"}, {'V', "#.#|#.#|#.#|.#.|.#."},
    {'W', "#...#|#...#|#.#.#|##.##|#...#"}, {'X', "#.#|#.#|.#.|#.#|#.#"},
    {'Y', "#.#|#.#|.#.|.#.|.#."}, {'Z', "###|..#|.#.|#..|###"}, {'0', "###|#.#|#.#|#.#|###"},
    {'1', ".#.|##.|.#.|.#.|###"}, {'2', "##.|..#|.#.|#..|###"}, {'3', "##.|..#|.#.|..#|##."},
    {'4', "..#|.##|#.#|###|..#"}, {'5', "###|#..|##.|..#|##."}, {'6', ".##|#..|###|#.#|###"},
    {'7', "###|..#|.#.|.#.|.#."}, {'8', "###|#.#|###|#.#|###"}, {'9', "###|#.#|###|..#|##."},
    {'-', "...|...|###|...|..."}, {'?', "##.|..#|.#.|...|.#."}, {'.', ".|.|.|.|#"},
    {'!', "#|#|#|.|#"},           {':', ".|#|.|#|."},           {'\'', "#|#|.|.|."},
    {'+', "...|.#.|###|.#.|..."},
};
// clang-format on

// 5 x 7 capitals for the labels of the large buttons and the panels.
constexpr Glyph kLabel[] = {
    {'A', ".###.|#...#|#...#|#####|#...#|#...#|#...#"},
    {'B', "####.|#...#|#...#|####.|#...#|#...#|####."},
    {'C', ".###.|#...#|#....|#....|#....|#...#|.###."},
    {'D', "####.|#...#|#...#|#...#|#...#|#...#|####."},
    {'E', "#####|#....|#....|####.|#....|#....|#####"},
    {'F', "#####|#....|#....|####.|#....|#....|#...."},
    {'G', ".###.|#...#|#....|#.###|#...#|#...#|.####"},
    {'H', "#...#|#...#|#...#|#####|#...#|#...#|#...#"},
    {'I', "###|.#.|.#.|.#.|.#.|.#.|###"},
    {'J', "..###|...#.|...#.|...#.|...#.|#..#.|.##.."},
    {'K', "#...#|#..#.|#.#..|##...|#.#..|#..#.|#...#"},
    {'L', "#....|#....|#....|#....|#....|#....|#####"},
    {'M', "#...#|##.##|#.#.#|#.#.#|#...#|#...#|#...#"},
    {'N', "#...#|#...#|##..#|#.#.#|#..##|#...#|#...#"},
    {'O', ".###.|#...#|#...#|#...#|#...#|#...#|.###."},
    {'P', "####.|#...#|#...#|####.|#....|#....|#...."},
    {'Q', ".###.|#...#|#...#|#...#|#.#.#|#..#.|.##.#"},
    {'R', "####.|#...#|#...#|####.|#.#..|#..#.|#...#"},
    {'S', ".###.|#...#|#....|.###.|....#|#...#|.###."},
    {'T', "#####|..#..|..#..|..#..|..#..|..#..|..#.."},
    {'U', "#...#|#...#|#...#|#...#|#...#|#...#|.###."},
    {'V', "#...#|#...#|#...#|#...#|#...#|.#.#.|..#.."},
    {'W', "#...#|#...#|#...#|#.#.#|#.#.#|#.#.#|.#.#."},
    {'X', "#...#|#...#|.#.#.|..#..|.#.#.|#...#|#...#"},
    {'Y', "#...#|#...#|.#.#.|..#..|..#..|..#..|..#.."},
    {'Z', "#####|....#|...#.|..#..|.#...|#....|#####"},
    {'0', ".###.|#...#|#..##|#.#.#|##..#|#...#|.###."},
    {'1', "..#..|.##..|..#..|..#..|..#..|..#..|.###."},
    {'2', ".###.|#...#|....#|...#.|..#..|.#...|#####"},
    {'3', "#####|...#.|..#..|...#.|....#|#...#|.###."},
    {'4', "...#.|..##.|.#.#.|#..#.|#####|...#.|...#."},
    {'5', "#####|#....|####.|....#|....#|#...#|.###."},
    {'6', "..##.|.#...|#....|####.|#...#|#...#|.###."},
    {'7', "#####|....#|...#.|..#..|.#...|.#...|.#..."},
    {'8', ".###.|#...#|#...#|.###.|#...#|#...#|.###."},
    {'9', ".###.|#...#|#...#|.####|....#|...#.|.##.."},
    {'?', ".###.|#...#|....#|...#.|..#..|.....|..#.."},
    {'!', "#|#|#|#|#|.|#"},
    {'-', ".....|.....|.....|#####|.....|.....|....."},
    {'+', ".....|..#..|..#..|#####|..#..|..#..|....."},
    {'.', ".|.|.|.|.|.|#"},
    {':', ".|.|#|.|.|#|."},
    {'\'', "#|#|.|.|.|.|."},
};

// Changes only a to z; digits, punctuation and other characters pass through as they are.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Looks the character up in the face's table and parses its drawing in the given colour; a
// character without a drawing throws.
Sprite glyphSprite(Face face, char c, int colour) {
    const char u = upper(c);
    const int rows = face == Face::Caption ? 5 : 7;
    // The tables have no entry for a space, so it is answered before the lookup, which would
    // throw. With the gap that lettering() adds, a plain space advances 3 pixels in captions and 4
    // in labels.
    if (u == ' ') return Sprite(face == Face::Caption ? 2 : 3, rows);
    // Generic because the two tables are arrays of different lengths and so of different types.
    const auto find = [&](const auto& table) -> std::string_view {
        for (const Glyph& g : table)
            if (g.ch == u) return g.art;
        throw std::runtime_error(std::string("no glyph for ") + c);
    };
    // Copied into a string of its own, since the table's text is constant and the row separators
    // have to become line breaks for parseArt.
    std::string art(face == Face::Caption ? find(kCaption) : find(kLabel));
    for (char& a : art)
        if (a == '|') a = '\n';
    return parseArt(art, "#=" + std::to_string(colour));
}

} // namespace

Sprite lettering(Face face, std::string_view text, int colour, bool bold) {
    std::vector<Sprite> glyphs;
    int width = 0;
    for (const char c : text) {
        glyphs.push_back(glyphSprite(face, c, colour));
        // Bold needs a step of two: one column for the doubled stroke and one for the gap.
        width += glyphs.back().width + (bold ? 2 : 1);
    }
    const int rows = face == Face::Caption ? 5 : 7;
    // The gap after the last letter is dropped. "10" in the label face is 6 + 6 - 1 = 11 wide, or
    // 7 + 7 - 1 = 13 in bold, where the last column holds the doubled stroke. Empty text would
    // give -1, so it is held at 0.
    Sprite s(std::max(0, width - 1), rows);
    int x = 0;
    for (const Sprite& g : glyphs) {
        s.draw(g, x, 0);
        if (bold) s.draw(g, x + 1, 0);
        x += g.width + (bold ? 2 : 1);
    }
    return s;
}

// Unlike lettering(), this matches characters exactly, without folding case, and throws on one the
// font lacks.
Sprite fontLettering(std::string_view text, int colour, int scale) {
    using namespace blockshift::data;
    int width = 0;
    std::vector<int> glyphs;
    for (const char c : text) {
        if (c == ' ') {
            // -1 stands for a space, which no glyph index can be; the drawing loop below advances
            // by the same 8 columns that are counted here.
            glyphs.push_back(-1);
            width += 8;
            continue;
        }
        int index = -1;
        for (std::size_t i = 0; i < kGlyphCount; ++i)
            if (fontChars[i] == static_cast<std::uint8_t>(c)) {
                index = static_cast<int>(i);
                break;
            }
        if (index < 0) throw std::runtime_error(std::string("not in the font: ") + c);
        glyphs.push_back(index);
        // glyphOffsets holds each glyph's first column in the bitmap, so a width is the distance
        // to the next entry. The table therefore needs one entry more than there are glyphs.
        width += glyphOffsets[std::size_t(index) + 1] - glyphOffsets[std::size_t(index)];
    }
    // The last glyph's blank column is not part of the lettering.
    Sprite s((width - 1) * scale, 8 * scale);
    int x = 0;
    for (const int g : glyphs) {
        if (g < 0) {
            x += 8;
            continue;
        }
        const int left = glyphOffsets[std::size_t(g)];
        const int w = glyphOffsets[std::size_t(g) + 1] - left;
        // The bitmap keeps all glyphs side by side, with its rows kFontPitch entries apart. Each
        // set entry becomes a square: at scale 2, column 3 of row 1 in the first glyph fills x 6
        // to 7 and y 2 to 3.
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < w; ++col)
                if (fontBitmap[std::size_t(row) * kFontPitch + std::size_t(left + col)])
                    s.fill((x + col) * scale, row * scale, scale, scale, colour);
        x += w;
    }
    return s;
}

// The ramp needs at least one entry; empty pixels stay empty.
Sprite shadeRows(const Sprite& s, const std::vector<int>& ramp) {
    Sprite r = s;
    for (int y = 0; y < s.height; ++y) {
        // Multiplying before dividing spreads the bands over the height and keeps the index below
        // the ramp's size. With 5 colours on 8 rows, rows 0 to 7 take entries 0, 0, 1, 1, 2, 3, 3,
        // 4.
        const int band = static_cast<int>(ramp.size()) * y / s.height;
        for (int x = 0; x < s.width; ++x)
            if (r.at(x, y) >= 0) r.at(x, y) = ramp[std::size_t(band)];
    }
    return r;
}

// The result is two pixels wider and higher, so ink at the sprite's edge has room for its outline;
// centring has to use the new size.
Sprite outlined(const Sprite& s, int colour) {
    Sprite r(s.width + 2, s.height + 2);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if (s.at(x, y) >= 0)
                for (int dy = 0; dy <= 2; ++dy)
                    for (int dx = 0; dx <= 2; ++dx) r.at(x + dx, y + dy) = colour;
    // The squares stamped above cover the ink as well, so the original goes back on top, moved by
    // one to sit in the middle of them.
    r.draw(s, 1, 1);
    return r;
}

namespace {
// The sprite's silhouette: all ink takes one colour and empty pixels stay empty.
Sprite solid(const Sprite& s, int colour) {
    Sprite r = s;
    for (int& p : r.pixels)
        if (p >= 0) p = colour;
    return r;
}
} // namespace

// The shadow goes first so that the sprite covers it where they overlap. It reaches one pixel past
// the sprite's right and bottom edges, which the caller has to leave room for.
void drawWithShadow(Sprite& target, const Sprite& s, int x, int y, int shadow) {
    target.draw(solid(s, shadow), x + 1, y + 1);
    target.draw(s, x, y);
}

void drawWithShadow(Canvas& target, const Sprite& s, int x, int y, int shadow) {
    target.draw(solid(s, shadow), x + 1, y + 1);
    target.draw(s, x, y);
}

} // namespace blockshift::art
