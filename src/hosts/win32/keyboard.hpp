#pragma once
// The Windows keyboard as the BIOS gives it to interrupt 16h function 00h. A key message's
// lParam carries the key's set-1 make code (bits 16-23) and the E0 prefix of the 101-key
// keyboard's added keys (bit 24), so the physical key needs no table of virtual keys; what a
// key types comes from WM_CHAR, so the keyboard layout decides it. A key that types a character
// waits for the WM_CHAR that TranslateMessage puts behind it. No Windows header here: the
// window procedure reads the message and the key state, this turns them into keystrokes.
#include <cstdint>
#include <optional>

#include "pc/host.hpp"
#include "pc/shift_hold.hpp"

namespace blockshift::platform::win32 {

// The modifiers and locks as GetKeyState gave them when the message was sent.
struct KeyState {
    bool leftShift = false, rightShift = false;
    bool ctrl = false;
    bool leftAlt = false, rightAlt = false; // right Alt is AltGr on most layouts
    bool capsLock = false, numLock = false, scrollLock = false;
};

// The BIOS shift-flags byte: 0 right Shift, 1 left Shift, 2 Ctrl, 3 Alt, 4 Scroll Lock,
// 5 Num Lock, 6 Caps Lock.
std::uint8_t biosShiftFlags(const KeyState& state);

// One WM_KEYDOWN or WM_SYSKEYDOWN.
struct KeyDown {
    std::uint8_t scan = 0;  // lParam bits 16-23
    bool extended = false;  // lParam bit 24
    bool repeat = false;    // lParam bit 30: the key was down already
    bool breakKey = false;  // VK_CANCEL: Ctrl+Pause or Ctrl+Break
    char layoutLetter = 0;  // 'a'..'z' when the virtual key is a letter of the layout, else 0
    KeyState state;
};

// Keys the host keeps for itself; the game sees only F10, which also opens the controls card.
enum class HostKey { none, toggleFullScreen, screenshot, help };

class KeyTranslator {
  public:
    HostKey keyDown(const KeyDown& key, HostEvents& sink);
    void keyUp(const KeyState& state, HostEvents& sink);
    // One UTF-16 unit of WM_CHAR; a surrogate pair comes as two.
    void character(char16_t unit, HostEvents& sink);
    // After the window regains the focus, keys may have changed while it had none.
    void resync(const KeyState& state, HostEvents& sink);
    // At the start of every pump: a Shift held over for a keystroke is let go once the program
    // has taken that keystroke.
    void refresh(HostEvents& sink);
    // A key went to the host (the one that closed the controls card): what it types goes nowhere.
    void forget() {
        pending_.reset();
        swallowText_ = true;
    }
    // The flags as the last key message gave them, to tell again after a freeze.
    std::uint8_t flags() const { return flags_; }

  private:
    void reportShift(const KeyState& state, HostEvents& sink);
    void deliver(KeyStroke key, HostEvents& sink);

    struct PendingText {
        std::uint8_t scan = 0;
        char letter = 0; // the key's letter on a US keyboard, for scripts without Latin letters
        bool upper = false;
    };
    std::optional<PendingText> pending_;
    bool swallowText_ = false; // the key was delivered already; its character must not be again
    char16_t highSurrogate_ = 0;

    std::uint8_t flags_ = 0;
    ShiftHold shift_{ShiftHold::Input::keyboard};
};

} // namespace blockshift::platform::win32
