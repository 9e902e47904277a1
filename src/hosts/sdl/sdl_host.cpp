#include "platform/sdl/sdl_host.hpp"

#include <SDL.h>

#include <poll.h>
#include <time.h>

#include <algorithm>
#include <bit>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>

#include "platform/headless/png_io.hpp"
#include "platform/help_card.hpp"
#include "platform/posix/posix_file_system.hpp"
#include "platform/sdl/display_connection.hpp"
#include "platform/sdl/keyboard.hpp"
#include "platform/sdl/scaler.hpp"
#include "platform/sdl/screenshot.hpp"
#include "platform/sdl/window_setup.hpp"
#include "platform/sdl/window_title.hpp"
#include "platform/sdl/x_upload.hpp"

namespace blockshift::platform::sdl {

namespace {

constexpr int kWidth = static_cast<int>(kScreenWidth);
constexpr int kHeight = static_cast<int>(kScreenHeight);

// SDL's own upkeep at a pump (a SIGINT or SIGTERM becomes a quit there) happens at least this
// often even while the window system sends nothing.
constexpr std::uint64_t kUpkeepInterval = 250'000'000; // ns
// How long the window may stay unmapped while the program shows only black.
constexpr std::uint64_t kBlankStart = 500'000'000; // ns
constexpr std::uint64_t kNoticeTime = 2'000'000'000;   // ns a notice stays in the title

constexpr const char* kName = "blockshift";

std::uint64_t monotonicNow() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::uint64_t>(t.tv_sec) * 1'000'000'000u +
           static_cast<std::uint64_t>(t.tv_nsec);
}

} // namespace

struct SdlHost::Impl {
    SDL_Window* window = nullptr;
    // The window's own pixels (shared memory with the X server, or GDI's bitmap, or a texture
    // where the system has nothing else); `reader` is a renderer on them, to read them back.
    SDL_Surface* surface = nullptr;
    SDL_Renderer* reader = nullptr;
    // On X11 with shared memory the window's pixels are ours instead, sent without a round
    // trip; SDL's surface is not made then.
    std::unique_ptr<XUpload> x;
    bool mapped = false; // the window is shown: it is mapped with its first picture
    std::vector<std::uint8_t> staging; // 32-bit pixels for a surface of another format
    std::filesystem::path directory;
    std::optional<DisplayConnection> connection;
    std::uint64_t lastUpkeep = 0;
    std::uint64_t createdAt = monotonicNow();

    KeyTranslator keys;
    Scaler scaler;
    FrameBuffer frame{};  // what the window shows
    DacPalette palette{}; // in which colours
    std::array<std::uint32_t, 256> colours{};
    bool redrawAll = true; // the surface is new, or the colours changed
    bool repaint = true;   // the window system lost what it showed
    std::uint64_t shown = 0;

    int windowW = 1, windowH = 1, outputW = 1, outputH = 1;
    int windowedW = 1, windowedH = 1; // the size to come back to from full screen

    bool cursorHidden = false;
    bool mouseKnown = false;
    ScreenPoint mouse;
    std::uint8_t buttons = 0;
    bool quitReported = false;

    WindowTitle title{kName};
    std::string shownTitle = kName;
    HelpCard help;
    bool lost = false;

    ~Impl() {
        x.reset();
        if (reader) SDL_DestroyRenderer(reader);
        if (window) SDL_DestroyWindow(window);
        if (connection) connection->settle();
        SDL_ShowCursor(SDL_ENABLE);
        SDL_Quit();
    }

    void updateLayout() {
        SDL_GetWindowSize(window, &windowW, &windowH);
        windowW = std::max(windowW, 1);
        windowH = std::max(windowH, 1);
        outputW = windowW;
        outputH = windowH;
        scaler.layout(pictureRect(outputW, outputH));
    }

    // SDL replaces the window's surface when the window changes size; the renderer on the old
    // one must go with it.
    void dropSurface() {
        if (reader) SDL_DestroyRenderer(reader);
        reader = nullptr;
        surface = nullptr;
        redrawAll = true;
    }

    bool ensureSurface() {
        if (x) {
            int w = 1, h = 1;
            SDL_GetWindowSize(window, &w, &h);
            w = std::max(w, 1);
            h = std::max(h, 1);
            if (x->pixels() && x->width() == w && x->height() == h) return true;
            if (x->resize(w, h)) {
                outputW = w;
                outputH = h;
                scaler.layout(pictureRect(outputW, outputH));
                redrawAll = true;
                return true;
            }
            x.reset(); // the server refused the memory: SDL's surface from now on
        }
        SDL_Surface* now = SDL_GetWindowSurface(window);
        if (!now) return false;
        if (now != surface) {
            if (reader) SDL_DestroyRenderer(reader);
            reader = nullptr; // made when a read-back asks for it
            surface = now;
            outputW = surface->w;
            outputH = surface->h;
            scaler.layout(pictureRect(outputW, outputH));
            if (surface->format->BytesPerPixel != 4) {
                staging.assign(static_cast<std::size_t>(outputW) * outputH * 4, 0);
            }
            redrawAll = true;
        }
        return true;
    }

    // Whether the window system sent something besides the uploads' completions. A pump comes
    // at every tick and refresh, so a connection with nothing to read costs one poll, not the
    // read, flush and queue scan of the completions' removal.
    bool hasInput() {
        if (!connection->hasInput()) return false;
        if (!x) return true;
        x->dropCompletions();
        return connection->queued();
    }

    void mapColours() {
        const bool direct = !x && surface->format->BytesPerPixel == 4;
        for (int i = 0; i < 256; ++i) {
            const Uint8 r = dacLevelTo8Bit(palette[3 * i]), g = dacLevelTo8Bit(palette[3 * i + 1]),
                        b = dacLevelTo8Bit(palette[3 * i + 2]);
            colours[i] = direct ? SDL_MapRGB(surface->format, r, g, b)
                                : (0xFF000000u | Uint32{r} << 16 | Uint32{g} << 8 | b);
        }
    }

    void drawRect(const ScreenRect& r) {
        if (x) {
            scaler.draw(frame, colours, r, x->pixels(), x->pitch());
            return;
        }
        if (surface->format->BytesPerPixel == 4) {
            scaler.draw(frame, colours, r, static_cast<std::uint8_t*>(surface->pixels),
                        surface->pitch);
            return;
        }
        const int pitch = outputW * 4;
        scaler.draw(frame, colours, r, staging.data(), pitch);
        const PixelRect o = scaler.outputOf(r);
        SDL_ConvertPixels(o.w, o.h, SDL_PIXELFORMAT_ARGB8888,
                          staging.data() + o.y * pitch + o.x * 4, pitch, surface->format->format,
                          static_cast<std::uint8_t*>(surface->pixels) + o.y * surface->pitch +
                              o.x * surface->format->BytesPerPixel,
                          surface->pitch);
    }

    // Black around the picture; the picture itself is drawn over whole.
    void fillBars() {
        const PixelRect& p = scaler.picture();
        const SDL_Rect bars[] = {{0, 0, outputW, p.y},
                                 {0, p.y + p.h, outputW, outputH - p.y - p.h},
                                 {0, p.y, p.x, p.h},
                                 {p.x + p.w, p.y, outputW - p.x - p.w, p.h}};
        for (const SDL_Rect& bar : bars) {
            if (bar.w <= 0 || bar.h <= 0) continue;
            if (!x) {
                SDL_FillRect(surface, &bar, SDL_MapRGB(surface->format, 0, 0, 0));
                continue;
            }
            for (int y = bar.y; y < bar.y + bar.h; ++y)
                std::memset(x->pixels() + static_cast<std::ptrdiff_t>(y) * x->pitch() + bar.x * 4,
                            0, static_cast<std::size_t>(bar.w) * 4);
        }
    }

    // Brings the window up to date with `frame` and `palette`; `changes` are the screen
    // rectangles that differ from what it showed.
    // Redraws only the changed columns of each changed row: the window's pixels keep the rest,
    // and the rectangles sent around them include pixels that stayed as they were.
    void drawChanged(const FrameChanges& c) {
        constexpr int block = static_cast<int>(FrameChanges::kBlockWidth);
        for (int y = c.firstRow; y <= c.lastRow && y < kHeight; ++y) {
            const RowSpan span = c.rows[y];
            if (span.empty()) continue;
            std::uint32_t bits = c.blocks[y];
            if (bits == 0) {
                drawRect({span.x0, y, span.x1, y});
                continue;
            }
            while (bits != 0) {
                const int first = std::countr_zero(bits);
                const int run = std::countr_one(bits >> first);
                const int x0 = std::max<int>(span.x0, first * block);
                const int x1 = std::min<int>(span.x1, (first + run) * block - 1);
                if (x0 <= x1) drawRect({x0, y, x1, y});
                bits = first + run >= 32 ? 0 : bits & ~((2u << (first + run - 1)) - 1u);
            }
        }
    }

    // Every pixel black in its colour.
    bool blank() const {
        std::array<bool, 256> black{};
        for (int i = 0; i < 256; ++i)
            black[i] = (palette[3 * i] | palette[3 * i + 1] | palette[3 * i + 2]) == 0;
        return std::all_of(frame.begin(), frame.end(), [&](std::uint8_t p) { return black[p]; });
    }

    void show(const Changes& changes, const FrameChanges* changed = nullptr) {
        // The server may still be reading the last picture out of the shared pixels.
        if (x) x->waitIdle();
        if (redrawAll) {
            mapColours();
            fillBars();
        }
        const bool lock = !x && SDL_MUSTLOCK(surface);
        if (lock) SDL_LockSurface(surface);
        if (redrawAll) {
            drawRect(
                {0, 0, static_cast<int>(kScreenWidth) - 1, static_cast<int>(kScreenHeight) - 1});
        } else if (changed) {
            drawChanged(*changed);
        } else {
            for (int i = 0; i < changes.count; ++i) drawRect(changes.rects[i]);
        }
        if (lock) SDL_UnlockSurface(surface);

        if (!mapped) {
            // The program's first refreshes may be a cleared screen before its first text: the
            // window waits for a picture that shows something, for half a second at most.
            if (blank() && monotonicNow() - createdAt < kBlankStart) {
                redrawAll = false;
                repaint = false;
                return;
            }
            // Mapped with the picture as its background, the window never shows black.
            if (x) x->setAsBackground();
            SDL_ShowWindow(window);
            if (x) x->blackBackground();
            mapped = true;
        }
        const bool whole = redrawAll || repaint;
        std::array<UploadRect, Changes::kMax> rects;
        int n = 0;
        if (whole) {
            rects[n++] = {0, 0, outputW, outputH};
        } else {
            for (int i = 0; i < changes.count; ++i) {
                const PixelRect o = scaler.outputOf(changes.rects[i]);
                if (o.w > 0 && o.h > 0) rects[n++] = {o.x, o.y, o.w, o.h};
            }
        }
        if (x) {
            x->put(rects.data(), n);
        } else if (whole) {
            SDL_UpdateWindowSurface(window);
        } else if (n > 0) {
            std::array<SDL_Rect, Changes::kMax> sdlRects;
            for (int i = 0; i < n; ++i) sdlRects[i] = {rects[i].x, rects[i].y, rects[i].w, rects[i].h};
            SDL_UpdateWindowSurfaceRects(window, sdlRects.data(), n);
        }
        redrawAll = false;
        repaint = false;
        ++shown;
    }

    // Before its first picture the window is hidden only until that picture is drawn.
    bool obscured() const {
        return mapped &&
               (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
    }

    void toggleFullScreen() {
        if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0) {
            SDL_GetWindowSize(window, &windowedW, &windowedH);
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else {
            SDL_SetWindowFullscreen(window, 0);
            // Without a window manager nobody else gives the window its old size back.
            SDL_SetWindowSize(window, windowedW, windowedH);
        }
        updateLayout();
        dropSurface();
    }

    void mouseAt(int wx, int wy, HostEvents& sink) {
        // Mouse events come in window coordinates; a window system that scales the window's
        // pixels may give the surface another size.
        const int ox = static_cast<int>(static_cast<long long>(wx) * outputW / windowW);
        const int oy = static_cast<int>(static_cast<long long>(wy) * outputH / windowH);
        const PixelRect& picture = scaler.picture();
        const bool over = contains(picture, ox, oy);
        if (over != cursorHidden) {
            SDL_ShowCursor(over ? SDL_DISABLE : SDL_ENABLE);
            cursorHidden = over;
        }
        const ScreenPoint p = toScreen(picture, ox, oy);
        if (!mouseKnown || p != mouse) {
            mouseKnown = true;
            mouse = p;
            sink.onMouseMoved(p.x, p.y);
        }
    }

    void mouseButton(const SDL_MouseButtonEvent& b, HostEvents& sink) {
        mouseAt(b.x, b.y, sink);
        std::uint8_t bit = b.button == SDL_BUTTON_LEFT     ? 0x01
                           : b.button == SDL_BUTTON_RIGHT  ? 0x02
                           : b.button == SDL_BUTTON_MIDDLE ? 0x04
                                                           : 0;
        const std::uint8_t now = b.state == SDL_PRESSED ? (buttons | bit) : (buttons & ~bit);
        if (now != buttons) {
            buttons = now;
            sink.onMouseButtons(buttons);
        }
    }

    void reportQuit(HostEvents& sink) {
        if (!quitReported) {
            quitReported = true;
            sink.onQuit();
        }
    }

    void updateTitle(std::uint64_t now) {
        std::string t = title.at(now);
        if (t == shownTitle) return;
        shownTitle = std::move(t);
        SDL_SetWindowTitle(window, shownTitle.c_str());
    }

    void turnHelp() {
        help.turn(frame);
        title.hint({}); // the player has found it
        updateTitle(monotonicNow());
        redrawAll = true;
    }

    // The card hides what the game does next: a key or a click for the game takes it away.
    void closeHelp() {
        if (!help.visible()) return;
        help.close(frame);
        redrawAll = true;
    }

    void handle(const SDL_Event& e, SdlHost& host, HostEvents& sink) {
        switch (e.type) {
        case SDL_QUIT:
            reportQuit(sink);
            break;
        case SDL_SYSWMEVENT:
            // Destroyed by another client of the display: as if the player had closed it.
            if (e.syswm.msg && connection->destroyedBy(*e.syswm.msg)) {
                lost = true;
                reportQuit(sink);
            }
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                keys.resync(static_cast<std::uint16_t>(SDL_GetModState()), sink);
                break;
            case SDL_WINDOWEVENT_LEAVE:
                if (cursorHidden) {
                    SDL_ShowCursor(SDL_ENABLE);
                    cursorHidden = false;
                }
                break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
                repaint = true;
                break;
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                updateLayout();
                dropSurface();
                break;
            default:
                break;
            }
            break;
        case SDL_KEYDOWN:
            switch (keys.keyDown(e.key, sink)) {
            case HostKey::toggleFullScreen:
                toggleFullScreen();
                break;
            case HostKey::screenshot:
                host.saveScreenshot();
                break;
            case HostKey::help:
                turnHelp();
                break;
            case HostKey::none:
                if (e.key.repeat == 0) closeHelp();
                break;
            }
            break;
        case SDL_KEYUP:
            keys.keyUp(e.key, sink);
            break;
        case SDL_TEXTINPUT:
            keys.textInput(e.text.text, sink);
            break;
        case SDL_MOUSEMOTION:
            mouseAt(e.motion.x, e.motion.y, sink);
            break;
        case SDL_MOUSEBUTTONDOWN:
            closeHelp();
            mouseButton(e.button, sink);
            break;
        case SDL_MOUSEBUTTONUP:
            mouseButton(e.button, sink);
            break;
        default:
            break;
        }
    }
};

bool SdlHost::findDisplay(std::string& reason) {
    return sdl::findDisplay(reason);
}

std::unique_ptr<SdlHost> SdlHost::create(std::string& reason, const WindowOptions& options) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        reason = "the desktop window is already open";
        return nullptr;
    }
    // On X11 the window's pixels then live in memory shared with the server, and a present
    // sends only what changed; SDL would otherwise probe for a GL driver to draw them with.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    nameTheProgram(kName, options.appId);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        reason = std::string("no display to open a window on (") + SDL_GetError() + ")";
        SDL_Quit();
        return nullptr;
    }
    // Without a display SDL falls back to drivers that show nothing: a game nobody can see.
    if (const char* driver = SDL_GetCurrentVideoDriver();
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        reason = "no display to open a window on";
        SDL_Quit();
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();

    int w = options.width, h = options.height;
    if (!fitsADisplay(w, h)) {
        SDL_Rect usable{0, 0, 1024, 768};
        SDL_GetDisplayUsableBounds(0, &usable);
        // Leave room for the window's frame and the desktop's panels.
        const PixelRect size = windowForScale(scaleToFit(usable.w * 9 / 10, usable.h * 9 / 10));
        w = size.w;
        h = size.h;
    }
    // Full screen from the start, so that even without a window manager the window covers the
    // display; leaving it gives the window the size it would have had.
    const Uint32 full = options.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (options.x && options.y && onADisplay(*options.x, *options.y, w)) {
        x = *options.x;
        y = *options.y;
    }
    impl->title.hint(options.hint);
    impl->shownTitle = impl->title.at(0);
    impl->window =
        SDL_CreateWindow(impl->shownTitle.c_str(), x, y, w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | full);
    impl->windowedW = w;
    impl->windowedH = h;
    if (!impl->window) {
        reason = std::string("cannot open a window (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_SetWindowMinimumSize(impl->window, kWidth, kHeight * 6 / 5);
    impl->connection.emplace(impl->window);
    setIcons(impl->window, *impl->connection, options.icons);
    impl->x = XUpload::create(impl->window);
    impl->updateLayout();
    if (!impl->ensureSurface()) {
        reason = std::string("cannot draw into the window (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_StartTextInput();

    std::error_code ec;
    impl->directory =
        options.directory.empty() ? std::filesystem::current_path(ec) : options.directory;
    // The first present draws the whole window; until then the display fills it with black
    // itself, instead of a black picture sent over first.
    impl->connection->fillWithBlack();
    return std::unique_ptr<SdlHost>(new SdlHost(std::move(impl)));
}

SdlHost::SdlHost(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlHost::~SdlHost() = default;

std::uint64_t SdlHost::now() {
    return monotonicNow();
}

// One wake-up for each due item, at its time: what the window system sends meanwhile waits
// on the connection for the pump that follows.
void SdlHost::sleepUntil(std::uint64_t when) {
    const timespec until{static_cast<time_t>(when / 1'000'000'000u),
                         static_cast<long>(when % 1'000'000'000u)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

bool SdlHost::wakesOnInput() const {
    return impl_->connection->fd() >= 0;
}

// The window system's input arrives on the connection's socket; SDL's own queue and Xlib's
// may hold some already read.
bool SdlHost::sleepUntilInput(std::uint64_t when) {
    Impl& m = *impl_;
    const int fd = m.connection->fd();
    for (;;) {
        if (m.hasInput() || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
        const std::uint64_t t = now();
        if (fd < 0 || t >= when) {
            sleepUntil(when);
            return false;
        }
        const timespec wait{static_cast<time_t>((when - t) / 1'000'000'000u),
                            static_cast<long>((when - t) % 1'000'000'000u)};
        pollfd p{fd, POLLIN, 0};
        const int n = ppoll(&p, 1, &wait, nullptr);
        if (n < 0 && errno == EINTR) {
            // A signal: SDL turns SIGINT and SIGTERM into a quit at its next upkeep.
            m.lastUpkeep = 0;
            return true;
        }
        if (n == 0) return false;
    }
}

void SdlHost::pump(HostEvents& sink) {
    Impl& m = *impl_;
    const std::uint64_t t = now();
    if (m.hasInput() || t - m.lastUpkeep >= kUpkeepInterval) {
        SDL_PumpEvents();
        m.lastUpkeep = t;
        m.updateTitle(t);
    }
    m.keys.refresh(sink);
    // Events SDL queued itself (a window change it made, an event pushed by a test) come
    // without the connection.
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        m.handle(e, *this, sink);
    }
    if (m.connection->lost()) {
        m.lost = true;
        m.reportQuit(sink);
    }
}

void SdlHost::present(const Frame& frame) {
    Impl& m = *impl_;
    // Hidden or minimised, nothing is looked at or drawn: the first present after it asks for
    // everything that changed meanwhile.
    if (m.obscured() || !m.ensureSurface()) return;
    const FrameChanges& changes = frame.changes();
    Changes rects;
    if (changes.any()) {
        m.help.apply(changes, frame.pixels(), m.frame);
        if (changes.palette) {
            m.palette = frame.palette();
            m.redrawAll = true;
        } else if (!m.redrawAll) {
            rects = changedRects(changes);
        }
    }
    if (m.redrawAll || m.repaint || rects.count > 0) m.show(rects, &changes);
}

std::filesystem::path SdlHost::directory() const {
    return impl_->directory;
}

FileSystem& SdlHost::fileSystem() {
    return posixFileSystem();
}

PixelRect SdlHost::picture() const {
    return impl_->scaler.picture();
}

std::vector<std::uint32_t> SdlHost::readBack(int& width, int& height) {
    Impl& m = *impl_;
    std::vector<std::uint32_t> pixels;
    width = height = 0;
    if (!m.ensureSurface()) return pixels;
    if (m.redrawAll) m.show({});
    if (m.x) {
        m.x->waitIdle();
        width = m.outputW;
        height = m.outputH;
        pixels.resize(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            std::memcpy(pixels.data() + static_cast<std::size_t>(y) * width,
                        m.x->pixels() + static_cast<std::ptrdiff_t>(y) * m.x->pitch(),
                        static_cast<std::size_t>(width) * 4);
        for (auto& p : pixels) p &= 0xFFFFFF;
        return pixels;
    }
    if (!m.reader) m.reader = SDL_CreateSoftwareRenderer(m.surface);
    if (!m.reader) return pixels;
    width = m.outputW;
    height = m.outputH;
    pixels.resize(static_cast<std::size_t>(width) * height);
    if (SDL_RenderReadPixels(m.reader, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             width * 4) != 0) {
        pixels.clear();
    }
    for (auto& p : pixels) p &= 0xFFFFFF;
    return pixels;
}

std::uint64_t SdlHost::shownFrames() const {
    return impl_->shown;
}

bool SdlHost::fullScreen() const {
    return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN) != 0;
}

WindowPlace SdlHost::place() const {
    const Impl& m = *impl_;
    WindowPlace p;
    p.fullScreen = fullScreen();
    if (p.fullScreen) {
        p.width = m.windowedW;
        p.height = m.windowedH;
    } else {
        SDL_GetWindowSize(m.window, &p.width, &p.height);
    }
    // A Wayland client is never told where its window is.
    const char* driver = SDL_GetCurrentVideoDriver();
    p.placed = !p.fullScreen && driver && std::strcmp(driver, "wayland") != 0;
    if (p.placed) SDL_GetWindowPosition(m.window, &p.x, &p.y);
    return p;
}

std::string SdlHost::title() const {
    return SDL_GetWindowTitle(impl_->window);
}

bool SdlHost::windowLost() const {
    return impl_->lost;
}

std::uint32_t SdlHost::windowId() const {
    return SDL_GetWindowID(impl_->window);
}

void SdlHost::setHidden(bool hidden) {
    if (hidden) {
        SDL_HideWindow(impl_->window);
    } else {
        SDL_ShowWindow(impl_->window);
        impl_->mapped = true;
    }
}

std::string SdlHost::videoDriver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "?";
}

std::filesystem::path SdlHost::saveScreenshot() {
    Impl& m = *impl_;
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    const Screenshot shot =
        writeScreenshot(m.directory, screenshotName(local), m.help.game(m.frame), m.palette);
    if (shot.file.empty()) {
        std::fprintf(stderr, "%s: no screenshot: %s\n", kName, shot.error.c_str());
        m.title.say("no screenshot: " + shot.reason, now(), kNoticeTime);
    } else {
        m.title.say("screenshot " + shot.file.filename().string(), now(), kNoticeTime);
    }
    m.updateTitle(now());
    return shot.file;
}

std::string SdlHost::saveScreenshot(const std::filesystem::path& file) {
    return writeIndexedPng(file, impl_->help.game(impl_->frame), impl_->palette);
}

} // namespace blockshift::platform::sdl
