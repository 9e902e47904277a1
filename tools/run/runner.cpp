#include "run/runner.hpp"

#include <algorithm>
#include <fstream>
#include <memory>

#include "game/program.hpp"
#include "run/state_json.hpp"

namespace blockshift::run {

Runner::Runner(const RunOptions& options)
    : options_(options), host_(options.directory, options.mouse), pc_(host_),
      game_(std::make_unique<Game>(pc_)), stopAt_(options.maxRefreshes) {}

void Runner::scheduleAction(const Action& a) {
    const std::uint64_t at = a.refresh;
    // A capture that fails ends the run, so the script's author sees the line at once.
    auto fail = [this, line = a.line](platform::HostEvents& sink, const std::string& what) {
        errors_.push_back("line " + std::to_string(line) + ": " + what);
        sink.onQuit();
    };
    switch (a.kind) {
    case ActionKind::Key:
        if (a.key.held)
            host_.keyWithShift(at, a.key.stroke, a.key.held);
        else
            host_.key(at, a.key.stroke);
        return;
    case ActionKind::Move:
        host_.mouseMove(at, a.x, a.y);
        return;
    case ActionKind::ButtonDown:
    case ActionKind::ButtonUp: {
        // The buttons held are the state the script has built up to this action.
        const bool down = a.kind == ActionKind::ButtonDown;
        host_.at(at, [this, down, button = a.button](platform::HostEvents& sink) {
            buttons_ = static_cast<std::uint8_t>(down ? buttons_ | button : buttons_ & ~button);
            sink.onMouseButtons(buttons_);
        });
        return;
    }
    case ActionKind::Shot:
    case ActionKind::Dump: {
        // Taken from the picture as refresh R presents it; a failure ends the run at the pump
        // that follows, among the other actions of R.
        auto error = std::make_shared<std::string>();
        host_.captureAt(at, [error, png = a.kind == ActionKind::Shot, file = a.file](
                                const FrameBuffer& frame, const platform::DacPalette& palette) {
            *error = png ? platform::HeadlessHost::savePng(file, frame, palette)
                         : platform::HeadlessHost::saveRaw(file, frame);
        });
        host_.at(at, [error, fail](platform::HostEvents& sink) {
            if (!error->empty()) fail(sink, *error);
        });
        return;
    }
    case ActionKind::State:
        host_.at(at, [this, file = a.file, fail](platform::HostEvents& sink) {
            std::ofstream out(file, std::ios::trunc);
            writeStateJson(out, *game_, pc_.refreshes());
            out.close();
            if (!out) fail(sink, file + ": cannot be written");
        });
        return;
    }
}

void Runner::schedule(const Script& script) {
    for (const Action& a : script.actions) scheduleAction(a);
    stopAt_ = std::min(options_.maxRefreshes, script.endRefresh);
}

RunResult Runner::run() {
    // Scheduled last, so every action of the final refresh runs before the stop.
    host_.refreshLimit(stopAt_);
    RunResult result;
    try {
        result.exitCode = game::programEntry(*game_);
        result.ended = true;
    } catch (const platform::HostStop&) {
        result.ended = false;
    }
    result.refresh = pc_.refreshes();
    result.errors = errors_;
    return result;
}

} // namespace blockshift::run
