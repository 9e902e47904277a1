#pragma once
// Key names of the run scripts and the keystrokes a PC BIOS gives for them (US layout), and the
// names of shift flags and mouse buttons.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "pc/host.hpp"

namespace blockshift::run {

// BIOS shift-flag bits held while a keystroke is typed.
constexpr std::uint8_t kLeftShift = 0x02;
constexpr std::uint8_t kCtrl = 0x04;

struct ScriptKey {
    platform::KeyStroke stroke;
    std::uint8_t held = 0; // shift flags down from before the key until it has been taken
};

// "a", "A", "0", "space", "enter", "esc", "backspace", "plus", "minus", "f1" to "f10", "up",
// "down", "left", "right", each optionally after "shift+" or "ctrl+"; or any keystroke as its
// BIOS word in hexadecimal, scan code then character code ("0x1e41" for Shift+A), held alone.
// Nothing for a combination that the BIOS gives no keystroke for ("ctrl+up").
std::optional<ScriptKey> keyByName(std::string_view name);

// Whether `name` is one that keyByName reads, keystroke or not.
bool namesKey(std::string_view name);

// The name that keyByName gives back as exactly `stroke` with nothing held: a plain key name
// where there is one, else the BIOS word.
std::string keyName(platform::KeyStroke stroke);

// Bits by name: "none", or names joined by '+', each setting the bit of its place in `table`.
std::optional<unsigned> bitsByNames(std::string_view names,
                                    std::span<const std::string_view> table);
std::string namesOfBits(unsigned bits, std::span<const std::string_view> table);

// BIOS shift flags by name: "rshift" (bit 0), "lshift", "ctrl", "alt", "scrolllock",
// "numlock", "capslock", "insert" (bit 7).
std::optional<std::uint8_t> shiftFlagsByName(std::string_view names);
std::string shiftFlagsName(std::uint8_t flags);

// The mouse buttons as the driver gives them: left (bit 0), right (bit 1).
inline constexpr std::string_view kButtonNames[] = {"left", "right"};

// One character of a `type` line: letters, digits, space, '+', '-', '.', ':'.
std::optional<ScriptKey> keyForCharacter(char c);

} // namespace blockshift::run
