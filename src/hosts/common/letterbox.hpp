#pragma once
// Where the 320 x 200 picture sits in the window. A VGA monitor shows mode 13h at 4:3, so each
// pixel is 1.2 times as tall as wide. The picture is centred with black bars around it.
#include <cstdint>

namespace blockshift::platform {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// How the picture is scaled into it.
enum class ScaleMode {
    // The largest 4:3 picture that fits, its height or its width filling the output: every
    // picture pixel by the whole number of output pixels that fits, and the output pixel at the
    // edge between two of them mixed from both in proportion (see Scaler).
    sharp,
    // The largest 4:3 picture whose rows are a whole number of output rows tall, nearest
    // neighbour: bars on every side unless the output is a multiple of 200 rows tall.
    integer,
};

// The picture's place in an output of `width` x `height` pixels. In integer mode an output
// too small for one row per row gets the largest 4:3 fit instead.
PixelRect pictureRect(int width, int height, ScaleMode mode = ScaleMode::sharp);

// The window size that shows the picture at vertical scale `scale`, with no bars.
PixelRect windowForScale(int scale);

// The largest vertical scale whose window fits in `width` x `height` (at least 1).
int scaleToFit(int width, int height);

// The screen pixel that output pixel (x, y) shows: 0..319, 0..199 inside the picture, beyond
// that range outside it.
struct ScreenPoint {
    int x = 0, y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};
ScreenPoint toScreen(const PixelRect& picture, int x, int y);

bool contains(const PixelRect& r, int x, int y);

} // namespace blockshift::platform
