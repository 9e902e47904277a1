// The Windows host's input and time: the window's messages kept with their arrival times and
// handed over at the pump before the item they came before, the mouse through the letterbox,
// and sleeping on a waitable timer that the thread's messages also end.
#include <algorithm>

#include "hosts/win32/win32_local.hpp"

namespace blockshift::platform::win32 {

namespace {

// Keys that change only the shift flags: they neither close the controls card nor open it.
bool isModifier(const KeyDown& k) {
    switch (k.scan) {
    case 0x2A: case 0x36: case 0x1D: case 0x38: case 0x3A: case 0x45: case 0x46:
        return true;
    case 0x5B: case 0x5C: case 0x5D: // the Windows and menu keys
        return k.extended;
    default:
        return false;
    }
}

std::uint64_t frequency() {
    static const std::uint64_t f = [] {
        LARGE_INTEGER v;
        QueryPerformanceFrequency(&v);
        return static_cast<std::uint64_t>(v.QuadPart);
    }();
    return f;
}

// Hands every message in the thread's queue to the window procedure, which keeps what is
// input; true when the window was asked to close meanwhile.
void dispatchAll(Win32Host::Impl& m) {
    m.dispatchedAt = counterNow();
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            m.quit = true;
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

} // namespace

std::uint64_t counterNow() {
    LARGE_INTEGER v;
    QueryPerformanceCounter(&v);
    const std::uint64_t f = frequency();
    const auto c = static_cast<std::uint64_t>(v.QuadPart);
    return c / f * 1'000'000'000u + c % f * 1'000'000'000u / f;
}

void Win32Host::Impl::queue(Event e) {
    // The message's own time is the tick count, in milliseconds, when it was posted: as old as
    // it is, on the performance counter.
    const std::uint64_t t = counterNow();
    const DWORD age = GetTickCount() - static_cast<DWORD>(GetMessageTime());
    e.at = age < 1000 ? t - std::min<std::uint64_t>(t, std::uint64_t{age} * 1'000'000u) : t;
    if (!events.empty()) e.at = std::max(e.at, events.back().at);
    events.push_back(e);
}

void Win32Host::Impl::mouseAt(int cx, int cy, HostEvents& sink) {
    const ScreenPoint p = toScreen(scaler.picture(), cx, cy);
    if (!mouseKnown || p != mouse) {
        mouseKnown = true;
        mouse = p;
        sink.onMouseMoved(p.x, p.y);
    }
}

void Win32Host::Impl::deliver(const Event& e, Win32Host& host, HostEvents& sink) {
    switch (e.kind) {
    case Event::Kind::keyDown: {
        const bool open = help.visible();
        // While the card is open the PC drops what the keys give; the translator still follows
        // them, for the flags.
        const HostKey k = keys.keyDown(e.key, sink);
        switch (k) {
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
            // The key that closes the card is the card's: its character goes nowhere either.
            if (open && !e.key.repeat && !isModifier(e.key)) {
                keys.forget();
                closeHelp(sink);
            }
            break;
        }
        break;
    }
    case Event::Kind::keyUp:
        keys.keyUp(e.key.state, sink);
        break;
    case Event::Kind::character:
        keys.character(e.unit, sink);
        break;
    case Event::Kind::focus:
        keys.resync(e.key.state, sink);
        break;
    case Event::Kind::mouseMove:
        mouseAt(e.x, e.y, sink);
        break;
    case Event::Kind::mouseButton:
    case Event::Kind::captureLost: {
        if (e.kind == Event::Kind::mouseButton) mouseAt(e.x, e.y, sink);
        pressed = e.kind == Event::Kind::captureLost ? 0
                  : e.down                           ? (pressed | e.button)
                                                     : (pressed & ~e.button);
        if (e.down && help.visible()) {
            swallowButtons = true; // the click that closes the card is the card's
            closeHelp(sink);
            break;
        }
        if (swallowButtons) {
            if (pressed == 0) swallowButtons = false;
            break;
        }
        if (pressed != buttons) {
            buttons = pressed;
            sink.onMouseButtons(buttons);
        }
        break;
    }
    }
}

std::uint64_t Win32Host::now() {
    return counterNow();
}

void Win32Host::sleepUntil(std::uint64_t when) {
    Impl& m = *impl_;
    const std::uint64_t t = now();
    if (when <= t) return;
    // In 100 ns units, negative for a time from now; rounded up, never early.
    LARGE_INTEGER due;
    due.QuadPart = -static_cast<LONGLONG>((when - t + 99) / 100);
    if (!SetWaitableTimer(m.timer, &due, 0, nullptr, nullptr, FALSE)) {
        Sleep(static_cast<DWORD>((when - t + 999'999) / 1'000'000));
        return;
    }
    WaitForSingleObject(m.timer, INFINITE);
}

bool Win32Host::sleepUntilInput(std::uint64_t when) {
    Impl& m = *impl_;
    for (;;) {
        // Messages that are not input (a repaint, Windows' own) are handled here and sleep on.
        dispatchAll(m);
        if (!m.events.empty() || m.quit || m.resend) return true;
        const std::uint64_t t = now();
        if (t >= when) return false;
        LARGE_INTEGER due;
        due.QuadPart = -static_cast<LONGLONG>((when - t + 99) / 100);
        if (!SetWaitableTimer(m.timer, &due, 0, nullptr, nullptr, FALSE)) {
            const DWORD ms = static_cast<DWORD>((when - t + 999'999) / 1'000'000);
            if (MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE) ==
                WAIT_TIMEOUT)
                return false;
            continue;
        }
        const DWORD r = MsgWaitForMultipleObjectsEx(1, &m.timer, INFINITE, QS_ALLINPUT,
                                                    MWMO_INPUTAVAILABLE);
        if (r == WAIT_OBJECT_0) return false;
        CancelWaitableTimer(m.timer);
        if (r != WAIT_OBJECT_0 + 1) return false; // cannot wait: the PC goes on by its clock
    }
}

void Win32Host::pumpOnlyBefore(std::uint64_t when) {
    impl_->before = when;
}

void Win32Host::pump(HostEvents& sink) {
    Impl& m = *impl_;
    // After a quiet spell the PC runs the items it slept through, each after a pump, in a
    // burst: a message not in the queue yet at the last look came after every item due before
    // it, so the queue is not asked again for those (under Wine each look is a round trip to
    // its server).
    if (m.before > m.dispatchedAt) dispatchAll(m);
    m.keys.refresh(sink);
    if (m.resend && !m.help.visible()) {
        // What changed while the PC stood still was dropped.
        m.resend = false;
        sink.onShiftFlags(m.keys.flags());
        if (m.mouseKnown) sink.onMouseMoved(m.mouse.x, m.mouse.y);
        sink.onMouseButtons(m.buttons);
    }
    const std::uint64_t before = m.before;
    m.before = ~std::uint64_t{0};
    while (!m.events.empty() && (m.events.front().at < before || m.help.visible())) {
        const Event e = m.events.front();
        m.events.pop_front();
        const bool frozen = m.help.visible();
        m.deliver(e, *this, sink);
        // The pump that lets the PC go on is the last of the spell, which no journal sees:
        // what came after the card closed waits for the next pump.
        if (frozen && !m.help.visible()) break;
    }
    m.updateTitle(now());
    if (m.quit && !m.quitReported) {
        m.quitReported = true;
        sink.onQuit();
    }
}

} // namespace blockshift::platform::win32
