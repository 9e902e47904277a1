#pragma once
// The window system's connection under SDL, for what SDL does not offer: whether anything has
// come in without having SDL read from it (most yield points find nothing, and reading costs a
// round of system calls), every size of the icon at once, and noticing that another client of
// the display destroyed the window.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct SDL_SysWMmsg;

namespace blockshift::platform::sdl {

// Why the X display `name` (DISPLAY's value) cannot be opened, in the system's words: what
// connecting to its socket gives, or that it is no display's name. Empty when it opens after
// all, or where this host has no Xlib.
std::string whyNoX11Display(const char* name);

class DisplayConnection {
  public:
    // Finds the X11 connection of `window`; on any other video driver it stays unknown. From
    // here on errors about the window no longer end the process (Xlib's default): they mark
    // the window as lost.
    explicit DisplayConnection(SDL_Window* window);
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;
    ~DisplayConnection();

    // Whether events wait to be taken in: already read and queued, or readable on the
    // connection. Always true when the connection is unknown.
    bool hasInput() const;
    // Whether events have been read and wait in the queue (no system call). Always true when
    // the connection is unknown.
    bool queued() const;
    // The connection's socket, to wait on; -1 when the connection is unknown.
    int fd() const { return fd_; }
    // Makes the display paint the window black wherever nothing has been drawn yet.
    void fillWithBlack() const;
    // The icon's sizes as _NET_WM_ICON holds them: width, height, then width x height pixels
    // 0xAARRGGBB, for each size in turn. False where there is no X11 connection.
    bool setIcons(const std::vector<long>& cardinals) const;
    // Waits until the display has answered every request so far: after the window's
    // destruction and before SDL closes the display, so that a window destroyed already is
    // refused while the error still marks it lost rather than ending the process.
    void settle() const;
    // Whether `msg` (an SDL_SYSWMEVENT's) says that the window has been destroyed.
    bool destroyedBy(const SDL_SysWMmsg& msg) const;
    // The server's time (ms) of the key, button, motion or crossing event in `msg`; none for
    // every other event.
    std::optional<std::uint32_t> serverTime(const SDL_SysWMmsg& msg) const;
    // Whether the display refused a request on the window because it is gone.
    bool lost() const;

  private:
    void* display_ = nullptr;
    unsigned long window_ = 0;
    int fd_ = -1;
};

} // namespace blockshift::platform::sdl
