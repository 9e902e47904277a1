#include "window_icon.hpp"

#include "icon.hpp"
#include "pc/game_dac.hpp"

namespace blockshift::app {

std::vector<platform::sdl::WindowIcon> windowIcons() {
    // Larger ones cost a window property of a quarter of a megabyte and more, and a dock
    // shows none that large.
    constexpr int kLargest = 128;
    constexpr platform::DacPalette dac = platform::gameDac();
    std::vector<platform::sdl::WindowIcon> icons;
    for (const int size : art::kIconSizes) {
        if (size > kLargest) continue;
        platform::sdl::WindowIcon icon{size, {}};
        for (const std::uint8_t i : art::drawIcon(size)) {
            if (i == art::kIconClear) {
                icon.argb.push_back(0); // the desktop shows through
                continue;
            }
            const auto level = [&](int k) {
                return std::uint32_t{platform::dacLevelTo8Bit(dac[3 * i + k])};
            };
            icon.argb.push_back(0xFF000000u | level(0) << 16 | level(1) << 8 | level(2));
        }
        icons.push_back(std::move(icon));
    }
    return icons;
}

} // namespace blockshift::app
