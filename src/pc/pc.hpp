#pragma once
// The PC the game runs on: DOS files and interrupt vectors, the BIOS video and keyboard calls,
// the mouse driver and the VGA frame buffer and DAC, with the time of its timer and display.
// Implemented once for every host; the game calls nothing else.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "data/types.hpp"
#include "pc/host.hpp"

namespace blockshift::platform {

// An interrupt vector. A real-mode vector is a segment:offset pair; here it is the handler and
// the data it needs. The vectors found at start do nothing.
struct Vector {
    void (*handler)(void* context) = nullptr;
    void* context = nullptr;
    friend bool operator==(const Vector&, const Vector&) = default;
};

constexpr std::uint8_t kTimerTickVector = 0x1C;
constexpr std::uint8_t kCtrlBreakVector = 0x1B;
constexpr std::uint8_t kGraphicsMode = 0x13;
constexpr std::uint8_t kTextMode = 0x03;
constexpr std::uint16_t kDacWriteIndex = 0x3C8;
constexpr std::uint16_t kDacData = 0x3C9;

// Result of a DOS call: the carry flag (set on failure) and AX.
struct DosResult {
    bool carry = true;
    std::uint16_t ax = 0;
};

// Thrown from a yield point when the host ends the program (the window was closed, or the
// scripted runner reached its limit). Only the program's main catches it.
struct HostStop {};

class Journal;

class Pc : private HostEvents {
public:
    explicit Pc(Host& host);
    ~Pc() override;
    Pc(const Pc&) = delete;
    Pc& operator=(const Pc&) = delete;

    // --- MS-DOS, interrupt 21h. Names are DOS 8.3 names in the host's directory, looked up
    // case-insensitively. Create, write and close replace the file atomically on close.
    DosResult openFile(const char* name);                                      // 3Dh, mode 0
    DosResult createFile(const char* name);                                    // 3Ch, attr 0
    DosResult readFile(std::uint16_t handle, std::uint8_t* dst, std::uint16_t count); // 3Fh
    DosResult writeFile(std::uint16_t handle, const std::uint8_t* src, std::uint16_t count); // 40h
    DosResult closeFile(std::uint16_t handle);                                 // 3Eh
    Vector getVector(std::uint8_t number);                                     // 35h
    void setVector(std::uint8_t number, Vector vector);                        // 25h

    // --- BIOS video, interrupt 10h function 00h, and the VGA.
    void setVideoMode(std::uint8_t mode); // clears the frame buffer
    std::uint8_t videoMode() const;
    FrameBuffer& frameBuffer();
    const FrameBuffer& frameBuffer() const;
    void out(std::uint16_t port, std::uint8_t value); // DAC ports 3C8h and 3C9h
    const DacPalette& dac() const;

    // --- Yield points: the only places where time passes, host events arrive, the tick
    // vector runs (once per due tick) and a refresh is presented.
    void waitRetrace(); // waits for the next display refresh, always
    void waitDisplay(); // after waitRetrace: returns at the end of that retrace (no further refresh)
    void idle();        // the HLT: until the next tick, refresh or host event

    // --- BIOS keyboard, interrupt 16h.
    bool keyAvailable();      // function 01h
    KeyStroke readKey();      // function 00h; {0, 0} when the buffer is empty (it never waits)
    std::uint8_t shiftFlags(); // function 02h

    // --- Mouse driver, interrupt 33h.
    std::uint16_t mouseReset(); // function 0: 0xFFFF with a driver, 0 without
    void mouseHideCursor();     // function 2
    void mouseState(std::uint16_t& x, std::uint16_t& y, std::uint16_t& buttons); // function 3
    void mouseSetPosition(std::uint16_t x, std::uint16_t y);                     // function 4
    void mouseHorizontalRange(std::uint16_t min, std::uint16_t max);             // function 7
    void mouseVerticalRange(std::uint16_t min, std::uint16_t max);               // function 8

    // --- Bookkeeping for tests, tools and hosts.
    std::uint64_t refreshes() const; // display refreshes so far
    std::uint64_t ticks() const;     // timer ticks delivered so far
    bool frozen() const;             // the host holds the PC still (HostEvents::onFreeze)
    // Called with every out(), before the port acts on it; nullptr stops it.
    using PortWatcher = void (*)(void* context, std::uint16_t port, std::uint8_t value);
    void watchPorts(PortWatcher watcher, void* context);
    // Records the input of every yield step into `journal`, or replays it from there
    // (pc/journal.hpp); set before the program starts, nullptr for neither.
    void useJournal(Journal* journal);

private:
    // HostEvents
    void onKeyStroke(KeyStroke key) override;
    void onShiftFlags(std::uint8_t flags) override;
    void onMouseMoved(int x, int y) override;
    void onMouseButtons(std::uint8_t buttons) override;
    void onCtrlBreak() override;
    void onQuit() override;
    void onFreeze(bool frozen) override;
    std::uint64_t keyStrokesQueued() const override;
    std::uint64_t keyStrokesTaken() const override;

    // One pass of a yield point: the host's events, or one due tick or refresh. True when
    // any of them happened.
    bool yieldStep();
    void pumpHost(bool hostInput, std::uint64_t before);
    // Between yield steps that did nothing: sleeps to the next due item, or further on a host
    // that wakes on input.
    void pause();
    bool quiet() const;
    void expireClickLatch();
    void present(bool show);
    void clampMouse();

    struct State;
    std::unique_ptr<State> s_;
    Host& host_;
};

} // namespace blockshift::platform
