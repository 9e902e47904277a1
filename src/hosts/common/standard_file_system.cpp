/*
 * Implements FileSystem with the standard library alone, on a fixed table of 16 slots whose
 * indexes are the ids handed out. A slot is free while its f is null, so every id that was opened
 * has to go through close to be usable again. Files to read are opened under their own name,
 * whereas a replacement is written to a temporary file beside its target and renamed over it by
 * close with commit. The process shares one instance.
 */
#include <array>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <system_error>

#include "pc/file_system.hpp"
#include "pc/host.hpp"
#include "hosts/common/temporary_name.hpp"

namespace blockshift::platform {

namespace {

namespace fs = std::filesystem;

// A rename may need rights on the folder only, so a write-protected target would not stop it; this
// check does. A target that does not exist yet is fine.
bool mayReplace(const fs::path& file) {
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (!fs::exists(status)) return true;
    return (status.permissions() & fs::perms::owner_write) != fs::perms::none;
}

class StandardFileSystem final : public FileSystem {
  public:
    int openForReading(const fs::path& file) override {
        const int id = freeSlot();
        if (id < 0) return kOpenRefused;
        // Standard C++ cannot open without the risk of waiting, nor tell what it opened:
        // the name is checked just before.
        std::error_code error;
        if (!fs::is_regular_file(file, error)) return kNoRegularFile;
        slots_[id].f = std::fopen(file.string().c_str(), "rb");
        return slots_[id].f ? id : kOpenRefused;
    }

    int beginReplace(const fs::path& file) override {
        const int id = freeSlot();
        if (id < 0 || !mayReplace(file)) return -1;
        Slot& s = slots_[id];
        for (int attempt = 0; attempt < 100 && !s.f; ++attempt) {
            s.temporary =
                file.parent_path() / temporaryName(file.filename().string(), owner_, ++serial_);
            // The x makes the open fail when the name exists, so no other file is truncated; the
            // next attempt has a new serial.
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
        // A count below the one asked for, down to 0, means the end of the file; only a stream
        // error gives -1.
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
            // Buffered bytes may meet a full disk only at the flush, so success is judged after
            // it.
            ok = commit && std::fflush(s.f) == 0 && !std::ferror(s.f);
            // fclose stands first so that it runs even when ok is already false, and before the
            // rename, which some systems refuse for an open file. The permission is asked again
            // because it may have changed during the writing.
            ok = std::fclose(s.f) == 0 && ok && mayReplace(s.target);
            std::error_code error;
            if (ok) fs::rename(s.temporary, s.target, error);
            if (!ok || error) {
                fs::remove(s.temporary, error);
                ok = false;
            }
        } else {
            std::fclose(s.f);
        }
        s = Slot{};
        return ok;
    }

    void removeStaleTemporaries(const fs::path& folder) override {
        // The folder is marked before it is listed, so a sweep that fails is not tried again by
        // this process.
        if (!swept_.insert(folder.string()).second) return;
        std::error_code error;
        for (fs::directory_iterator it(folder.empty() ? "." : folder, error), end;
             !error && it != end; it.increment(error)) {
            // Entries have error codes of their own: a failure in error would end the loop, while
            // one bad entry is just passed over.
            std::error_code statusError;
            if (isTemporaryName(it->path().filename().string()) &&
                it->is_regular_file(statusError)) {
                std::error_code removeError;
                fs::remove(it->path(), removeError);
            }
        }
    }

  private:
    struct Slot {
        std::FILE* f = nullptr;
        bool replacing = false;
        fs::path temporary, target;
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
    // Tells this process's temporary names from those of another in the same folder.
    std::uint64_t owner_ = std::random_device{}();
    std::uint64_t serial_ = 0;
    std::set<std::string> swept_;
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
