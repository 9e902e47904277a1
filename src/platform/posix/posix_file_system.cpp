/*
 * Reads files and replaces them whole through POSIX calls, keeping a table of 16 slots whose index
 * is the id the caller gets. A replacement is written to a temporary file beside its target; close
 * then either syncs it and renames it over the target, or removes it. All users of posixFileSystem
 * share the one table, and a slot becomes free again only through close.
 */
#include "platform/posix/posix_file_system.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>

namespace blockshift::platform {

namespace {

class PosixFileSystem final : public FileSystem {
  public:
    int openForReading(const std::filesystem::path& file) override {
        const int id = freeSlot();
        if (id < 0) return -1;
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return -1;
        slots_[id] = Slot{fd, false, {}, {}};
        return id;
    }

    int beginReplace(const std::filesystem::path& file) override {
        const int id = freeSlot();
        if (id < 0) return -1;
        // A leading dot keeps the temporary name out of every DOS name lookup.
        const std::string prefix =
            (file.parent_path() / ("." + file.filename().string() + ".tmp")).string();
        int fd = -1;
        std::string temporary;
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            temporary = prefix + std::to_string(::getpid()) + "-" + std::to_string(++serial_);
            // O_EXCL makes the open fail with EEXIST if the name is taken, so a file left behind
            // is not written into. The next attempt has a new serial number; for other errors a
            // new name would not help.
            fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST) return -1;
        }
        if (fd < 0) return -1;
        // A replaced file keeps its permissions.
        struct stat old {};
        // The mask drops the file type and keeps the mode bits. If there is no old file, the mode
        // stays 0666 less the umask.
        if (::stat(file.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
        slots_[id] = Slot{fd, true, temporary, file};
        return id;
    }

    long read(int id, std::uint8_t* dst, std::size_t count) override {
        if (!valid(id)) return -1;
        std::size_t done = 0;
        while (done < count) {
            const ssize_t n = ::read(slots_[id].fd, dst + done, count - done);
            if (n < 0 && errno == EINTR) continue;
            // An error gives -1 even if earlier rounds of this call read some bytes.
            if (n < 0) return -1;
            if (n == 0) break;
            done += static_cast<std::size_t>(n);
        }
        return static_cast<long>(done);
    }

    bool write(int id, const std::uint8_t* src, std::size_t count) override {
        if (!valid(id)) return false;
        std::size_t done = 0;
        while (done < count) {
            const ssize_t n = ::write(slots_[id].fd, src + done, count - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    bool close(int id, bool commit) override {
        if (!valid(id)) return false;
        Slot s = slots_[id];
        // The slot is freed before the outcome is known: the id is spent even when the commit
        // fails, and a second close of it returns false.
        slots_[id] = Slot{};
        if (!s.replacing) {
            ::close(s.fd);
            return true;
        }
        // The data must reach the disk before the rename gives it the target's name; the other way
        // round, a power cut could leave the target with its new name but not its contents.
        bool ok = commit && ::fsync(s.fd) == 0;
        // The call stands before the && so that the descriptor is closed even when nothing is
        // committed or the sync failed.
        ok = ::close(s.fd) == 0 && ok;
        ok = ok && ::rename(s.temporary.c_str(), s.target.c_str()) == 0;
        if (!ok) {
            ::unlink(s.temporary.c_str());
            return false;
        }
        syncFolder(s.target.parent_path());
        return true;
    }

  private:
    struct Slot {
        int fd = -1;
        bool replacing = false;
        std::string temporary;
        std::filesystem::path target;
    };

    // The rename lives in the folder; without this it may be lost in a power cut.
    static void syncFolder(const std::filesystem::path& folder) {
        const int fd =
            ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;
        ::fsync(fd);
        ::close(fd);
    }

    int freeSlot() const {
        // A descriptor of -1 marks a free slot; the lowest one is taken.
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].fd < 0) return static_cast<int>(i);
        return -1;
    }
    bool valid(int id) const {
        return id >= 0 && static_cast<std::size_t>(id) < slots_.size() && slots_[id].fd >= 0;
    }

    std::array<Slot, 16> slots_{};
    unsigned serial_ = 0;
};

} // namespace

FileSystem& posixFileSystem() {
    static PosixFileSystem instance;
    return instance;
}

} // namespace blockshift::platform
