/*
 * Gives out small integer ids for open files and keeps their handles in a fixed table of slots.
 * Opening for reading or beginning a replacement fills a slot, reads and writes go through its id,
 * and close empties it. A replacement collects in a temporary beside its target, and only a
 * committing close moves it into place. A separate sweep removes temporaries whose writer is gone.
 * The table, the name counter and the set of swept folders have no lock, so calls must not overlap
 * between threads.
 */
#include "hosts/win32/win32_file_system.hpp"

#include <windows.h>

#include <array>
#include <set>
#include <string>

#include "hosts/common/temporary_name.hpp"
#include "hosts/win32/win32_files.hpp"

namespace blockshift::platform {

namespace {

namespace fs = std::filesystem;
using win32::Handle;

// The whole of a file, for LockFileEx.
bool lockWhole(HANDLE h) {
    // A zero offset and the largest length cover every byte, even of an empty file. A lock held
    // elsewhere makes this return false at once instead of waiting.
    OVERLAPPED at{};
    return LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                      MAXDWORD, &at) != 0;
}

class Win32FileSystem final : public FileSystem {
  public:
    int openForReading(const fs::path& file) override {
        const int id = freeSlot();
        if (id < 0) return kOpenRefused;
        std::string error;
        win32::Refusal why = win32::Refusal::none;
        Handle h = win32::openRegular(file, error, &why);
        // A full table and denied access both give kOpenRefused; a missing name, a folder, a link
        // or any other failure gives kNoRegularFile.
        if (!h) return why == win32::Refusal::denied ? kOpenRefused : kNoRegularFile;
        slots_[id] = Slot{std::move(h), false, {}, {}};
        return id;
    }

    int beginReplace(const fs::path& file) override {
        const int id = freeSlot();
        if (id < 0 || !win32::mayReplace(file)) return -1;
        const std::string name = win32::utf8(file.filename().native());
        Handle h;
        fs::path temporary;
        for (int attempt = 0; attempt < 100 && !h; ++attempt) {
            temporary = file.parent_path() /
                        win32::wide(temporaryName(name, GetCurrentProcessId(), ++serial_));
            std::string error;
            bool taken = false;
            h = win32::createNew(temporary, error, &taken);
            // Only a taken name is worth another number; any other error would come back on each
            // attempt.
            if (!h && !taken) return -1;
        }
        if (!h) return -1;
        // No other process can open the file while it is written; the lock says so to a
        // sweep the same way the POSIX one does.
        lockWhole(static_cast<HANDLE>(h.get()));
        slots_[id] = Slot{std::move(h), true, temporary, file};
        return id;
    }

    // Keeps reading until `count` bytes are in or the file ends, so a short result means the end.
    // An error gives -1 even after some bytes have arrived.
    long read(int id, std::uint8_t* dst, std::size_t count) override {
        if (!valid(id)) return -1;
        std::size_t done = 0;
        while (done < count) {
            // ReadFile takes a 32-bit count, so larger requests go in pieces of at most 1 GiB.
            const DWORD part = static_cast<DWORD>(std::min<std::size_t>(count - done, 1u << 30));
            DWORD got = 0;
            if (!ReadFile(static_cast<HANDLE>(slots_[id].h.get()), dst + done, part, &got,
                          nullptr))
                return -1;
            if (got == 0) break;
            done += got;
        }
        return static_cast<long>(done);
    }

    bool write(int id, const std::uint8_t* src, std::size_t count) override {
        if (!valid(id)) return false;
        return win32::writeAll(slots_[id].h.get(), src, count);
    }

    bool close(int id, bool commit) override {
        if (!valid(id)) return false;
        // The slot is emptied before anything can fail, so the id is free again whatever the
        // outcome. For a replacement true means the new file is in place; a discarded one returns
        // false even when its removal went well.
        Slot s = std::move(slots_[id]);
        slots_[id] = Slot{};
        if (!s.replacing) return true;
        if (!commit) {
            FILE_DISPOSITION_INFO gone{TRUE};
            SetFileInformationByHandle(static_cast<HANDLE>(s.h.get()), FileDispositionInfo, &gone,
                                       sizeof gone);
            s.h.close();
            // Covers a deletion mark that could not be set; if the mark worked, the name is
            // already gone and this does nothing.
            DeleteFileW(s.temporary.c_str());
            return false;
        }
        return win32::commit(s.h, s.temporary, s.target).empty();
    }

    void removeStaleTemporaries(const fs::path& folder) override {
        const fs::path where = folder.empty() ? fs::path(L".") : folder;
        // Each folder is swept once per run, by its path as spelled; it is noted before the
        // search, so a failed search is not tried again.
        if (!swept_.insert(where.native()).second) return;
        WIN32_FIND_DATAW found{};
        const HANDLE search = FindFirstFileW((where / L"*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return;
        do {
            if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
                continue;
            if (!isTemporaryName(win32::utf8(found.cFileName))) continue;
            // A writer shares its file with no one until it has moved it: a file that opens
            // here, alone and unlocked, has no writer left. It is removed through the handle,
            // so that only the file looked at can go.
            const fs::path entry = where / found.cFileName;
            Handle h(CreateFileW(entry.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
            if (!h || !lockWhole(static_cast<HANDLE>(h.get()))) continue;
            FILE_DISPOSITION_INFO gone{TRUE};
            SetFileInformationByHandle(static_cast<HANDLE>(h.get()), FileDispositionInfo, &gone,
                                       sizeof gone);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }

  private:
    // A slot is in use exactly while `h` holds a handle. The two paths are set only for a
    // replacement.
    struct Slot {
        Handle h;
        bool replacing = false;
        fs::path temporary, target;
    };

    int freeSlot() const {
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (!slots_[i].h) return static_cast<int>(i);
        return -1;
    }
    bool valid(int id) const {
        return id >= 0 && static_cast<std::size_t>(id) < slots_.size() && slots_[id].h;
    }

    std::array<Slot, 16> slots_{};
    unsigned serial_ = 0;
    std::set<std::wstring> swept_;
};

} // namespace

FileSystem& win32FileSystem() {
    static Win32FileSystem instance;
    return instance;
}

} // namespace blockshift::platform
