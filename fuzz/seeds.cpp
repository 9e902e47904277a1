// Turns a run script into an input of the whole-game target, so the scene scripts seed it:
//   blockshift-fuzz-seed SCRIPT OUT
#include <cstdio>
#include <fstream>
#include <vector>

#include "game_input.hpp"
#include "script/script.hpp"

using namespace blockshift;

namespace {

// The kind goes in the top three bits and the operand in the low five, so only operands 0 to 31
// survive the mask: kind 2 with operand 5 gives 69.
std::uint8_t op(fuzz::GameOp kind, unsigned operand) {
    return static_cast<std::uint8_t>(kind << 5 | (operand & 31));
}

// Spends n refreshes, largest steps first: 300 gives kOther 31 for 248, kWait 31 for 32, then
// kWait 19 for the last 20. A kWait operand is one less than its count, so 0 writes nothing.
void wait(std::vector<std::uint8_t>& out, std::uint64_t n) {
    for (; n >= 8 * 31; n -= 8 * 31) out.push_back(op(fuzz::kOther, 31));
    for (; n >= 32; n -= 32) out.push_back(op(fuzz::kWait, 31));
    if (n > 0) out.push_back(op(fuzz::kWait, static_cast<unsigned>(n - 1)));
}

int keyIndex(const platform::KeyStroke& stroke) {
    for (std::size_t i = 0; i < fuzz::kGameKeys.size(); ++i)
        if (fuzz::kGameKeys[i] == stroke) return static_cast<int>(i);
    // Main drops a key with this result, though the wait before it stays.
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: blockshift-fuzz-seed SCRIPT OUT\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    run::Script script;
    std::string error;
    if (!in || !run::parseScript(in, script, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::vector<std::uint8_t> out{2}; // no mouse until a key chooses one
    std::uint64_t at = 0;
    std::uint8_t buttons = 0;
    bool chosen = false;
    for (const run::Action& a : script.actions) {
        // Refreshes must not decrease from action to action: the count is unsigned, and a negative
        // gap would become a huge wait.
        wait(out, a.refresh - at);
        at = a.refresh;
        switch (a.kind) {
        case run::ActionKind::Key: {
            const int k = keyIndex(a.key.stroke);
            if (!chosen && (k == 0 || k == 1)) {
                // Only the first key 0 or 1 goes into the leading byte; later ones are written as
                // ordinary keys.
                out[0] = static_cast<std::uint8_t>(k); // the device choice
                chosen = true;
            } else if (k >= 12 && k <= 15 && a.key.held) {
                out.push_back(op(fuzz::kShiftKey, 4 * static_cast<unsigned>(k - 12)));
            } else if (k >= 0) {
                out.push_back(
                    op(a.key.held ? fuzz::kShiftKey : fuzz::kKey, static_cast<unsigned>(k)));
            }
            break;
        }
        case run::ActionKind::Move:
            out.push_back(op(fuzz::kMoveTo, 0));
            out.push_back(static_cast<std::uint8_t>((a.x * 256 + 319) / 320));
            // Rounds up so that byte * 200 / 256, truncated, gives y again: y 1 becomes 2, and 2 *
            // 200 / 256 is 1.
            out.push_back(static_cast<std::uint8_t>((a.y * 256 + 199) / 200));
            break;
        case run::ActionKind::ButtonDown:
        case run::ActionKind::ButtonUp:
            // The op carries the whole button state after the change, so the mask must persist
            // between actions.
            buttons = static_cast<std::uint8_t>(
                a.kind == run::ActionKind::ButtonDown ? buttons | a.button : buttons & ~a.button);
            out.push_back(op(fuzz::kOther, buttons));
            break;
        default:
            break;
        }
    }
    // Keeps the time the script runs on after its last action.
    wait(out, script.endRefresh - at);
    std::ofstream file(argv[2], std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return file ? 0 : 1;
}
