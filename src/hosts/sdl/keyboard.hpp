#pragma once
// Host key events as the BIOS keyboard gives them to interrupt 16h function 00h: a set-1 scan
// code for the physical key and the character code, 0 for function and cursor keys. Typed
// characters come from the host's text input, so the keyboard layout decides what a key types;
// a key that types a character waits for the text event that follows its key event.
#include <SDL.h>

#include <cstdint>
#include <optional>

#include "pc/host.hpp"
#include "pc/shift_hold.hpp"

namespace blockshift::platform::sdl {

// The BIOS shift-flags byte: 0 right Shift, 1 left Shift, 2 Ctrl, 3 Alt, 4 Scroll Lock,
// 5 Num Lock, 6 Caps Lock.
std::uint8_t biosShiftFlags(std::uint16_t sdlMod);

// Keys the host acts on. F11, Alt+Enter and F12 are the host's alone; F10 shows the controls
// card and reaches the game too, as on a PC, where it is a keystroke like any other: the game
// takes it and the shift flags with it, and does nothing else with it.
enum class HostKey { none, toggleFullScreen, screenshot, help };

class KeyTranslator {
  public:
    // `toGame` false: the key is the host's (the controls card is up), and nothing of it, nor
    // its text, reaches the game.
    HostKey keyDown(const SDL_KeyboardEvent& key, HostEvents& sink, bool toGame = true);
    void keyUp(const SDL_KeyboardEvent& key, HostEvents& sink);
    void textInput(const char* utf8, HostEvents& sink);
    // After the window regains the focus, keys may have changed while it had none.
    void resync(std::uint16_t sdlMod, HostEvents& sink);
    // At the start of every pump: a Shift held over for a keystroke is let go once the program
    // has taken that keystroke.
    void refresh(HostEvents& sink);

  private:
    void reportShift(std::uint16_t sdlMod, HostEvents& sink);
    void deliver(KeyStroke key, HostEvents& sink);

    struct PendingText {
        std::uint8_t scan = 0;
        char letter = 0; // the key's letter on a US keyboard, for scripts without Latin letters
        bool upper = false;
    };
    std::optional<PendingText> pending_;
    bool swallowText_ = false; // the key was delivered already; its text must not be again

    std::uint8_t flags_ = 0; // as the last key event gave them
    ShiftHold shift_{ShiftHold::Input::keyboard};
};

} // namespace blockshift::platform::sdl
