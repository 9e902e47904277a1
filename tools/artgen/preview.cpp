// Each picture three times enlarged, so the art can be judged pixel by pixel; the screens the
// game composes from them come from the screens tool, drawn by the game's own routines.
#include "preview.hpp"

#include <vector>

#include "display/pictures.hpp"
#include "pc/game_dac.hpp"
#include "hosts/common/png_io.hpp"

namespace blockshift::art {

namespace {

using Screen = std::array<std::uint8_t, kWidth * kHeight>;

std::string save(const std::filesystem::path& file, const Screen& s) {
    constexpr int kScale = 3;
    std::vector<std::uint8_t> big(std::size_t(kWidth * kHeight * kScale * kScale));
    for (int y = 0; y < kHeight * kScale; ++y)
        for (int x = 0; x < kWidth * kScale; ++x)
            big[std::size_t(y * kWidth * kScale + x)] =
                s[std::size_t((y / kScale) * kWidth + x / kScale)];
    return platform::writeIndexedPng(file, big.data(), kWidth * kScale, kHeight * kScale,
                                     platform::gameDac());
}

} // namespace

std::string writePreviews(const std::filesystem::path& dir, const Canvas (&pictures)[6]) {
    std::filesystem::create_directories(dir);
    for (int i = 0; i < 6; ++i) {
        auto name = std::filesystem::path(display::kPictureFiles[std::size_t(i)]);
        if (auto e = save(dir / name.replace_extension(".png"), pictures[i].pixels()); !e.empty())
            return e;
    }
    return "";
}

} // namespace blockshift::art
