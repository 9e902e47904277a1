// blockshift-artgen OUTDIR [--preview DIR]
// blockshift-artgen --icons DIR
// blockshift-artgen --web-icons DIR
// blockshift-artgen --ico FILE
// Draws the six pictures and writes them as planar picture files into OUTDIR. With --preview it
// also writes each picture as an indexed PNG three times enlarged, for looking at (the screens
// composed from them come from blockshift-screens). With --icons it
// writes the program's icon at every size as DIR/SIZExSIZE/apps/blockshift.png, the layout of a
// desktop's icon theme. With --web-icons it writes the web page's icons (icon.hpp's kWebIcons)
// into DIR. With --ico it writes the Windows program's icon, every size in one .ico FILE.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "art.hpp"
#include "display/pictures.hpp"
#include "ico.hpp"
#include "icon.hpp"
#include "planar.hpp"
#include "pc/game_dac.hpp"
#include "hosts/common/png_io.hpp"
#include "preview.hpp"

namespace {

using namespace blockshift;

bool writeFile(const std::filesystem::path& path, const art::Canvas& canvas) {
    std::size_t bad = 0;
    const auto file = picture::encodePlanar(canvas.pixels(), &bad);
    if (!file) {
        std::fprintf(stderr, "%s: colour %u at (%zu, %zu); pictures use colours 0 to 31\n",
                     path.string().c_str(), canvas.pixels()[bad], bad % 320, bad / 320);
        return false;
    }
    // Written next to the target and renamed over it, so a build never sees half a picture.
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file->data()),
                  static_cast<std::streamsize>(file->size()));
        if (!out) {
            std::fprintf(stderr, "%s: cannot write\n", temporary.string().c_str());
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::fprintf(stderr, "%s: %s\n", path.string().c_str(), error.message().c_str());
        return false;
    }
    return true;
}

bool writeIcon(const std::filesystem::path& file, const std::vector<std::uint8_t>& pixels,
               int size) {
    const bool clear = std::find(pixels.begin(), pixels.end(), art::kIconClear) != pixels.end();
    const std::string problem =
        platform::writeIndexedPng(file, pixels.data(), std::uint32_t(size), std::uint32_t(size),
                                  platform::gameDac(), clear ? art::kIconClear : -1);
    if (!problem.empty()) std::fprintf(stderr, "blockshift-artgen: %s\n", problem.c_str());
    return problem.empty();
}

int writeIcons(const std::filesystem::path& dir) {
    for (const int size : art::kIconSizes) {
        const std::string side = std::to_string(size);
        const auto folder = dir / (side + "x" + side) / "apps";
        std::filesystem::create_directories(folder);
        if (!writeIcon(folder / "blockshift.png", art::drawIcon(size), size)) return 1;
    }
    return 0;
}

int writeWebIcons(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    for (const auto& icon : art::kWebIcons)
        if (!writeIcon(dir / icon.name, art::drawWebIcon(icon), icon.size)) return 1;
    return 0;
}

// The Windows program's icon, every size in one .ico file.
int writeIco(const std::filesystem::path& file) {
    const std::vector<std::uint8_t> bytes = art::encodeIco();
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "%s: cannot write\n", temporary.string().c_str());
            return 1;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::fprintf(stderr, "%s: %s\n", file.string().c_str(), error.message().c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--ico") return writeIco(argv[2]);
    if (argc == 3 && (std::string(argv[1]) == "--icons" || std::string(argv[1]) == "--web-icons")) {
        try {
            return std::string(argv[1]) == "--icons" ? writeIcons(argv[2]) : writeWebIcons(argv[2]);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "blockshift-artgen: %s\n", e.what());
            return 1;
        }
    }
    if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--preview")) {
        std::fprintf(stderr, "usage: blockshift-artgen OUTDIR [--preview DIR]\n"
                             "       blockshift-artgen --icons DIR\n"
                             "       blockshift-artgen --web-icons DIR\n"
                             "       blockshift-artgen --ico FILE\n");
        return 2;
    }
    try {
        const std::filesystem::path out = argv[1];
        std::filesystem::create_directories(out);
        art::Canvas pictures[6];
        art::drawTileSheet(pictures[0]);
        art::drawWinSheet(pictures[1]);
        for (int level = 0; level < art::kLevels; ++level)
            art::drawLevelPicture(pictures[2 + level], level);
        for (int i = 0; i < 6; ++i)
            if (!writeFile(out / display::kPictureFiles[i], pictures[i])) return 1;
        if (argc == 4) {
            const std::string problem = art::writePreviews(argv[3], pictures);
            if (!problem.empty()) {
                std::fprintf(stderr, "preview: %s\n", problem.c_str());
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "blockshift-artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
