#include "platform/sdl/display_connection.hpp"

#include <SDL_syswm.h>
#include <poll.h>

namespace blockshift::platform::sdl {

DisplayConnection::DisplayConnection(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(BLOCKSHIFT_XLIB)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
        info.subsystem == SDL_SYSWM_X11 && info.info.x11.display) {
        display_ = info.info.x11.display;
        window_ = info.info.x11.window;
        fd_ = ConnectionNumber(info.info.x11.display);
    }
#else
    (void)window;
#endif
}

bool DisplayConnection::hasInput() const {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(BLOCKSHIFT_XLIB)
    if (!display_ || fd_ < 0) return true;
    // Xlib reads ahead whenever it waits for a reply (the upload of a frame syncs), so events
    // may sit in its queue with nothing left on the socket.
    if (QLength(static_cast<Display*>(display_)) > 0) return true;
    pollfd p{fd_, POLLIN, 0};
    return poll(&p, 1, 0) != 0;
#else
    return true;
#endif
}

void DisplayConnection::fillWithBlack() const {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(BLOCKSHIFT_XLIB)
    if (!display_) return;
    auto* d = static_cast<Display*>(display_);
    XSetWindowBackground(d, window_, BlackPixel(d, DefaultScreen(d)));
    XClearWindow(d, window_);
    XFlush(d);
#endif
}

} // namespace blockshift::platform::sdl
