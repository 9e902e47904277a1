/*
 * Opens, reads, creates and replaces files through raw descriptors, with an Fd as the owner that
 * closes them. Reading starts at openRegular and goes on through readAll or an FdInput. Writing
 * starts at createNew and goes on through writeAll, to which Replacement adds a temporary name
 * before and a rename after. System errors are passed on in errno until failure turns them into
 * text.
 */
#include "hosts/posix/open_file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace blockshift::platform::posix {

namespace fs = std::filesystem;

Fd& Fd::operator=(Fd&& other) noexcept {
    if (this != &other) {
        // The descriptor held so far is closed first, or it would leak.
        close();
        fd_ = other.release();
    }
    return *this;
}

Fd::~Fd() {
    close();
}

int Fd::release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

bool Fd::close() {
    if (fd_ < 0) return true;
    // Ownership is given up before the call, so the destructor cannot close the same number again
    // when another file may already have it. After EINTR Linux has freed the descriptor, so that
    // counts as closed.
    const int fd = release();
    return ::close(fd) == 0 || errno == EINTR;
}

std::string failure(const fs::path& file, int error) {
    return file.string() + ": " + std::strerror(error);
}

Fd openRegular(const fs::path& file, std::string& error) {
    // Without O_NONBLOCK a FIFO or a device under the name would hold the open for ever; what
    // was opened is what gets checked, so a name changed after any look at it cannot matter.
    Fd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd) {
        error = failure(file, errno);
        return {};
    }
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0) {
        error = failure(file, errno);
        return {};
    }
    if (!S_ISREG(opened.st_mode)) {
        const bool folder = S_ISDIR(opened.st_mode);
        error = file.string() + (folder ? ": is a folder" : ": is not a regular file");
        // No system call has failed here, so errno is set by hand for callers that look at it.
        errno = folder ? EISDIR : EINVAL;
        return {};
    }
    // Only the open had to be non-blocking; later reads get the usual blocking mode back.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

Fd createNew(const fs::path& file, std::string& error, bool* taken, unsigned mode) {
    // O_EXCL alone already refuses a link; O_NOFOLLOW says so where the reader looks.
    Fd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                 static_cast<mode_t>(mode)));
    // Saved at once, before any later call can change errno.
    const int why = errno;
    if (taken) *taken = !fd && why == EEXIST;
    if (!fd) error = why == EEXIST ? file.string() + ": exists already" : failure(file, why);
    return fd;
}

bool readAll(int fd, const fs::path& file, std::size_t limit, std::vector<std::uint8_t>& bytes,
             std::string& error) {
    bytes.clear();
    std::uint8_t chunk[16384];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = failure(file, errno);
            bytes.clear();
            return false;
        }
        if (n == 0) return true;
        // bytes never grows past limit, so the subtraction cannot wrap. With limit 20000, a first
        // chunk of 16384 leaves 3616: a next read of 3616 still fits, one of 3617 fails.
        if (static_cast<std::size_t>(n) > limit - bytes.size()) {
            error = file.string() + ": larger than " + std::to_string(limit) + " bytes";
            bytes.clear();
            return false;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
}

std::string readFile(const fs::path& file, std::size_t limit, std::vector<std::uint8_t>& bytes) {
    std::string error;
    bytes.clear();
    const Fd fd = openRegular(file, error);
    if (fd) readAll(fd.get(), file, limit, bytes, error);
    return error;
}

bool writeAll(int fd, const void* data, std::size_t count) {
    const auto* at = static_cast<const std::uint8_t*>(data);
    while (count > 0) {
        const ssize_t n = ::write(fd, at, count);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            // A write of 0 bytes sets no errno and could repeat for ever, so it is reported as a
            // full disk.
            errno = ENOSPC;
            return false;
        }
        at += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

namespace {
// Atomic, so that replacements begun in different threads get different numbers; the process id in
// the name separates processes.
std::atomic<unsigned> serial{0};
}

Replacement::~Replacement() {
    // commit closes fd_ whether it succeeds or not, so a descriptor still open here means a
    // replacement begun but not committed.
    if (!fd_) return;
    fd_.close();
    ::unlink(temporary_.c_str());
}

bool Replacement::begin(const fs::path& file, std::string& error) {
    file_ = file;
    const std::string base =
        "." + file.filename().string() + ".part" + std::to_string(::getpid()) + "-";
    bool taken = true;
    // Only a taken name is worth another number; any other error would meet the next name too and
    // ends the loop.
    for (int attempt = 0; attempt < 100 && taken; ++attempt) {
        temporary_ = file.parent_path() / (base + std::to_string(++serial));
        fd_ = createNew(temporary_, error, &taken);
    }
    if (fd_) return true;
    // The temporary name means nothing to the user; the folder's reason is the one to give.
    error = taken ? file.string() + ": no free temporary name" : failure(file, errno);
    return false;
}

std::string Replacement::commit() {
    if (!fd_) return file_.string() + ": not begun";
    int why = 0;
    // A close that reports lost writes prevents the rename, so the old file stays.
    if (!fd_.close()) why = errno;
    if (why == 0 && ::rename(temporary_.c_str(), file_.c_str()) != 0) why = errno;
    if (why == 0) return {};
    ::unlink(temporary_.c_str());
    return failure(file_, why);
}

std::string replaceFile(const fs::path& file, std::span<const std::uint8_t> bytes) {
    Replacement out;
    std::string error;
    if (!out.begin(file, error)) return error;
    // The message is made before out is destroyed, whose close and unlink could change errno.
    if (!writeAll(out.fd(), bytes.data(), bytes.size())) return failure(file, errno);
    return out.commit();
}

std::string writeNewFile(const fs::path& file, std::span<const std::uint8_t> bytes, bool* taken) {
    std::string error;
    Fd fd = createNew(file, error, taken);
    if (!fd) return error;
    int why = 0;
    if (!writeAll(fd.get(), bytes.data(), bytes.size())) why = errno;
    // The close runs in either case, but its error counts only if the writing had none.
    if (!fd.close() && why == 0) why = errno;
    if (why == 0) return {};
    ::unlink(file.c_str());
    return failure(file, why);
}

// The base class is built before buffer_, so it starts without a buffer and in a bad state; rdbuf
// attaches the buffer and clears that state. buffer_.fd is a mere copy, and fd_ remains the owner.
FdInput::FdInput(Fd fd) : std::istream(nullptr), fd_(std::move(fd)) {
    buffer_.fd = fd_.get();
    rdbuf(&buffer_);
}

bool FdInput::rewind() {
    if (::lseek(fd_.get(), 0, SEEK_SET) != 0) return false;
    // Without this, bytes buffered before the seek would be delivered first.
    buffer_.reset();
    clear();
    return true;
}

FdInput::Buffer::int_type FdInput::Buffer::underflow() {
    for (;;) {
        const ssize_t n = ::read(fd, bytes, sizeof bytes);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw std::system_error(errno, std::generic_category());
        if (n == 0) return traits_type::eof();
        setg(bytes, bytes, bytes + n);
        // to_int_type makes 255 of a byte 0xFF; a plain signed char would give -1, the value of
        // eof.
        return traits_type::to_int_type(bytes[0]);
    }
}

std::string checkListable(const fs::path& folder) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return failure(folder, errno);
    // readdir returns null both at the end and on an error, and only errno tells them apart, so it
    // has to start at 0.
    errno = 0;
    const bool readable = ::readdir(dir) != nullptr || errno == 0;
    const int why = errno;
    ::closedir(dir);
    return readable ? std::string{} : failure(folder, why);
}

} // namespace blockshift::platform::posix
