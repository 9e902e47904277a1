#pragma once
// Writes PNGs with libpng's own API, of any colour type and depth, so that the readers meet files
// they did not write.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace blockshift::testing {

// `rowBytes` holds every row as PNG stores it; palette entry i is (i, 255 - i, 8).
inline void writeRawPng(const std::filesystem::path& file, int width, int height, int depth,
                        int colourType, int paletteEntries,
                        const std::vector<std::uint8_t>& rowBytes, bool interlaced = false) {
    std::FILE* f = std::fopen(file.string().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, depth, colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colours(256);
    for (int i = 0; i < 256; ++i)
        colours[i] = {static_cast<png_byte>(i), static_cast<png_byte>(255 - i), 8};
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, colours.data(), paletteEntries);
        png_set_check_for_invalid_index(png, 0);
    }
    png_write_info(png, info);
    const std::size_t stride = rowBytes.size() / height;
    std::vector<png_bytep> rows(height);
    for (int y = 0; y < height; ++y) rows[y] = const_cast<png_bytep>(rowBytes.data() + y * stride);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

} // namespace blockshift::testing
