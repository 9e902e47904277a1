#include "hosts/common/png_io.hpp"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include "hosts/posix/open_file.hpp"

namespace blockshift::platform {

namespace {

constexpr std::uint32_t kMaxSide = 4096;

// libpng reports errors through a longjmp to the setjmp of the function that drives it; the
// message goes here first. Every object with a destructor lives outside the jumped-over frames.
struct PngContext {
    char message[200] = "";
};

void onPngError(png_structp png, png_const_charp text) {
    auto* context = static_cast<PngContext*>(png_get_error_ptr(png));
    // libpng's stdio reader says only "Read Error" when the file ends early.
    if (std::strcmp(text, "Read Error") == 0) text = "the file ends early";
    std::snprintf(context->message, sizeof context->message, "%s", text);
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

struct File {
    std::FILE* f = nullptr;
    ~File() {
        if (f) std::fclose(f);
    }
};

// The libpng part of the writer, with nothing in it that needs a destructor.
bool encode(std::FILE* f, png_bytepp rows, std::uint32_t width, std::uint32_t height,
            const png_color* colours, int transparent, PngContext& context) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &context, onPngError, onPngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colours, 256);
    // The alpha of entries 0 to `transparent`: only the last is clear.
    png_byte alpha[256];
    if (transparent >= 0) {
        std::memset(alpha, 255, sizeof alpha);
        alpha[transparent] = 0;
        png_set_tRNS(png, info, alpha, transparent + 1, nullptr);
    }
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

void toPngColours(const DacPalette& dac, png_color* colours) {
    for (int i = 0; i < 256; ++i) {
        colours[i].red = dacLevelTo8Bit(dac[3 * i]);
        colours[i].green = dacLevelTo8Bit(dac[3 * i + 1]);
        colours[i].blue = dacLevelTo8Bit(dac[3 * i + 2]);
    }
}

// Encodes into a new file: a replacement renamed over `file`, or with `exclusive` the name
// itself made exclusively (a taken name sets `taken`). Nothing half written stays.
std::string writePng(const std::filesystem::path& file, png_bytepp rows, std::uint32_t width,
                     std::uint32_t height, const png_color* colours, int transparent,
                     bool exclusive, bool* taken) {
    posix::Replacement replacement;
    posix::Fd created;
    std::string error;
    if (exclusive) {
        created = posix::createNew(file, error, taken);
        if (!created) return error;
    } else if (!replacement.begin(file, error)) {
        return error;
    }
    // The stream writes through a duplicate of the descriptor, which its owner keeps to sync
    // and close.
    const int owned = exclusive ? created.get() : replacement.fd();
    const int duplicate = ::dup(owned);
    std::FILE* out = duplicate < 0 ? nullptr : ::fdopen(duplicate, "wb");
    if (!out) {
        const int why = errno;
        if (duplicate >= 0) ::close(duplicate);
        if (exclusive) ::unlink(file.c_str());
        return posix::failure(file, why);
    }
    PngContext context;
    if (!encode(out, rows, width, height, colours, transparent, context))
        error = file.string() + ": " + (context.message[0] ? context.message : "write failed");
    else if (std::fflush(out) != 0 || std::ferror(out))
        error = posix::failure(file, errno);
    std::fclose(out);
    if (!exclusive) return error.empty() ? replacement.commit() : error;
    if (error.empty() && !created.close()) error = posix::failure(file, errno);
    if (!error.empty()) ::unlink(file.c_str());
    return error;
}

struct Header {
    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0, interlace = 0;
    png_colorp colours = nullptr;
    int colourCount = 0;
    bool indexed = true; // what the caller wants, and on a failure what the file was
    std::size_t rowBytes = 0;
};

// Reads the header and palette; fills `header` and returns false with a message on failure.
// `image.pixels` is sized by the caller between the two calls below, so that no C++ object is
// created inside a frame that libpng may jump out of.
bool decodeHeader(png_structp png, png_infop info, Header& header, PngContext& context) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_read_info(png, info);
    png_get_IHDR(png, info, &header.width, &header.height, &header.depth, &header.colourType,
                 &header.interlace, nullptr, nullptr);
    const bool indexed = header.colourType == PNG_COLOR_TYPE_PALETTE;
    if (indexed != header.indexed) {
        header.indexed = indexed;
        std::snprintf(context.message, sizeof context.message,
                      indexed ? "an indexed-colour PNG"
                              : "not an indexed-colour PNG (colour type %d)",
                      header.colourType);
        return false;
    }
    if (indexed) {
        if (!png_get_PLTE(png, info, &header.colours, &header.colourCount) ||
            header.colourCount < 1) {
            std::snprintf(context.message, sizeof context.message, "no palette");
            return false;
        }
        if (header.depth < 8) png_set_packing(png);
    } else {
        // Every grey or colour type as red, green, blue, alpha: low grey depths to 8 bits, a
        // transparent colour (tRNS) to alpha, and opaque alpha where the file has none.
        png_set_expand(png);
        png_set_gray_to_rgb(png);
        if ((header.colourType & PNG_COLOR_MASK_ALPHA) == 0 &&
            !png_get_valid(png, info, PNG_INFO_tRNS))
            png_set_filler(png, 0xFFFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    header.depth = png_get_bit_depth(png, info);
    header.rowBytes = png_get_rowbytes(png, info);
    return true;
}

// An open PNG file with libpng's reader on it, past the signature.
struct Reader {
    File in;
    PngContext context;
    png_structp png = nullptr;
    png_infop info = nullptr;

    ~Reader() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
    // "" when the file is open and is a PNG, else the reason with the file's name.
    std::string open(const std::filesystem::path& file) {
        std::string error;
        posix::Fd fd = posix::openRegular(file, error);
        if (!fd) return error;
        in.f = ::fdopen(fd.get(), "rb");
        if (!in.f) return posix::failure(file, errno);
        fd.release();
        png_byte signature[8];
        if (std::fread(signature, 1, 8, in.f) != 8 || png_sig_cmp(signature, 0, 8) != 0)
            return file.string() + ": not a PNG file";
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &context, onPngError, onPngWarning);
        if (png) info = png_create_info_struct(png);
        if (!info) return file.string() + ": out of memory";
        png_init_io(png, in.f);
        png_set_sig_bytes(png, 8);
        return {};
    }
};

bool decodePixels(png_structp png, png_infop info, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    png_read_end(png, info);
    return true;
}

} // namespace

DacPalette IndexedImage::dacPalette() const {
    DacPalette dac{};
    for (std::size_t i = 0; i < dac.size(); ++i) dac[i] = pngLevelToDac(palette[i]);
    return dac;
}

std::string writeIndexedPng(const std::filesystem::path& file, const std::uint8_t* indices,
                            std::uint32_t width, std::uint32_t height, const DacPalette& dac,
                            int transparent) {
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
        return "image size out of range";
    if (transparent > 255) return "no palette entry " + std::to_string(transparent);
    png_color colours[256];
    toPngColours(dac, colours);
    std::vector<png_bytep> rows(height);
    for (std::uint32_t y = 0; y < height; ++y)
        rows[y] = const_cast<png_bytep>(indices + std::size_t{y} * width);

    return writePng(file, rows.data(), width, height, colours, transparent, false, nullptr);
}

std::string writeNewIndexedPng(const std::filesystem::path& file, const FrameBuffer& frame,
                               const DacPalette& dac, bool* taken) {
    if (taken) *taken = false;
    png_color colours[256];
    toPngColours(dac, colours);
    std::vector<png_bytep> rows(kScreenHeight);
    for (std::uint32_t y = 0; y < kScreenHeight; ++y)
        rows[y] = const_cast<png_bytep>(frame.data() + std::size_t{y} * kScreenWidth);
    return writePng(file, rows.data(), kScreenWidth, kScreenHeight, colours, -1, true, taken);
}

std::string writeRawFrame(const std::filesystem::path& file, const FrameBuffer& frame) {
    return posix::replaceFile(file, frame);
}

std::string readIndexedPng(const std::filesystem::path& file, IndexedImage& image, bool* colour) {
    image = IndexedImage{};
    if (colour) *colour = false;
    Reader reader;
    if (std::string e = reader.open(file); !e.empty()) return e;
    png_structp png = reader.png;
    png_infop info = reader.info;
    PngContext& context = reader.context;

    Header header;
    std::string error;
    if (!decodeHeader(png, info, header, context)) {
        error = context.message[0] ? context.message : "unreadable header";
        if (colour) *colour = !header.indexed;
    } else {
        IndexedImage result;
        result.width = header.width;
        result.height = header.height;
        result.paletteEntries = static_cast<std::uint16_t>(header.colourCount);
        for (int i = 0; i < header.colourCount; ++i) {
            result.palette[3 * i] = header.colours[i].red;
            result.palette[3 * i + 1] = header.colours[i].green;
            result.palette[3 * i + 2] = header.colours[i].blue;
        }
        result.pixels.resize(std::size_t{header.width} * header.height);
        std::vector<png_bytep> rows(header.height);
        for (std::uint32_t y = 0; y < header.height; ++y)
            rows[y] = result.pixels.data() + std::size_t{y} * header.width;
        if (!decodePixels(png, info, rows.data())) {
            error = context.message[0] ? context.message : "unreadable image data";
        } else {
            for (std::uint8_t index : result.pixels) {
                if (index >= header.colourCount) {
                    error = "pixel index " + std::to_string(index) + " outside the palette of " +
                            std::to_string(header.colourCount) + " entries";
                    break;
                }
            }
            if (error.empty()) image = std::move(result);
        }
    }
    return error.empty() ? error : file.string() + ": " + error;
}

std::string readColourPng(const std::filesystem::path& file, ColourImage& image) {
    image = ColourImage{};
    Reader reader;
    if (std::string e = reader.open(file); !e.empty()) return e;
    png_structp png = reader.png;
    png_infop info = reader.info;
    PngContext& context = reader.context;

    Header header;
    header.indexed = false;
    std::string error;
    if (!decodeHeader(png, info, header, context)) {
        error = context.message[0] ? context.message : "unreadable header";
    } else {
        std::vector<std::uint8_t> bytes(header.rowBytes * header.height);
        std::vector<png_bytep> rows(header.height);
        for (std::uint32_t y = 0; y < header.height; ++y)
            rows[y] = bytes.data() + std::size_t{y} * header.rowBytes;
        if (!decodePixels(png, info, rows.data())) {
            error = context.message[0] ? context.message : "unreadable image data";
        } else {
            ColourImage result;
            result.width = header.width;
            result.height = header.height;
            result.pixels.resize(std::size_t{header.width} * header.height);
            const bool wide = header.depth == 16; // samples big-endian, as PNG stores them
            const std::uint8_t* at = bytes.data();
            for (auto& pixel : result.pixels) {
                for (auto& sample : pixel) {
                    sample = wide ? static_cast<std::uint16_t>(at[0] << 8 | at[1])
                                  : static_cast<std::uint16_t>(at[0] * 257);
                    at += wide ? 2 : 1;
                }
            }
            image = std::move(result);
        }
    }
    return error.empty() ? error : file.string() + ": " + error;
}

} // namespace blockshift::platform
