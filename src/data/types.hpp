#pragma once
// Types shared by every subsystem of the game.
#include <array>
#include <cstdint>

namespace blockshift {

// 20 x 20 cells, row-major, stride 20; a level of size N uses the N x N square at the top left.
using Board = std::array<std::uint8_t, 400>;

// 320 x 200 palette indices; every screen position is the 16-bit offset y * 320 + x.
constexpr std::size_t kScreenWidth = 320;
constexpr std::size_t kScreenHeight = 200;
constexpr std::size_t kScreenBytes = kScreenWidth * kScreenHeight;
using FrameBuffer = std::array<std::uint8_t, kScreenBytes>;

constexpr std::uint16_t screenOffset(unsigned x, unsigned y) {
    return static_cast<std::uint16_t>(y * kScreenWidth + x);
}

// A screen rectangle including all four bounds.
struct Rect {
    std::uint16_t x1, y1, x2, y2;
};

constexpr bool pointInRect(const Rect& r, std::uint16_t x, std::uint16_t y) {
    return r.x1 <= x && x <= r.x2 && r.y1 <= y && y <= r.y2;
}

// High byte the direction (1 up, 2 right, 3 down, 4 left), low byte the line counted from 1.
using LineMove = std::uint16_t;
constexpr LineMove makeMove(unsigned direction, unsigned line) {
    return static_cast<LineMove>(((direction & 0xFF) << 8) | (line & 0xFF));
}
constexpr std::uint8_t moveDirection(LineMove m) { return static_cast<std::uint8_t>(m >> 8); }
constexpr std::uint8_t moveLine(LineMove m) { return static_cast<std::uint8_t>(m & 0xFF); }

// On/off flags are 0 or all ones, so a flag can choose a button's look unchanged.
constexpr std::uint16_t kOff = 0;
constexpr std::uint16_t kOn = 0xFFFF;

enum Phase : std::uint16_t {
    kIdle = 0,
    kRunning = 1,
    kSliding = 2,
    kFinished = 3,
    kBlockSlide = 4,
    kPractice = 5,
    kPaused = 10,
    kQuit = 99,
};

// Tile-sheet picture offsets of one direction's marker sprite.
struct MarkerSprites {
    std::uint16_t normal;
    std::uint16_t highlighted;
};
using ArrowSprites = std::array<MarkerSprites, 4>; // directions 1 to 4

// The per-level values that level set-up installs.
struct LevelSpec {
    std::uint16_t boardSize;
    std::uint16_t slideFrames;
    const ArrowSprites* arrowSprites;
    const Rect* lineZones; // 4 * boardSize rectangles
    std::uint16_t frameWidth;
    std::uint16_t frameHeight;
    std::uint16_t columnFrameOffset;
    std::int16_t rowFrameOffset;
};

} // namespace blockshift
