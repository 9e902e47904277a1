#pragma once
// A fresh system on the headless host, whose current directory is `folder`.
#include <filesystem>
#include <memory>

#include "state/game.hpp"
#include "hosts/headless/headless_host.hpp"
#include "pc/pc.hpp"

namespace blockshift::testing {

struct Machine {
    explicit Machine(const std::filesystem::path& folder) : host(folder), pc(host), game(pc) {}
    platform::HeadlessHost host;
    platform::Pc pc;
    Game game;
};

// A Machine is a few hundred kilobytes: keep it off the stack.
inline std::unique_ptr<Machine> makeMachine(const std::filesystem::path& folder) {
    return std::make_unique<Machine>(folder);
}

} // namespace blockshift::testing
