#pragma once
// The window system's connection under SDL, to see whether anything has come in without having
// SDL read from it: most yield points find nothing, and reading costs a round of system calls.
#include <SDL.h>

namespace blockshift::platform::sdl {

class DisplayConnection {
  public:
    // Finds the X11 connection of `window`; on any other video driver it stays unknown.
    explicit DisplayConnection(SDL_Window* window);
    // Whether events wait to be taken in: already read and queued, or readable on the
    // connection. Always true when the connection is unknown.
    bool hasInput() const;
    // Makes the display paint the window black wherever nothing has been drawn yet.
    void fillWithBlack() const;

  private:
    void* display_ = nullptr;
    unsigned long window_ = 0;
    int fd_ = -1;
};

} // namespace blockshift::platform::sdl
