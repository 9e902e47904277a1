#pragma once
// The page's key events as the BIOS keyboard gives them to interrupt 16h function 00h: the
// set-1 scan code of the physical key (from the event's `code`) and the character code (from
// its `key`, so the keyboard layout decides what a key types), the same keystrokes as the
// desktop host gives.
#include <cstdint>
#include <string_view>

#include "hosts/web/event_queue.hpp"

namespace blockshift::platform::web {

struct DomKey {
    std::string_view code; // the physical key: "KeyA", "ArrowUp", "" from some on-screen keyboards
    std::string_view key;  // what it types or names: "a", "A", "Enter", "Dead"
    bool shift = false, ctrl = false, alt = false, meta = false, repeat = false;
};

struct KeyOutcome {
    bool handled = false;    // the page must not act on it (scroll, go back, search...)
    bool fullScreen = false; // F11 or Alt+Enter: the page switches full screen
    // Its keystroke types m or k, the answers to the program's question for the pointing
    // device, whatever the layout put in the event's `key`.
    bool answersDevicePrompt = false;
};

class KeyTranslator {
  public:
    KeyOutcome keyDown(const DomKey& key, EventQueue& queue);
    void keyUp(const DomKey& key, EventQueue& queue);
    // The page lost the focus: every key it knew to be down is up.
    void releaseAll(EventQueue& queue);
    // A character from the on-screen keyboard's text field, which gives no key of its own.
    // Returns the character code queued, 0 for none.
    std::uint8_t typed(char32_t c, EventQueue& queue);
    // The BIOS shift flags of the modifiers down now.
    std::uint8_t flags() const;

  private:
    void trackModifiers(const DomKey& key, bool down, EventQueue& queue);

    bool leftShift_ = false, rightShift_ = false, ctrl_ = false, alt_ = false;
    bool altGraph_ = false; // right Alt, which types characters on most layouts
};

} // namespace blockshift::platform::web
