// Host key events and typed text through the desktop host's key translation into the PC's
// BIOS keyboard buffer, and from there through the game's key translation in the tick handler.
// The target keeps its own model of the 15-key buffer and checks every keystroke the tick
// handler takes against it.
// Input: records of an operation byte and its operands: key down, key up, typed text, resync
// after a focus change, or time passing (a number of timer ticks).
#include <algorithm>
#include <array>
#include <cstring>
#include <deque>

#include "data/types.hpp"
#include "state/game.hpp"
#include "input/keyboard.hpp"
#include "pc/pc.hpp"
#include "hosts/sdl/keyboard.hpp"
#include "support.hpp"

namespace blockshift::fuzz {
namespace {

using platform::KeyStroke;

// Records what the translator hands the PC, then passes it on.
class Tap final : public platform::HostEvents {
  public:
    platform::HostEvents* pc = nullptr;
    std::vector<KeyStroke> strokes; // since the last clear
    std::deque<KeyStroke> buffer;   // the BIOS buffer as it must be
    std::uint64_t dropped = 0;

    void onKeyStroke(KeyStroke key) override {
        strokes.push_back(key);
        if (buffer.size() < 15)
            buffer.push_back(key);
        else
            ++dropped;
        pc->onKeyStroke(key);
    }
    void onShiftFlags(std::uint8_t flags) override {
        check((flags & 0x80) == 0, "a shift flag the BIOS does not have");
        pc->onShiftFlags(flags);
    }
    void onMouseMoved(int x, int y) override { pc->onMouseMoved(x, y); }
    void onMouseButtons(std::uint8_t b) override { pc->onMouseButtons(b); }
    void onCtrlBreak() override { pc->onCtrlBreak(); }
    void onQuit() override { fail("the key translation asked to quit"); }
    std::uint64_t keyStrokesQueued() const override { return pc->keyStrokesQueued(); }
    std::uint64_t keyStrokesTaken() const override { return pc->keyStrokesTaken(); }
};

// Virtual time like the headless host's; each pump plays the input up to its next pause.
class KeyHost final : public platform::Host {
  public:
    Reader* in = nullptr;
    Tap tap;
    platform::sdl::KeyTranslator translator;
    std::uint64_t ticksToWait = 0; // the input's pause, in timer ticks
    std::uint64_t tickAtPause = 0;
    platform::Pc* machine = nullptr;

    std::uint64_t now() override { return now_; }
    void sleepUntil(std::uint64_t when) override { now_ = std::max(now_, when); }
    bool hasMouse() const override { return false; }
    void present(const platform::Frame&) override {}
    std::filesystem::path directory() const override { return "."; }
    void pump(platform::HostEvents& sink) override {
        tap.pc = &sink;
        translator.refresh(tap);
        if (machine->ticks() < tickAtPause + ticksToWait) return;
        ticksToWait = 0;
        while (!in->done() && ticksToWait == 0) play();
        tickAtPause = machine->ticks();
    }

  private:
    static SDL_KeyboardEvent keyEvent(Reader& in, bool down) {
        SDL_KeyboardEvent e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.keysym.scancode = static_cast<SDL_Scancode>(in.byte());
        e.keysym.mod = in.word();
        // What SDL reports as the layout's key; only letters matter to the translator.
        const std::uint8_t sym = in.byte();
        e.keysym.sym = sym >= 'a' && sym <= 'z' ? sym : SDLK_UNKNOWN;
        return e;
    }

    void play() {
        Reader& r = *in;
        const std::uint8_t op = r.byte();
        const std::size_t before = tap.strokes.size();
        switch (op % 6) {
        case 0:
        case 1: {
            SDL_KeyboardEvent e = keyEvent(r, true);
            e.repeat = op % 6;
            const auto hostKey = translator.keyDown(e, tap);
            const std::size_t given = tap.strokes.size() - before;
            check(given <= 1, "one key press gives more than one keystroke");
            const SDL_Scancode code = e.keysym.scancode;
            // F10 shows the card and also goes into the buffer, as any keystroke does.
            if ((hostKey != platform::sdl::HostKey::none && hostKey != platform::sdl::HostKey::help) ||
                code == SDL_SCANCODE_F11 || code == SDL_SCANCODE_F12)
                check(given == 0, "a key the host keeps reached the BIOS");
            return;
        }
        case 2:
            translator.keyUp(keyEvent(r, false), tap);
            check(tap.strokes.size() == before, "a key release gave a keystroke");
            return;
        case 3: {
            char text[9] = {};
            const std::size_t n = r.byte() % 9;
            for (std::size_t i = 0; i < n; ++i) text[i] = static_cast<char>(r.byte());
            translator.textInput(text, tap);
            // Every keystroke takes at least one byte of the text, and none is a control code.
            check(tap.strokes.size() - before <= std::strlen(text),
                  "typed text gave more keystrokes than it has characters");
            for (std::size_t i = before; i < tap.strokes.size(); ++i)
                check(tap.strokes[i].ch >= 0x20 && tap.strokes[i].ch != 0x7F,
                      "typed text gave a control character");
            return;
        }
        case 4:
            translator.resync(r.word(), tap);
            check(tap.strokes.size() == before, "a resync gave a keystroke");
            return;
        default:
            ticksToWait = 1 + r.byte() % 4;
            return;
        }
    }

    std::uint64_t now_ = 0;
};

// One PC for every input, whose buffer each input leaves empty, and a fresh Game and
// translator each. The pauses count ticks, so where an input starts between two ticks and
// refreshes changes nothing it does.
struct Rig {
    KeyHost host;
    platform::Pc pc{host};
    GameSlot game;
};

constexpr std::array<std::uint8_t, 15> kMailboxCodes{
    input::kCodeEscape,   input::kCodeSpace,        input::kCodePlus,
    input::kCodeMinus,    input::kCodeEnter,        input::kCodeBackspace,
    input::kCodeF1,       input::kCodeF1 + 1,       input::kCodeF1 + 2,
    input::kCodeF1 + 3,   input::kCodeMoveForward,  input::kCodeMoveBackward,
    input::kCodeNextLine, input::kCodePreviousLine, 0};

// The tick handler's key part, checked against the model of the buffer.
void tick(void* context) {
    Rig& rig = *static_cast<Rig*>(context);
    Game& g = *rig.game;
    auto& buffer = rig.host.tap.buffer;
    check(rig.pc.keyAvailable() == !buffer.empty(), "the BIOS buffer's fill is not the model's");
    const std::uint8_t before = g.keyboard.keyMailbox;
    input::translateKey(g);
    const std::uint8_t code = g.keyboard.keyMailbox;
    check(g.keyboard.shiftState <= 3, "the shift state holds more than the two Shift keys");
    check(std::find(kMailboxCodes.begin(), kMailboxCodes.end(), code) != kMailboxCodes.end() ||
              (code >= 'a' && code <= 'z'),
          "a mailbox code the game does not know");
    if (buffer.empty()) {
        check(code == before, "the mailbox changed without a keystroke");
        return;
    }
    const KeyStroke key = buffer.front();
    buffer.pop_front();
    const std::uint8_t expected =
        key.ch != 0 ? input::translateCharacter(key.ch)
                    : input::translateScanCode(key.scan, moveDirection(g.play.keySelection));
    check(code == (expected != 0 ? expected : before), "the mailbox is not the keystroke's code");
    g.keyboard.keyMailbox = 0;
}

} // namespace
} // namespace blockshift::fuzz

using namespace blockshift;
using namespace blockshift::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return -1;
    static Rig& rig = *new Rig;
    Game& g = rig.game.fresh(rig.pc);
    KeyHost& host = rig.host;
    Tap& tap = host.tap;
    const std::uint64_t queued = tap.pc ? tap.keyStrokesQueued() : 0;
    tap.strokes.clear();
    tap.buffer.clear();
    tap.dropped = 0;
    host.translator = platform::sdl::KeyTranslator{};
    host.ticksToWait = 0;
    host.tickAtPause = rig.pc.ticks();
    Reader in(data, size);
    host.in = &in;
    host.machine = &rig.pc;
    // The selection's kind of line decides what the cursor keys mean.
    g.play.keySelection = makeMove(size % 2 ? 2 : 1, 1);
    rig.pc.setVector(platform::kTimerTickVector, {&tick, &rig});
    while (!in.done() || host.ticksToWait != 0) rig.pc.idle();
    // Every keystroke the buffer took comes out, one a tick.
    const std::uint64_t end = rig.pc.ticks() + 16;
    while (rig.pc.ticks() < end) rig.pc.idle();
    check(tap.buffer.empty() && !rig.pc.keyAvailable(), "keystrokes left in the buffer");
    check(tap.keyStrokesQueued() - queued + tap.dropped == tap.strokes.size(),
          "the buffer lost or made up a keystroke");
    return 0;
}
