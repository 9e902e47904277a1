/*
 * Draws pages of text into a frame buffer of palette indices and puts the picture back afterwards.
 * turn() steps page_ from closed through the pages to closed again. While a page is up, game_
 * holds the picture without the card: turn() saves it, apply() keeps it current and close() copies
 * it back. show() repaints the card's whole area, so nothing of the page before stays behind.
 */
#include "hosts/common/help_card.hpp"

#include <algorithm>
#include <array>

#include "data/font.hpp"

namespace blockshift::platform {

namespace {

// The game's palette: 0 black, 1 white, 22 cyan, 23 a darker blue, 28 yellow.
constexpr std::uint8_t kPaper = 0;
constexpr std::uint8_t kEdge = 23;
constexpr std::uint8_t kHeading = 28;
constexpr std::uint8_t kKey = 22;
constexpr std::uint8_t kText = 1;

// The card, bounds included, and its lines.
constexpr int kLeft = 4, kTop = 3, kRight = 315;
constexpr int kSpace = 8;

// A key with empty text is a heading; text with an empty key runs from the key column on.
constexpr HelpLine kKeys[] = {
    {"keyboard", ""},
    {"f1 to f4", "choose the level"},
    {"space", "start a game"},
    {"arrows", "choose a line. move it"},
    {"space", "row or column"},
    {"shift arrow", "move a band of four"},
    {"p   esc", "pause   stop"},
    {"plus minus", "scramble count"},
    {"t   d", "clock   practice"},
    {"p   h", "two players  best times"},
    {"s   l", "save   load the board"},
    {"esc twice", "quit"},
    {"mouse", ""},
    {"click", "a button. a marker"},
    {"right click", "a marker: band of four"},
    {"", "f10: more    f11: full screen"},
};

constexpr HelpLine kKnow[] = {
    {"good to know", ""},
    {"", "one move turns a line by one"},
    {"", "block of four squares."},
    {"", "the scramble count goes back to"},
    {"", "10 after every game."},
    {"", "best times last until the level"},
    {"", "changes or the program ends."},
    {"", "a save file keeps them."},
    {"", "the device chosen at the start"},
    {"", "is the only one until the end."},
    {"", "with the mouse the keys only type"},
    {"", "names and answer a wait."},
    {"", "with the keys the mouse does"},
    {"", "nothing."},
    {"", "f12: screenshot   f10: more"},
};

constexpr HelpLine kPad[] = {
    {"game controller", ""},
    {"pad. stick", "the arrow keys"},
    {"a   b", "space   esc"},
    {"shoulder", "held: shift"},
    {"start", "p"},
    {"back", "this card"},
    {"", "the first button answers the"},
    {"", "question of the device with"},
    {"", "the keys."},
    {"", "f10: close"},
};

// Sized by kPages: a page too many does not compile, and one too few would leave an empty page at
// the end.
constexpr std::array<std::span<const HelpLine>, HelpCard::kPages> kCard{kKeys, kKnow, kPad};

// The glyph of `ch`, or -1.
int glyphOf(char ch) {
    for (std::size_t i = 0; i < data::kGlyphCount; ++i)
        if (data::fontChars[i] == static_cast<std::uint8_t>(ch)) return static_cast<int>(i);
    return -1;
}

void fill(FrameBuffer& f, int x0, int y0, int x1, int y1, std::uint8_t colour) {
    // Both bounds are inclusive, hence the + 1 in the count: 4 to 315 fills 312 columns.
    for (int y = y0; y <= y1; ++y)
        std::fill_n(f.begin() + y * static_cast<int>(kScreenWidth) + x0, x1 - x0 + 1, colour);
}

// Draws `text` from (x, y), ink only; returns the pen's place after it.
int write(FrameBuffer& f, int x, int y, std::string_view text, std::uint8_t colour) {
    for (const char ch : text) {
        const int g = glyphOf(ch);
        // A character without a glyph becomes a gap here, while helpTextWidth() answers -1 for it
        // unless it is a space.
        if (g < 0) {
            x += kSpace;
            continue;
        }
        // The glyphs stand side by side in one bitmap, so a glyph ends where the next begins, and
        // the offsets need one entry beyond the last glyph. Nothing is clipped below: a line must
        // fit on the card.
        const int from = data::glyphOffsets[g], width = data::glyphOffsets[g + 1] - from;
        for (int row = 0; row < static_cast<int>(data::kFontRows); ++row)
            for (int col = 0; col < width; ++col)
                if (data::fontBitmap[row * data::kFontPitch + from + col] != 0)
                    f[(y + row) * kScreenWidth + x + col] = colour;
        x += width;
    }
    return x;
}

} // namespace

std::span<const HelpLine> helpPage(int page) {
    // at() throws for a page out of range, and the closed card's -1 becomes a huge index, so
    // show() is for an open card.
    return kCard.at(static_cast<std::size_t>(page));
}

int helpTextWidth(std::string_view text) {
    int width = 0;
    for (const char ch : text) {
        if (ch == ' ') {
            width += kSpace;
            continue;
        }
        const int g = glyphOf(ch);
        if (g < 0) return -1;
        width += data::glyphOffsets[g + 1] - data::glyphOffsets[g];
    }
    return width;
}

void HelpCard::show(FrameBuffer& f) const {
    fill(f, kLeft, kTop, kRight, kHelpBottom, kEdge);
    // One pixel smaller on each side, which leaves the edge colour as a frame.
    fill(f, kLeft + 1, kTop + 1, kRight - 1, kHelpBottom - 1, kPaper);
    int y = kHelpFirstLine;
    for (const HelpLine& line : helpPage(page_)) {
        if (line.text.empty()) {
            write(f, kHelpKeyX, y, line.key, kHeading);
        } else if (line.key.empty()) {
            write(f, kHelpKeyX, y, line.text, kText);
        } else {
            write(f, kHelpKeyX, y, line.key, kKey);
            write(f, kHelpTextX, y, line.text, kText);
        }
        // The sixteen lines of the first page put the last at row 173. Seventeen would still fit
        // above the bottom edge; an eighteenth would start at 195 and run over it.
        y += kHelpLinePitch;
    }
}

void HelpCard::turn(FrameBuffer& shown) {
    // Saved only on opening: with a page up, `shown` has the card in it, and close() would then
    // bring the card back as the game's picture.
    if (!visible()) game_ = shown;
    // From -1 the calls give pages 0, 1 and 2; the fourth reaches 3 and closes.
    if (++page_ == kPages) {
        close(shown);
        return;
    }
    show(shown);
}

void HelpCard::close(FrameBuffer& shown) {
    // While closed, game_ is blank or out of date and must not be copied over the picture.
    if (!visible()) return;
    page_ = -1;
    shown = game_;
}

void HelpCard::apply(const FrameChanges& changes, const FrameBuffer& now, FrameBuffer& shown) {
    changes.apply(now, shown);
    if (!visible() || !changes.pixels()) return;
    // The saved picture takes the same changes, then the card is drawn again because the first
    // apply may have painted over it.
    changes.apply(now, game_);
    show(shown);
}

} // namespace blockshift::platform
