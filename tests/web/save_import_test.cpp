// Files offered to the page as save files: only what the game could have written and loads.
#include <gtest/gtest.h>

#include <limits>

#include "save_import.hpp"

namespace blockshift::app {
namespace {

struct ImportCase {
    const char* file;
    std::uint64_t size;
    const char* kept; // the name kept, or nullptr when refused
};

const ImportCase kCases[] = {
    {"mine.lv1", 640, "mine.lv1"},
    {"MOUSE.LV4", 640, "mouse.lv4"},
    {"abcdefg.lv2", 640, "abcdefg.lv2"},
    {"abcdefgh.lv2", 640, nullptr}, // 8 letters: no field
    {"mine.lv5", 640, nullptr},
    {"mine.lv", 640, nullptr},
    {"mine.lv1.txt", 640, nullptr},
    {"mine", 640, nullptr},
    {".lv1", 640, nullptr},
    {"my file.lv1", 640, nullptr},
    {"../x.lv1", 640, nullptr},
    {"a1.lv1", 640, nullptr},
    {"mine.lv1", 639, nullptr},
    {"mine.lv1", 641, nullptr},
    {"mine.lv1", 0, nullptr},
    {"Mine.Lv3", 640, "mine.lv3"},
    {"mine.lv1", 4294967936, nullptr}, // 640 more than 2^32: no wrapping round to 640
    {"mine.lv1", 640 + (std::uint64_t{1} << 53), nullptr},
};

TEST(SaveImport, TakesTheGamesOwnNamesAndSizeOnly) {
    for (const ImportCase& c : kCases) {
        SCOPED_TRACE(c.file + std::string(" ") + std::to_string(c.size));
        const SaveImport got = checkSaveImport(c.file, c.size);
        EXPECT_EQ(got.ok, c.kept != nullptr) << got.name;
        if (c.kept)
            EXPECT_EQ(got.name, c.kept);
        else
            EXPECT_NE(got.name.find(c.file), std::string::npos) << "the message names the file";
    }
}

// The page's sizes are JavaScript numbers.
TEST(SaveImport, SizesFromThePageStayWhole) {
    EXPECT_EQ(sizeFromPage(640), 640u);
    EXPECT_EQ(sizeFromPage(4294967936.0), 4294967936u);
    EXPECT_EQ(sizeFromPage(9007199254740992.0), std::uint64_t{1} << 53);
    for (const double nonsense :
         {-1.0, -0.5, 640.5, 1e300, std::numeric_limits<double>::quiet_NaN(),
          std::numeric_limits<double>::infinity()})
        EXPECT_EQ(sizeFromPage(nonsense), UINT64_MAX) << nonsense;
    EXPECT_FALSE(checkSaveImport("mine.lv1", sizeFromPage(-1)).ok);
}

} // namespace
} // namespace blockshift::app
