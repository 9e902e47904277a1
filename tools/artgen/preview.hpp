#pragma once
#include <filesystem>
#include <string>

#include "canvas.hpp"

namespace blockshift::art {

// pictures: tile sheet, end-picture sheet, levels 1 to 4. Returns what went wrong, or "".
std::string writePreviews(const std::filesystem::path& dir, const Canvas (&pictures)[6]);

} // namespace blockshift::art
