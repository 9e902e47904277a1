// The Windows host's window: its class and procedure, its size, place, full screen and title,
// the icon, the controls card over it, and the end of a session.
#include <algorithm>
#include <atomic>

#include "hosts/common/native_files.hpp"
#include "hosts/win32/win32_local.hpp"

namespace blockshift::platform::win32 {

namespace {

// The one window there is, for the console's control handler, which runs on a thread of its
// own: it asks the window to close, then holds the process until the program has finished.
std::atomic<HWND> theWindow{nullptr};
HANDLE finished = nullptr;

BOOL WINAPI consoleControl(DWORD type) {
    const HWND w = theWindow.load();
    if (!w) return FALSE;
    PostMessageW(w, WM_CLOSE, 0, 0);
    // Closing the console, logging off or shutting down ends the process when this returns.
    if (type == CTRL_CLOSE_EVENT || type == CTRL_LOGOFF_EVENT || type == CTRL_SHUTDOWN_EVENT)
        WaitForSingleObject(finished, 4000);
    return TRUE;
}

LRESULT CALLBACK windowProcedure(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* impl = reinterpret_cast<Win32Host::Impl*>(GetWindowLongPtrW(w, GWLP_USERDATA));
    if (!impl || !impl->window) return DefWindowProcW(w, msg, wp, lp);
    return impl->message(msg, wp, lp);
}

HICON iconOf(const WindowIcon& icon) {
    if (icon.size <= 0 || icon.argb.size() != std::size_t(icon.size) * icon.size) return nullptr;
    BITMAPV5HEADER h{};
    h.bV5Size = sizeof h;
    h.bV5Width = icon.size;
    h.bV5Height = -icon.size;
    h.bV5Planes = 1;
    h.bV5BitCount = 32;
    h.bV5Compression = BI_BITFIELDS;
    h.bV5RedMask = 0x00FF0000;
    h.bV5GreenMask = 0x0000FF00;
    h.bV5BlueMask = 0x000000FF;
    h.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&h), DIB_RGB_COLORS,
                                      &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!colour) return nullptr;
    std::copy(icon.argb.begin(), icon.argb.end(), static_cast<std::uint32_t*>(bits));
    HBITMAP mask = CreateBitmap(icon.size, icon.size, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON result = CreateIconIndirect(&info);
    DeleteObject(mask);
    DeleteObject(colour);
    return result;
}

} // namespace

std::wstring wide(const std::string& text) {
    if (text.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring out(std::size_t(std::max(n, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n);
    return out;
}

std::string utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(std::size_t(std::max(n, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n, nullptr,
                        nullptr);
    return out;
}

Win32Host::Impl::~Impl() {
    theWindow.store(nullptr);
    if (window) {
        HWND w = window;
        window = nullptr; // the procedure hands what comes from now on to Windows
        DestroyWindow(w);
    }
    if (memoryDc) {
        SelectObject(memoryDc, oldBitmap);
        DeleteDC(memoryDc);
    }
    if (bitmap) DeleteObject(bitmap);
    if (ownIcons) {
        if (bigIcon) DestroyIcon(bigIcon);
        if (smallIcon) DestroyIcon(smallIcon);
    }
    if (timer) CloseHandle(timer);
    if (periodSet) timeEndPeriod(1);
    if (finished) SetEvent(finished);
}

void Win32Host::Impl::updateTitle(std::uint64_t now) {
    std::string t = title.at(now);
    if (t == shownTitle) return;
    shownTitle = std::move(t);
    SetWindowTextW(window, wide(shownTitle).c_str());
}

void Win32Host::Impl::toggleFullScreen() {
    if (!full) {
        windowed.length = sizeof windowed;
        GetWindowPlacement(window, &windowed);
        windowedStyle = GetWindowLongPtrW(window, GWL_STYLE);
        const MONITORINFO monitor =
            monitorInfo(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
        const RECT& r = monitor.rcMonitor;
        full = true;
        SetWindowLongPtrW(window, GWL_STYLE,
                          (windowedStyle & ~LONG_PTR{WS_OVERLAPPEDWINDOW}) | WS_POPUP);
        SetWindowPos(window, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
    } else {
        full = false;
        // Shown or hidden as it is now: the style was kept before its first picture, maybe.
        const LONG_PTR visible = GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE;
        SetWindowLongPtrW(window, GWL_STYLE, (windowedStyle & ~LONG_PTR{WS_VISIBLE}) | visible);
        SetWindowPlacement(window, &windowed);
        SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER |
                         SWP_FRAMECHANGED);
    }
}

void Win32Host::Impl::turnHelp(HostEvents& sink) {
    const bool wasOpen = help.visible();
    help.turn(frame);
    title.hint({}); // the player has found it
    updateTitle(counterNow());
    redrawAll = true;
    // The PC presents nothing while it stands still: the card is drawn here.
    show({});
    if (!wasOpen && help.visible()) {
        sink.onFreeze(true);
    } else if (!help.visible()) {
        sink.onFreeze(false);
        resend = true;
    }
}

void Win32Host::Impl::closeHelp(HostEvents& sink) {
    if (!help.visible()) return;
    help.close(frame);
    redrawAll = true;
    show({});
    sink.onFreeze(false);
    resend = true;
}

LRESULT Win32Host::Impl::message(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CLOSE:
        quit = true; // the program ends at its next yield point, and the window with it
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        // The process ends when this returns: what the program keeps is finished here.
        if (wp && onSessionEnd) {
            auto end = std::move(onSessionEnd);
            onSessionEnd = nullptr;
            end();
        }
        return 0;
    case WM_ERASEBKGND:
        return 1; // every pixel is painted from the window's own
    case WM_PAINT:
        paint();
        return 0;
    case WM_SIZE:
        if (wp != SIZE_MINIMIZED) resize(LOWORD(lp), HIWORD(lp));
        return 0;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lp);
        RECT r{0, 0, kWidth, kHeight * 6 / 5};
        AdjustWindowRectExForDpi(&r, WS_OVERLAPPEDWINDOW, FALSE, 0, GetDpiForWindow(window));
        info->ptMinTrackSize = {r.right - r.left, r.bottom - r.top};
        return 0;
    }
    case WM_DPICHANGED: {
        const RECT* r = reinterpret_cast<const RECT*>(lp);
        if (!full)
            SetWindowPos(window, nullptr, r->left, r->top, r->right - r->left,
                         r->bottom - r->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SETCURSOR:
        if (LOWORD(lp) == HTCLIENT) {
            POINT p;
            GetCursorPos(&p);
            ScreenToClient(window, &p);
            SetCursor(contains(scaler.picture(), p.x, p.y) ? nullptr
                                                           : LoadCursorW(nullptr, IDC_ARROW));
            return TRUE;
        }
        break;
    case WM_SETFOCUS:
        queue({Event::Kind::focus, 0, {0, false, false, false, 0, keyState()}});
        return 0;
    case WM_KILLFOCUS:
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        // Alt+F4 closes the window as everywhere else.
        if (wp == VK_F4 && (GetKeyState(VK_MENU) & 0x8000)) break;
        Event e{Event::Kind::keyDown};
        e.key.scan = static_cast<std::uint8_t>((lp >> 16) & 0xFF);
        e.key.extended = (lp >> 24) & 1;
        e.key.repeat = (lp >> 30) & 1;
        e.key.breakKey = wp == VK_CANCEL;
        if (wp >= 'A' && wp <= 'Z') e.key.layoutLetter = static_cast<char>('a' + (wp - 'A'));
        e.key.state = keyState();
        queue(e);
        return 0; // no menu mode on Alt or F10
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        Event e{Event::Kind::keyUp};
        e.key.state = keyState();
        queue(e);
        return 0;
    }
    case WM_CHAR:
    case WM_SYSCHAR: {
        Event e{Event::Kind::character};
        e.unit = static_cast<char16_t>(wp);
        queue(e);
        return 0; // no beep for a system character
    }
    case WM_SYSCOMMAND:
        // The window menu on Alt+Space or Alt alone would stop the program: only the mouse opens it.
        if ((wp & 0xFFF0) == SC_KEYMENU) return 0;
        break;
    case WM_MOUSEMOVE: {
        Event e{Event::Kind::mouseMove};
        e.x = static_cast<short>(LOWORD(lp));
        e.y = static_cast<short>(HIWORD(lp));
        queue(e);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: {
        Event e{Event::Kind::mouseButton};
        e.x = static_cast<short>(LOWORD(lp));
        e.y = static_cast<short>(HIWORD(lp));
        e.button = msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP   ? 0x01
                   : msg == WM_RBUTTONDOWN || msg == WM_RBUTTONUP ? 0x02
                                                                  : 0x04;
        e.down = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN;
        // Held while any button is down, so that a drag that leaves the window still ends.
        held = e.down ? (held | e.button) : (held & ~e.button);
        if (held != 0 && GetCapture() != window) SetCapture(window);
        if (held == 0 && GetCapture() == window) ReleaseCapture();
        queue(e);
        return 0;
    }
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lp) != window && held != 0) {
            held = 0;
            queue({Event::Kind::captureLost});
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, msg, wp, lp);
}

KeyState Win32Host::Impl::keyState() const {
    const auto down = [](int vk) { return (GetKeyState(vk) & 0x8000) != 0; };
    const auto on = [](int vk) { return (GetKeyState(vk) & 1) != 0; };
    KeyState s;
    s.leftShift = down(VK_LSHIFT);
    s.rightShift = down(VK_RSHIFT);
    s.ctrl = down(VK_CONTROL);
    s.leftAlt = down(VK_LMENU);
    s.rightAlt = down(VK_RMENU);
    s.capsLock = on(VK_CAPITAL);
    s.numLock = on(VK_NUMLOCK);
    s.scrollLock = on(VK_SCROLL);
    return s;
}

std::unique_ptr<Win32Host> Win32Host::create(std::string& reason, const WindowOptions& options) {
    if (theWindow.load()) {
        reason = "the window is already open";
        return nullptr;
    }
    // Per-monitor awareness v2 comes with the manifest; a program without it asks here.
    if (!IsProcessDPIAware()) SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    auto impl = std::make_unique<Impl>();
    Impl& m = *impl;
    m.createdAt = counterNow();
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    m.counterFrequency = static_cast<std::uint64_t>(f.QuadPart);
    m.timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                     TIMER_ALL_ACCESS);
    m.highResolution = m.timer != nullptr;
    if (!m.timer) {
        // Older Windows refuses the flag: an ordinary timer, with the system's timer at 1 ms
        // while the program runs.
        m.timer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
        m.periodSet = timeBeginPeriod(1) == TIMERR_NOERROR;
    }
    if (!m.timer) {
        reason = "no timer to sleep on (error " + std::to_string(GetLastError()) + ")";
        return nullptr;
    }

    HINSTANCE instance = GetModuleHandleW(nullptr);
    // The executable's own icon (resource 1) where it has one, else the drawn ones.
    m.bigIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                              GetSystemMetrics(SM_CXICON),
                                              GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
    m.smallIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                GetSystemMetrics(SM_CXSMICON),
                                                GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    if (!m.bigIcon && !options.icons.empty()) {
        m.ownIcons = true;
        const auto nearest = [&](int want) {
            const WindowIcon* best = &options.icons.front();
            for (const WindowIcon& i : options.icons)
                if (std::abs(i.size - want) < std::abs(best->size - want)) best = &i;
            return iconOf(*best);
        };
        m.bigIcon = nearest(GetSystemMetrics(SM_CXICON));
        m.smallIcon = nearest(GetSystemMetrics(SM_CXSMICON));
    }

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = windowProcedure;
    wc.hInstance = instance;
    wc.hIcon = m.bigIcon;
    wc.hIconSm = m.smallIcon;
    wc.hCursor = nullptr; // WM_SETCURSOR chooses
    wc.lpszClassName = kClassName;
    static bool registered = false;
    if (!registered && !RegisterClassExW(&wc)) {
        reason = "cannot register the window's class (error " + std::to_string(GetLastError()) + ")";
        return nullptr;
    }
    registered = true;

    // The size: as kept when it fits a monitor, else the largest whole scale of the work area.
    const DWORD style = WS_OVERLAPPEDWINDOW;
    POINT origin{options.x.value_or(0), options.y.value_or(0)};
    HMONITOR monitor = MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY);
    const MONITORINFO mi = monitorInfo(monitor);
    const RECT work = mi.rcWork;
    const int workW = work.right - work.left, workH = work.bottom - work.top;
    int w = options.width, h = options.height;
    if (w <= 0 || h <= 0 || w > mi.rcMonitor.right - mi.rcMonitor.left ||
        h > mi.rcMonitor.bottom - mi.rcMonitor.top) {
        const PixelRect size = windowForScale(scaleToFit(workW * 9 / 10, workH * 9 / 10));
        RECT r{0, 0, size.w, size.h};
        AdjustWindowRectExForDpi(&r, style, FALSE, 0, GetDpiForSystem());
        w = r.right - r.left;
        h = r.bottom - r.top;
    }
    int x = work.left + (workW - w) / 2, y = work.top + (workH - h) / 2;
    if (options.x && options.y) {
        // Enough of the top edge on some monitor to take hold of it.
        constexpr int kGrip = 48;
        const RECT top{*options.x, *options.y, *options.x + w, *options.y + kGrip};
        RECT seen;
        const HMONITOR onMonitor = MonitorFromRect(&top, MONITOR_DEFAULTTONULL);
        const MONITORINFO on = monitorInfo(onMonitor);
        if (onMonitor && IntersectRect(&seen, &top, &on.rcWork) && seen.right - seen.left >= kGrip &&
            seen.bottom - seen.top >= kGrip) {
            x = *options.x;
            y = *options.y;
        }
    }
    m.title.hint(options.hint);
    m.shownTitle = m.title.at(0);
    m.onSessionEnd = options.onSessionEnd;
    m.scale = options.scale;
    m.window = CreateWindowExW(0, kClassName, wide(m.shownTitle).c_str(), style, x, y, w, h,
                               nullptr, nullptr, instance, &m);
    if (!m.window) {
        reason = "cannot open a window (error " + std::to_string(GetLastError()) + ")";
        return nullptr;
    }
    m.windowDc = GetDC(m.window);
    m.memoryDc = CreateCompatibleDC(m.windowDc);
    if (!m.smallIcon) SendMessageW(m.window, WM_SETICON, ICON_SMALL, LPARAM(m.bigIcon));
    RECT client;
    GetClientRect(m.window, &client);
    if (!m.resize(client.right, client.bottom)) {
        reason = "cannot draw into the window (error " + std::to_string(GetLastError()) + ")";
        return nullptr;
    }
    // Full screen from the start: leaving it gives the window the size it would have had.
    if (options.fullScreen) m.toggleFullScreen();

    std::error_code ec;
    m.directory =
        options.directory.empty() ? std::filesystem::current_path(ec) : options.directory;
    if (!finished) finished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ResetEvent(finished);
    theWindow.store(m.window);
    SetConsoleCtrlHandler(consoleControl, TRUE);
    return std::unique_ptr<Win32Host>(new Win32Host(std::move(impl)));
}

Win32Host::Win32Host(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Win32Host::~Win32Host() = default;

std::filesystem::path Win32Host::directory() const {
    return impl_->directory;
}

FileSystem& Win32Host::fileSystem() {
    return native::fileSystem();
}

bool Win32Host::fullScreen() const {
    return impl_->full;
}

WindowPlace Win32Host::place() const {
    const Impl& m = *impl_;
    WindowPlace p;
    p.fullScreen = m.full;
    // The place it comes back to from full screen, a minimised or a maximised window.
    WINDOWPLACEMENT wp = m.windowed;
    if (!m.full) {
        wp.length = sizeof wp;
        GetWindowPlacement(m.window, &wp);
    }
    // rcNormalPosition is in work-area coordinates: they differ from the screen's by the
    // taskbar, when it is on the top or the left.
    RECT r = wp.rcNormalPosition;
    const MONITORINFO mi = monitorInfo(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST));
    OffsetRect(&r, mi.rcWork.left - mi.rcMonitor.left, mi.rcWork.top - mi.rcMonitor.top);
    p.x = r.left;
    p.y = r.top;
    p.width = r.right - r.left;
    p.height = r.bottom - r.top;
    return p;
}

std::string Win32Host::title() const {
    const int n = GetWindowTextLengthW(impl_->window);
    std::wstring t(std::size_t(n) + 1, L'\0');
    GetWindowTextW(impl_->window, t.data(), n + 1);
    t.resize(std::size_t(n));
    return utf8(t);
}

std::string Win32Host::timerKind() const {
    return impl_->highResolution ? "high-resolution" : "timeBeginPeriod(1)";
}

} // namespace blockshift::platform::win32
