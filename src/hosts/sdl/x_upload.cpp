#include "hosts/sdl/x_upload.hpp"

#if defined(SDL_VIDEO_DRIVER_X11) && defined(BLOCKSHIFT_XSHM)
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#endif

namespace blockshift::platform::sdl {

#if defined(SDL_VIDEO_DRIVER_X11) && defined(BLOCKSHIFT_XSHM)

struct XUpload::X {
    Display* display = nullptr;
    Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    int completion = 0; // the completion event's type
    XShmSegmentInfo shm{};
    XImage* image = nullptr;
    unsigned long lastPut = 0; // the request number of the last put
    bool busy = false;         // the server may still be reading the pixels

    // Any event or reply the server sent after the put tells that it has done with it, and
    // whoever read it (SDL's pump too) moved Xlib's count on.
    void noteProcessed() {
        if (busy && static_cast<long>(XLastKnownRequestProcessed(display) - lastPut) >= 0)
            busy = false;
    }
};

namespace {
// Set by the error handler while the segment is attached: a remote server cannot attach it.
bool attachFailed = false;
int noteAttachError(Display*, XErrorEvent*) {
    attachFailed = true;
    return 0;
}
} // namespace

std::unique_ptr<XUpload> XUpload::create(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return nullptr;
    Display* d = info.info.x11.display;
    if (!XShmQueryExtension(d)) return nullptr;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, info.info.x11.window, &a) || a.visual->red_mask != 0xFF0000 ||
        a.visual->green_mask != 0xFF00 || a.visual->blue_mask != 0xFF)
        return nullptr;
    std::unique_ptr<XUpload> u(new XUpload);
    u->x_ = std::make_unique<X>();
    X& x = *u->x_;
    x.display = d;
    x.window = info.info.x11.window;
    x.visual = a.visual;
    x.depth = a.depth;
    x.completion = XShmGetEventBase(d) + ShmCompletion;
    x.gc = XCreateGC(d, x.window, 0, nullptr);
    return u;
}

XUpload::~XUpload() {
    if (!x_) return;
    release();
    XFreeGC(x_->display, x_->gc);
}

void XUpload::release() {
    X& x = *x_;
    if (!x.image) return;
    waitIdle();
    XShmDetach(x.display, &x.shm);
    XDestroyImage(x.image); // the data is the segment's, which XDestroyImage must not free
    shmdt(x.shm.shmaddr);
    x.image = nullptr;
    w_ = h_ = 0;
}

bool XUpload::resize(int w, int h) {
    X& x = *x_;
    release();
    x.image = XShmCreateImage(x.display, x.visual, static_cast<unsigned>(x.depth), ZPixmap,
                              nullptr, &x.shm, static_cast<unsigned>(w), static_cast<unsigned>(h));
    if (!x.image) return false;
    if (x.image->bits_per_pixel != 32) {
        XDestroyImage(x.image);
        x.image = nullptr;
        return false;
    }
    // Owner-only; removed at once, so that it goes when the last of the two detaches, even if
    // this process dies.
    x.shm.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(x.image->bytes_per_line) * h,
                         IPC_CREAT | 0600);
    if (x.shm.shmid < 0) {
        XDestroyImage(x.image);
        x.image = nullptr;
        return false;
    }
    x.shm.shmaddr = x.image->data = static_cast<char*>(shmat(x.shm.shmid, nullptr, 0));
    x.shm.readOnly = True;
    bool ok = x.shm.shmaddr != reinterpret_cast<char*>(-1);
    if (ok) {
        attachFailed = false;
        auto* previous = XSetErrorHandler(noteAttachError);
        XShmAttach(x.display, &x.shm);
        XSync(x.display, False); // once per size: the attach must be known to have worked
        XSetErrorHandler(previous);
        ok = !attachFailed;
    }
    shmctl(x.shm.shmid, IPC_RMID, nullptr);
    if (!ok) {
        if (x.shm.shmaddr != reinterpret_cast<char*>(-1)) shmdt(x.shm.shmaddr);
        x.image->data = nullptr;
        XDestroyImage(x.image);
        x.image = nullptr;
        return false;
    }
    w_ = w;
    h_ = h;
    return true;
}

std::uint8_t* XUpload::pixels() const {
    return x_->image ? reinterpret_cast<std::uint8_t*>(x_->image->data) : nullptr;
}

int XUpload::pitch() const {
    return x_->image ? x_->image->bytes_per_line : 0;
}

void XUpload::dropCompletions() {
    X& x = *x_;
    XEvent e;
    // One read of all there is; a search that finds nothing queued would read (and flush)
    // again, so it stops at an empty queue.
    XEventsQueued(x.display, QueuedAfterReading);
    while (QLength(x.display) > 0 && XCheckTypedEvent(x.display, x.completion, &e)) {
    }
    x.noteProcessed();
}

void XUpload::waitIdle() {
    X& x = *x_;
    x.noteProcessed(); // from what has been read already, without reading
    while (x.busy) {
        pollfd p{ConnectionNumber(x.display), POLLIN, 0};
        poll(&p, 1, 100);
        dropCompletions();
    }
}

void XUpload::put(const UploadRect* rects, int count) {
    X& x = *x_;
    if (!x.image || count <= 0) return;
    for (int i = 0; i < count; ++i) {
        const UploadRect& r = rects[i];
        x.lastPut = NextRequest(x.display);
        XShmPutImage(x.display, x.window, x.gc, x.image, r.x, r.y, r.x, r.y,
                     static_cast<unsigned>(r.w), static_cast<unsigned>(r.h), i + 1 == count);
    }
    x.busy = true;
    XFlush(x.display);
}

void XUpload::setAsBackground() {
    X& x = *x_;
    if (!x.image) return;
    const Pixmap p = XCreatePixmap(x.display, x.window, static_cast<unsigned>(w_),
                                   static_cast<unsigned>(h_), static_cast<unsigned>(x.depth));
    x.lastPut = NextRequest(x.display);
    XShmPutImage(x.display, p, x.gc, x.image, 0, 0, 0, 0, static_cast<unsigned>(w_),
                 static_cast<unsigned>(h_), True);
    x.busy = true;
    XSetWindowBackgroundPixmap(x.display, x.window, p);
    XFreePixmap(x.display, p); // the window keeps it as long as it is the background
    XFlush(x.display);
}

void XUpload::blackBackground() {
    X& x = *x_;
    XSetWindowBackground(x.display, x.window, BlackPixel(x.display, DefaultScreen(x.display)));
    XFlush(x.display);
}

#else

struct XUpload::X {};
std::unique_ptr<XUpload> XUpload::create(SDL_Window*) {
    return nullptr;
}
XUpload::~XUpload() = default;
void XUpload::release() {}
bool XUpload::resize(int, int) {
    return false;
}
std::uint8_t* XUpload::pixels() const {
    return nullptr;
}
int XUpload::pitch() const {
    return 0;
}
void XUpload::waitIdle() {}
void XUpload::put(const UploadRect*, int) {}
void XUpload::setAsBackground() {}
void XUpload::blackBackground() {}
void XUpload::dropCompletions() {}

#endif

} // namespace blockshift::platform::sdl
