// Start to first frame: the game's window is found as the display maps it, and the band across
// its middle, where the first screen's text lies, is read back until a pixel is not black.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "probe/first_frame.hpp"

extern char** environ;

namespace blockshift::probe {

namespace {

// The monotonic clock is not stepped when the system's time is set, so differences between two
// calls are true durations.
double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The window may go away between finding and reading it.
int ignoreErrors(Display*, XErrorEvent*) {
    // Xlib's default handler would end the process. With this one the failed request returns, and
    // showsSomething sees its zero or null result.
    return 0;
}

bool showsSomething(Display* d, Window w) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return false;
    // For a height of 200 the band starts at row 80 and is 40 rows high. The minimum of 1 keeps
    // the request valid for windows under 5 pixels high.
    XImage* image = XGetImage(d, w, 0, a.height * 2 / 5, static_cast<unsigned>(a.width),
                              static_cast<unsigned>(std::max(1, a.height / 5)), AllPlanes, ZPixmap);
    if (!image) return false;
    bool lit = false;
    for (int y = 0; y < image->height && !lit; ++y)
        for (int x = 0; x < image->width && !lit; ++x)
            lit = (XGetPixel(image, x, y) & 0xFFFFFF) != 0;
    XDestroyImage(image);
    return lit;
}

struct Times {
    // Stays -1 when the event was not seen, which print relies on.
    double mapped = -1, firstFrame = -1; // ms after the start
};

Times startOnce(Display* d, const std::string& program, const std::filesystem::path& dir) {
    Times t;
    // Events left from the previous run are dropped, or an old MapNotify could pass for the new
    // window.
    while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
    }
    const std::string dirText = dir.string();
    char* args[] = {const_cast<char*>(program.c_str()), const_cast<char*>("--dir"),
                    const_cast<char*>(dirText.c_str()), nullptr};
    pid_t pid = 0;
    const double start = nowMs();
    // On a failed start there is no child to stop, and both times stay -1.
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, args, environ) != 0) return t;
    Window window = 0;
    // Polls for at most about five seconds, sleeping half a millisecond between looks, which also
    // bounds how finely the first frame is timed.
    while (nowMs() - start < 5000 && t.firstFrame < 0) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            // Only the first window mapped counts; later ones change neither the window nor its
            // time.
            if (e.type == MapNotify && window == 0) {
                window = e.xmap.window;
                t.mapped = nowMs() - start;
            }
        }
        if (window && showsSomething(d, window))
            t.firstFrame = nowMs() - start;
        else
            usleep(500);
    }
    kill(pid, SIGTERM);
    int status = 0;
    // Waiting here reaps the child, so one run has ended before the next starts.
    waitpid(pid, &status, 0);
    return t;
}

void print(const std::string& program, std::vector<double> v, const char* what) {
    std::sort(v.begin(), v.end());
    // After sorting, a single -1 comes first, so one run without a sighting makes the whole row
    // "not seen".
    if (v.empty() || v.front() < 0) {
        std::printf("%-40s %-22s not seen\n", program.c_str(), what);
        return;
    }
    // For an even number of runs this takes the upper middle value: the third of four.
    std::printf("%-40s %-22s median %6.1f ms  min %6.1f  max %6.1f  (%zu runs)\n", program.c_str(),
                what, v[v.size() / 2], v.front(), v.back(), v.size());
}

} // namespace

int startToFirstFrame(int runs, const std::vector<std::string>& programs,
                      const std::filesystem::path& pictures) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "bench_desktop_host: no display\n");
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    // Must come before the first start, since the server sends the root window's MapNotify events
    // only to clients that asked for them.
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    const std::filesystem::path& dir = pictures;
    std::vector<std::vector<Times>> times(programs.size());
    // The programs take turns within each round, so a slow change in the machine's load falls on
    // all of them rather than on one.
    for (int run = 0; run < runs; ++run)
        for (std::size_t p = 0; p < programs.size(); ++p)
            times[p].push_back(startOnce(d, programs[p], dir));
    for (std::size_t p = 0; p < programs.size(); ++p) {
        std::vector<double> mapped, first;
        for (const Times& t : times[p]) {
            mapped.push_back(t.mapped);
            first.push_back(t.firstFrame);
        }
        print(programs[p], mapped, "start to window shown");
        print(programs[p], first, "start to first frame");
    }
    XCloseDisplay(d);
    return 0;
}

} // namespace blockshift::probe
