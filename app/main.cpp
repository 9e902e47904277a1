// The game in a desktop window, in the current directory: its pictures and save files live there.
#include <cstdio>
#include <memory>
#include <string>

#include "game/game.hpp"
#include "game/program.hpp"
#include "platform/pc.hpp"
#include "platform/sdl/sdl_host.hpp"

int main() {
    std::string reason;
    auto host = blockshift::platform::sdl::createSdlHost(reason);
    if (!host) {
        std::fprintf(stderr, "blockshift: %s\n", reason.c_str());
        return 1;
    }
    blockshift::platform::Pc pc(*host);
    // All of the game's state, allocated once before it starts.
    auto game = std::make_unique<blockshift::Game>(pc);
    try {
        return blockshift::game::programEntry(*game);
    } catch (const blockshift::platform::HostStop&) {
        return 0; // the window was closed; save files are always written whole
    }
}
