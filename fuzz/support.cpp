/*
 * Runs a Game against files held in memory. The rig reads the built pictures once, puts a
 * placeholder for each in a scratch folder and lends the bytes to MemoryFiles, whose slots track
 * each open file and, where a disk is given, the matching disk id. The constructor loads and
 * converts every picture one time; copyPictures then hands those results to later Games without
 * loading again.
 */
#include "support.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

#include "display/pictures.hpp"

namespace blockshift::fuzz {

void fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

std::filesystem::path scratchFolder(const char* target) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path base = "/dev/shm";
    if (!fs::is_directory(base, error)) base = fs::temp_directory_path();
    std::random_device seed;
    const fs::path folder = base / ("blockshift-fuzz-" + std::string(target) + "-" +
                                    std::to_string(seed()) + std::to_string(seed()));
    // Ignores errors here, but create_directories throws if the folder cannot be made.
    fs::remove_all(folder, error);
    fs::create_directories(folder);
    return folder;
}

ScratchFolder::~ScratchFolder() {
    std::error_code error;
    // The error-code overload reports failure without throwing, which would end the process if it
    // left a destructor.
    std::filesystem::remove_all(path, error);
}

std::map<std::string, Bytes> builtPictures() {
    const char* dir = std::getenv("BLOCKSHIFT_ART_DIR");
    const std::filesystem::path art = dir ? dir : BLOCKSHIFT_FUZZ_ART_DIR;
    std::map<std::string, Bytes> pictures;
    for (const char* name : display::kPictureFiles) {
        std::ifstream in(art / name, std::ios::binary);
        Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // A file that cannot be opened also reads as empty, so this one test covers both cases.
        if (bytes.empty()) fail("the built pictures are missing (set BLOCKSHIFT_ART_DIR)");
        pictures[name] = std::move(bytes);
    }
    return pictures;
}

GameRig::GameRig(const char* target, platform::FileSystem* disk) : scratch(target), files(disk) {
    // The PC model finds a name in the folder before it opens it.
    for (const auto& [name, bytes] : real) std::ofstream(dir / name).put(0);
    // Must come before the loads: until the names are in `files`, opening one fails or goes to the
    // disk.
    servePictures();
    Game& g = fresh();
    display::loadSheets(g);
    for (std::uint16_t level = 1; level <= 4; ++level) {
        display::loadLevelPicture(g, level);
        // Each load reuses the one levelPicture buffer, so its result is saved before the next
        // level; level 1 goes to index 0.
        convertedLevels[level - 1] = g.pictures.levelPicture;
    }
    *converted = g.pictures;
}

void GameRig::servePictures() {
    // These are views into `real`, whose vectors must stay unchanged while `files` is in use.
    // Entries under other names are left alone.
    for (const auto& [name, bytes] : real) files.files[name] = bytes;
}

void GameRig::copyPictures(Game& g, std::uint16_t levelIndex) {
    g.pictures.tileSheet = converted->tileSheet;
    g.pictures.winSheet = converted->winSheet;
    g.pictures.levelPicture = convertedLevels[levelIndex % 4];
}

// Finds a slot without reserving it. The callers set `open` only once nothing else can fail, so a
// failed open leaves the slot free.
int MemoryFiles::freeSlot() {
    for (int i = 0; i < 16; ++i)
        if (!slots_[i].open) return i;
    return -1;
}

int MemoryFiles::openForReading(const std::filesystem::path& file) {
    const int id = freeSlot();
    if (id < 0) return -1;
    Slot& s = slots_[id];
    s = Slot{};
    s.name = file.filename().string();
    // A name in `files` wins over the disk, whatever folder was asked for; diskId then stays -1,
    // which is how read and close tell the two apart.
    if (!files.count(s.name)) {
        if (!disk_) return -1;
        s.diskId = disk_->openForReading(file);
        if (s.diskId < 0) return -1;
    }
    s.open = true;
    return id;
}

int MemoryFiles::beginReplace(const std::filesystem::path& file) {
    const int id = freeSlot();
    if (id < 0) return -1;
    Slot& s = slots_[id];
    s = Slot{};
    s.name = file.filename().string();
    if (disk_) {
        s.diskId = disk_->beginReplace(file);
        if (s.diskId < 0) return -1;
    }
    s.open = true;
    s.replacing = true;
    return id;
}

long MemoryFiles::read(int id, std::uint8_t* dst, std::size_t count) {
    if (id < 0 || id >= 16 || !slots_[id].open || slots_[id].replacing) return -1;
    Slot& s = slots_[id];
    if (s.diskId >= 0) return disk_->read(s.diskId, dst, count);
    // The entry is looked up on every read, so changing `files` also affects a file already open.
    // With 10 bytes and the position at 8, a request for 4 gives 2, and the next gives 0.
    const auto bytes = files[s.name];
    const std::size_t n = s.at >= bytes.size() ? 0 : std::min(count, bytes.size() - s.at);
    std::copy_n(bytes.data() + s.at, n, dst);
    s.at += n;
    return static_cast<long>(n);
}

bool MemoryFiles::write(int id, const std::uint8_t* src, std::size_t count) {
    if (id < 0 || id >= 16 || !slots_[id].open || !slots_[id].replacing) return false;
    Slot& s = slots_[id];
    // The disk goes first, so bytes it refuses are not recorded in `written`.
    if (s.diskId >= 0 && !disk_->write(s.diskId, src, count)) return false;
    s.written.insert(s.written.end(), src, src + count);
    return true;
}

bool MemoryFiles::close(int id, bool commit) {
    if (id < 0 || id >= 16 || !slots_[id].open) return false;
    Slot s = std::move(slots_[id]);
    // The slot is freed before the disk close, so it can be reused even if that fails.
    slots_[id] = Slot{};
    bool ok = true;
    if (s.diskId >= 0) ok = disk_->close(s.diskId, commit);
    if (!s.replacing) return ok;
    // Dropping a replacement returns false even when the disk closed it without error.
    if (!commit || !ok) return false;
    // Commits are only recorded here; `files` is not updated, so later reads of a served name
    // still give the old bytes.
    replaced.emplace_back(s.name, std::move(s.written));
    return true;
}

} // namespace blockshift::fuzz
