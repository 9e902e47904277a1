#include "hosts/web/web_host.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "hosts/web/web_file_system.hpp"

namespace blockshift::platform::web {

namespace {

constexpr int kWidth = static_cast<int>(kScreenWidth);
constexpr int kHeight = static_cast<int>(kScreenHeight);
constexpr const char* kCanvas = "#screen";

// clang-format off
// Waits `ms` milliseconds or until an event handler calls js_wake, whichever is first; 1 when
// woken. The event loop runs the page's handlers and animation frames meanwhile.
EM_ASYNC_JS(int, js_wait_for_input, (double ms), {
    return await new Promise((resolve) => {
        const timer = setTimeout(() => { Module.blockshiftWake = null; resolve(0); }, ms);
        Module.blockshiftWake = () => {
            clearTimeout(timer);
            Module.blockshiftWake = null;
            resolve(1);
        };
    });
});

EM_JS(void, js_wake, (), { if (Module.blockshiftWake) Module.blockshiftWake(); });

// Only the rectangle x, y, w, h of the canvas is drawn anew.
EM_JS(void, js_put_frame, (const std::uint8_t* rgba, int x, int y, int w, int h), {
    const page = Module.blockshiftPage;
    page.context.putImageData(
        new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, 320 * 200 * 4), 320, 200), 0, 0,
        x, y, w, h);
    ++page.uploads;
    if (!page.firstFrameAt) page.firstFrameAt = performance.now();
});

// The room the picture may take, in CSS pixels, the device pixels per CSS pixel, and 1 on a
// touch screen.
EM_JS(void, js_room, (double* size), {
    const page = Module.blockshiftPage;
    const r = page.room();
    HEAPF64[size >> 3] = r.width;
    HEAPF64[(size >> 3) + 1] = r.height;
    HEAPF64[(size >> 3) + 2] = window.devicePixelRatio || 1;
    HEAPF64[(size >> 3) + 3] = page.touchScreen ? 1 : 0;
});

EM_JS(void, js_place_canvas, (double x, double y, double w, double h), {
    Module.blockshiftPage.place(x, y, w, h);
});

EM_JS(void, js_toggle_full_screen, (), { Module.blockshiftPage.toggleFullScreen(); });

EM_JS(void, js_want_text, (int open), { Module.blockshiftPage.wantText(!!open); });
// clang-format on

// The largest 4:3 area of the room; the desktop's whole vertical scale where that fills at
// least 90 % of its height, as on a monitor; a phone's narrow screen takes it all, with rows
// of two heights.
// CSS pixels each side's touch targets reach at least: a fingertip.
constexpr double kFingerDepth = 44.0;

PixelRect placePicture(int w, int h) {
    const PixelRect sharp = pictureRect(w, h, ScaleMode::integer);
    const int whole = std::min(h, 3 * w / 4);
    if (sharp.h * 10 >= whole * 9 || whole < 1) return sharp;
    const int pw = std::min(w, (4 * whole + 1) / 3);
    return {(w - pw) / 2, (h - whole) / 2, pw, whole};
}

WebHost* host(void* data) {
    return static_cast<WebHost*>(data);
}

DomKey domKey(const EmscriptenKeyboardEvent& e) {
    return {.code = e.code,
            .key = e.key,
            .shift = e.shiftKey != 0,
            .ctrl = e.ctrlKey != 0,
            .alt = e.altKey != 0,
            .meta = e.metaKey != 0,
            .repeat = e.repeat != 0};
}

EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* e, void* data) {
    const KeyOutcome k = host(data)->keyDown(domKey(*e));
    if (k.fullScreen) js_toggle_full_screen(); // inside the key's handler, as browsers require
    return k.handled;
}

EM_BOOL onKeyUp(int, const EmscriptenKeyboardEvent* e, void* data) {
    host(data)->keyUp(domKey(*e));
    return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
    host(data)->visible(e->hidden == 0);
    return EM_FALSE;
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void* data) {
    host(data)->focusLost();
    return EM_FALSE;
}

EM_BOOL onMouseMove(int, const EmscriptenMouseEvent* e, void* data) {
    host(data)->mouseAt(e->clientX, e->clientY);
    return EM_FALSE;
}

EM_BOOL onMouseDown(int, const EmscriptenMouseEvent* e, void* data) {
    host(data)->mouseAt(e->clientX, e->clientY);
    host(data)->mouseButton(e->button, true);
    return EM_TRUE; // no text selection, no focus change
}

EM_BOOL onMouseUp(int, const EmscriptenMouseEvent* e, void* data) {
    host(data)->mouseAt(e->clientX, e->clientY);
    host(data)->mouseButton(e->button, false);
    return EM_FALSE;
}

} // namespace

WebHost::WebHost(std::filesystem::path directory) : directory_(std::move(directory)) {
    padQueue_.queue = &queue_;
    rgba_.assign(kScreenBytes * 4, 0);
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    const char* document = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
    emscripten_set_keydown_callback(window, this, EM_TRUE, onKeyDown);
    emscripten_set_keyup_callback(window, this, EM_TRUE, onKeyUp);
    emscripten_set_blur_callback(window, this, EM_FALSE, onBlur);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, onVisibility);
    emscripten_set_mousemove_callback(document, this, EM_FALSE, onMouseMove);
    emscripten_set_mousedown_callback(kCanvas, this, EM_FALSE, onMouseDown);
    emscripten_set_mouseup_callback(document, this, EM_FALSE, onMouseUp);
    // Touches come from the page (web/touch.js), which also takes those beside the picture.
    relayout();
}

WebHost::~WebHost() {
    emscripten_html5_remove_all_event_listeners();
}

std::uint64_t WebHost::realNow() const {
    // performance.now(): monotonic milliseconds, to a few microseconds.
    return static_cast<std::uint64_t>(emscripten_get_now() * 1e6);
}

std::uint64_t WebHost::now() {
    return realNow() - lost_;
}

void WebHost::sleepUntil(std::uint64_t when) {
    const std::uint64_t t = now();
    if (when <= t) return;
    // The browser's timers count whole milliseconds and never fire early; a wake-up a little
    // late is absorbed by the PC's schedule, which runs from the clock, not from the wake-ups.
    emscripten_sleep(static_cast<unsigned>(std::ceil(static_cast<double>(when - t) / 1e6)));
}

bool WebHost::sleepUntilInput(std::uint64_t when) {
    // A finger held down turns into the right button after a while, and the pointer comes back
    // after a pause's click, with no event to wake on.
    if (!frozen_ && (!queue_.empty() || fingers_ > 0 || pointerReturn_)) {
        sleepUntil(when);
        return true;
    }
    // A held direction of a controller repeats with no event to wake on (not while frozen,
    // when nothing is handed over).
    if (const auto repeat = pad_.nextRepeat(); repeat && !frozen_) when = std::min(when, *repeat);
    const std::uint64_t t = now();
    if (when <= t) return false;
    return js_wait_for_input(std::ceil(static_cast<double>(when - t) / 1e6)) != 0;
}

void WebHost::wake() {
    js_wake();
}

void WebHost::padButtons(std::uint16_t held) {
    pad_.update(static_cast<std::uint16_t>(held & ~PadButtons::back), now(), padQueue_);
    wake();
}

void WebHost::pump(HostEvents& sink) {
    if (holds_ != 0 && !frozen_) {
        // What came before the hold (the pause keystroke of a page being hidden) is the
        // game's and goes first.
        queue_.deliver(sink);
        // The PC takes the time it stands still from its clock at this pump. The browser may
        // run it long after the hold began (a hidden page's timers are slowed to a second or
        // more), and no tick or refresh has run since: the clock goes back to that instant.
        const std::uint64_t t = realNow();
        if (t > heldAt_) lost_ += t - heldAt_;
        frozen_ = true;
        sink.onFreeze(true);
        return;
    }
    if (frozen_) {
        if (holds_ != 0) return;
        frozen_ = false;
        sink.onFreeze(false);
        // Changes made during the hold were not the game's; what is down and where the
        // pointer is now reach it in the next pump.
        queue_.shiftFlags(keys_.flags());
        if (heldPointer_) queue_.mouseMovedOnce(heldPointer_->x, heldPointer_->y);
        heldPointer_.reset();
        queue_.mouseButtons(buttons_);
        heldTouches_.clear();
        return;
    }
    touches_.poll(now(), presents_, queue_);
    pad_.refresh(now(), padQueue_);
    if (pointerReturn_ && presents_ >= pointerReturn_->at) {
        queue_.mouseMovedOnce(pointerReturn_->to.x, pointerReturn_->to.y);
        pointerReturn_.reset();
    }
    queue_.deliver(sink);
}

void WebHost::hold(Hold reason, bool on) {
    const unsigned was = holds_;
    holds_ = on ? holds_ | reason : holds_ & ~static_cast<unsigned>(reason);
    if (was == 0 && holds_ != 0 && !frozen_) heldAt_ = realNow();
    wake();
}

void WebHost::visible(bool shown) {
    hidden_ = !shown;
    hold(Hold::hiddenPage, !shown);
}

EventQueue& WebHost::inbox() {
    if (holds_ == 0 && !frozen_) return queue_;
    dropped_ = EventQueue{};
    return dropped_;
}

void WebHost::present(const Frame& frame) {
    ++presents_;
    if (refreshListener_) refreshListener_();
    // A hidden page looks at nothing; the first present once it shows again gets everything
    // that changed meanwhile.
    if (hidden_) return;
    const FrameChanges& changes = frame.changes();
    if (!changes.any()) return;
    if (changes.palette) {
        // RGBA bytes in memory.
        const DacPalette& palette = frame.palette();
        for (int i = 0; i < 256; ++i) {
            colours_[i] = std::uint32_t{dacLevelTo8Bit(palette[3 * i])} |
                          std::uint32_t{dacLevelTo8Bit(palette[3 * i + 1])} << 8 |
                          std::uint32_t{dacLevelTo8Bit(palette[3 * i + 2])} << 16 | 0xFF000000u;
        }
    }
    const FrameBuffer& pixels = frame.pixels();
    auto* out = reinterpret_cast<std::uint32_t*>(rgba_.data());
    for (int y = 0; y < kHeight; ++y) {
        RowSpan span{0, static_cast<std::uint16_t>(kWidth - 1)};
        if (!changes.palette) {
            if (y < changes.firstRow || y > changes.lastRow) continue;
            span = changes.rows[y];
            if (span.empty()) continue;
        }
        for (int x = span.x0; x <= span.x1; ++x)
            out[y * kWidth + x] = colours_[pixels[y * kWidth + x]];
        dirtyX0_ = std::min<int>(dirtyX0_, span.x0);
        dirtyX1_ = std::max<int>(dirtyX1_, span.x1);
        dirtyY0_ = std::min(dirtyY0_, y);
        dirtyY1_ = std::max(dirtyY1_, y);
    }
    // The canvas is drawn when the browser paints, once for however many refreshes changed it
    // since: a refresh that came between two paints costs no upload of its own.
    if (dirtyX1_ >= dirtyX0_ && !framePending_) {
        framePending_ = true;
        emscripten_request_animation_frame(
            [](double, void* self) -> EM_BOOL {
                static_cast<WebHost*>(self)->paint();
                return EM_FALSE;
            },
            this);
    }
}

void WebHost::paint() {
    framePending_ = false;
    if (dirtyX1_ < dirtyX0_) return;
    js_put_frame(rgba_.data(), dirtyX0_, dirtyY0_, dirtyX1_ - dirtyX0_ + 1, dirtyY1_ - dirtyY0_ + 1);
    dirtyX0_ = kWidth;
    dirtyY0_ = kHeight;
    dirtyX1_ = dirtyY1_ = -1;
}

FileSystem& WebHost::fileSystem() {
    return webFileSystem();
}

void WebHost::relayout() {
    double room[4] = {1, 1, 1, 0};
    js_room(room);
    pixelRatio_ = room[2] > 0 ? room[2] : 1.0;
    // Whole device pixels, so that every row of the picture is equally tall on the screen.
    const int w = static_cast<int>(room[0] * pixelRatio_);
    const int h = static_cast<int>(room[1] * pixelRatio_);
    picture_ = placePicture(w, h);
    if (room[3] != 0)
        picture_ = fitForFingers(picture_, w, h, fingerRoom_, kFingerDepth * pixelRatio_);
    js_place_canvas(picture_.x / pixelRatio_, picture_.y / pixelRatio_, picture_.w / pixelRatio_,
                    picture_.h / pixelRatio_);
}

void WebHost::wantText(bool open) {
    if (open == textWanted_) return;
    textWanted_ = open;
    js_want_text(open);
}

void WebHost::pictureInCss(double* rect) const {
    rect[0] = picture_.x / pixelRatio_;
    rect[1] = picture_.y / pixelRatio_;
    rect[2] = picture_.w / pixelRatio_;
    rect[3] = picture_.h / pixelRatio_;
}

ScreenPoint WebHost::toScreen(double clientX, double clientY) const {
    return platform::toScreen(picture_, static_cast<int>(std::floor(clientX * pixelRatio_)),
                              static_cast<int>(std::floor(clientY * pixelRatio_)));
}

KeyOutcome WebHost::keyDown(const DomKey& key) {
    if (holds_ != 0 || frozen_) {
        // The page's: the card takes its keys as any page does (Tab, Enter, Esc).
        KeyOutcome outcome = keys_.keyDown(key, inbox());
        outcome.handled = false;
        outcome.answersDevicePrompt = false;
        return outcome;
    }
    const KeyOutcome outcome = keys_.keyDown(key, queue_);
    wake();
    if (outcome.answersDevicePrompt) deviceAnswered_ = true;
    return outcome;
}

void WebHost::keyUp(const DomKey& key) {
    keys_.keyUp(key, inbox());
    wake();
}

void WebHost::pressKey(const char* name) {
    keys_.keyDown({name, name}, inbox());
    wake();
}

void WebHost::typed(char32_t c) {
    keys_.typed(c, inbox());
    wake();
}

void WebHost::focusLost() {
    keys_.releaseAll(inbox());
    if (buttons_ != 0) {
        buttons_ = 0;
        inbox().mouseButtons(0);
    }
    wake();
}

void WebHost::mouseAt(long clientX, long clientY) {
    const ScreenPoint p = toScreen(static_cast<double>(clientX), static_cast<double>(clientY));
    if (holds_ != 0 || frozen_) {
        heldPointer_ = p;
        return;
    }
    queue_.mouseMoved(p.x, p.y);
    wake();
}

void WebHost::mouseButton(int domButton, bool down) {
    // DOM numbers the buttons 0 left, 1 middle, 2 right.
    const std::uint8_t bit = domButton == 0   ? 0x01
                             : domButton == 2 ? 0x02
                             : domButton == 1 ? 0x04
                                              : 0;
    // During a hold a button that goes down is the page's click; one that comes up is up
    // for the game too, told when the hold ends.
    if ((holds_ != 0 || frozen_) && down) return;
    const std::uint8_t now = down ? (buttons_ | bit) : (buttons_ & ~bit);
    if (now != buttons_ && (holds_ != 0 || frozen_)) {
        buttons_ = now;
        return;
    }
    if (now != buttons_) {
        buttons_ = now;
        queue_.mouseButtons(buttons_);
    }
    wake();
}

void WebHost::pause(bool mouse, ScreenPoint clock) {
    wake();
    if (!mouse) {
        keys_.typed('p', queue_);
        return;
    }
    const ScreenPoint was{queue_.lastX(), queue_.lastY()};
    queue_.mouseMovedOnce(clock.x, clock.y);
    queue_.mouseButtons(0x01);
    queue_.mouseButtons(buttons_);
    // Back once the click's latch has been polled where it was made.
    pointerReturn_ = PointerReturn{presents_ + TouchGestures::kHideAfterRefreshes, was};
}

bool WebHost::heldTouch(int id) const {
    return std::find(heldTouches_.begin(), heldTouches_.end(), id) != heldTouches_.end();
}

void WebHost::touchDown(int id, double clientX, double clientY) {
    if (holds_ != 0 || frozen_) {
        heldTouches_.push_back(id);
        return;
    }
    const ScreenPoint p = toScreen(clientX, clientY);
    touches_.down(id, p.x, p.y, now(), queue_);
    ++fingers_;
    wake();
}

void WebHost::touchMoved(int id, double clientX, double clientY) {
    if (heldTouch(id)) return;
    const ScreenPoint p = toScreen(clientX, clientY);
    touches_.move(id, p.x, p.y, inbox());
    wake();
}

void WebHost::touchUp(int id, bool cancelled) {
    if (heldTouch(id)) {
        std::erase(heldTouches_, id);
        return;
    }
    fingers_ = std::max(fingers_ - 1, 0);
    wake();
    if (cancelled || holds_ != 0 || frozen_) {
        touches_.cancel(id, inbox());
        return;
    }
    // A phone has no keys: a tap at the pointing-device prompt chooses the mouse.
    if (touches_.up(id, presents_, queue_) && !deviceAnswered_) {
        deviceAnswered_ = true;
        keys_.typed('m', queue_);
    }
}

} // namespace blockshift::platform::web
