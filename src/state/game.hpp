#pragma once
// Every variable of the system, each with its initial value, grouped by the subsystem that
// owns it. The program entry constructs one Game; a test gets a fresh system from a fresh Game.
// The tick handler runs only at the platform's yield points, on this thread, so the variables
// it shares with the main program are plain words.
#include <array>
#include <cstdint>

#include "core/random.hpp"
#include "data/best_times_text.hpp"
#include "data/types.hpp"
#include "pc/pc.hpp"

namespace blockshift {

// Puzzle core: the level, its installed LevelSpec values and the boards.
struct PuzzleState {
    std::uint16_t levelIndex = 0;
    LevelSpec level{}; // boardSize, slideFrames, arrowSprites, lineZones, frame sizes and offsets
    Board currentBoard{};
    Board matchBoard{};
    std::uint16_t scrambleCount = 10;
    core::RandomSource random{};
};

// The four picture buffers, the dialog save area's tail and the slide strip.
struct PictureBuffers {
    std::array<std::uint8_t, 40000> loadBuffer{};
    std::array<std::uint8_t, 64000> levelPicture{};
    std::array<std::uint8_t, 64800> tileSheet{}; // bytes 49280..64799 double as dialog save area
    std::array<std::uint8_t, 64000> winSheet{};
    std::array<std::uint8_t, 5280> dialogSaveTail{};
    std::array<std::uint8_t, 4800> slideStrip{};
};

// Tick handler and game clock.
struct ClockState {
    std::uint16_t tickCount = 0;
    std::uint16_t hours = 0, minutes = 0, seconds = 0;
    std::uint16_t tickDivider = 18;
    std::array<std::uint8_t, 6> clockDigits{}; // tens and units of hours, minutes, seconds
};

// Keyboard translation.
struct KeyboardState {
    std::uint8_t keyMailbox = 0;
    std::uint8_t shiftState = 0;
};

// Mouse polling and pointer.
struct PointerState {
    std::uint8_t inputMode = 0; // 0xFF mouse, 0 keyboard
    std::uint16_t pointerX = 0, pointerY = 0;
    std::uint16_t pointerPosition = 0;
    std::uint16_t drawnPointerPosition = 0;
    std::uint8_t leftButton = 0, rightButton = 0; // 0xFF or 0
    std::array<std::uint8_t, 110> pointerBackground{}; // 11 rows of 10 bytes
};

// Game state machine, move selection and commands.
struct PlayState {
    std::uint16_t gamePhase = kIdle;
    std::uint16_t moveCount = 0;
    LineMove currentMove = 0;
    std::uint16_t markerPosition = 0;
    std::uint16_t oppositeMarkerPosition = 0;
    LineMove keySelection = makeMove(1, 1);
    std::uint16_t slideOffset = 0;
    std::uint16_t framesLeft = 0;
    std::uint16_t clockRunning = kOff;
    std::uint16_t playerTwoTurn = kOff;
    std::uint16_t timedOut = kOff;
    std::uint16_t clockOff = kOff;
    std::uint16_t twoPlayer = kOff;
    std::uint16_t quitArmed = kOff;
    std::uint16_t pendingCommand = 0;
    std::uint16_t lastCommand = 0;
};

struct HourglassState {
    std::uint16_t glassTicks = 0;
    std::uint16_t glassFrame = 0;
    std::uint16_t glassLevel = 0;
    std::uint16_t grainRow = 0; // 0xFFFF: no grain falling
};

// Text, digits and the text entry field.
struct TextState {
    std::array<std::uint8_t, 4> counterDigits{};
    std::uint16_t nameLength = 0;
    // True while the name field takes letters, so that a host without keys (a phone) can
    // offer its on-screen keyboard just then.
    bool nameFieldOpen = false;
    std::array<std::uint16_t, 7> glyphWidths{};
};

// Best times and save files.
struct RecordsState {
    std::array<std::array<std::uint8_t, 3>, 10> bestTimes{}; // hours, minutes, seconds; best first
    std::array<std::uint8_t, 210> bestTimesText = data::kBuiltInBestTimesText;
    std::uint16_t bestRank = 10;
    std::array<std::uint8_t, 13> saveName{};
    std::array<std::uint8_t, 640> saveFileBuffer{}; // a save file as written or as read
};

// Start-up and shut-down.
struct StartupState {
    platform::Vector savedTickVector{};
    platform::Vector savedBreakVector{};
};

struct Game {
    explicit Game(platform::Pc& machine) : pc(machine) {}

    platform::Pc& pc;
    PuzzleState puzzle;
    PictureBuffers pictures;
    ClockState clock;
    KeyboardState keyboard;
    PointerState pointer;
    PlayState play;
    HourglassState hourglass;
    TextState text;
    RecordsState records;
    StartupState startup;

    FrameBuffer& screen() { return pc.frameBuffer(); }
};

} // namespace blockshift
