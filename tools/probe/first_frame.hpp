#pragma once
// For the desktop benchmark: how long the game's executable takes from its start to its first
// frame on the display.
#include <filesystem>
#include <string>
#include <vector>

namespace blockshift::probe {

// Starts each program `runs` times, in turn, with --dir `pictures`, and prints the median,
// least and most time to its window being shown and to its first frame.
int startToFirstFrame(int runs, const std::vector<std::string>& programs,
                      const std::filesystem::path& pictures);

} // namespace blockshift::probe
