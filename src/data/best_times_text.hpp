#pragma once
// The built-in best-times TextBlock: 10 rows of 21 bytes, name at (103, 46 + 12 i), time at
// (178, 46 + 12 i), each segment ended by 0, the last row by 255.
#include <array>
#include <cstdint>

namespace blockshift::data {

constexpr std::size_t kBestRows = 10;
constexpr std::size_t kBestRowBytes = 21;
constexpr std::size_t kBestNameAt = 2;  // 7 name characters
constexpr std::size_t kBestTimeAt = 12; // 8 time characters "hh.mm.ss"
constexpr std::uint16_t kBestNameOffset = 14823; // x 103, y 46
constexpr std::uint16_t kBestTimeOffset = 14898; // x 178, y 46
constexpr std::uint16_t kBestRowPitch = 3840;    // 12 rows
constexpr std::array<std::uint8_t, 7> kDefaultBestName{'t', 'e', 's', 'k', 'l', 'a', 'r'};

constexpr std::array<std::uint8_t, kBestRows * kBestRowBytes> makeBestTimesText() {
    std::array<std::uint8_t, kBestRows * kBestRowBytes> t{};
    for (std::size_t i = 0; i < kBestRows; ++i) {
        auto* row = t.data() + i * kBestRowBytes;
        const auto name = static_cast<std::uint16_t>(kBestNameOffset + kBestRowPitch * i);
        const auto time = static_cast<std::uint16_t>(kBestTimeOffset + kBestRowPitch * i);
        row[0] = static_cast<std::uint8_t>(name & 0xFF);
        row[1] = static_cast<std::uint8_t>(name >> 8);
        for (std::size_t k = 0; k < 7; ++k) row[kBestNameAt + k] = kDefaultBestName[k];
        row[9] = 0;
        row[10] = static_cast<std::uint8_t>(time & 0xFF);
        row[11] = static_cast<std::uint8_t>(time >> 8);
        const char text[] = "00.00.00";
        for (std::size_t k = 0; k < 8; ++k) row[kBestTimeAt + k] = static_cast<std::uint8_t>(text[k]);
        row[20] = i + 1 == kBestRows ? 0xFF : 0;
    }
    return t;
}

inline constexpr auto kBuiltInBestTimesText = makeBestTimesText();

} // namespace blockshift::data
