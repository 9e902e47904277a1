// Composes the screens the player will see from the pictures alone, with small stand-ins for
// the game's drawing, so the art can be judged in place.
#include "preview.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "data/board_views.hpp"
#include "data/buttons.hpp"
#include "data/font.hpp"
#include "data/levels.hpp"
#include "data/palette.hpp"
#include "data/targets.hpp"
#include "data/tiles.hpp"
#include "display/pictures.hpp"
#include "platform/headless/png_io.hpp"

namespace blockshift::art {

namespace {

using Screen = std::array<std::uint8_t, kWidth * kHeight>;

platform::DacPalette dac() {
    platform::DacPalette p{};
    for (std::size_t i = 0; i < 256; ++i)
        for (std::size_t k = 0; k < 3; ++k) p[i * 3 + k] = data::gamePalette[i][k];
    return p;
}

// The palette as a player with a colour-vision deficiency sees it: the linear-light matrices of
// Machado, Oliveira and Fernandes (2009) at full severity, for protanopia, deuteranopia and
// tritanopia.
// clang-format off
constexpr double kDeficiencies[3][3][3] = {
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}},
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}},
    {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}},
};
// clang-format on
constexpr const char* kDeficiencyNames[3] = {"protanopia", "deuteranopia", "tritanopia"};

double toLinear(double v) {
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
double toEncoded(double v) {
    v = std::clamp(v, 0.0, 1.0);
    return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

platform::DacPalette simulated(const platform::DacPalette& p, const double (&m)[3][3]) {
    platform::DacPalette out{};
    for (std::size_t i = 0; i < 256; ++i) {
        double rgb[3];
        for (std::size_t k = 0; k < 3; ++k) rgb[k] = toLinear(p[i * 3 + k] / 63.0);
        for (std::size_t k = 0; k < 3; ++k) {
            const double v = m[k][0] * rgb[0] + m[k][1] * rgb[1] + m[k][2] * rgb[2];
            out[i * 3 + k] = static_cast<std::uint8_t>(std::lround(toEncoded(v) * 63.0));
        }
    }
    return out;
}

std::string save(const std::filesystem::path& file, const Screen& s,
                 const platform::DacPalette& palette = dac()) {
    constexpr int kScale = 3;
    std::vector<std::uint8_t> big(std::size_t(kWidth * kHeight * kScale * kScale));
    for (int y = 0; y < kHeight * kScale; ++y)
        for (int x = 0; x < kWidth * kScale; ++x)
            big[std::size_t(y * kWidth * kScale + x)] =
                s[std::size_t((y / kScale) * kWidth + x / kScale)];
    return platform::writeIndexedPng(file, big.data(), kWidth * kScale, kHeight * kScale, palette);
}

void copy(Screen& to, const Screen& from, int sx, int sy, int w, int h, int dx, int dy) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            to[std::size_t((dy + y) * kWidth + dx + x)] =
                from[std::size_t((sy + y) * kWidth + sx + x)];
}

void sprite(Screen& to, const Screen& sheet, std::uint16_t from, int dx, int dy) {
    for (int y = 0; y < 100; ++y) {
        if (sheet[from + std::size_t(y * kWidth)] == 0) return;
        for (int x = 0; x < 20; ++x) {
            const std::uint8_t p = sheet[from + std::size_t(y * kWidth + x)];
            if (p == 0) break;
            to[std::size_t((dy + y) * kWidth + dx + x)] = p;
        }
    }
}

void text(Screen& to, const char* s, int x, int y) {
    for (; *s; ++s) {
        if (*s == ' ') {
            x += 8;
            continue;
        }
        for (std::size_t i = 0; i < data::kGlyphCount; ++i)
            if (data::fontChars[i] == static_cast<std::uint8_t>(*s)) {
                const int left = data::glyphOffsets[i], w = data::glyphOffsets[i + 1] - left;
                for (int r = 0; r < 9; ++r)
                    for (int c = 0; c < w; ++c)
                        to[std::size_t((y + r) * kWidth + x + c)] =
                            data::fontBitmap[std::size_t(r) * data::kFontPitch +
                                             std::size_t(left + c)];
                x += w;
                break;
            }
    }
}

void digits(Screen& to, const Screen& sheet, const char* s, int x, int y) {
    for (; *s; ++s, x += 8) {
        const std::uint16_t at = data::digitImages[std::size_t(*s - '0')];
        copy(to, sheet, at % kWidth, at / kWidth, 8, 12, x, y);
    }
}

// A board a few moves away from the target: every other block row shifted by one block.
Board shuffled(int level) {
    Board b = data::levelTargets[std::size_t(level)];
    const int n = data::levelBoardSize(std::size_t(level));
    for (int r = 0; r < n; ++r) {
        const int shift = (r % 8 < 4 ? 0 : 4) + (r % 3 == 1 ? 4 : 0);
        std::array<std::uint8_t, 20> row{};
        for (int c = 0; c < n; ++c) row[std::size_t((c + shift) % n)] = b[std::size_t(r * 20 + c)];
        for (int c = 0; c < n; ++c) b[std::size_t(r * 20 + c)] = row[std::size_t(c)];
    }
    return b;
}

void boards(Screen& s, const Screen& sheet, int level, const Board& big, const Board& small) {
    const data::ViewLayout& v = data::bigViewLayouts[std::size_t(level)];
    const data::ViewLayout& m = data::smallViewLayouts[std::size_t(level)];
    const int n = data::levelBoardSize(std::size_t(level));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const int x = v.originX + (c / 4) * v.blockPitch + (c % 4) * v.cellPitch;
            const int y = v.originY + (r / 4) * v.blockPitch + (r % 4) * v.cellPitch;
            const std::uint16_t tile =
                data::tileTables[std::size_t(level)][big[std::size_t(r * 20 + c)]];
            if (data::bigViewSpriteTiles[std::size_t(level)])
                sprite(s, sheet, tile, x, y);
            else
                copy(s, sheet, tile % kWidth, tile / kWidth, v.cellSize, v.cellSize, x, y);
            const int sx = m.originX + (c / 4) * m.blockPitch + (c % 4) * m.cellPitch;
            const int sy = m.originY + (r / 4) * m.blockPitch + (r % 4) * m.cellPitch;
            for (int j = 0; j < m.cellSize; ++j)
                for (int i = 0; i < m.cellSize; ++i)
                    s[std::size_t((sy + j) * kWidth + sx + i)] = small[std::size_t(r * 20 + c)];
        }
}

void frame(Screen& s, int x, int y, int w, int h) {
    for (int i = 0; i < w; ++i)
        s[std::size_t(y * kWidth + x + i)] = s[std::size_t((y + h - 1) * kWidth + x + i)] = 29;
    for (int j = 0; j < h; ++j)
        s[std::size_t((y + j) * kWidth + x)] = s[std::size_t((y + j) * kWidth + x + w - 1)] = 29;
}

} // namespace

std::string writePreviews(const std::filesystem::path& dir, const Canvas (&pictures)[6]) {
    std::filesystem::create_directories(dir);
    for (int i = 0; i < 6; ++i) {
        auto name = std::filesystem::path(display::kPictureFiles[std::size_t(i)]);
        if (auto e = save(dir / name.replace_extension(".png"), pictures[i].pixels()); !e.empty())
            return e;
    }
    const Screen& sheet = pictures[0].pixels();
    const Screen& wins = pictures[1].pixels();
    for (int level = 0; level < int(data::kLevels); ++level) {
        // A game under way: the board being played, the target small, the clock, a lit marker,
        // the keyboard selection, sand half run and buttons 5 and 10 pressed.
        Screen s = pictures[2 + level].pixels();
        boards(s, sheet, level, shuffled(level), data::levelTargets[std::size_t(level)]);
        digits(s, sheet, "01", 32, 52);
        digits(s, sheet, "07", 56, 52);
        digits(s, sheet, "42", 80, 52);
        digits(s, sheet, "0036", 66, 161);
        const auto zones = data::lineZonesOf(std::uint16_t(level));
        const std::size_t n = data::levelBoardSize(std::size_t(level));
        const Rect& lit = zones[data::lineZoneIndex(std::uint16_t(n), 4, 2)];
        sprite(s, sheet, (*data::levelSpecs[std::size_t(level)].arrowSprites)[3].highlighted,
               lit.x1, lit.y1);
        const LevelSpec& values = data::levelSpecs[std::size_t(level)];
        const Rect& col = zones[data::lineZoneIndex(std::uint16_t(n), 1, 3)];
        frame(s, col.x1, col.y1, values.frameWidth, values.frameHeight);
        frame(s, col.x1, col.y1 + values.columnFrameOffset / 320, values.frameWidth,
              values.frameHeight);
        for (int y = 19; y < 19 + 30; ++y)
            for (int x = 114; x < 127; ++x) s[std::size_t(y * kWidth + x)] = 0;
        for (int y = 181 - 29; y <= 181; ++y)
            for (int x = 114; x < 127; ++x) s[std::size_t(y * kWidth + x)] = 25;
        s[std::size_t(130 * kWidth + 120)] = 25;
        const std::uint16_t neck = data::neckImages[std::size_t(level + 3)];
        copy(s, sheet, neck % kWidth, neck / kWidth, 16, 15, 112, 92);
        for (const int k : {5, 10}) {
            const data::ButtonRecord& b = data::buttonTable[std::size_t(k - 1)];
            copy(s, sheet, b.pressed % kWidth, b.pressed / kWidth, b.width, b.height,
                 b.screen % kWidth, b.screen / kWidth);
        }
        std::string name = "level" + std::to_string(level + 1) + "_game.png";
        if (auto e = save(dir / name, s); !e.empty()) return e;
        // The same screen as players with each of the common colour-vision deficiencies see it.
        for (int k = 0; k < 3; ++k) {
            const std::string cvd =
                "level" + std::to_string(level + 1) + "_" + kDeficiencyNames[k] + ".png";
            if (auto e = save(dir / cvd, s, simulated(dac(), kDeficiencies[k])); !e.empty())
                return e;
        }

        // The dialogs over the same screen.
        Screen d = s;
        if (level == 0) {
            copy(d, wins, 0, 0, 160, 97, 80, 50);
            name = "level1_solved.png";
        } else if (level == 1) {
            copy(d, wins, 0, 97, 160, 97, 80, 50);
            name = "level2_timeout.png";
        } else if (level == 2) {
            copy(d, wins, 160, 0, 159, 130, 80, 40);
            const char* names7[10] = {"anna",    "bertram", "cleo",  "dag", "eve",
                                      "       ", "gustav",  "hilde", "ivo", "tesklar"};
            for (int i = 0; i < 10; ++i) {
                text(d, names7[i], 103, 46 + 12 * i);
                char t[9];
                std::snprintf(t, sizeof t, "%02d.%02d.%02d", i / 3, (i * 7) % 60,
                              (i * 13 + 5) % 60);
                text(d, t, 178, 46 + 12 * i);
            }
            name = "level3_besttimes.png";
        } else {
            copy(d, wins, 160, 131, 159, 43, 80, 75);
            text(d, "save game", 118, 84);
            text(d, "filename:", 90, 100);
            text(d, "mywayzq", 160, 100);
            name = "level4_save.png";
        }
        if (auto e = save(dir / name, d); !e.empty()) return e;
        Screen r = s;
        copy(r, wins, 160, 131, 159, 43, 80, 75);
        text(r, "get ready", 120, 84);
        text(r, "player 2", 126, 100);
        if (auto e = save(dir / ("level" + std::to_string(level + 1) + "_ready.png"), r);
            !e.empty())
            return e;
    }
    // The font: the whole strip, and the texts of the game in it.
    Screen f{};
    for (int r = 0; r < 9; ++r)
        for (int x = 0; x < kWidth; ++x)
            f[std::size_t((4 + r) * kWidth + x)] =
                data::fontBitmap[std::size_t(r) * data::kFontPitch + std::size_t(x)];
    const char* lines[] = {"mouse system detected",
                           "press m and k for pointing device",
                           "m mouse      k keyboard",
                           "game paused",
                           "loaderror",
                           "filename: tesklar",
                           "01.00.00 10.00.00 99.59.59"};
    for (int i = 0; i < 7; ++i) text(f, lines[i], 8, 24 + 14 * i);
    return save(dir / "font.png", f);
}

} // namespace blockshift::art
