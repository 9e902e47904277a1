#pragma once
// The window's pixels in memory shared with the X server, sent with MIT-SHM's put and a
// completion event instead of a round trip: SDL's window surface ends every update in XSync,
// which blocks on the server and wakes the process a second time each frame. The next frame
// waits for the completion only if the server has not yet copied the last one (it has, nearly
// always: a refresh is 14.3 ms and a copy well under one).
#include <SDL.h>

#include <cstdint>
#include <memory>

namespace blockshift::platform::sdl {

struct UploadRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class XUpload {
  public:
    // Null unless the window is on an X server that shares memory with this process and shows
    // 32-bit pixels as 0xRRGGBB.
    static std::unique_ptr<XUpload> create(SDL_Window* window);
    ~XUpload();
    XUpload(const XUpload&) = delete;
    XUpload& operator=(const XUpload&) = delete;

    // A w x h picture to draw into; false when the server refuses it (the caller then uses
    // SDL's surface).
    bool resize(int w, int h);
    int width() const { return w_; }
    int height() const { return h_; }
    std::uint8_t* pixels() const;
    int pitch() const;

    // Returns once the server has finished reading the pixels, so they may be written.
    void waitIdle();
    // Sends these rectangles of the pixels to the window.
    void put(const UploadRect* rects, int count);
    // Makes the picture the window's background, so that mapping it shows the picture at once.
    void setAsBackground();
    // Back to black wherever nothing is drawn (a resize, before the next picture).
    void blackBackground();
    // Reads what the server has sent and takes the completion events out of Xlib's queue:
    // they are nobody else's business, and left there they would look like input. Each call
    // reads the connection (a system call), so callers call it only when it is readable.
    void dropCompletions();

  private:
    XUpload() = default;
    void release();
    struct X;
    std::unique_ptr<X> x_;
    int w_ = 0, h_ = 0;
};

} // namespace blockshift::platform::sdl
