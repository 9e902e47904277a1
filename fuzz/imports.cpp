// What the page hands the program from outside: a file offered as a save (its name and its
// size, a JavaScript number) is taken only as a name the game writes and 640 bytes, and a
// replayed script read a piece at a time gets the verdict of the whole script, whatever the
// pieces' size and however short the page's reads.
//   input: 1 byte piece size, 8 bytes the size as a double's bits, the name up to a 0 byte,
//   then the script
#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>

#include "records/save_file.hpp"
#include "save_import.hpp"
#include "script/script.hpp"
#include "script_pieces.hpp"
#include "support.hpp"

namespace blockshift::fuzz {
namespace {

// The page sends no name longer than this.
constexpr std::size_t kLongestName = 255;
constexpr std::size_t kMaxInput = 4096;

bool savesName(std::string_view name) {
    const std::size_t dot = name.find('.');
    if (dot < 1 || dot > 7 || name.size() != dot + 4) return false;
    for (std::size_t i = 0; i < dot; ++i)
        if (name[i] < 'a' || name[i] > 'z') return false;
    return name.substr(dot, 3) == ".lv" && name[dot + 3] >= '1' && name[dot + 3] <= '4';
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

void checkSave(std::string_view fileName, double pageSize) {
    const std::uint64_t size = app::sizeFromPage(pageSize);
    check(size == records::kSaveFileBytes ? pageSize == records::kSaveFileBytes : true,
          "a size that is no 640 from the page became 640");
    const app::SaveImport got = app::checkSaveImport(fileName, size);
    if (got.ok) {
        check(size == records::kSaveFileBytes, "a save of another size is taken");
        check(savesName(got.name), "a name the game does not write is taken");
        check(got.name == lower(fileName), "the name kept is not the file's in small letters");
    } else {
        check(got.name.find('"' + std::string(fileName) + '"') != std::string::npos,
              "a refusal does not name the file");
    }
}

void checkPieces(const std::string& text, std::size_t pieceBytes) {
    std::istringstream whole(text);
    std::string wholeWarning, warning;
    bool captures = false;
    const std::string wholeError = run::checkScript(whole, wholeWarning, captures);
    // Reads of a few bytes at most, fewer than the piece wants.
    const std::size_t most = pieceBytes / 2 + 1;
    const auto read = [&text, most](char* to, std::size_t size, std::uint64_t from) {
        if (from >= text.size()) return std::size_t{0};
        const std::size_t n = std::min({size, most, text.size() - static_cast<std::size_t>(from)});
        std::memcpy(to, text.data() + from, n);
        return n;
    };
    const auto pieces = app::ScriptPieces::open(read, pieceBytes);
    check(run::checkScript(*pieces, warning, captures) == wholeError,
          "the pieces' verdict differs from the whole script's");
    check(warning == wholeWarning, "the pieces' warning differs from the whole script's");
}

} // namespace
} // namespace blockshift::fuzz

using namespace blockshift;
using namespace blockshift::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 9 || size > kMaxInput) return -1;
    const std::size_t pieceBytes = std::size_t{data[0]} + 1;
    double pageSize = 0;
    std::memcpy(&pageSize, data + 1, sizeof pageSize);
    const std::string_view rest(reinterpret_cast<const char*>(data + 9), size - 9);
    const std::size_t end = std::min(rest.find('\0'), rest.size());
    const std::string_view name = rest.substr(0, std::min(end, kLongestName));
    checkSave(name, pageSize);
    checkPieces(std::string(end < rest.size() ? rest.substr(end + 1) : std::string_view{}),
                pieceBytes);
    return 0;
}
