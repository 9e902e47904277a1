/*
 * Implements file access on C stdio, handing out integer ids that index a fixed table of slots. A
 * replacement is written under a temporary name beside its target, and close either renames it
 * over the target or deletes it, so the target keeps its old content until the new file is
 * complete. A slot counts as taken while its stream pointer is set; the two opening calls fill it
 * and close empties it for reuse.
 */
#include <array>
#include <cstdio>
#include <string>
#include <system_error>

#include "platform/file_system.hpp"
#include "platform/host.hpp"

namespace blockshift::platform {

namespace {

class StandardFileSystem final : public FileSystem {
  public:
    int openForReading(const std::filesystem::path& file) override {
        const int id = freeSlot();
        if (id < 0) return -1;
        slots_[id].f = std::fopen(file.string().c_str(), "rb");
        return slots_[id].f ? id : -1;
    }

    int beginReplace(const std::filesystem::path& file) override {
        const int id = freeSlot();
        if (id < 0) return -1;
        Slot& s = slots_[id];
        // A leading dot keeps the temporary name out of every DOS name lookup.
        for (int attempt = 0; attempt < 100 && !s.f; ++attempt) {
            // Replacing a.lv1 tries .a.lv1.tmp1 first; the serial runs on across calls, so a retry
            // gets a new name.
            s.temporary = file.parent_path() /
                          ("." + file.filename().string() + ".tmp" + std::to_string(++serial_));
            // The x makes fopen fail if the name exists, so a leftover file is passed over, not
            // overwritten.
            s.f = std::fopen(s.temporary.string().c_str(), "wbx");
        }
        if (!s.f) return -1;
        s.target = file;
        s.replacing = true;
        return id;
    }

    long read(int id, std::uint8_t* dst, std::size_t count) override {
        if (!valid(id)) return -1;
        const std::size_t n = std::fread(dst, 1, count, slots_[id].f);
        return std::ferror(slots_[id].f) ? -1 : static_cast<long>(n);
    }

    bool write(int id, const std::uint8_t* src, std::size_t count) override {
        if (!valid(id)) return false;
        return std::fwrite(src, 1, count, slots_[id].f) == count;
    }

    bool close(int id, bool commit) override {
        if (!valid(id)) return false;
        Slot& s = slots_[id];
        bool ok = true;
        if (s.replacing) {
            ok = commit && std::fflush(s.f) == 0 && !std::ferror(s.f);
            // fclose stands first so that it runs even when ok is already false.
            ok = std::fclose(s.f) == 0 && ok;
            std::error_code error;
            if (ok) std::filesystem::rename(s.temporary, s.target, error);
            if (!ok || error) {
                // remove overwrites error, so ok has to carry the failure.
                std::filesystem::remove(s.temporary, error);
                ok = false;
            }
        } else {
            std::fclose(s.f);
        }
        s = Slot{};
        return ok;
    }

  private:
    struct Slot {
        std::FILE* f = nullptr;
        bool replacing = false;
        std::filesystem::path temporary, target;
    };

    int freeSlot() const {
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (!slots_[i].f) return static_cast<int>(i);
        return -1;
    }
    bool valid(int id) const {
        return id >= 0 && static_cast<std::size_t>(id) < slots_.size() && slots_[id].f;
    }

    std::array<Slot, 16> slots_{};
    unsigned serial_ = 0;
};

} // namespace

FileSystem& standardFileSystem() {
    static StandardFileSystem instance;
    return instance;
}

FileSystem& Host::fileSystem() {
    return standardFileSystem();
}

} // namespace blockshift::platform
