#pragma once
// The controls card a host draws over the picture on a key of its own: what the keys and the
// mouse do, and what a new player must know. It is drawn into the host's copy of the screen
// only, in the game's font and palette, so the game never sees it. No host API here: any host
// may show it.
#include <cstdint>
#include <span>
#include <string_view>

#include "pc/frame.hpp"

namespace blockshift::platform {

// One line of the card: a key (or a heading, or nothing) and what it does. Only characters of
// the game's font and spaces.
struct HelpLine {
    std::string_view key;
    std::string_view text;
};

class HelpCard {
  public:
    static constexpr int kPages = 3;

    bool visible() const { return page_ >= 0; }
    int page() const { return page_; } // -1 while closed

    // The card's key: the first page, the next, then closed again. `shown` is the host's copy of
    // the screen, which the card is drawn over or taken off; the host then redraws it whole.
    void turn(FrameBuffer& shown);
    void close(FrameBuffer& shown);

    // The game's own picture, without the card: `shown` while the card is closed.
    const FrameBuffer& game(const FrameBuffer& shown) const { return visible() ? game_ : shown; }

    // Where the host takes the game's picture: brings `shown` up to `now` as `changes` say,
    // with the card staying over it while it is open.
    void apply(const FrameChanges& changes, const FrameBuffer& now, FrameBuffer& shown);

  private:
    void show(FrameBuffer& shown) const;

    int page_ = -1;
    FrameBuffer game_{}; // the game's picture under the card while it is open
};

// The lines of a page, for drawing and for tests.
std::span<const HelpLine> helpPage(int page);

// Screen pixels from the left edge at which a line's key and its text begin. The widest key,
// "shift arrow", ends 10 pixels short of the text: wider than the space inside it, so the two
// read as two columns and not as one phrase; the first page's last line, "f10: more" and four
// spaces, puts "f11" in the text's column.
constexpr int kHelpKeyX = 12;
constexpr int kHelpTextX = 115;
constexpr int kHelpRight = 312; // no ink at or beyond this column
// The first line's top row, the rows from one line to the next (a glyph is 9 high), and the
// card's last row.
constexpr int kHelpFirstLine = 8;
constexpr int kHelpLinePitch = 11;
constexpr int kHelpBottom = 196;

// Width in pixels of `text` in the game's font (a space is 8); -1 when it has a character the
// font lacks.
int helpTextWidth(std::string_view text);

} // namespace blockshift::platform
