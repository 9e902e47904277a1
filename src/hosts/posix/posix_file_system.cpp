#include "hosts/posix/posix_file_system.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <ctime>
#include <set>
#include <string>

#include "hosts/posix/open_file.hpp"
#include "hosts/common/temporary_name.hpp"

namespace blockshift::platform {

namespace {

// DOS's read-only attribute is a file without its owner's write bit; root, who may write any
// file, still gets the DOS answer.
bool mayReplace(const char* file) {
    struct stat old {};
    if (::stat(file, &old) != 0) return errno == ENOENT;
    return (old.st_mode & S_IWUSR) != 0 && ::faccessat(AT_FDCWD, file, W_OK, AT_EACCESS) == 0;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// What flock says on a file system that has no locks (NFS without a lock daemon, some FUSE and
// network file systems), as opposed to a lock that another process holds.
bool locksUnsupported(int error) {
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS;
}

// Where locks fail, a temporary file this old is taken for stale: a save takes well under a
// second, so no writer can still be at it.
constexpr time_t kStaleSeconds = 600;

class PosixFileSystem final : public FileSystem {
  public:
    int openForReading(const std::filesystem::path& file) override {
        const int id = freeSlot();
        if (id < 0) return kOpenRefused;
        std::string error;
        posix::Fd fd = posix::openRegular(file, error);
        if (!fd) return errno == EACCES || errno == EPERM ? kOpenRefused : kNoRegularFile;
        slots_[id] = Slot{fd.release(), false, {}, {}};
        return id;
    }

    int beginReplace(const std::filesystem::path& file) override {
        const int id = freeSlot();
        if (id < 0 || !mayReplace(file.c_str())) return -1;
        const std::filesystem::path folder = file.parent_path();
        int fd = -1;
        std::string temporary;
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            temporary = (folder / temporaryName(file.filename().string(),
                                                static_cast<unsigned>(::getpid()), ++serial_))
                            .string();
            std::string error;
            bool taken = false;
            fd = posix::createNew(temporary, error, &taken).release();
            if (fd < 0 && !taken) return -1;
            if (fd >= 0 && !claim(fd, temporary)) {
                ::close(fd);
                fd = -1;
            }
        }
        if (fd < 0) return -1;
        // A replaced file keeps its permissions.
        struct stat old {};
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
        slots_[id] = Slot{};
        if (!s.replacing) {
            ::close(s.fd);
            return true;
        }
        // The file may have been made read-only while the new one was written.
        bool ok = commit && mayReplace(s.target.c_str()) && ::fsync(s.fd) == 0;
        ok = ok && ::rename(s.temporary.c_str(), s.target.c_str()) == 0;
        if (!ok) ::unlink(s.temporary.c_str());
        // The lock goes with the descriptor, once the name it guarded is gone; the sync has
        // already reported any error the writes met.
        ::close(s.fd);
        if (ok) syncFolder(s.target.parent_path());
        return ok;
    }

    void removeStaleTemporaries(const std::filesystem::path& folder) override {
        const std::string key = folder.empty() ? "." : folder.string();
        if (!swept_.insert(key).second) return;
        DIR* dir = ::opendir(key.c_str());
        if (!dir) return;
        const int dirFd = ::dirfd(dir);
        while (const dirent* entry = ::readdir(dir)) {
            if (!isTemporaryName(entry->d_name)) continue;
            const int fd = ::openat(dirFd, entry->d_name,
                                    O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
            if (fd < 0) continue;
            // A writer holds its lock from before the file has its name until after the
            // rename, so a lock that can be had means the writer is gone.
            // Where locks fail, only age can tell: the young files stay.
            struct stat opened {
            }, named{};
            const bool regular = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode);
            const bool locked = regular && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
            const bool old = regular && !locked && locksUnsupported(errno) &&
                             opened.st_mtime + kStaleSeconds < ::time(nullptr);
            if ((locked || old) &&
                ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                sameFile(opened, named))
                ::unlinkat(dirFd, entry->d_name, 0);
            ::close(fd);
        }
        ::closedir(dir);
    }

  private:
    struct Slot {
        int fd = -1;
        bool replacing = false;
        std::string temporary;
        std::filesystem::path target;
    };

    // Locks a new temporary file for the time it is written. A sweep of another process may
    // have taken it for stale between its creation and the lock: then its name is gone. On a
    // file system without locks the file, just made exclusively, is ours all the same, and the
    // sweeps there leave young files alone.
    static bool claim(int fd, const std::string& temporary) {
        struct stat opened {
        }, named{};
        const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        const bool lockless = !locked && locksUnsupported(errno);
        const bool ours = ::fstat(fd, &opened) == 0 && ::lstat(temporary.c_str(), &named) == 0 &&
                          sameFile(opened, named);
        return (locked || lockless) && ours;
    }

    // The rename lives in the folder; without this it may be lost in a power cut.
    static void syncFolder(const std::filesystem::path& folder) {
        const int fd =
            ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;
        ::fsync(fd);
        ::close(fd);
    }

    int freeSlot() const {
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].fd < 0) return static_cast<int>(i);
        return -1;
    }
    bool valid(int id) const {
        return id >= 0 && static_cast<std::size_t>(id) < slots_.size() && slots_[id].fd >= 0;
    }

    std::array<Slot, 16> slots_{};
    unsigned serial_ = 0;
    std::set<std::string> swept_;
};

} // namespace

FileSystem& posixFileSystem() {
    static PosixFileSystem instance;
    return instance;
}

} // namespace blockshift::platform
