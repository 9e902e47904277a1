#pragma once
// Both directions of the picture tool, between a planar picture file and an indexed PNG in the
// game's palette. Each returns "" on success, else a one-line reason; nothing is left behind
// on failure.
#include <filesystem>
#include <string>

namespace blockshift::picture {

std::string planarToPng(const std::filesystem::path& planar, const std::filesystem::path& png);
std::string pngToPlanar(const std::filesystem::path& png, const std::filesystem::path& planar);

} // namespace blockshift::picture
