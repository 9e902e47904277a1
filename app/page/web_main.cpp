// The game on a web page: its pictures come with the page, its save files live in the
// browser's storage. The page (web/) calls the functions below.
#include <emscripten.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "data/levels.hpp"
#include "data/zones.hpp"
#include "display/pictures.hpp"
#include "game/program.hpp"
#include "pc/dos_name.hpp"
#include "pc/pc.hpp"
#include "hosts/web/web_file_system.hpp"
#include "hosts/web/web_host.hpp"
#include "records/save_file.hpp"
#include "script/state_json.hpp"
#include "save_import.hpp"
#include "state/game.hpp"
#include "touch_layout.hpp"
#include "web_journal.hpp"

namespace {

using blockshift::platform::web::WebHost;

constexpr const char* kFolder = "/blockshift";

WebHost* theHost = nullptr;
blockshift::Game* theGame = nullptr;
blockshift::app::WebJournal journal;

// The pause when the page is left: asked for during a slide, given once the game runs again;
// sent and not yet seen, so that a second reason to pause does not resume.
bool pauseWanted = false;
bool pauseSent = false;
std::uint64_t pauseSentAt = 0; // the refresh
// Whether the game's loop passed since the refresh before: the hourglass steps on every pass
// of a game and every frame of its slides, and stands in the waits for a key or a click (the
// get-ready message, the pause), which a keystroke or click would end instead.
bool loopPassing = false;

// clang-format off
EM_JS(void, js_started, (int storage), { Module.blockshiftPage.started(!!storage); });
EM_JS(void, js_ended, (), { Module.blockshiftPage.ended(); });

// What the page asks of this session: 0 plain, 1 recorded, 2 a script replayed (its bytes
// wait in the page, and the program reads them a piece at a time).
EM_ASYNC_JS(int, js_session, (), {
    const s = await Module.blockshiftPage.session();
    Module.blockshiftScript = s && s.mode === "replay" ? new TextEncoder().encode(s.script || "") : null;
    return !s ? 0 : s.mode === "record" ? 1 : s.mode === "replay" ? 2 : 0;
});
// Up to `size` bytes of the replayed script from byte `from` on; how many.
EM_JS(size_t, js_script_read, (char* to, size_t size, double from), {
    const script = Module.blockshiftScript;
    if (!script || from >= script.length) return 0;
    const piece = script.subarray(from, Math.min(script.length, from + size));
    HEAPU8.set(piece, to);
    return piece.length;
});
EM_JS(void, js_replay_refused, (const char* why), {
    Module.blockshiftPage.replayRefused(UTF8ToString(why));
});
// Lines of the recording, for the page to keep; 1 once it has them.
EM_JS(int, js_recorded, (const char* lines, size_t size), {
    try {
        Module.blockshiftPage.recorded(HEAPU8.slice(lines, lines + size));
        return 1;
    } catch (e) {
        console.warn("blockshift: the recording stops here", e);
        return 0;
    }
});
// clang-format on

using blockshift::kBlockSlide;
using blockshift::kIdle;
using blockshift::kPaused;
using blockshift::kPractice;
using blockshift::kRunning;
using blockshift::kSliding;

bool mouseMode(const blockshift::Game& g) {
    return g.pointer.inputMode != 0;
}

blockshift::platform::ScreenPoint clockButton() {
    const blockshift::Rect& z = blockshift::data::hotZones[5]; // command 6's zone
    return {(z.x1 + z.x2) / 2, (z.y1 + z.y2) / 2};
}

void sendPause() {
    theHost->pause(mouseMode(*theGame), clockButton());
    pauseWanted = false;
    pauseSent = true;
    pauseSentAt = theGame->pc.refreshes();
}

// A game or a two-player turn is being played, not practised: its clock runs.
bool turnUnderWay(const blockshift::Game& g) {
    return g.play.clockRunning != blockshift::kOff;
}

void refreshed(WebHost& host, blockshift::Game& game) {
    host.wantText(game.text.nameFieldOpen);
    journal.refreshed(game.pc.frameBuffer());

    const std::uint16_t phase = game.play.gamePhase;
    static int shownLevel = -1;
    static bool shownLive = false;
    const bool live = mouseMode(game) && (phase == kRunning || phase == kSliding ||
                                          phase == kBlockSlide || phase == kPractice);
    if (game.puzzle.levelIndex != shownLevel || live != shownLive) {
        shownLevel = game.puzzle.levelIndex;
        shownLive = live;
        host.setTouchLayout(blockshift::app::touchLayoutOf(game.puzzle.levelIndex, live));
    }

    static std::array<std::uint16_t, 2> glass{};
    const std::array<std::uint16_t, 2> nowGlass{game.hourglass.glassTicks,
                                                game.hourglass.glassFrame};
    loopPassing = nowGlass != glass;
    glass = nowGlass;

    // Sent and seen (the pause has come), or lost on the way (a full keyboard buffer).
    if (pauseSent && (phase != kRunning || game.pc.refreshes() > pauseSentAt + 70))
        pauseSent = false;
    if (pauseWanted) {
        if (phase == kRunning && turnUnderWay(game) && loopPassing)
            sendPause();
        else if (phase != kSliding && phase != kBlockSlide)
            pauseWanted = false;
    }
}

std::string& scratch() {
    static std::string s;
    return s;
}

std::array<std::uint8_t, blockshift::records::kSaveFileBytes> importBuffer{};
// The file's name as the page gives it, in UTF-8 with a 0 after it.
std::array<char, 256> importName{};

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void blockshift_relayout() {
    if (theHost) theHost->relayout();
}

EMSCRIPTEN_KEEPALIVE void blockshift_press(const char* key) {
    if (theHost) theHost->pressKey(key);
}

EMSCRIPTEN_KEEPALIVE void blockshift_pad(unsigned held) {
    if (theHost) theHost->padButtons(static_cast<std::uint16_t>(held));
}

EMSCRIPTEN_KEEPALIVE void blockshift_type(unsigned codePoint) {
    if (theHost) theHost->typed(static_cast<char32_t>(codePoint));
}

// kind: 0 start, 1 move, 2 end, 3 cancel; client coordinates in CSS pixels.
EMSCRIPTEN_KEEPALIVE void blockshift_touch(int kind, int id, double x, double y) {
    if (!theHost) return;
    switch (kind) {
    case 0:
        theHost->touchDown(id, x, y);
        break;
    case 1:
        theHost->touchMoved(id, x, y);
        break;
    default:
        theHost->touchUp(id, kind == 3);
        break;
    }
}

// The page has been hidden, or a phone's page has lost the focus: a game's clock must not run
// meanwhile. In the idle phase "p" is a command of its own, so nothing is sent there.
EMSCRIPTEN_KEEPALIVE void blockshift_page_left() {
    if (!theGame || pauseSent || pauseWanted) return;
    const std::uint16_t phase = theGame->play.gamePhase;
    if (!turnUnderWay(*theGame) || !loopPassing || phase == kIdle || phase == kPaused) return;
    if (phase == kRunning)
        sendPause();
    else if (phase == kSliding || phase == kBlockSlide)
        pauseWanted = true;
}

// The page's card is open (1) or closed (0): the game stands still meanwhile.
EMSCRIPTEN_KEEPALIVE void blockshift_card(int open) {
    if (theHost) theHost->hold(WebHost::Hold::card, open != 0);
}

// 1 while the PC is frozen.
EMSCRIPTEN_KEEPALIVE int blockshift_frozen() {
    return theHost && theHost->frozen() ? 1 : 0;
}

// Where taps go now: the picture in CSS pixels and every marker's reach and aim in screen
// pixels, as JSON.
EMSCRIPTEN_KEEPALIVE const char* blockshift_touch_targets() {
    if (!theGame || !theHost) return "null";
    const auto layout = blockshift::app::touchLayoutOf(theGame->puzzle.levelIndex, true);
    double css[4];
    theHost->pictureInCss(css);
    std::ostringstream out;
    out << "{\"level\":" << theGame->puzzle.levelIndex << ",\"picture\":[" << css[0] << ','
        << css[1] << ',' << css[2] << ',' << css[3] << "],\"targets\":[";
    for (int d = 1; d <= 4; ++d) {
        for (int l = 1; l <= layout.lines; ++l) {
            const auto t = layout.target(d, l);
            const auto a = layout.aim(d, l);
            out << (d + l > 2 ? "," : "") << "{\"direction\":" << d << ",\"line\":" << l
                << ",\"reach\":[" << t.x1 << ',' << t.y1 << ',' << t.x2 << ',' << t.y2
                << "],\"aim\":[" << a.x << ',' << a.y << "]}";
        }
    }
    out << "]}";
    scratch() = out.str();
    return scratch().c_str();
}

// The game's main variables as blockshift-run's `state` command writes them.
EMSCRIPTEN_KEEPALIVE const char* blockshift_state() {
    if (!theGame) return "null";
    std::ostringstream out;
    blockshift::run::writeStateJson(out, *theGame, theGame->pc.refreshes());
    scratch() = out.str();
    return scratch().c_str();
}

// The PC's frame buffer (64000 bytes) and DAC (768 six-bit levels), as the game left them.
EMSCRIPTEN_KEEPALIVE const unsigned char* blockshift_frame() {
    return theGame ? theGame->pc.frameBuffer().data() : nullptr;
}
EMSCRIPTEN_KEEPALIVE const unsigned char* blockshift_palette() {
    return theGame ? theGame->pc.dac().data() : nullptr;
}

// --- Save files from outside: the page puts the bytes here, asks, then adds the file.
EMSCRIPTEN_KEEPALIVE unsigned char* blockshift_import_buffer() {
    return importBuffer.data();
}

EMSCRIPTEN_KEEPALIVE char* blockshift_import_name() {
    return importName.data();
}

// The page's calls come while the program sleeps in ASYNCIFY, so they take no arguments that
// the page would have to allocate: the name waits in its buffer, ending in a 0. The size is
// the file's as the page has it, a double: exact to 2^53 bytes, past any file a browser gives.
// "ok NAME" with the name to keep it under, or what is wrong with the file.
EMSCRIPTEN_KEEPALIVE const char* blockshift_check_save(double size) {
    importName.back() = '\0';
    const auto c =
        blockshift::app::checkSaveImport(importName.data(), blockshift::app::sizeFromPage(size));
    scratch() = c.ok ? "ok " + c.name : c.name;
    return scratch().c_str();
}

// Puts the checked file from the buffer into the game's folder, over any file of the same name
// in other letters; the page keeps it in the browser's storage.
EMSCRIPTEN_KEEPALIVE int blockshift_add_save() {
    namespace fs = std::filesystem;
    importName.back() = '\0';
    const auto c = blockshift::app::checkSaveImport(importName.data(), importBuffer.size());
    if (!c.ok) return 0;
    std::error_code error;
    while (const auto old = blockshift::platform::findDosFile(kFolder, c.name)) {
        if (!fs::remove(*old, error)) return 0;
    }
    std::ofstream out(fs::path(kFolder) / c.name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(importBuffer.data()), importBuffer.size());
    out.close();
    return out ? 1 : 0;
}

// --- Recordings: 1 while one is made.
EMSCRIPTEN_KEEPALIVE int blockshift_recording() {
    return journal.recording() ? 1 : 0;
}
// Ends the recording (if it still runs): its last lines reach the page before this returns.
// 0 when the page refused lines of it, and the recording stopped there.
EMSCRIPTEN_KEEPALIVE int blockshift_stop_recording() {
    if (theGame) journal.stopRecording(theGame->pc);
    return journal.recordingFailed() ? 0 : 1;
}
// 0 no replay, 1 playing, 2 the replay has ended and the player plays on.
EMSCRIPTEN_KEEPALIVE int blockshift_replay() {
    return static_cast<int>(journal.replay());
}
// Why the replay stopped before its script's end ("line N: ..."), or "".
EMSCRIPTEN_KEEPALIVE const char* blockshift_replay_error() {
    scratch() = journal.replayError();
    return scratch().c_str();
}
// The picture last presented by a recording that has stopped or a replay that has ended.
EMSCRIPTEN_KEEPALIVE const unsigned char* blockshift_last_shown() {
    return journal.lastShown().data();
}

} // extern "C"

int main() {
    const bool storage =
        blockshift::platform::web::loadFiles(kFolder, blockshift::display::kPictureFiles.data(),
                                             blockshift::display::kPictureFiles.size());
    auto host = std::make_unique<WebHost>(kFolder);
    const int session = js_session();
    if (session == 1) {
        journal.startRecording(
            [](std::string_view lines) { return js_recorded(lines.data(), lines.size()) == 1; });
    } else if (session == 2) {
        std::string error;
        const auto read = [](char* to, std::size_t size, std::uint64_t from) {
            return js_script_read(to, size, static_cast<double>(from));
        };
        if (journal.startReplay(read, error)) {
            blockshift::platform::web::keepWritesInMemory();
            if (journal.replayWithoutMouse()) host->withoutMouse();
        } else {
            js_replay_refused(error.c_str());
        }
    }
    blockshift::platform::Pc pc(*host);
    // All of the game's state, allocated once before it starts.
    auto game = std::make_unique<blockshift::Game>(pc);
    blockshift::platform::web::TouchExtent fingers;
    for (std::uint16_t level = 0; level < blockshift::data::levelSpecs.size(); ++level)
        fingers.include(blockshift::app::touchLayoutOf(level, true));
    host->setFingerRoom(fingers);
    host->onRefresh([&host, &game] { refreshed(*host, *game); });
    journal.attach(pc);
    theHost = host.get();
    theGame = game.get();
    js_started(storage);
    const int code = blockshift::game::programEntry(*game);
    journal.stopRecording(pc);
    theHost = nullptr;
    theGame = nullptr;
    game.reset();
    host.reset();
    js_ended();
    return code;
}
