// The least a window costs that shows a new picture at every display refresh on this machine:
// one pixel changed 70.09 times a second (the game's refresh rate; with a move every 1.2 s, the
// moves' slides change the game's picture at 63 refreshes of the 70 a second), sent to the X
// server and nothing else. bench/desktop_vs_peer.sh measures it beside the game in play.
//   present_floor [WIDTH HEIGHT]   (the game's window size by default)
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
    const int w = argc == 3 ? std::atoi(argv[1]) : 1067;
    const int h = argc == 3 ? std::atoi(argv[2]) : 800;
    if ((argc != 1 && argc != 3) || w < 1 || h < 1) {
        std::fprintf(stderr, "usage: present_floor [WIDTH HEIGHT]\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "present_floor: no display\n");
        return 1;
    }
    const int screen = DefaultScreen(d);
    const Window window = XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0,
                                              static_cast<unsigned>(w), static_cast<unsigned>(h),
                                              0, 0, BlackPixel(d, screen));
    XStoreName(d, window, "present-floor");
    XMapWindow(d, window);
    const GC gc = XCreateGC(d, window, 0, nullptr);
    // One pixel of the screen's own format, 32 bits on every TrueColor visual of depth 24.
    std::uint32_t pixel = 0;
    XImage* image = XCreateImage(d, DefaultVisual(d, screen),
                                 static_cast<unsigned>(DefaultDepth(d, screen)), ZPixmap, 0,
                                 reinterpret_cast<char*>(&pixel), 1, 1, 32, 4);
    if (!image || image->bits_per_pixel != 32) {
        std::fprintf(stderr, "present_floor: no 32-bit pixels on this screen\n");
        return 1;
    }

    using Clock = std::chrono::steady_clock;
    constexpr auto kRefresh = std::chrono::nanoseconds(14'268'000); // 70.09 Hz
    auto next = Clock::now();
    for (std::uint32_t n = 0;; ++n) {
        pixel = (n & 0xFF) * 0x010101u;
        XPutImage(d, window, gc, image, 0, 0, w / 2, static_cast<int>(n % static_cast<unsigned>(h)),
                  1, 1);
        XFlush(d);
        next += kRefresh;
        std::this_thread::sleep_until(next);
    }
}
