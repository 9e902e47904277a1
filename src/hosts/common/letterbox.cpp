#include "hosts/common/letterbox.hpp"

#include <algorithm>

#include "data/types.hpp"

namespace blockshift::platform {

namespace {

constexpr int kWidth = static_cast<int>(kScreenWidth);
constexpr int kHeight = static_cast<int>(kScreenHeight);

// 4:3 of a picture `h` rows tall, rounded to the nearest pixel.
int widthFor(int h) {
    return (4 * h + 1) / 3;
}

int floorDiv(long long a, long long b) {
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return static_cast<int>(q);
}

// 0 when not even one row per row fits.
int largestScale(int width, int height) {
    int s = height / kHeight;
    while (s > 0 && widthFor(s * kHeight) > width) --s;
    return s;
}

} // namespace

int scaleToFit(int width, int height) {
    return std::max(largestScale(width, height), 1);
}

PixelRect windowForScale(int scale) {
    return {0, 0, widthFor(scale * kHeight), scale * kHeight};
}

PixelRect pictureRect(int width, int height, ScaleMode mode) {
    if (width <= 0 || height <= 0) return {};
    const int s = mode == ScaleMode::integer ? largestScale(width, height) : 0;
    const int h = s > 0 ? s * kHeight
                  : std::min(height, mode == ScaleMode::sharp ? (3 * width + 1) / 4 : (3 * width) / 4);
    const int w = std::min(width, widthFor(h));
    return {(width - w) / 2, (height - h) / 2, std::max(w, 1), std::max(h, 1)};
}

ScreenPoint toScreen(const PixelRect& picture, int x, int y) {
    if (picture.w <= 0 || picture.h <= 0) return {};
    // The screen pixel shown under the centre of output pixel (x, y), as the picture is drawn.
    return {floorDiv((2LL * (x - picture.x) + 1) * kWidth, 2LL * picture.w),
            floorDiv((2LL * (y - picture.y) + 1) * kHeight, 2LL * picture.h)};
}

bool contains(const PixelRect& r, int x, int y) {
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

} // namespace blockshift::platform
