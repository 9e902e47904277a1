/*
 * Checks the two pure translations from keystrokes to command codes, one by character and one by
 * scan code. Code 0 means that the key has none. Cursor keys depend on the direction of the
 * current selection, so they are tried with a column and with a row.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "input/keyboard.hpp"

namespace blockshift::input {
namespace {

struct CharCase {
    std::uint8_t ch;
    std::uint8_t code;
    const char* what;
};

TEST(TranslateCharacter, GivesTheCodesOfItsTable) {
    const CharCase cases[] = {
        {0x1B, '!', "Esc"},
        {0x20, ' ', "Space"},
        {'+', '+', "plus"},
        {'-', '-', "minus"},
        {0x0D, 'R', "Enter, also Ctrl+M"},
        {0x08, 'D', "Backspace, also Ctrl+H"},
        {'a', 'a', "a"},
        {'A', 'a', "A with Shift or Caps Lock"},
        {'Z', 'z', "Z"},
        {'m', 'm', "m"},
        {'!', 0, "the character ! typed"},
        {'0', 0, "digit 0"},
        {'4', 0, "digit 4: levels come from F1 to F4 only"},
        {'9', 0, "digit 9"},
        {'@', 0, "@ lies below A"},
        {'[', 0, "[ lies above Z"},
        {'`', 0, "` lies below a"},
        {'{', 0, "{ lies above z"},
        {0x01, 0, "Ctrl+A"},
        {0x7F, 0, "Delete"},
        {0xC1, 0, "A with bit 7 set"},
        {0xE1, 0, "a with bit 7 set"},
        {0xFF, 0, "0xFF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(translateCharacter(c.ch), c.code)
            << c.what << " (0x" << std::hex << int(c.ch) << ")";
}

TEST(TranslateCharacter, OnlyTheFiftyTwoLettersGiveLetterCodes) {
    int letters = 0;
    // An int counter, since a uint8_t could never reach 256 and the loop would not end.
    for (int ch = 1; ch < 256; ++ch) {
        const std::uint8_t code = translateCharacter(static_cast<std::uint8_t>(ch));
        if (code >= 'a' && code <= 'z') {
            ++letters;
            // Setting bit 0x20 maps both cases to lower case: A, 0x41, becomes 0x61.
            EXPECT_EQ(code, ch | 0x20) << "0x" << std::hex << ch;
            EXPECT_TRUE((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'))
                << "0x" << std::hex << ch;
        }
    }
    EXPECT_EQ(letters, 52);
}

struct ScanCase {
    std::uint8_t scan;
    std::uint8_t column; // code with a column selected
    std::uint8_t row;    // code with a row selected
    const char* what;
};

TEST(TranslateScanCode, MapsFunctionAndCursorKeysForBothSelections) {
    const ScanCase cases[] = {
        {0x3B, '1', '1', "F1"},    {0x3C, '2', '2', "F2"},   {0x3D, '3', '3', "F3"},
        {0x3E, '4', '4', "F4"},    {0x48, 'I', 'J', "Up"},   {0x50, 'M', 'K', "Down"},
        {0x4D, 'K', 'I', "Right"}, {0x4B, 'J', 'M', "Left"}, {0x3F, 0, 0, "F5"},
        {0x44, 0, 0, "F10"},       {0x47, 0, 0, "Home"},     {0x53, 0, 0, "Delete"},
        {0x00, 0, 0, "scan 0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(translateScanCode(c.scan, 1), c.column) << c.what << ", column";
        EXPECT_EQ(translateScanCode(c.scan, 2), c.row) << c.what << ", row";
        // Any direction byte but 2 means a column.
        EXPECT_EQ(translateScanCode(c.scan, 0), c.column) << c.what << ", direction 0";
        EXPECT_EQ(translateScanCode(c.scan, 3), c.column) << c.what << ", direction 3";
    }
}

} // namespace
} // namespace blockshift::input
