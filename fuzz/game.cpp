// The whole game on the headless host, driven by a stream of keys, mouse moves, clicks and
// Ctrl-Break, with its invariants checked at every display refresh: the board holds the
// colours of the level's target and nothing outside the level's square, the phase is one the
// state machine knows, the move counter only grows during a game, and the only files the
// game ever writes are saves named NAME.lvN.
// The input is laid out in game_input.hpp.
#include <algorithm>
#include <array>
#include <set>

#include "data/buttons.hpp"
#include "data/levels.hpp"
#include "data/targets.hpp"
#include "state/game.hpp"
#include "game/program.hpp"
#include "game_input.hpp"
#include "hosts/posix/posix_file_system.hpp"
#include "support.hpp"

namespace blockshift::fuzz {
namespace {

using platform::KeyStroke;

// After start-up, so that an input plays a few hundred refreshes of the game.
constexpr std::uint64_t kMaxRefreshes = 400;

struct Point {
    int x, y;
};

// The buttons' centres, then the markers of every level.
std::vector<Point> hotSpots() {
    std::vector<Point> points;
    for (const auto& b : data::buttonTable)
        points.push_back({b.screen % 320 + b.width / 2, b.screen / 320 + b.height / 2});
    for (std::uint16_t level = 0; level < 4; ++level) {
        const auto zones = data::lineZonesOf(level);
        for (std::size_t i = 0; i < zones.size(); i += 1 + level)
            points.push_back({(zones[i].x1 + zones[i].x2) / 2, (zones[i].y1 + zones[i].y2) / 2});
    }
    return points;
}

bool isKnownPhase(std::uint16_t phase) {
    switch (phase) {
    case kIdle:
    case kRunning:
    case kSliding:
    case kFinished:
    case kBlockSlide:
    case kPractice:
    case kPaused:
    case kQuit:
        return true;
    default:
        return false;
    }
}

bool isSaveName(const std::string& name) {
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos || dot < 1 || dot > 7 || name.size() != dot + 4) return false;
    for (std::size_t i = 0; i < dot; ++i)
        if (name[i] < 'a' || name[i] > 'z') return false;
    return name.compare(dot, 3, ".lv") == 0 && name[dot + 3] >= '1' && name[dot + 3] <= '4';
}

// The invariants, at every refresh.
class Watch {
  public:
    explicit Watch(const Game& g) : g_(g) {}
    void check() {
        const auto& puzzle = g_.puzzle;
        const auto& play = g_.play;
        fuzz::check(isKnownPhase(play.gamePhase), "a phase the state machine does not know");
        fuzz::check(puzzle.levelIndex <= 3, "a level that does not exist");
        // The board changes a few times a game; it is examined only then.
        if (puzzle.currentBoard != board_ || puzzle.levelIndex != level_) {
            board_ = puzzle.currentBoard;
            level_ = puzzle.levelIndex;
            checkBoard();
        }
        // Within a turn the counter grows by one a line moved. A command that starts a turn
        // stores the phase before the turn's entry sets the counter to 0, so a refresh may
        // come between them: the first count a turn may drop to is 0.
        const bool inTurn = isTurn(play.gamePhase);
        if (inTurn && !isTurn(phase_)) starting_ = true;
        fuzz::check(!inTurn || play.moveCount >= moves_ || (starting_ && play.moveCount == 0),
                    "the move counter went down during a game");
        if (play.moveCount == 0) starting_ = false;
        fuzz::check(play.moveCount <= moves_ + 4 || play.moveCount == 0,
                    "the move counter jumped by more than a band");
        phase_ = play.gamePhase;
        moves_ = play.moveCount;
    }

  private:
    static bool isTurn(std::uint16_t phase) {
        return phase == kRunning || phase == kSliding || phase == kBlockSlide || phase == kPaused;
    }

    void checkBoard() const {
        const std::size_t n = g_.puzzle.level.boardSize;
        const Board& target = data::levelTargets[level_];
        std::array<int, 256> colours{};
        for (std::size_t i = 0; i < board_.size(); ++i) {
            if (i % 20 >= n || i / 20 >= n) {
                fuzz::check(board_[i] == 0, "a cell outside the level's square changed");
                continue;
            }
            ++colours[board_[i]];
            --colours[target[i]];
        }
        fuzz::check(std::all_of(colours.begin(), colours.end(), [](int c) { return c == 0; }),
                    "the board does not hold the colours of the level's target");
    }

    const Game& g_;
    Board board_{};
    std::uint16_t level_ = 0xFFFF;
    std::uint16_t phase_ = kIdle;
    std::uint16_t moves_ = 0;
    bool starting_ = false;
};

class GameHost final : public FilesHost {
  public:
    using FilesHost::FilesHost;
    void present(const platform::Frame& frame) override {
        FilesHost::present(frame);
        if (watch) watch->check();
    }
    Watch* watch = nullptr;
};

// Saves go to the disk, so the check after each input sees every file the game made.
struct Rig : GameRig {
    Rig() : GameRig("game", &platform::posixFileSystem()) {}
    std::vector<Point> spots = hotSpots();
};

// Puts the input's events on the host's schedule; returns the refresh after the last.
std::uint64_t schedule(Reader& in, GameHost& host, const std::vector<Point>& spots) {
    std::uint64_t at = 0;
    const auto spot = [&](std::uint8_t arg) { return spots[arg % spots.size()]; };
    const auto click = [&](Point p, std::uint8_t button) {
        host.mouseMove(at, p.x, p.y);
        host.mouseButtons(at, button);
        host.mouseButtons(at + 2, 0);
        at += 2;
    };
    while (!in.done() && at < kMaxRefreshes) {
        const std::uint8_t b = in.byte();
        const std::uint8_t arg = b & 31;
        switch (b >> 5) {
        case kWait:
            at += 1 + arg;
            break;
        case kKey:
            host.key(at, kGameKeys[arg]);
            break;
        case kShiftKey:
            // Shift with a cursor key moves a band; with anything else it types a capital.
            host.keyWithShift(at, kGameKeys[arg % 4 == 0 ? 12 + (arg / 4) % 4 : arg], 0x02);
            break;
        case kMoveToSpot:
            host.mouseMove(at, spot(arg).x, spot(arg).y);
            break;
        case kMoveTo: {
            const int x = in.byte() * 320 / 256, y = in.byte() * 200 / 256;
            host.mouseMove(at, x, y);
            break;
        }
        case kClickSpot:
            click(spot(arg), 1);
            break;
        case kRightClickSpot:
            click(spot(arg), 2);
            break;
        default:
            if (arg < 4)
                host.mouseButtons(at, arg);
            else if (arg < 8)
                host.ctrlBreak(at);
            else
                at += 8 * arg;
        }
    }
    return at;
}

// The program entry with the two sheets copied in converted: their loading is the picture
// target's, and it would cost more than the rest of a run. The end of the refreshes an input
// allows stops it.
void play(Game& g, const PictureBuffers& converted) {
    g.pictures.tileSheet = converted.tileSheet;
    g.pictures.winSheet = converted.winSheet;
    try {
        game::runProgram(g);
    } catch (const platform::HostStop&) {
    }
}

} // namespace
} // namespace blockshift::fuzz

using namespace blockshift;
using namespace blockshift::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Rig rig;
    if (size > 512) return -1;
    Reader in(data, size);
    const std::uint8_t device = in.byte();
    GameHost host(rig.dir, rig.files, (device & 2) == 0);
    host.key(0, kGameKeys[device & 1]); // 'm' or 'k' at the device choice
    const std::uint64_t end = schedule(in, host, rig.spots);
    host.refreshLimit(std::min(end + 30, kMaxRefreshes + 60));

    rig.files.replaced.clear();
    {
        platform::Pc pc(host);
        Game& g = rig.game.fresh(pc);
        Watch watch(g);
        host.watch = &watch;
        play(g, *rig.converted);
        host.watch = nullptr;
        rig.game.clear();
    }

    // Saves only, and nothing else: no temporary file, nothing under another name.
    std::set<std::string> saved;
    for (const auto& [name, bytes] : rig.files.replaced) {
        check(isSaveName(name), "the game wrote a file that is not NAME.lvN");
        check(bytes.size() == 640, "a save file is not 640 bytes");
        saved.insert(name);
    }
    for (const auto& entry : std::filesystem::directory_iterator(rig.dir)) {
        const std::string name = entry.path().filename().string();
        if (rig.real.count(name)) continue;
        check(saved.count(name) == 1, "a file appeared that the game did not save");
        std::filesystem::remove(entry.path());
    }
    return 0;
}
