#pragma once
// The browser host: the page's canvas shows the PC's screen at the shape of a VGA monitor, and
// the page's keys, mouse and touches become the BIOS keystrokes and the mouse driver's state.
// Between yield points the program sleeps in the browser's event loop (ASYNCIFY), which runs
// the page's handlers meanwhile; they queue what they see for the next pump.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/frame.hpp"
#include "platform/host.hpp"
#include "platform/letterbox.hpp"
#include "platform/web/event_queue.hpp"
#include "platform/web/keyboard.hpp"
#include "platform/web/touch.hpp"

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
    void pump(HostEvents& sink) override;
    bool hasMouse() const override { return true; }
    void present(const Frame& frame) override;
    std::filesystem::path directory() const override { return directory_; }
    FileSystem& fileSystem() override;

    // --- Called by the page.
    void relayout();                 // the window, its zoom or the page's panels changed
    void pressKey(const char* name); // an on-screen key: "Enter", "Backspace", "Escape"
    void typed(char32_t c);          // text from the on-screen keyboard's field

    // Whether the program waits for a typed name: the page then offers its on-screen keyboard.
    void wantText(bool open);
    // Called at every refresh, before the frame is shown.
    void onRefresh(std::function<void()> listener) { refreshListener_ = std::move(listener); }

    // --- The event handlers (html5.h callbacks) use these.
    KeyOutcome keyDown(const DomKey& key);
    void keyUp(const DomKey& key);
    void focusLost();
    void visible(bool shown) { hidden_ = !shown; }
    void mouseAt(long clientX, long clientY);
    void mouseButton(int domButton, bool down);
    void touchDown(int id, long clientX, long clientY);
    void touchMoved(int id, long clientX, long clientY);
    void touchUp(int id, bool cancelled);

  private:
    ScreenPoint toScreen(long clientX, long clientY) const;

    std::filesystem::path directory_;
    EventQueue queue_;
    KeyTranslator keys_;
    TouchGestures touches_;
    bool deviceAnswered_ = false; // the player has typed m or k (the pointing-device choice)
    std::uint8_t buttons_ = 0;
    PixelRect picture_{0, 0, 320, 200}; // in device pixels
    double pixelRatio_ = 1.0;

    std::function<void()> refreshListener_;
    bool textWanted_ = false;
    bool hidden_ = false;
    std::array<std::uint32_t, 256> colours_{};
    std::vector<std::uint8_t> rgba_;
};

} // namespace blockshift::platform::web
