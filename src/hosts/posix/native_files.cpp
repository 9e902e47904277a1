// The safe file layer on POSIX: open_file.hpp and the POSIX file system.
#include "hosts/common/native_files.hpp"

#include <unistd.h>

#include <cerrno>

#include "hosts/posix/open_file.hpp"
#include "hosts/posix/posix_file_system.hpp"

namespace blockshift::platform::native {

std::filesystem::path pathFromUtf8(const std::string& text) {
    // A POSIX path is made of plain bytes, so the text is taken over without conversion.
    return text;
}

std::vector<std::string> utf8Arguments(int argc, char** argv) {
    return {argv, argv + argc};
}

std::string readFile(const std::filesystem::path& file, std::size_t limit,
                     std::vector<std::uint8_t>& bytes) {
    return posix::readFile(file, limit, bytes);
}

std::string readStart(const std::filesystem::path& file, std::size_t count,
                      std::vector<std::uint8_t>& bytes) {
    std::string error;
    bytes.clear();
    const posix::Fd in = posix::openRegular(file, error);
    if (!in) return error;
    bytes.resize(count);
    std::size_t got = 0;
    // One read may return less than was asked for, so it is repeated until count bytes are there
    // or the file ends. With count 4096 and a file of 100 bytes, got stops at 100 and bytes is cut
    // to that, without an error.
    while (got < count) {
        const ssize_t n = ::read(in.get(), bytes.data() + got, count - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            bytes.clear();
            return posix::failure(file, errno);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return {};
}

std::string replaceFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    return posix::replaceFile(file, bytes);
}

std::string writeNewFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                         bool* taken) {
    return posix::writeNewFile(file, bytes, taken);
}

std::string checkListable(const std::filesystem::path& folder) {
    return posix::checkListable(folder);
}

namespace {

// Puts the buffer of the FdInput it owns behind the InputStream interface. Both streams read
// through that one buffer, but each has its own state flags.
class FdStream final : public InputStream {
  public:
    FdStream(const std::filesystem::path& file, posix::Fd fd) : file_(file), in_(std::move(fd)) {
        rdbuf(in_.rdbuf());
    }
    std::string rewind() override {
        if (!in_.rewind()) return posix::failure(file_, errno);
        // in_.rewind() has cleared the flags of in_ only; an end of file met earlier would still
        // stop reads from this stream.
        clear();
        return {};
    }

  private:
    std::filesystem::path file_;
    posix::FdInput in_;
};

} // namespace

std::unique_ptr<InputStream> openInput(const std::filesystem::path& file, std::string& error) {
    posix::Fd fd = posix::openRegular(file, error);
    if (!fd) return nullptr;
    return std::make_unique<FdStream>(file, std::move(fd));
}

std::unique_ptr<InputStream> standardInput() {
    // The stream closes its descriptor when it is destroyed, so it gets a duplicate and descriptor
    // 0 stays open. The two share one read position. The name "stdin" serves only for messages.
    return std::make_unique<FdStream>("stdin", posix::Fd(::dup(STDIN_FILENO)));
}

FileSystem& fileSystem() {
    return posixFileSystem();
}

} // namespace blockshift::platform::native
