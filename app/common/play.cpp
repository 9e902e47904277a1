#include "play.hpp"

#include <memory>

#include "game/program.hpp"
#include "pc/pc.hpp"
#include "state/game.hpp"

namespace blockshift::app {

int playGame(platform::Pc& pc, Journaling& journaling, bool mouse,
             const std::function<std::string(const std::filesystem::path&)>& screenshot) {
    journaling.attach(pc, mouse);
    // All of the game's state, allocated once before it starts.
    auto game = std::make_unique<Game>(pc);
    int exitCode = 0;
    try {
        exitCode = game::programEntry(*game);
    } catch (const platform::HostStop&) {
        exitCode = 0; // the window was closed; save files are always written whole
    }
    journaling.finish(pc);
    writeEndCapture(*game, pc, screenshot);
    return exitCode;
}

} // namespace blockshift::app
