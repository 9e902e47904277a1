/*
 * Writes the save files that scenes load and reads back the captures they leave. A State reads its
 * JSON file once and then finds values by searching the text: raw cuts out the rest of a key's
 * line, and the other getters convert that piece. This works as long as each value stands on one
 * line. The picture helpers take frames and pictures in the same 320-pixel layout, addressed
 * through screenOffset.
 */
#include "scene_fixture.hpp"

#include <array>
#include <cctype>

#include "data/best_times_text.hpp"

namespace blockshift::testing {

namespace {
// Every save file ends with these 30 bytes.
constexpr std::array<std::uint8_t, 30> kSaveTail{
    0x78, 0x69, 0x67, 0x65, 0x74, 0x20, 0x72, 0x65, 0x61, 0x64, 0x79, 0x00, 0x7E, 0x7D, 0x70,
    0x6C, 0x61, 0x79, 0x65, 0x72, 0x20, 0x31, 0xFF, 0x78, 0x69, 0x67, 0x65, 0x74, 0x20, 0x72,
};
} // namespace

// Writes three blocks with nothing between them: board, best-times text, tail. The stream closes
// on return, so a script played afterwards finds the whole file.
void SceneTest::writeSave(const std::string& name, const Board& board) {
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(board.data()), board.size());
    out.write(reinterpret_cast<const char*>(data::kBuiltInBestTimesText.data()),
              data::kBuiltInBestTimesText.size());
    out.write(reinterpret_cast<const char*>(kSaveTail.data()), kSaveTail.size());
}

State::State(const std::string& file) : text_(read(file)) {
    EXPECT_FALSE(text_.empty()) << file << " was not written";
}

// For a line holding "moveCount": 4, this returns 4 without the comma. A string keeps its quotes,
// so callers compare with "\"mouse\"". A missing key fails the test and gives an empty text, on
// which number then throws.
std::string State::raw(const std::string& key) const {
    const std::string label = "\"" + key + "\": ";
    const auto at = text_.find(label);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no " << key;
        return {};
    }
    const auto begin = at + label.size();
    auto end = text_.find('\n', begin);
    if (text_[end - 1] == ',') --end;
    return text_.substr(begin, end - begin);
}

std::vector<int> State::numbers(const std::string& key) const {
    std::vector<int> values;
    const std::string r = raw(key);
    for (std::size_t i = 0; i < r.size();) {
        if (!std::isdigit(static_cast<unsigned char>(r[i]))) {
            ++i;
            continue;
        }
        // Receives how many characters stoi took, so the scan goes on after the whole number: [0,
        // 12] gives 0 and 12, not 0, 1 and 2.
        std::size_t used = 0;
        values.push_back(std::stoi(r.substr(i), &used));
        i += used;
    }
    return values;
}

Board State::board(const std::string& key) const {
    Board b{};
    const auto v = numbers(key);
    EXPECT_EQ(v.size(), b.size());
    // Bounded by both sizes, so a value of the wrong length is reported above and the missing
    // cells stay 0.
    for (std::size_t i = 0; i < b.size() && i < v.size(); ++i)
        b[i] = static_cast<std::uint8_t>(v[i]);
    return b;
}

std::vector<std::string> State::strings(const std::string& key) const {
    std::vector<std::string> values;
    const std::string r = raw(key);
    // Takes the text between each pair of quotes, blanks included, and goes on after the closing
    // one. Escaped quotes are not recognised.
    for (std::size_t i = r.find('"'); i != std::string::npos; i = r.find('"', i)) {
        const auto end = r.find('"', i + 1);
        values.push_back(r.substr(i + 1, end - i - 1));
        i = end + 1;
    }
    return values;
}

int differences(const FrameBuffer& a, const FrameBuffer& b, std::initializer_list<Rect> ignore) {
    int n = 0;
    for (std::uint16_t y = 0; y < 200; ++y)
        for (std::uint16_t x = 0; x < 320; ++x) {
            bool skip = false;
            for (const Rect& r : ignore) skip |= pointInRect(r, x, y);
            if (!skip && a[screenOffset(x, y)] != b[screenOffset(x, y)]) ++n;
        }
    return n;
}

bool showsPicture(const FrameBuffer& frame, unsigned x, unsigned y, const std::uint8_t* picture,
                  unsigned px, unsigned py, unsigned width, unsigned rows) {
    for (unsigned r = 0; r < rows; ++r)
        for (unsigned c = 0; c < width; ++c)
            if (frame[screenOffset(x + c, y + r)] != picture[screenOffset(px + c, py + r)])
                return false;
    return true;
}

int count(const FrameBuffer& frame, Rect r, std::uint8_t colour) {
    int n = 0;
    for (unsigned y = r.y1; y <= r.y2; ++y)
        for (unsigned x = r.x1; x <= r.x2; ++x) n += frame[screenOffset(x, y)] == colour;
    return n;
}

} // namespace blockshift::testing
