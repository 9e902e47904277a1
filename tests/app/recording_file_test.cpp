// A recording cut off by a full disk ends at the end of a whole line, so that it replays up to
// there.
#include <gtest/gtest.h>

#include <sstream>

#include "file_size_limit.hpp"
#include "recording_file.hpp"
#include "script/recorder.hpp"
#include "script/script.hpp"
#include "temp_dir.hpp"

namespace blockshift::app {
namespace {

TEST(RecordingFile, AFullDiskLeavesOnlyWholeLines) {
    testing::TempDir dir;
    RecordingFile file;
    std::string error;
    ASSERT_TRUE(file.create(dir / "rec.run", error)) << error;
    const std::string first = "# header\nwait 2\nkey a\n";
    std::string more;
    // Each round adds 20 bytes, 800 in all, far more than the limit below leaves room for.
    for (int i = 0; i < 40; ++i) more += "wait 2\nmove 100 100\n";
    {
        // Fifty bytes past the first part would hold two rounds, one more wait and "mov", so a
        // plain write would be cut inside a line.
        testing::FileSizeLimit limit(first.size() + 50);
        EXPECT_TRUE(file.append(first));
        EXPECT_FALSE(file.append(more));
        EXPECT_TRUE(file.failed());
        // These six bytes would fit under the limit after the first part, so it is the earlier
        // failure that refuses them.
        EXPECT_FALSE(file.append("key b\n")) << "nothing after a gap";
    }
    EXPECT_FALSE(file.close());
    const std::string written = testing::readText(dir / "rec.run");
    // The second append leaves nothing behind, not even those of its lines that had room.
    EXPECT_EQ(written, first);
    std::istringstream in(written);
    run::Script script;
    std::string warning;
    EXPECT_TRUE(run::parseScript(in, script, error, &warning)) << error;
    // A last line cut to "mov" would have brought a warning here.
    EXPECT_EQ(warning, "");
}

TEST(RecordingFile, NeverTakesThePlaceOfAFileOrGoesThroughALink) {
    testing::TempDir dir;
    dir.write("taken.run", {'k'});
    // The link's target doesn't exist, so a test for existence that follows links would take the
    // name for free.
    std::filesystem::create_symlink(dir / "elsewhere.run", dir / "link.run");
    for (const char* name : {"taken.run", "link.run"}) {
        RecordingFile file;
        std::string error;
        EXPECT_FALSE(file.create(dir / name, error));
        EXPECT_EQ(error, (dir / name).string() + " exists already; record into a new file");
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere.run"));
    RecordingFile file;
    std::string error;
    // A missing parent folder is not made; the system's reason follows the path.
    EXPECT_FALSE(file.create(dir / "none" / "rec.run", error));
    EXPECT_EQ(error, (dir / "none" / "rec.run").string() + ": No such file or directory");
}

} // namespace
} // namespace blockshift::app
