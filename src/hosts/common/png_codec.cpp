/*
 * Decodes PNG images into 16-bit samples and encodes 8-bit palette images, with zlib doing the
 * compression. decode() walks the chunks, joins the IDAT data, inflates it to the size the header
 * implies, then unfilters and unpacks it row by row and pass by pass; readHeader() stops after the
 * first chunk. The rows must be taken in order, since a filter may build on the row above. Reading
 * reports a reason, empty on success, and encodeIndexed() returns an empty vector when zlib fails.
 */
#include "hosts/common/png_codec.hpp"

#include <zlib.h>

#include <array>
#include <cstring>
#include <limits>

namespace blockshift::platform::png {

namespace {

constexpr std::uint8_t kSignature[8] = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
// The largest chunk the format allows.
constexpr std::uint32_t kMaxChunk = 0x7FFFFFFFu;
// The IDAT chunks a writer makes: as large as the output buffer of the common encoders.
constexpr std::size_t kIdatBytes = 8192;

std::uint32_t be32(const std::uint8_t* p) {
    // Widening the bytes first keeps a top byte of 128 or more from being shifted into the sign
    // bit of an int.
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

void putBe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

// The chunk's CRC covers its type and data.
std::uint32_t chunkCrc(const std::uint8_t* typeAndData, std::size_t length) {
    uLong crc = crc32(0L, Z_NULL, 0);
    while (length > 0) {
        // zlib counts in uInt, which can be narrower than size_t, so long data goes in pieces. The
        // running CRC comes out the same as from one call.
        const uInt part = static_cast<uInt>(std::min<std::size_t>(length, 1u << 30));
        crc = crc32(crc, typeAndData, part);
        typeAndData += part;
        length -= part;
    }
    return static_cast<std::uint32_t>(crc);
}

void putChunk(std::vector<std::uint8_t>& out, const char* type, const std::uint8_t* data,
              std::size_t length) {
    putBe32(out, static_cast<std::uint32_t>(length));
    // An index and not a pointer, because the inserts below may move the vector's storage. It is
    // taken after the length field, which the CRC leaves out.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    // An empty chunk such as IEND passes null data.
    if (length > 0) out.insert(out.end(), data, data + length);
    putBe32(out, chunkCrc(out.data() + start, length + 4));
}

// `data` is a view into the file's bytes and is valid only as long as they are. A bad CRC is
// recorded and not refused, because what to do about it depends on the chunk's type.
struct Chunk {
    std::uint32_t type = 0;
    std::string name;
    std::span<const std::uint8_t> data;
    bool crcGood = false;
};

// Packs a name as be32() reads it from the file, so types compare as integers: "IHDR" is
// 0x49484452. The array of five is four letters and the terminator.
constexpr std::uint32_t tag(const char (&name)[5]) {
    return std::uint32_t(std::uint8_t(name[0])) << 24 | std::uint32_t(std::uint8_t(name[1])) << 16 |
           std::uint32_t(std::uint8_t(name[2])) << 8 | std::uint32_t(std::uint8_t(name[3]));
}

// Ancillary chunks have a lower-case first letter: a reader may skip them.
bool ancillary(std::uint32_t type) {
    // 0x20 is the bit that tells the cases apart in ASCII: 't' (0x74) has it, 'I' (0x49) does not.
    return (type >> 24 & 0x20) != 0;
}

// The chunks after the signature, one at a time.
class Chunks {
  public:
    // Starts behind the 8 signature bytes. The caller must have checked hasSignature() first, or
    // the subtraction in next() would wrap round on shorter input.
    explicit Chunks(std::span<const std::uint8_t> bytes) : bytes_(bytes), at_(8) {}
    // False with `error` set at the end of the bytes or on a malformed chunk.
    bool next(Chunk& chunk, std::string& error) {
        // Twelve bytes are the smallest chunk: length, type and CRC with no data. at_ never passes
        // the end, so the difference cannot wrap.
        if (bytes_.size() - at_ < 12) {
            error = "the file ends early";
            return false;
        }
        const std::uint32_t length = be32(bytes_.data() + at_);
        if (length > kMaxChunk) {
            error = "a chunk longer than the format allows";
            return false;
        }
        // Compares with what is left instead of adding the length to at_, so a huge length cannot
        // overflow the sum.
        if (bytes_.size() - at_ - 12 < length) {
            error = "the file ends early";
            return false;
        }
        const std::uint8_t* typeAt = bytes_.data() + at_ + 4;
        chunk.type = be32(typeAt);
        for (int i = 0; i < 4; ++i) {
            // Clears the case bit, so one range test covers both cases.
            const std::uint8_t c = typeAt[i] & 0xDF;
            if (c < 'A' || c > 'Z') {
                error = "a chunk of no valid name";
                return false;
            }
        }
        chunk.name.assign(reinterpret_cast<const char*>(typeAt), 4);
        chunk.data = bytes_.subspan(at_ + 8, length);
        chunk.crcGood = chunkCrc(typeAt, std::size_t{length} + 4) == be32(typeAt + 4 + length);
        at_ += std::size_t{length} + 12;
        return true;
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_;
};

int channelsOf(int colourType) {
    switch (colourType) {
    case kGrey:
    case kIndexed: return 1;
    case kGreyAlpha: return 2;
    case kColour: return 3;
    case kColourAlpha: return 4;
    // 0 marks a colour type the format does not have; parseHeader() tests for it.
    default: return 0;
    }
}

bool depthAllowed(int colourType, int depth) {
    switch (colourType) {
    case kGrey: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case kIndexed: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case kColour:
    case kGreyAlpha:
    case kColourAlpha: return depth == 8 || depth == 16;
    default: return false;
    }
}

// Checks the first chunk and returns the reason it is refused, or an empty string. `header` is
// filled in before its values are checked, so after a failure it may hold refused ones;
// `interlaced` is set on success only.
std::string parseHeader(const Chunk& chunk, std::uint32_t maxSide, Header& header,
                        bool& interlaced) {
    if (chunk.type != tag("IHDR") || chunk.data.size() != 13) return "no IHDR chunk first";
    if (!chunk.crcGood) return "IHDR: CRC error";
    const std::uint8_t* d = chunk.data.data();
    header.width = be32(d);
    header.height = be32(d + 4);
    header.depth = d[8];
    header.colourType = d[9];
    if (header.width == 0 || header.height == 0) return "an image of no pixels";
    // This limit also bounds the buffers decode() sizes from the header.
    if (header.width > maxSide || header.height > maxSide)
        return "larger than " + std::to_string(maxSide) + " x " + std::to_string(maxSide);
    if (channelsOf(header.colourType) == 0)
        return "unknown colour type " + std::to_string(header.colourType);
    if (!depthAllowed(header.colourType, header.depth))
        return "bit depth " + std::to_string(header.depth) + " for colour type " +
               std::to_string(header.colourType);
    if (d[10] != 0) return "unknown compression method";
    if (d[11] != 0) return "unknown filter method";
    if (d[12] > 1) return "unknown interlace method";
    interlaced = d[12] == 1;
    return {};
}

// Picks whichever of left, above and upper left is nearest to left + above - upper left. With 10,
// 20 and 12 the target is 18 and the distances are 8, 2 and 6, so the answer is 20. Ties go to
// left, then above; the encoder settled them in that order, so it must not change.
std::uint8_t paeth(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
    const int p = int{a} + b - c;
    const int pa = p > a ? p - a : a - p;
    const int pb = p > b ? p - b : b - p;
    const int pc = p > c ? p - c : c - p;
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Undoes one row's filter in place; `previous` is the row above after its own unfiltering (all
// zero for a pass's first row), `bpp` the bytes of a whole pixel (at least 1).
bool unfilter(int filter, std::uint8_t* row, const std::uint8_t* previous, std::size_t bytes,
              std::size_t bpp) {
    switch (filter) {
    case 0: return true;
    case 1:
        // Starts at bpp because the first pixel has no left neighbour and stands as it is. It must
        // run left to right, as row[i - bpp] has to be unfiltered already. Sums wrap at 256: 250 +
        // 10 gives 4.
        for (std::size_t i = bpp; i < bytes; ++i) row[i] = std::uint8_t(row[i] + row[i - bpp]);
        return true;
    case 2:
        for (std::size_t i = 0; i < bytes; ++i) row[i] = std::uint8_t(row[i] + previous[i]);
        return true;
    case 3:
        for (std::size_t i = 0; i < bytes; ++i) {
            const unsigned left = i >= bpp ? row[i - bpp] : 0;
            // The sum is taken in unsigned so that its ninth bit survives until the halving: 255
            // and 255 average to 255.
            row[i] = std::uint8_t(row[i] + ((left + previous[i]) >> 1));
        }
        return true;
    case 4:
        for (std::size_t i = 0; i < bytes; ++i) {
            const std::uint8_t left = i >= bpp ? row[i - bpp] : 0;
            const std::uint8_t upLeft = i >= bpp ? previous[i - bpp] : 0;
            row[i] = std::uint8_t(row[i] + paeth(left, previous[i], upLeft));
        }
        return true;
    default: return false;
    }
}

// Adam7: where each pass starts and how far apart its pixels are.
struct Pass {
    std::uint32_t x0, y0, dx, dy;
};
constexpr Pass kWhole[1] = {{0, 0, 1, 1}};
constexpr Pass kAdam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

std::uint32_t passSize(std::uint32_t size, std::uint32_t start, std::uint32_t step) {
    // Rounds up, so a last partial step still counts: 10 columns from 4 in steps of 8 give (6 + 7)
    // / 8 = 1. An image that ends at or before the start gives 0, an empty pass.
    return size > start ? (size - start + step - 1) / step : 0;
}

std::size_t rowBytes(std::uint32_t pixels, int bitsPerPixel) {
    // Rows end on a whole byte: three 4-bit pixels are 12 bits and take 2 bytes.
    return (std::size_t{pixels} * static_cast<std::size_t>(bitsPerPixel) + 7) / 8;
}

// Inflates a zlib stream into exactly `size` bytes; data after them is ignored, as other
// readers do.
std::string inflateAll(std::span<const std::uint8_t> compressed, std::vector<std::uint8_t>& out,
                       std::size_t size) {
    out.assign(size, 0);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return "out of memory";
    // zlib declares the pointer without const, but inflate() does not write to its input.
    z.next_in = const_cast<Bytef*>(compressed.data());
    std::size_t inLeft = compressed.size();
    std::size_t done = 0;
    std::string error;
    for (;;) {
        // The sizes are size_t and zlib's counters are uInt, so both sides are handed over in
        // limited steps.
        constexpr std::size_t kStep = std::numeric_limits<uInt>::max() / 2;
        const uInt inPart = static_cast<uInt>(std::min(inLeft, kStep));
        const uInt outPart = static_cast<uInt>(std::min(size - done, kStep));
        z.avail_in = inPart;
        z.next_out = out.data() + done;
        z.avail_out = outPart;
        const int result = inflate(&z, Z_NO_FLUSH);
        // zlib moves next_in itself; what it leaves in avail_in and avail_out tells how much this
        // call used and made.
        inLeft -= inPart - z.avail_in;
        done += outPart - z.avail_out;
        // Comes before the look at `result`: once the rows are complete, how the stream goes on
        // does not matter.
        if (done == size) break;
        if (result == Z_STREAM_END) {
            error = "the image data ends early";
            break;
        }
        // The input is used up while there is still room for output, so no more can come. Z_OK
        // with the output step full is no error and goes round again.
        if (result == Z_BUF_ERROR || (result == Z_OK && inLeft == 0 && z.avail_in == 0 &&
                                      z.avail_out != 0)) {
            error = "the image data ends early";
            break;
        }
        if (result != Z_OK) {
            error = "the image data does not inflate" + std::string(z.msg ? ": " : "") +
                    (z.msg ? z.msg : "");
            break;
        }
    }
    inflateEnd(&z);
    return error;
}

} // namespace

int Decoded::channels() const {
    return channelsOf(colourType);
}

bool hasSignature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0;
}

// Needs only the start of a file: 33 bytes hold the signature and the whole IHDR chunk.
std::string readHeader(std::span<const std::uint8_t> bytes, std::uint32_t maxSide,
                       Header& header) {
    if (!hasSignature(bytes)) return "not a PNG file";
    Chunks chunks(bytes);
    Chunk chunk;
    std::string error;
    if (!chunks.next(chunk, error)) return error;
    bool interlaced = false;
    return parseHeader(chunk, maxSide, header, interlaced);
}

std::string decode(std::span<const std::uint8_t> bytes, std::uint32_t maxSide, Decoded& image) {
    // Cleared first and filled by the move at the end, so a failure leaves an empty image and
    // never half of one.
    image = Decoded{};
    if (!hasSignature(bytes)) return "not a PNG file";
    Chunks chunks(bytes);
    Chunk chunk;
    std::string error;
    if (!chunks.next(chunk, error)) return error;
    Header header;
    bool interlaced = false;
    if (error = parseHeader(chunk, maxSide, header, interlaced); !error.empty()) return error;

    Decoded result;
    result.width = header.width;
    result.height = header.height;
    result.depth = header.depth;
    result.colourType = header.colourType;
    std::vector<std::uint8_t> compressed;
    // The IDAT chunks must follow one another directly; this tracks whether their run is still to
    // come, going on or over.
    enum { kBefore, kIn, kAfter } idat = kBefore;
    bool havePalette = false;
    for (;;) {
        // A file that stops before IEND fails here, even when its image data is complete.
        if (!chunks.next(chunk, error)) return error;
        const std::uint32_t type = chunk.type;
        if (!chunk.crcGood) {
            // A damaged chunk that may be skipped counts as absent. It does not even end a run of
            // IDAT chunks, since this jumps past the step that does.
            if (ancillary(type)) continue;
            return chunk.name + ": CRC error";
        }
        if (type == tag("IEND")) break;
        if (type == tag("IDAT")) {
            if (idat == kAfter) return "IDAT chunks apart";
            if (header.colourType == kIndexed && !havePalette) return "no palette";
            idat = kIn;
            // The chunks are cuts of one zlib stream at arbitrary places, so they are joined
            // before inflating.
            compressed.insert(compressed.end(), chunk.data.begin(), chunk.data.end());
            continue;
        }
        // Any other chunk closes the run, and a later IDAT is then refused.
        if (idat == kIn) idat = kAfter;
        if (type == tag("PLTE")) {
            if (havePalette || idat != kBefore) return "PLTE out of place";
            // 768 bytes are 256 entries of three.
            if (chunk.data.size() % 3 != 0 || chunk.data.empty() || chunk.data.size() > 768)
                return "a palette of a bad length";
            // A palette in a grey file means nothing; in a colour file it is a suggestion.
            if (header.colourType == kGrey || header.colourType == kGreyAlpha)
                return "a palette in a grey PNG";
            havePalette = true;
            result.palette.assign(chunk.data.begin(), chunk.data.end());
        } else if (type == tag("tRNS")) {
            // Transparency after the start of the image data is passed over, not refused.
            if (idat != kBefore) continue;
            result.transparency.assign(chunk.data.begin(), chunk.data.end());
        } else if (type == tag("IHDR")) {
            return "a second IHDR";
        } else if (!ancillary(type)) {
            return "unknown critical chunk " + chunk.name;
        }
    }
    if (idat == kBefore) return "no image data";
    if (header.colourType == kIndexed && !havePalette) return "no palette";

    // The filtered rows of every pass, each behind its filter byte.
    const int channels = channelsOf(header.colourType);
    const int bitsPerPixel = channels * header.depth;
    // Filters work on whole bytes, so pixels smaller than a byte count as 1: a 1-bit pixel gives 1
    // / 8 = 0, raised to 1, and four 16-bit channels give 8.
    const std::size_t bpp = std::max(1, bitsPerPixel / 8);
    // A plain image is a single pass over everything, so both kinds go through the same loops.
    const std::span<const Pass> passes = interlaced ? std::span<const Pass>(kAdam7) : kWhole;
    std::size_t size = 0;
    for (const Pass& p : passes) {
        const std::uint32_t w = passSize(header.width, p.x0, p.dx);
        const std::uint32_t h = passSize(header.height, p.y0, p.dy);
        // The + 1 is the row's filter byte. An empty pass has no rows and so no filter bytes: an
        // interlaced image of one pixel has data for the first pass only.
        if (w > 0 && h > 0) size += (rowBytes(w, bitsPerPixel) + 1) * h;
    }
    std::vector<std::uint8_t> raw;
    if (error = inflateAll(compressed, raw, size); !error.empty()) return error;

    result.samples.assign(std::size_t{header.width} * header.height * channels, 0);
    // A depth of 2 gives the mask 3.
    const std::uint32_t sampleMask = header.depth == 16 ? 0xFFFF : (1u << header.depth) - 1;
    std::uint8_t* at = raw.data();
    std::vector<std::uint8_t> zeros;
    for (const Pass& p : passes) {
        const std::uint32_t w = passSize(header.width, p.x0, p.dx);
        const std::uint32_t h = passSize(header.height, p.y0, p.dy);
        if (w == 0 || h == 0) continue;
        const std::size_t bytes = rowBytes(w, bitsPerPixel);
        // Passes are filtered as images of their own, so the row above the first one is zero again
        // for each.
        zeros.assign(bytes, 0);
        const std::uint8_t* previous = zeros.data();
        for (std::uint32_t y = 0; y < h; ++y) {
            const int filter = at[0];
            std::uint8_t* row = at + 1;
            if (!unfilter(filter, row, previous, bytes, bpp))
                return "unknown filter type " + std::to_string(filter);
            // Places the row in the full image. In the pass {4, 0, 8, 8}, y = 1 starts at row 8,
            // column 4, and the next pixel goes to column 12.
            std::uint16_t* out = result.samples.data() +
                                 (std::size_t{p.y0 + y * p.dy} * header.width + p.x0) * channels;
            const std::size_t step = std::size_t{p.dx} * channels;
            std::size_t bit = 0;
            for (std::uint32_t x = 0; x < w; ++x, out += step) {
                for (int c = 0; c < channels; ++c) {
                    if (header.depth == 16) {
                        out[c] = static_cast<std::uint16_t>(row[bit / 8] << 8 | row[bit / 8 + 1]);
                    } else {
                        // Samples below 8 bits fill each byte from its top bit.
                        const unsigned shift = 8 - header.depth - bit % 8;
                        // With depth 2 and bit 4 the shift is 2, so 0b11100100 gives its third
                        // pair, 01. Values are not stretched to a wider range: a 2-bit 3 stays 3.
                        out[c] = static_cast<std::uint16_t>((row[bit / 8] >> shift) & sampleMask);
                    }
                    bit += static_cast<std::size_t>(header.depth);
                }
            }
            // The row was unfiltered in place, which is the form the next row's filter needs.
            previous = row;
            at += bytes + 1;
        }
    }
    image = std::move(result);
    return {};
}

// Expects width * height bytes of indices and three bytes per palette entry in `rgb`; `alpha` is
// not read when alphaEntries is 0. An empty result means that zlib failed.
std::vector<std::uint8_t> encodeIndexed(const std::uint8_t* indices, std::uint32_t width,
                                        std::uint32_t height, const std::uint8_t* rgb, int entries,
                                        const std::uint8_t* alpha, int alphaEntries) {
    std::vector<std::uint8_t> out(kSignature, kSignature + 8);
    std::uint8_t ihdr[13] = {};
    for (int i = 0; i < 4; ++i) {
        ihdr[i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        ihdr[4 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    // The last three bytes stay 0: the standard compression and filter methods, and no
    // interlacing.
    ihdr[8] = 8;
    ihdr[9] = kIndexed;
    putChunk(out, "IHDR", ihdr, sizeof ihdr);
    putChunk(out, "PLTE", rgb, std::size_t(entries) * 3);
    // Must stand between the palette and the image data; decode() too ignores one that comes
    // later.
    if (alphaEntries > 0) putChunk(out, "tRNS", alpha, std::size_t(alphaEntries));

    // Each row behind filter type 0 (none): filters seldom pay on indexed pictures.
    const std::size_t stride = std::size_t{width} + 1;
    // The vector starts out as zeros, so the filter bytes are already in place and only the pixels
    // are copied in behind them.
    std::vector<std::uint8_t> filtered(stride * height);
    for (std::uint32_t y = 0; y < height; ++y)
        std::memcpy(filtered.data() + y * stride + 1, indices + std::size_t{y} * width, width);

    // A small image gets the smallest window that holds it, as the format's reference encoder
    // chooses; the stream's header says so.
    int windowBits = 15;
    if (filtered.size() <= 16384) {
        unsigned half = 1u << (windowBits - 1);
        // For 1000 bytes, 1262 fits into 16384, 8192, 4096 and 2048 but not 1024, which leaves
        // windowBits at 11. The loop cannot go below 9, since the sum is always more than 256.
        while (filtered.size() + 262 <= half) {
            half >>= 1;
            --windowBits;
        }
    }
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        return {};
    // deflateBound() gives the worst case, so a single deflate() call with Z_FINISH has room for
    // everything.
    std::vector<std::uint8_t> compressed(deflateBound(&z, static_cast<uLong>(filtered.size())));
    z.next_in = filtered.data();
    z.avail_in = static_cast<uInt>(filtered.size());
    z.next_out = compressed.data();
    z.avail_out = static_cast<uInt>(compressed.size());
    const bool whole = deflate(&z, Z_FINISH) == Z_STREAM_END;
    // Cuts the buffer from the worst case to the bytes written.
    compressed.resize(compressed.size() - z.avail_out);
    deflateEnd(&z);
    if (!whole) return {};
    // zlib's header names a window no smaller than 512 bytes; the reference encoder writes
    // the smallest power of two that covers the data, down to 256.
    if (filtered.size() <= 16384 && compressed.size() >= 2 && (compressed[0] & 0x0F) == 8 &&
        (compressed[0] & 0xF0) <= 0x70) {
        // The top four bits hold the window's size as a power of two less 8, so `half` is half
        // that window. For 1000 bytes a value of 3 means 2048; half of it, 1024, still covers the
        // data and 512 does not, so it becomes 2. Only the header changes: no match can reach back
        // further than the data is long.
        unsigned cinfo = compressed[0] >> 4;
        unsigned half = 1u << (cinfo + 7);
        if (filtered.size() <= half) {
            do {
                half >>= 1;
                --cinfo;
            } while (cinfo > 0 && filtered.size() <= half);
            const unsigned cmf = (compressed[0] & 0x0Fu) | cinfo << 4;
            // Keeps the upper three bits and clears the five check bits, which are worked out anew
            // because the first byte has changed.
            unsigned flg = compressed[1] & 0xE0u;
            // The two bytes read as one number must divide by 31. 0x2880 leaves 14, so 17 is added
            // and 0x2891 is 335 times 31.
            flg += 0x1F - ((cmf << 8) + flg) % 0x1F; // the header's check bits
            compressed[0] = static_cast<std::uint8_t>(cmf);
            compressed[1] = static_cast<std::uint8_t>(flg);
        }
    }
    // 20000 bytes become chunks of 8192, 8192 and 3616.
    for (std::size_t at = 0; at < compressed.size(); at += kIdatBytes)
        putChunk(out, "IDAT", compressed.data() + at,
                 std::min(kIdatBytes, compressed.size() - at));
    putChunk(out, "IEND", nullptr, 0);
    return out;
}

} // namespace blockshift::platform::png
