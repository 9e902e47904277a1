#pragma once
// Drawing surfaces of the art generator: a 320 x 200 picture of palette indices and small
// sprites cut from pixel-art text.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace blockshift::art {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

// A small image; -1 marks a pixel that leaves the picture below it alone.
struct Sprite {
    int width = 0;
    int height = 0;
    std::vector<int> pixels;

    Sprite() = default;
    Sprite(int w, int h, int fill = -1) : width(w), height(h), pixels(std::size_t(w * h), fill) {}
    int& at(int x, int y) { return pixels[std::size_t(y * width + x)]; }
    int at(int x, int y) const { return pixels[std::size_t(y * width + x)]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    void set(int x, int y, int c) {
        if (inside(x, y)) at(x, y) = c;
    }
    void fill(int x, int y, int w, int h, int c);
    // Top and left edges light, bottom and right edges dark, `thickness` pixels deep.
    void bevel(int x, int y, int w, int h, int light, int dark, int thickness = 1);
    void frame(int x, int y, int w, int h, int c);
    void draw(const Sprite& s, int x, int y);
    void recolour(int from, int to);
};

// Pixel-art text: one line per row, all of one length. Each character maps to a palette index
// through `legend`, a string of pairs "c=index" separated by spaces, e.g. "#=0 o=19". '.' and
// ' ' are transparent. An unknown character or a ragged row throws.
Sprite parseArt(std::string_view art, std::string_view legend);

Sprite flipVertical(const Sprite& s);
Sprite flipHorizontal(const Sprite& s);
Sprite transpose(const Sprite& s); // rows become columns

class Canvas {
  public:
    Canvas() { pixels_.fill(0); }
    std::uint8_t& at(int x, int y) { return pixels_[std::size_t(y * kWidth + x)]; }
    std::uint8_t at(int x, int y) const { return pixels_[std::size_t(y * kWidth + x)]; }
    static bool inside(int x, int y) { return x >= 0 && y >= 0 && x < kWidth && y < kHeight; }
    void set(int x, int y, int c) {
        if (inside(x, y) && c >= 0) at(x, y) = static_cast<std::uint8_t>(c);
    }
    void fill(int x, int y, int w, int h, int c);
    void frame(int x, int y, int w, int h, int c);
    void bevel(int x, int y, int w, int h, int light, int dark, int thickness = 1);
    void draw(const Sprite& s, int x, int y);
    Sprite cut(int x, int y, int w, int h) const;
    const std::array<std::uint8_t, kWidth * kHeight>& pixels() const { return pixels_; }
    std::array<std::uint8_t, kWidth * kHeight>& pixels() { return pixels_; }

  private:
    std::array<std::uint8_t, kWidth * kHeight> pixels_;
};

// Repeatable noise for textures: the same (x, y, seed) always gives the same value.
std::uint32_t noise(int x, int y, std::uint32_t seed);
// 0 to 15, the cell of a 4 x 4 ordered-dither matrix.
int bayer4(int x, int y);

} // namespace blockshift::art
