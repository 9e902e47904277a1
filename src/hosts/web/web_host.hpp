#pragma once
// The browser host: the page's canvas shows the PC's screen at the shape of a VGA monitor, and
// the page's keys, mouse and touches become the BIOS keystrokes and the mouse driver's state.
// Between yield points the program sleeps in the browser's event loop (ASYNCIFY), which runs
// the page's handlers meanwhile; they queue what they see for the next pump.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "pc/frame.hpp"
#include "hosts/common/gamepad.hpp"
#include "pc/host.hpp"
#include "hosts/common/letterbox.hpp"
#include "hosts/web/event_queue.hpp"
#include "hosts/web/keyboard.hpp"
#include "hosts/web/touch.hpp"

namespace blockshift::platform::web {

class WebHost final : public Host {
  public:
    // `directory` holds the pictures and the save files (see web_file_system.hpp). Only one
    // host exists at a time: it owns the page's event handlers.
    explicit WebHost(std::filesystem::path directory);
    ~WebHost() override;
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    std::uint64_t now() override;
    void sleepUntil(std::uint64_t when) override;
    bool wakesOnInput() const override { return true; }
    bool sleepUntilInput(std::uint64_t when) override;
    void pump(HostEvents& sink) override;
    bool hasMouse() const override { return mouse_; }
    // Before the PC is made: the PC shall have no mouse driver (a replay of a game recorded
    // without one).
    void withoutMouse() { mouse_ = false; }
    void present(const Frame& frame) override;
    std::filesystem::path directory() const override { return directory_; }
    FileSystem& fileSystem() override;

    // --- Called by the page.
    void relayout();                 // the window, its zoom or the page's panels changed
    void pressKey(const char* name); // an on-screen key: "Enter", "Backspace", "Escape"
    void typed(char32_t c);          // text from the on-screen keyboard's field
    // Touches, in the page's CSS pixels; they may lie beside the picture.
    void touchDown(int id, double clientX, double clientY);
    void touchMoved(int id, double clientX, double clientY);
    void touchUp(int id, bool cancelled);
    // A game controller's buttons (PadButtons, the page folds every controller into them) as
    // they are now; the page keeps Back for its card.
    void padButtons(std::uint16_t held);
    // The board as touches should see it now.
    void setTouchLayout(const TouchLayout& layout) { touches_.setLayout(layout); }
    // What the markers' reach takes over every level: on a touch screen the picture leaves
    // room for it (see fitForFingers).
    void setFingerRoom(const TouchExtent& extent) {
        fingerRoom_ = extent;
        relayout();
    }
    // What the pause gives the game: the pause key, or with the mouse a click at `clock`
    // (after which the pointer goes back).
    void pause(bool mouse, ScreenPoint clock);
    // The picture's rectangle in CSS pixels: x, y, width, height.
    void pictureInCss(double* rect) const;

    // The page holds the game still, for one reason or more: the PC is frozen from the
    // instant the first reason came (its clock stands still from then, however late the
    // browser runs the program) until the last is gone. What the page's handlers see
    // meanwhile is the page's, not the game's; the key or the click that ends the hold too.
    enum Hold : unsigned { card = 1, hiddenPage = 2 };
    void hold(Hold reason, bool on);
    bool frozen() const { return frozen_; }

    // Whether the program waits for a typed name: the page then offers its on-screen keyboard.
    void wantText(bool open);
    // Called at every refresh, before the frame is shown.
    void onRefresh(std::function<void()> listener) { refreshListener_ = std::move(listener); }

    // --- The event handlers (html5.h callbacks) use these.
    KeyOutcome keyDown(const DomKey& key);
    void keyUp(const DomKey& key);
    void focusLost();
    void visible(bool shown);
    void mouseAt(long clientX, long clientY);
    void mouseButton(int domButton, bool down);

  private:
    ScreenPoint toScreen(double clientX, double clientY) const;
    void wake();  // ends a sleep that waits for input: something was queued
    void paint(); // at the browser's animation frame: the canvas, where it changed
    // Where the handlers put what they see: the game's queue, or while held one thrown away.
    EventQueue& inbox();
    bool heldTouch(int id) const;
    std::uint64_t realNow() const;

    std::filesystem::path directory_;
    EventQueue queue_;
    KeyTranslator keys_;
    TouchGestures touches_;
    bool mouse_ = true;
    Gamepad pad_;
    // The pad's keystrokes wait in the queue with the rest of the page's events.
    struct PadQueue final : PadOutput {
        EventQueue* queue = nullptr;
        void key(KeyStroke key, std::uint8_t shiftFlags) override { queue->keyStroke(key, shiftFlags); }
    } padQueue_;
    bool deviceAnswered_ = false; // the player has typed m or k (the pointing-device choice)
    std::uint8_t buttons_ = 0;
    std::uint64_t presents_ = 0; // refreshes shown, or passed over while hidden
    struct PointerReturn {
        std::uint64_t at = 0;
        ScreenPoint to;
    };
    std::optional<PointerReturn> pointerReturn_;
    PixelRect picture_{0, 0, 320, 200}; // in device pixels
    double pixelRatio_ = 1.0;
    TouchExtent fingerRoom_;

    std::function<void()> refreshListener_;
    bool textWanted_ = false;
    bool hidden_ = false;
    std::array<std::uint32_t, 256> colours_{};
    std::vector<std::uint8_t> rgba_;
    // What changed in rgba_ since the canvas was last drawn; a paint is asked for.
    int dirtyX0_ = 320, dirtyY0_ = 200, dirtyX1_ = -1, dirtyY1_ = -1;
    bool framePending_ = false;
    int fingers_ = 0; // touches down

    unsigned holds_ = 0;          // Hold bits
    bool frozen_ = false;         // as the PC was last told
    std::uint64_t heldAt_ = 0;    // realNow() when the first reason came
    std::uint64_t lost_ = 0;      // ns of the page's clock the PC never saw (see hold())
    EventQueue dropped_;
    std::optional<ScreenPoint> heldPointer_; // where the mouse went during the hold
    std::vector<int> heldTouches_;           // fingers put down during the hold
};

} // namespace blockshift::platform::web
