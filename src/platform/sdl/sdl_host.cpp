/*
 * Shows the emulated screen in an SDL window and turns SDL's events into HostEvents calls.
 * SdlHost::create builds the window, renderer and streaming texture; after that the caller
 * alternates between sleepUntil, pump and present. Event handlers do not draw: they update the
 * layout or set the repaint flag, and the next present acts on it. Impl keeps its own copy of the
 * last frame and palette, so the texture can be rebuilt and screenshots written without asking the
 * caller again.
 */
#include "platform/sdl/sdl_host.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/posix/posix_file_system.hpp"
#include "platform/sdl/keyboard.hpp"
#include "platform/sdl/screenshot.hpp"

namespace blockshift::platform::sdl {

namespace {

constexpr int kWidth = static_cast<int>(kScreenWidth);
constexpr int kHeight = static_cast<int>(kScreenHeight);

// SDL waits for events in whole milliseconds; the rest of a wait is slept precisely.
constexpr std::uint64_t kPreciseTail = 2'000'000; // ns

std::uint32_t argb(const DacPalette& dac, int i) {
    auto level = [](std::uint8_t v) -> std::uint32_t {
        // Masking to six bits keeps the widened value within eight, so one channel cannot spill
        // into the next. Copying the top two bits into the bottom spreads the range evenly: 32
        // becomes 128 + 2 = 130.
        v &= 0x3F;
        return static_cast<std::uint32_t>((v << 2) | (v >> 4)); // 63 shows as 255
    };
    return 0xFF000000u | level(dac[3 * i]) << 16 | level(dac[3 * i + 1]) << 8 |
           level(dac[3 * i + 2]);
}

} // namespace

struct SdlHost::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::filesystem::path directory;

    KeyTranslator keys;
    FrameBuffer frame{};
    DacPalette palette{};
    // False until the first present, which therefore uploads its frame even when told that nothing
    // changed.
    bool hasFrame = false;
    // Set when the window no longer shows what it should; cleared only after a picture has really
    // been shown.
    bool repaint = true;
    std::uint64_t shown = 0;

    PixelRect picture;
    // Window sizes are in the coordinates of mouse events, output sizes in the renderer's pixels.
    // The two differ on high-density displays.
    int windowW = 1, windowH = 1, outputW = 1, outputH = 1;

    // Mirrors the cursor state last given to SDL, so SDL_ShowCursor is called only on a change.
    bool cursorHidden = false;
    // Makes the first position count as a move even if it equals the default value of mouse.
    bool mouseKnown = false;
    ScreenPoint mouse;
    std::uint8_t buttons = 0;
    bool quitReported = false;

    // Also cleans up after a create() that failed halfway, hence the null checks. The order
    // matters: a texture belongs to its renderer, and the renderer to its window.
    ~Impl() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_ShowCursor(SDL_ENABLE);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
    }

    void updateLayout() {
        SDL_GetWindowSize(window, &windowW, &windowH);
        if (SDL_GetRendererOutputSize(renderer, &outputW, &outputH) != 0) {
            outputW = windowW;
            outputH = windowH;
        }
        // mouseAt divides by these, so they must not be zero.
        windowW = std::max(windowW, 1);
        windowH = std::max(windowH, 1);
        picture = pictureRect(outputW, outputH);
    }

    bool upload() {
        std::array<std::uint32_t, 256> lut;
        for (int i = 0; i < 256; ++i) lut[i] = argb(palette, i);
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
        // SDL may pad the rows of a locked texture, so each row starts at a multiple of pitch
        // rather than of kWidth * 4.
        for (int y = 0; y < kHeight; ++y) {
            auto* dst = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) +
                                                         static_cast<std::ptrdiff_t>(y) * pitch);
            const std::uint8_t* src = frame.data() + y * kWidth;
            for (int x = 0; x < kWidth; ++x) dst[x] = lut[src[x]];
        }
        SDL_UnlockTexture(texture);
        return true;
    }

    void draw() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        // Clearing paints the black bars around the picture. Nothing is visible until the caller
        // presents.
        SDL_RenderClear(renderer);
        const SDL_Rect dst{picture.x, picture.y, picture.w, picture.h};
        SDL_RenderCopy(renderer, texture, nullptr, &dst);
    }

    bool obscured() const {
        return (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
    }

    void toggleFullScreen() {
        // The state is read from SDL instead of being kept here, so it cannot drift from the
        // window's own.
        const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
        SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        updateLayout();
        repaint = true;
    }

    void mouseAt(int wx, int wy, HostEvents& sink) {
        // Mouse events come in window coordinates; on a high-density display the renderer has
        // more pixels than the window has coordinates.
        const int ox = static_cast<int>(static_cast<long long>(wx) * outputW / windowW);
        // With a window 800 wide and an output of 1600, x = 100 becomes 200. The product is formed
        // in long long so that it cannot overflow int.
        const int oy = static_cast<int>(static_cast<long long>(wy) * outputH / windowH);
        const bool over = contains(picture, ox, oy);
        if (over != cursorHidden) {
            SDL_ShowCursor(over ? SDL_DISABLE : SDL_ENABLE);
            cursorHidden = over;
        }
        const ScreenPoint p = toScreen(picture, ox, oy);
        // Several window pixels can fall on one screen pixel; moves within it are not reported.
        if (!mouseKnown || p != mouse) {
            mouseKnown = true;
            mouse = p;
            sink.onMouseMoved(p.x, p.y);
        }
    }

    void mouseButton(const SDL_MouseButtonEvent& b, HostEvents& sink) {
        // The position goes first, so the sink handles the button change at the place where it
        // happened.
        mouseAt(b.x, b.y, sink);
        std::uint8_t bit = b.button == SDL_BUTTON_LEFT     ? 0x01
                           : b.button == SDL_BUTTON_RIGHT  ? 0x02
                           : b.button == SDL_BUTTON_MIDDLE ? 0x04
                                                           : 0;
        // With left held (0x01), pressing right gives 0x03 and then releasing left gives 0x02.
        // Other buttons have bit 0, leave the mask as it is and are not reported.
        const std::uint8_t now = b.state == SDL_PRESSED ? (buttons | bit) : (buttons & ~bit);
        if (now != buttons) {
            buttons = now;
            sink.onMouseButtons(buttons);
        }
    }

    void handle(const SDL_Event& e, SdlHost& host, HostEvents& sink) {
        switch (e.type) {
        case SDL_QUIT:
            // Repeated close requests reach the sink once.
            if (!quitReported) {
                quitReported = true;
                sink.onQuit();
            }
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                // Modifier keys may have changed while another window had the focus.
                keys.resync(static_cast<std::uint16_t>(SDL_GetModState()), sink);
                break;
            case SDL_WINDOWEVENT_LEAVE:
                // Clearing the flag as well lets the next motion over the picture hide the cursor
                // again.
                if (cursorHidden) {
                    SDL_ShowCursor(SDL_ENABLE);
                    cursorHidden = false;
                }
                break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_RESTORED:
                updateLayout();
                repaint = true;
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
            case HostKey::none:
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
        case SDL_MOUSEBUTTONUP:
            mouseButton(e.button, sink);
            break;
        case SDL_RENDER_TARGETS_RESET:
            repaint = true;
            break;
        case SDL_RENDER_DEVICE_RESET:
            // The renderer lost its textures with the device.
            if (texture) SDL_DestroyTexture(texture);
            texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
            if (texture) {
                SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
                // The new texture has no content, so it is refilled from the kept frame instead of
                // waiting for the next change.
                upload();
            }
            repaint = true;
            break;
        default:
            break;
        }
    }
};

std::unique_ptr<SdlHost> SdlHost::create(std::string& reason, const WindowOptions& options) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        reason = "the desktop window is already open";
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        reason = std::string("no display to open a window on (") + SDL_GetError() + ")";
        // No Impl exists yet to do this in its destructor. The later failures return with one
        // alive and need no cleanup of their own.
        SDL_Quit();
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();

    int w = options.width, h = options.height;
    if (w <= 0 || h <= 0) {
        // These values stay in use if the desktop's size cannot be read. Nine tenths of them is
        // 921 by 691, the space the scale then has to fit.
        SDL_Rect usable{0, 0, 1024, 768};
        SDL_GetDisplayUsableBounds(0, &usable);
        // Leave room for the window's frame and the desktop's panels.
        const PixelRect size = windowForScale(scaleToFit(usable.w * 9 / 10, usable.h * 9 / 10));
        w = size.w;
        h = size.h;
    }
    impl->window = SDL_CreateWindow("blockshift", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                    h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl->window) {
        reason = std::string("cannot open a window (") + SDL_GetError() + ")";
        return nullptr;
    }
    // The height allows for rows stretched by six fifths: 200 rows would need 240.
    SDL_SetWindowMinimumSize(impl->window, kWidth, kHeight * 6 / 5);
    // No vsync: the PC model paces the 70 Hz refreshes itself, and a 60 Hz swap would stall it.
    impl->renderer = SDL_CreateRenderer(impl->window, -1, 0);
    // Falls back to software drawing when SDL's default choice of renderer fails.
    if (!impl->renderer)
        impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->renderer) {
        reason = std::string("cannot draw into the window (") + SDL_GetError() + ")";
        return nullptr;
    }
    impl->texture = SDL_CreateTexture(impl->renderer, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
    if (!impl->texture) {
        reason = std::string("cannot draw into the window (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_SetTextureScaleMode(impl->texture, SDL_ScaleModeNearest);
    // SDL sends SDL_TEXTINPUT, which feeds keys.textInput, only while text input is on.
    SDL_StartTextInput();

    std::error_code ec;
    // The error_code overload does not throw; if the current directory cannot be read, the path is
    // left empty.
    impl->directory =
        options.directory.empty() ? std::filesystem::current_path(ec) : options.directory;
    // draw() needs the picture rectangle, so the layout comes first. The zeroed frame and palette
    // make this first picture black.
    impl->updateLayout();
    impl->upload();
    impl->draw();
    SDL_RenderPresent(impl->renderer);
    return std::unique_ptr<SdlHost>(new SdlHost(std::move(impl)));
}

SdlHost::SdlHost(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here and not in the header, because unique_ptr needs the complete Impl to delete it.
SdlHost::~SdlHost() = default;

std::uint64_t SdlHost::now() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

// May return before `when` if an event arrives, so callers that need the full time must check
// now() again.
void SdlHost::sleepUntil(std::uint64_t when) {
    for (;;) {
        const std::uint64_t t = now();
        // Checked before subtracting, since the unsigned difference would wrap around for a time
        // already past.
        if (t >= when) return;
        const std::uint64_t left = when - t;
        if (left > kPreciseTail && !impl_->obscured()) {
            // Wakes at once when the window system sends something.
            const int ms = static_cast<int>((left - kPreciseTail / 2) / 1'000'000);
            // With 10 ms left this waits 9, and the next round sleeps the last part precisely. As
            // more than 2 ms are left here, the wait is at least 1 ms. The null pointer leaves the
            // event in the queue for pump.
            if (SDL_WaitEventTimeout(nullptr, ms) == 1) return;
            continue;
        }
        // A hidden window gets no events worth waking for; the next yield point pumps them.
        std::this_thread::sleep_for(std::chrono::nanoseconds(left));
        return;
    }
}

void SdlHost::pump(HostEvents& sink) {
    // Not SDL_PollEvent: it stops at the marker that SDL_WaitEventTimeout leaves in the queue,
    // and the events behind it would wait for the next yield point.
    SDL_PumpEvents();
    impl_->keys.refresh(sink);
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        impl_->handle(e, *this, sink);
    }
}

void SdlHost::present(const FrameBuffer& frame, const DacPalette& palette, bool changed) {
    Impl& m = *impl_;
    if (changed || !m.hasFrame) {
        m.frame = frame;
        m.palette = palette;
        m.hasFrame = true;
        m.upload();
        m.repaint = true;
    }
    // While the window is hidden, new frames are still stored and uploaded. repaint stays set, so
    // the first present after it returns shows the latest one.
    if (!m.repaint || m.obscured()) return;
    m.draw();
    SDL_RenderPresent(m.renderer);
    m.repaint = false;
    ++m.shown;
}

std::filesystem::path SdlHost::directory() const {
    return impl_->directory;
}

FileSystem& SdlHost::fileSystem() {
    return posixFileSystem();
}

PixelRect SdlHost::picture() const {
    return impl_->picture;
}

std::vector<std::uint32_t> SdlHost::readBack(int& width, int& height) {
    Impl& m = *impl_;
    m.updateLayout();
    // Drawn anew because the back buffer's content is undefined after a present; for the same
    // reason the pixels are read before the present below.
    m.draw();
    width = m.outputW;
    height = m.outputH;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    if (SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             width * 4) != 0) {
        // A failed read gives an empty vector, though width and height are already set.
        pixels.clear();
    }
    SDL_RenderPresent(m.renderer);
    for (auto& p : pixels) p &= 0xFFFFFF;
    return pixels;
}

std::uint64_t SdlHost::shownFrames() const {
    return impl_->shown;
}

bool SdlHost::fullScreen() const {
    return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN) != 0;
}

std::uint32_t SdlHost::windowId() const {
    return SDL_GetWindowID(impl_->window);
}

std::string SdlHost::rendererName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(impl_->renderer, &info) != 0 || !info.name) return "?";
    return info.name;
}

std::filesystem::path SdlHost::saveScreenshot() {
    // Uses the kept copy, so it works between presents; before the first one the picture is black.
    return writeScreenshot(impl_->directory, impl_->frame, impl_->palette);
}

} // namespace blockshift::platform::sdl
