#pragma once
// Whether a folder the game is to play in holds its six picture files.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace blockshift::cli {

// The picture files that `folder` lacks, in the game's order, found as the game finds them
// (whatever the case of their letters).
std::vector<std::string> missingPictures(const std::filesystem::path& folder);

constexpr std::size_t kPictureFileBytes = 40000; // four planes of 320 x 200 / 4 pixels

// The picture files in `folder` whose size is not kPictureFileBytes, as "NAME (N bytes)".
std::vector<std::string> wrongSizedPictures(const std::filesystem::path& folder);

// One line on standard error when `folder` lacks any picture file, naming them, and one when
// any has the wrong size. The game runs on without them: whatever a missing picture would
// have shown is drawn in colour 0, black; of a short one it shows what there is.
void warnOfMissingPictures(std::string_view program, const std::filesystem::path& folder);

} // namespace blockshift::cli
