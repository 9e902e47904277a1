// DOS files: handles over the host's file system, with the error codes DOS gives in AX.
#include "pc/dos_name.hpp"
#include "pc/pc.hpp"
#include "pc/pc_state.hpp"

namespace blockshift::platform {

namespace {

constexpr std::uint16_t kFileNotFound = 2;
constexpr std::uint16_t kPathNotFound = 3;
constexpr std::uint16_t kTooManyOpenFiles = 4;
constexpr std::uint16_t kAccessDenied = 5;
constexpr std::uint16_t kInvalidHandle = 6;
constexpr std::uint16_t kWriteFault = 0x1D;
constexpr std::uint16_t kReadFault = 0x1E;

DosResult failure(std::uint16_t code) {
    return {true, code};
}
DosResult success(std::uint16_t ax) {
    return {false, ax};
}
} // namespace

DosResult Pc::openFile(const char* name) {
    const std::filesystem::path folder = host_.directory();
    host_.fileSystem().removeStaleTemporaries(folder);
    const auto dosName = checkDosName(name);
    if (!dosName) return failure(kFileNotFound);
    const auto file = findDosFile(folder, *dosName);
    if (!file) return failure(kFileNotFound);
    const int slot = s_->freeHandle();
    if (slot < 0) return failure(kTooManyOpenFiles);
    // What the name holds may have changed since the lookup: whatever is there now, unless it
    // is a regular file, fails like a missing one.
    const int id = host_.fileSystem().openForReading(*file);
    if (id == kNoRegularFile) return failure(kFileNotFound);
    if (id < 0) return failure(kAccessDenied);
    s_->handles[slot] = {true, false, false, id};
    return success(static_cast<std::uint16_t>(State::kFirstHandle + slot));
}

DosResult Pc::createFile(const char* name) {
    const auto dosName = checkDosName(name);
    if (!dosName) return failure(kPathNotFound);
    // An existing file keeps its name, whatever case it is in.
    const std::filesystem::path folder = host_.directory();
    host_.fileSystem().removeStaleTemporaries(folder);
    const auto file = findDosFile(folder, *dosName).value_or(folder / *dosName);
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) return failure(kAccessDenied);
    const int slot = s_->freeHandle();
    if (slot < 0) return failure(kTooManyOpenFiles);
    // A read-only file is refused, as DOS refuses to create over one.
    const int id = host_.fileSystem().beginReplace(file);
    if (id < 0) return failure(kAccessDenied);
    s_->handles[slot] = {true, true, false, id};
    return success(static_cast<std::uint16_t>(State::kFirstHandle + slot));
}

DosResult Pc::readFile(std::uint16_t handle, std::uint8_t* dst, std::uint16_t count) {
    State::Handle* h = s_->handle(handle);
    if (!h) return failure(kInvalidHandle);
    if (h->writing) return failure(kAccessDenied);
    const long n = host_.fileSystem().read(h->id, dst, count);
    if (n < 0) return failure(kReadFault);
    return success(static_cast<std::uint16_t>(n));
}

DosResult Pc::writeFile(std::uint16_t handle, const std::uint8_t* src, std::uint16_t count) {
    State::Handle* h = s_->handle(handle);
    if (!h) return failure(kInvalidHandle);
    if (!h->writing) return failure(kAccessDenied);
    // DOS reports a full disk as success with fewer bytes in AX; here any shortfall is a
    // failure, and it stays one, so that the close leaves the old file in place.
    if (h->failed || !host_.fileSystem().write(h->id, src, count)) {
        h->failed = true;
        return failure(kWriteFault);
    }
    return success(count);
}

DosResult Pc::closeFile(std::uint16_t handle) {
    State::Handle* h = s_->handle(handle);
    if (!h) return failure(kInvalidHandle);
    const bool replaced = host_.fileSystem().close(h->id, h->writing && !h->failed);
    const bool ok = !h->writing || (replaced && !h->failed);
    *h = State::Handle{};
    return ok ? success(0) : failure(kWriteFault);
}

} // namespace blockshift::platform
