#include "hosts/sdl/display_connection.hpp"

#include <SDL_syswm.h>
#include <poll.h>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(BLOCKSHIFT_XLIB)
#include <X11/Xatom.h>
#include <X11/Xproto.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace blockshift::platform::sdl {

#if defined(SDL_VIDEO_DRIVER_X11) && defined(BLOCKSHIFT_XLIB)
std::string whyNoX11Display(const char* name) {
    const std::string display = name ? name : "";
    errno = 0;
    if (Display* d = XOpenDisplay(display.c_str())) {
        XCloseDisplay(d);
        return {};
    }
    const int openError = errno;
    // HOST:NUMBER[.SCREEN]; no host, or "unix", is this machine's socket of that number.
    const std::size_t colon = display.rfind(':');
    const std::string host = colon == std::string::npos ? "" : display.substr(0, colon);
    const std::string number =
        colon == std::string::npos
            ? ""
            : display.substr(colon + 1, display.find('.', colon) - colon - 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return "DISPLAY='" + display + "' names no X display (HOST:NUMBER)";
    const std::string quoted = "the X display '" + display + "'";
    if (host.empty() || host == "unix") {
        const std::string path = "/tmp/.X11-unix/X" + number;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const bool connected = fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address),
                                                    sizeof address) == 0;
        const int connectError = errno;
        if (fd >= 0) ::close(fd);
        if (!connected)
            return quoted + " has no server (" + path + ": " + std::strerror(connectError) + ")";
        return quoted + " refused this program (is it allowed on that display? see XAUTHORITY)";
    }
    return "cannot reach " + quoted +
           (openError != 0 ? std::string(" (") + std::strerror(openError) + ")" : std::string());
}
#else
std::string whyNoX11Display(const char*) {
    return {};
}
#endif

#if defined(SDL_VIDEO_DRIVER_X11) && defined(BLOCKSHIFT_XLIB)
namespace {

// Xlib's error handler is one per process, and errors arrive long after the request that
// caused them (at the next reply or sync). SDL installs a handler of its own at every start,
// which calls the one it found, and puts Xlib's own back before it closes the display; so ours
// goes on top at every window's opening.
XErrorHandler previousHandler = nullptr;
unsigned long watchedWindow = 0;
bool watchedLost = false;
bool handling = false;

int onXError(Display* display, XErrorEvent* error) {
    // A destroyed window makes every later request on it fail with one of these.
    const bool gone = error->error_code == BadWindow || error->error_code == BadDrawable ||
                      error->error_code == BadMatch;
    if (watchedWindow != 0 && gone && error->resourceid == watchedWindow) {
        watchedLost = true;
        return 0;
    }
    // Called again by a handler that found ours when it was installed: the chain ends here.
    if (handling || !previousHandler) return 0;
    handling = true;
    const int result = previousHandler(display, error);
    handling = false;
    return result;
}

} // namespace
#endif

DisplayConnection::DisplayConnection(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(BLOCKSHIFT_XLIB)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
        info.subsystem == SDL_SYSWM_X11 && info.info.x11.display) {
        display_ = info.info.x11.display;
        window_ = info.info.x11.window;
        fd_ = ConnectionNumber(info.info.x11.display);
        if (const XErrorHandler found = XSetErrorHandler(onXError); found != onXError)
            previousHandler = found;
        watchedWindow = window_;
        watchedLost = false;
        // SDL hands over the window system's own events only when asked; the one that says the
        // window is gone has no SDL event of its own.
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }
#else
    (void)window;
#endif
}

DisplayConnection::~DisplayConnection() {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(BLOCKSHIFT_XLIB)
    // The next window's connection watches its own window.
    if (display_) SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
#endif
}

void DisplayConnection::settle() const {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(BLOCKSHIFT_XLIB)
    if (display_) XSync(static_cast<Display*>(display_), False);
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

bool DisplayConnection::queued() const {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(BLOCKSHIFT_XLIB)
    return !display_ || fd_ < 0 || QLength(static_cast<Display*>(display_)) > 0;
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

bool DisplayConnection::setIcons(const std::vector<long>& cardinals) const {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(BLOCKSHIFT_XLIB)
    if (!display_ || cardinals.empty()) return false;
    auto* d = static_cast<Display*>(display_);
    // Format 32 takes the values as longs, whatever a long's size.
    XChangeProperty(d, window_, XInternAtom(d, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(cardinals.data()),
                    static_cast<int>(cardinals.size()));
    XFlush(d);
    return true;
#else
    (void)cardinals;
    return false;
#endif
}

bool DisplayConnection::destroyedBy(const SDL_SysWMmsg& msg) const {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(BLOCKSHIFT_XLIB)
    return display_ && msg.subsystem == SDL_SYSWM_X11 && msg.msg.x11.event.type == DestroyNotify &&
           msg.msg.x11.event.xdestroywindow.window == window_;
#else
    (void)msg;
    return false;
#endif
}

std::optional<std::uint32_t> DisplayConnection::serverTime(const SDL_SysWMmsg& msg) const {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(BLOCKSHIFT_XLIB)
    if (!display_ || msg.subsystem != SDL_SYSWM_X11) return std::nullopt;
    const XEvent& e = msg.msg.x11.event;
    switch (e.type) {
    case KeyPress:
    case KeyRelease:
        return static_cast<std::uint32_t>(e.xkey.time);
    case ButtonPress:
    case ButtonRelease:
        return static_cast<std::uint32_t>(e.xbutton.time);
    case MotionNotify:
        return static_cast<std::uint32_t>(e.xmotion.time);
    case EnterNotify:
    case LeaveNotify:
        return static_cast<std::uint32_t>(e.xcrossing.time);
    default:
        return std::nullopt;
    }
#else
    (void)msg;
    return std::nullopt;
#endif
}

bool DisplayConnection::lost() const {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(BLOCKSHIFT_XLIB)
    return display_ && watchedLost;
#else
    return false;
#endif
}

} // namespace blockshift::platform::sdl
