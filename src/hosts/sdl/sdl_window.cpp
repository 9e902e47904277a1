// The desktop host's window: opening it on the display that was checked, its size, place,
// full screen and title, and the controls card over it.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "hosts/posix/posix_file_system.hpp"
#include "hosts/sdl/sdl_local.hpp"
#include "hosts/sdl/window_setup.hpp"

namespace blockshift::platform::sdl {

SdlHost::Impl::~Impl() {
    for (SDL_GameController* c : controllers) SDL_GameControllerClose(c);
    x.reset();
    if (reader) SDL_DestroyRenderer(reader);
    if (window) SDL_DestroyWindow(window);
    if (connection) connection->settle();
    SDL_ShowCursor(SDL_ENABLE);
    SDL_Quit();
}

void SdlHost::Impl::updateLayout() {
    SDL_GetWindowSize(window, &windowW, &windowH);
    windowW = std::max(windowW, 1);
    windowH = std::max(windowH, 1);
    outputW = windowW;
    outputH = windowH;
    scaler.layout(pictureRect(outputW, outputH, scale), scale);
}

void SdlHost::Impl::toggleFullScreen() {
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

void SdlHost::Impl::updateTitle(std::uint64_t now) {
    std::string t = title.at(now);
    if (t == shownTitle) return;
    shownTitle = std::move(t);
    SDL_SetWindowTitle(window, shownTitle.c_str());
}

void SdlHost::Impl::turnHelp(HostEvents& sink) {
    const bool was = help.visible();
    help.turn(frame);
    title.hint({}); // the player has found it
    updateTitle(monotonicNow());
    redrawAll = true;
    ownPicture = true;
    if (!was) {
        sink.onFreeze(true);
    } else if (!help.visible()) {
        sink.onFreeze(false);
        resendInput = true;
    }
}

void SdlHost::Impl::closeHelp(HostEvents& sink) {
    if (!help.visible()) return;
    help.close(frame);
    redrawAll = true;
    ownPicture = true;
    sink.onFreeze(false);
    resendInput = true;
}

namespace {
// The hints SDL reads as its video starts.
void beforeVideo(const std::string& appId) {
    // On X11 the window's pixels then live in memory shared with the server, and a present
    // sends only what changed; SDL would otherwise probe for a GL driver to draw them with.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    nameTheProgram(kName, appId);
}
} // namespace

bool SdlHost::findDisplay(std::string& reason, const std::string& appId) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) beforeVideo(appId);
    return sdl::findDisplay(reason);
}

std::unique_ptr<SdlHost> SdlHost::create(std::string& reason, const WindowOptions& options) {
    // The display findDisplay found, still open; else SDL's video starts here.
    const bool found = takeFoundDisplay();
    if (!found && SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        reason = "the desktop window is already open";
        return nullptr;
    }
    if (!found) {
        beforeVideo(options.appId);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            reason = whyNoDisplay();
            SDL_Quit();
            return nullptr;
        }
        if (!shows(SDL_GetCurrentVideoDriver())) {
            reason = "no display to open a window on";
            SDL_Quit();
            return nullptr;
        }
    }
    // Game controllers, hot-plugged: without them (no input devices to read) the keyboard and
    // the mouse play as before.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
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
    impl->scale = options.scale;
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

std::filesystem::path SdlHost::directory() const {
    return impl_->directory;
}

FileSystem& SdlHost::fileSystem() {
    return posixFileSystem();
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
    if (p.placed) {
        SDL_GetWindowPosition(m.window, &p.x, &p.y);
        // SDL gives the place of the window's content; a window manager that draws a frame
        // puts the frame's corner where a new window asks to be (_NET_FRAME_EXTENTS gives its
        // size). Kept as the content's, the window would come back lower by the title bar at
        // every start.
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(m.window, &top, &left, &bottom, &right) == 0) {
            p.x -= left;
            p.y -= top;
        }
    }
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

} // namespace blockshift::platform::sdl
