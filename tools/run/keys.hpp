#pragma once
// Key names of the run scripts and the keystrokes a PC BIOS gives for them (US layout).
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/host.hpp"

namespace blockshift::run {

// BIOS shift-flag bits held while a keystroke is typed.
constexpr std::uint8_t kLeftShift = 0x02;
constexpr std::uint8_t kCtrl = 0x04;

struct ScriptKey {
    platform::KeyStroke stroke;
    std::uint8_t held = 0; // shift flags down from before the key until it has been taken
};

// "a", "A", "0", "space", "enter", "esc", "backspace", "plus", "minus", "f1" to "f10", "up",
// "down", "left", "right", each optionally after "shift+" or "ctrl+".
std::optional<ScriptKey> keyByName(std::string_view name);

// One character of a `type` line: letters, digits, space, '+', '-', '.', ':'.
std::optional<ScriptKey> keyForCharacter(char c);

} // namespace blockshift::run
