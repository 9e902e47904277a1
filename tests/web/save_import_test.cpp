// Files offered to the page as save files: only what the game could have written and loads.
#include <gtest/gtest.h>

#include "save_import.hpp"

namespace blockshift::app {
namespace {

struct ImportCase {
    const char* file;
    std::size_t size;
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

} // namespace
} // namespace blockshift::app
