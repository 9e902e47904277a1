// blockshift-picture to-png FILE.vga OUT.png
// blockshift-picture from-png IN.png FILE.vga
// Converts between the game's planar picture files and PNGs in the game's palette, so the
// pictures can be repainted in any paint program.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.hpp"
#include "hosts/common/native_files.hpp"
#include "convert.hpp"

namespace {

constexpr const char* kProgram = "blockshift-picture";

// Usage errors get this text alone; a standard option is answered with it and kDetails together.
constexpr std::string_view kSynopsis = "usage: blockshift-picture to-png FILE.vga OUT.png\n"
                                       "       blockshift-picture from-png IN.png FILE.vga\n"
                                       "       blockshift-picture --help | --version\n";

constexpr std::string_view kDetails =
    "Converts the game's picture files (320 x 200 pixels in colours 0 to 31 of the game's\n"
    "palette, as five bit-planes) to PNG and back, so the art can be repainted in any paint\n"
    "program.\n"
    "\n"
    "  to-png    writes an indexed PNG whose palette is the game's.\n"
    "  from-png  reads a 320 x 200 PNG whose every pixel is exactly, and opaquely, one of\n"
    "            the colours 0 to 31 as to-png's palette shows them: an RGB, RGBA or grey one,\n"
    "            or an indexed one, whose pixels are the colours their palette entries show\n"
    "            in whatever order the palette has them (to-png's output comes back byte for\n"
    "            byte). Entries 1 and 19 are the same colour, which becomes 1 unless an\n"
    "            indexed PNG has it at entry 19: keep a picture in to-png's palette to keep\n"
    "            its 19s. Any other pixel is refused, naming the first one's place and colour.\n"
    "The output is written whole or not at all.\n"
    "\n"
    "Exit status: 0 on success, 1 when a file cannot be read, written or converted (one line\n"
    "on standard error says why), 2 for a bad command line.\n";

} // namespace

// Checks the command line in stages (standard option, command, number of files), so that the
// message names the first thing wrong, then hands both paths to the converter.
int convert(int argc, char** argv) {
    using namespace blockshift;
    namespace native = platform::native;
    // From here on args replaces argv, and argc is recounted from it so that each index test below
    // is made against the list that is really indexed.
    const std::vector<std::string> args = native::utf8Arguments(argc, argv);
    argc = static_cast<int>(args.size());
    // Only in the place of the command: the files after it may have any name.
    if (argc > 1)
        if (const auto standard = cli::standardOption(args[1]); standard != cli::Standard::none)
            return cli::answer(standard, kProgram, kSynopsis, kDetails);
    // An empty mode stands for a missing command, which gets its own message below.
    const std::string mode = argc > 1 ? args[1] : "";
    if (mode != "to-png" && mode != "from-png")
        return cli::usageError(kProgram,
                               mode.empty() ? "no command given" : "unknown command '" + mode + "'",
                               kSynopsis);
    // Four are the program name, the command and two files. Past this line args[2] and args[3]
    // exist.
    if (argc != 4) return cli::usageError(kProgram, mode + " needs two files", kSynopsis);
    const std::filesystem::path from = native::pathFromUtf8(args[2]);
    const std::filesystem::path to = native::pathFromUtf8(args[3]);
    // The command was checked above, so whatever is not to-png here is from-png. Both take the
    // source first and the destination second.
    const std::string problem = mode == "to-png" ? picture::planarToPng(from, to)
                                                 : picture::pngToPlanar(from, to);
    // An empty string means success. A failed conversion gives 1, which keeps it apart from a bad
    // command line.
    if (!problem.empty()) {
        std::fprintf(stderr, "%s: %s\n", kProgram, problem.c_str());
        return 1;
    }
    return 0;
}

int main(int argc, char** argv) {
    // convert is handed over, not called here, so its result reaches main only through guarded.
    return blockshift::cli::guarded(kProgram, convert, argc, argv);
}
