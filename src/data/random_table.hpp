#pragma once
// 2048 fixed pseudo-random bytes in which every byte value occurs; the random source starts
// from them in every run.
#include <array>
#include <cstddef>
#include <cstdint>

namespace blockshift::data {

constexpr std::size_t kRandomTableBytes = 2048;

extern const std::array<std::uint8_t, kRandomTableBytes> randomTable;

} // namespace blockshift::data
