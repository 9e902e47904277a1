#pragma once
// What the fuzz targets share: a folder of their own, DOS files served from memory, a reader
// of the fuzzer's bytes, and a failure that stops the fuzzer with the invariant it broke.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "state/game.hpp"
#include "pc/file_system.hpp"
#include "hosts/headless/headless_host.hpp"
#include "pc/pc.hpp"

namespace blockshift::fuzz {

using Bytes = std::vector<std::uint8_t>;

// Reports the broken invariant and aborts, which libFuzzer records as a crash.
[[noreturn]] void fail(const char* what);
inline void check(bool ok, const char* what) {
    if (!ok) fail(what);
}

// A fresh, empty folder for this process, on a memory file system where there is one.
std::filesystem::path scratchFolder(const char* target);

// A scratch folder that goes with everything in it when the process ends.
class ScratchFolder {
  public:
    explicit ScratchFolder(const char* target) : path(scratchFolder(target)) {}
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path path;
};

// The six pictures the build drew (BLOCKSHIFT_ART_DIR, else the build's own art folder).
std::map<std::string, Bytes> builtPictures();

// DOS files whose bytes live in memory. A file must also have an entry in the folder, since
// the PC model finds names there; its contents on the disk are never read. Files it does not
// hold are passed to `disk` (when given), so saves can still be real files.
class MemoryFiles final : public platform::FileSystem {
  public:
    explicit MemoryFiles(platform::FileSystem* disk = nullptr) : disk_(disk) {}

    // By file name, what reads give; the bytes are not copied and must outlive the reads.
    std::map<std::string, std::span<const std::uint8_t>> files;
    // Committed replacements by name, in the order of their commits.
    std::vector<std::pair<std::string, Bytes>> replaced;

    int openForReading(const std::filesystem::path& file) override;
    int beginReplace(const std::filesystem::path& file) override;
    long read(int id, std::uint8_t* dst, std::size_t count) override;
    bool write(int id, const std::uint8_t* src, std::size_t count) override;
    bool close(int id, bool commit) override;
    void removeStaleTemporaries(const std::filesystem::path& folder) override {
        if (disk_) disk_->removeStaleTemporaries(folder);
    }

  private:
    struct Slot {
        bool open = false;
        bool replacing = false;
        std::string name;
        std::size_t at = 0;
        Bytes written;
        int diskId = -1; // the id on `disk_` when the file is not held here
    };
    int freeSlot();
    platform::FileSystem* disk_;
    Slot slots_[16];
};

// A headless host whose DOS files are `files`.
class FilesHost : public platform::HeadlessHost {
  public:
    FilesHost(const std::filesystem::path& dir, platform::FileSystem& files, bool mouse)
        : HeadlessHost(dir, mouse), files_(files) {}
    platform::FileSystem& fileSystem() override { return files_; }

  private:
    platform::FileSystem& files_;
};

// The one Game of a target, built anew in the same memory for each input, with no
// allocation of its own.
class GameSlot {
  public:
    Game& fresh(platform::Pc& pc) { return game_.emplace(pc); }
    Game& operator*() { return *game_; }
    void clear() { game_.reset(); } // before its PC goes

  private:
    std::optional<Game> game_;
};

// A Game on a headless PC in a scratch folder that holds the six built pictures, served from
// memory (other files from `disk`, when given). fresh() builds a new Game for each input;
// `converted` holds the pictures as start-up and level set-up convert them.
class GameRig {
  public:
    explicit GameRig(const char* target, platform::FileSystem* disk = nullptr);
    Game& fresh() { return game.fresh(pc); }

    ScratchFolder scratch;
    const std::filesystem::path& dir = scratch.path;
    std::map<std::string, Bytes> real = builtPictures();
    MemoryFiles files;
    FilesHost host{dir, files, false};
    platform::Pc pc{host};
    GameSlot game;
    std::unique_ptr<PictureBuffers> converted = std::make_unique<PictureBuffers>();
    std::array<std::array<std::uint8_t, kScreenBytes>, 4> convertedLevels{};
    void servePictures(); // puts the built pictures back into `files`
    void copyPictures(Game& g, std::uint16_t levelIndex); // the converted ones into g
};

// Takes fields from the fuzzer's bytes; past the end every field is 0.
class Reader {
  public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    std::size_t left() const { return done() ? 0 : size_ - at_; }
    std::uint8_t byte() { return done() ? 0 : data_[at_++]; }
    std::uint16_t word() {
        const std::uint16_t low = byte();
        return static_cast<std::uint16_t>(low | byte() << 8);
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

} // namespace blockshift::fuzz
