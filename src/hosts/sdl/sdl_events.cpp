// The desktop host's input: sleeping until the next due item or the window system's input, and
// turning SDL's events into keystrokes, the mouse and the host's own keys.
#include <SDL.h>

#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "hosts/sdl/sdl_local.hpp"

namespace blockshift::platform::sdl {

bool SdlHost::Impl::hasInput() {
    if (!connection->hasInput()) return false;
    if (!x) return true;
    x->dropCompletions();
    return connection->queued();
}

void SdlHost::Impl::mouseAt(int wx, int wy, HostEvents& sink) {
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

void SdlHost::Impl::mouseButton(const SDL_MouseButtonEvent& b, HostEvents& sink) {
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

void SdlHost::Impl::reportQuit(HostEvents& sink) {
    if (!quitReported) {
        quitReported = true;
        sink.onQuit();
    }
}

namespace {

// When an input event came, from the X server's time of it. The X servers of Linux (Xorg, Xvfb,
// Xwayland) count that time in milliseconds of the monotonic clock, which is this host's clock
// too: a time within the last second before the event was read is taken as its arrival, at the
// middle of its millisecond. A server whose clock is another's (a display elsewhere) gives
// times that do not fit, and its events count as come when they were read.
std::uint64_t arrivalOf(std::uint32_t serverMs, std::uint64_t readAt) {
    constexpr std::uint64_t kMs = 1'000'000;
    const std::uint64_t readMs = readAt / kMs;
    const std::uint32_t ago = static_cast<std::uint32_t>(readMs) - serverMs; // modulo 2^32
    if (ago > 1000 || ago > readMs) return readAt;
    return std::min((readMs - ago) * kMs + kMs / 2, readAt);
}

} // namespace

void SdlHost::Impl::takeEvents(std::uint64_t at) {
    SDL_Event e;
    // SDL hands on each event of the window system as an SDL_SYSWMEVENT first, then the
    // events it makes of it: these come when that one came.
    std::uint64_t came = at;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        Arrived a{came, e, false};
        if (e.type == SDL_SYSWMEVENT) {
            // The message lives in SDL's queue only until the next pump: looked at now.
            const std::optional<std::uint32_t> server =
                e.syswm.msg ? connection->serverTime(*e.syswm.msg) : std::nullopt;
            came = server ? arrivalOf(*server, at) : at;
            if (!e.syswm.msg || !connection->destroyedBy(*e.syswm.msg)) continue;
            a.at = at;
            a.destroyed = true;
            a.event.syswm.msg = nullptr;
        }
        arrived.push_back(a);
    }
}

void SdlHost::Impl::readConnection(std::uint64_t at) {
    SDL_PumpEvents();
    lastUpkeep = at;
    takeEvents(at);
}

void SdlHost::Impl::resend(HostEvents& sink) {
    keys.resync(static_cast<std::uint16_t>(SDL_GetModState()), sink);
    int wx = 0, wy = 0;
    const Uint32 held = SDL_GetMouseState(&wx, &wy);
    if (SDL_GetMouseFocus() == window) {
        mouseKnown = false;
        mouseAt(wx, wy, sink);
    }
    const std::uint8_t now = ((held & SDL_BUTTON_LMASK) ? 0x01 : 0) |
                             ((held & SDL_BUTTON_RMASK) ? 0x02 : 0) |
                             ((held & SDL_BUTTON_MMASK) ? 0x04 : 0);
    if (now != buttons) {
        buttons = now;
        sink.onMouseButtons(buttons);
    }
}

void SdlHost::Impl::handle(const Arrived& a, SdlHost& host, HostEvents& sink) {
    const SDL_Event& e = a.event;
    // While the card is up the PC stands still and nothing reaches the game.
    const bool card = help.visible();
    switch (e.type) {
    case SDL_QUIT:
        reportQuit(sink);
        break;
    case SDL_SYSWMEVENT:
        // Destroyed by another client of the display: as if the player had closed it.
        if (a.destroyed) {
            lost = true;
            reportQuit(sink);
        }
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!card) keys.resync(static_cast<std::uint16_t>(SDL_GetModState()), sink);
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
        // F10 reaches the game before the card holds the PC; a key that closes the card is
        // the card's.
        switch (keys.keyDown(e.key, sink, !card)) {
        case HostKey::toggleFullScreen:
            toggleFullScreen();
            break;
        case HostKey::screenshot:
            host.saveScreenshot();
            break;
        case HostKey::help:
            turnHelp(sink);
            break;
        case HostKey::none:
            if (card && e.key.repeat == 0) closeHelp(sink);
            break;
        }
        break;
    case SDL_KEYUP:
        if (!card) keys.keyUp(e.key, sink);
        break;
    case SDL_TEXTINPUT:
        if (!card) keys.textInput(e.text.text, sink);
        break;
    case SDL_MOUSEMOTION:
        if (!card) mouseAt(e.motion.x, e.motion.y, sink);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (card) {
            closeHelp(sink);
        } else {
            mouseButton(e.button, sink);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (!card) mouseButton(e.button, sink);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        controllerAdded(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        controllerRemoved(e.cdevice.which);
        padChanged(sink);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
        padChanged(sink);
        break;
    default:
        break;
    }
}

// One wake-up for each due item, at its time: what the window system sends meanwhile waits
// on the connection for the pump that follows, and carries the time it came (the server's
// time of each input event; see arrivalOf). SDL's own timestamps are no help: SDL takes them
// when it reads the connection, at that pump, which cannot tell input that came before a tick
// the PC slept through from input that came after it. Watching the connection during the sleep
// would, at the price of a wake-up for the completion of every upload.
void SdlHost::sleepUntil(std::uint64_t when) {
    // What SDL queued itself (a test's pushed events) came before the sleep.
    impl_->takeEvents(now());
    const timespec until{static_cast<time_t>(when / 1'000'000'000u),
                         static_cast<long>(when % 1'000'000'000u)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

void SdlHost::pumpOnlyBefore(std::uint64_t when) {
    impl_->handOverBefore = when;
}

bool SdlHost::wakesOnInput() const {
    return impl_->connection->fd() >= 0;
}

// The window system's input arrives on the connection's socket; SDL's own queue and Xlib's
// may hold some already read.
bool SdlHost::sleepUntilInput(std::uint64_t when) {
    Impl& m = *impl_;
    if (!m.controllers.empty()) {
        // A controller's events come through SDL's own devices, which only a pump reads.
        when = std::min(when, now() + kControllerPoll);
        if (const auto repeat = m.pad.nextRepeat()) when = std::min(when, *repeat);
    }
    m.takeEvents(now());
    const int fd = m.connection->fd();
    for (;;) {
        if (m.hasInput()) {
            m.readConnection(now());
            return true;
        }
        if (!m.arrived.empty() || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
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
    const std::uint64_t before =
        std::exchange(m.handOverBefore, std::numeric_limits<std::uint64_t>::max());
    if (m.hasInput() || !m.controllers.empty() || t - m.lastUpkeep >= kUpkeepInterval) {
        m.readConnection(t);
        m.updateTitle(t);
    } else {
        // Events SDL queued itself (a window change it made, an event pushed by a test) come
        // without the connection.
        m.takeEvents(t);
    }
    m.keys.refresh(sink);
    m.padOut.pump(sink);
    m.pad.refresh(t, m.padOut);
    if (m.resendInput && !m.help.visible()) {
        m.resendInput = false;
        m.resend(sink);
    }
    while (!m.arrived.empty() && m.arrived.front().at < before) {
        const Impl::Arrived a = m.arrived.front();
        m.arrived.pop_front();
        const bool card = m.help.visible();
        m.handle(a, *this, sink);
        // The pump that lets the PC go on is its last while held, outside any recording: what
        // came after the card closed waits for the next, which is the game's.
        if (card && !m.help.visible()) break;
    }
    if (std::exchange(m.ownPicture, false) || (m.help.visible() && m.repaint) ||
        (m.help.visible() && m.redrawAll)) {
        if (!m.obscured() && m.ensureSurface()) m.show({});
    }
    if (m.connection->lost()) {
        m.lost = true;
        m.reportQuit(sink);
    }
}

void SdlHost::Impl::controllerAdded(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    for (SDL_GameController* open : controllers)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(open)) == id) {
            SDL_GameControllerClose(c); // SDL counts its opens: one close for this one
            return;
        }
    controllers.push_back(c);
}

void SdlHost::Impl::controllerRemoved(SDL_JoystickID id) {
    std::erase_if(controllers, [id](SDL_GameController* c) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != id) return false;
        SDL_GameControllerClose(c);
        return true;
    });
}

void SdlHost::Impl::padChanged(HostEvents& sink) {
    constexpr std::pair<SDL_GameControllerButton, std::uint16_t> kButtons[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButtons::up},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButtons::down},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButtons::left},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButtons::right},
        {SDL_CONTROLLER_BUTTON_A, PadButtons::a},
        {SDL_CONTROLLER_BUTTON_B, PadButtons::b},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButtons::shoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButtons::shoulder},
        {SDL_CONTROLLER_BUTTON_START, PadButtons::start},
        {SDL_CONTROLLER_BUTTON_BACK, PadButtons::back},
    };
    std::uint16_t held = 0;
    for (SDL_GameController* c : controllers) {
        for (const auto& [button, bit] : kButtons)
            if (SDL_GameControllerGetButton(c, button)) held |= bit;
        held |= stickDirection(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX),
                               SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
    }
    const bool pressed = (held & ~padHeld) != 0;
    padHeld = held;
    if (help.visible() && pressed) {
        // The press that closes the card is the card's, as a key's is.
        struct Nowhere final : PadOutput {
            void key(KeyStroke, std::uint8_t) override {}
        } nowhere;
        pad.update(held, monotonicNow(), nowhere);
        closeHelp(sink);
        return;
    }
    padOut.use(sink);
    if (pad.update(held, monotonicNow(), padOut) == Gamepad::Action::card) turnHelp(sink);
}

} // namespace blockshift::platform::sdl
