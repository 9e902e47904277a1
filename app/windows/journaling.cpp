/*
 * Connects a session's journal to files: input is recorded into a new file or replayed from one
 * read beforehand. The calls go in order: prepare opens and checks the files, attach hands the PC
 * a recorder or a player, and finish ends the recording. Recorded lines travel from the recorder
 * through a callback into RecordingFile, which stops for good at its first failed write. A
 * separate function saves the final state and picture when an environment variable asks for them.
 */
#include "journaling.hpp"

#ifndef UNICODE
#define UNICODE
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <vector>

#include "cli/cli.hpp"
#include "folders.hpp"
#include "hosts/common/native_files.hpp"
#include "hosts/win32/win32_host.hpp"
#include "pc/pc.hpp"
#include "script/state_json.hpp"
#include "state/game.hpp"

namespace blockshift::app::windows {

namespace {

// A recording is a text of a few lines a second; a file far larger is none to replay.
constexpr std::size_t kMaxReplay = std::size_t{256} << 20;

std::string header(bool mouse) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_s(&utc, &now);
    // The formatted time takes 23 characters and a terminating zero, so 32 bytes hold it.
    char started[32];
    std::strftime(started, sizeof started, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return "blockshift " + std::string(cli::version()) +
           " recording; devices: " + (mouse ? "mouse and keyboard" : "keyboard") + "; started " +
           started;
}

// Turns a Windows error code into text that fits inside a sentence: the system's closing full stop
// and line break are trimmed. With no system text, code 5 becomes "error 5".
std::string reason(DWORD error) {
    wchar_t* buffer = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring w = buffer ? buffer : L"";
    // The system allocated this buffer, so it is freed here, after the copy; it is still null when
    // no message was found, which LocalFree accepts.
    LocalFree(buffer);
    while (!w.empty() && (w.back() == L'\n' || w.back() == L'\r' || w.back() == L'.'))
        w.pop_back();
    std::string s = text(std::filesystem::path(w));
    return s.empty() ? "error " + std::to_string(error) : s;
}

} // namespace

RecordingFile::~RecordingFile() {
    close();
}

bool RecordingFile::create(const std::filesystem::path& file, std::string& error) {
    // Kept even when opening fails; later warnings take the name from here.
    file_ = file;
    // CREATE_NEW fails on anything under the name, a link or junction included.
    HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD why = GetLastError();
        error = why == ERROR_FILE_EXISTS || why == ERROR_ALREADY_EXISTS
                    ? text(file) + " exists already; record into a new file"
                    : text(file) + ": " + reason(why);
        return false;
    }
    handle_ = h;
    return true;
}

// Counts a write only when all its bytes went out, so written_ is always the length of the good
// part. With 120 bytes written, a 30-byte append that stops after 10 leaves 130 on disk, and the
// file is cut back to 120. From then on each call returns false without writing.
bool RecordingFile::append(std::string_view lines) {
    if (failed_ || !handle_) return false;
    DWORD done = 0;
    if (WriteFile(static_cast<HANDLE>(handle_), lines.data(), DWORD(lines.size()), &done,
                  nullptr) &&
        done == lines.size()) {
        written_ += static_cast<long long>(lines.size());
        return true;
    }
    // Read before the calls below, which can overwrite the thread's last error.
    const DWORD why = GetLastError();
    failed_ = true;
    // What part of the lines reached the disk goes again.
    LARGE_INTEGER at;
    at.QuadPart = written_;
    const bool cut = SetFilePointerEx(static_cast<HANDLE>(handle_), at, nullptr, FILE_BEGIN) &&
                     SetEndOfFile(static_cast<HANDLE>(handle_));
    std::fprintf(stderr,
                 "blockshift: warning: the recording in %s stops here: %s%s; it replays up to "
                 "this point\n",
                 text(file_).c_str(), reason(why).c_str(),
                 cut ? "" : " (and its last line could not be cut off)");
    return false;
}

// May be called repeatedly: the handle is cleared first, so the destructor's call after finish
// only reports whether a write had failed.
bool RecordingFile::close() {
    if (!handle_) return !failed_;
    HANDLE h = static_cast<HANDLE>(handle_);
    handle_ = nullptr;
    const bool flushed = FlushFileBuffers(h);
    CloseHandle(h);
    if (!flushed && !failed_)
        std::fprintf(stderr, "blockshift: warning: the recording in %s may be incomplete\n",
                     text(file_).c_str());
    return flushed && !failed_;
}

// The replay is checked before the recording is created, so a bad script leaves no new file
// behind.
bool Journaling::prepare(const Options& options, std::string& error) {
    if (!options.replay.empty()) {
        // Read whole and checked before the window opens.
        std::vector<std::uint8_t> bytes;
        if (error = platform::native::readFile(options.replay, kMaxReplay, bytes); !error.empty())
            return false;
        replayText_.assign(bytes.begin(), bytes.end());
        std::istringstream in(replayText_);
        std::string warning;
        bool captures = false;
        if (const std::string bad = run::checkScript(in, warning, captures); !bad.empty()) {
            error = text(options.replay) + ": " + bad;
            return false;
        }
        if (!warning.empty())
            std::fprintf(stderr, "blockshift: %s: warning: %s\n", text(options.replay).c_str(),
                         warning.c_str());
    }
    // A recording never takes the place of a file, another recording least of all.
    if (!options.record.empty() && !recording_.create(options.record, error)) return false;
    // Set only once the file is open, since attach takes a non-empty name as the sign to record.
    recordFile_ = options.record;
    return true;
}

void Journaling::attach(platform::Pc& pc, bool mouse) {
    if (!recordFile_.empty()) {
        // The callback holds this object's address, so the object must stay in place while the
        // recorder lives.
        recorder_ = std::make_unique<run::Recorder>(
            [this](std::string_view lines) { return recording_.append(lines); }, header(mouse));
        // The PC gets a plain pointer; ownership stays here, so this object must outlast the PC's
        // use of the journal.
        pc.useJournal(recorder_.get());
    } else if (!replayText_.empty()) {
        player_ = std::make_unique<run::Player>(std::make_unique<std::istringstream>(replayText_),
                                                run::Player::HostInput::watch, false);
        pc.useJournal(player_.get());
    }
}

void Journaling::finish(const platform::Pc& pc) {
    if (finished_) return;
    finished_ = true;
    if (player_ && !player_->error().empty())
        std::fprintf(stderr, "blockshift: the replay stopped: %s\n", player_->error().c_str());
    if (!recorder_) return;
    // Comes before close, because append refuses lines once the handle is gone.
    recorder_->finish({pc.refreshes(), pc.ticks()});
    recording_.close();
}

void writeEndCapture(const Game& game, const platform::Pc& pc, platform::win32::Win32Host& host) {
    const wchar_t* prefix = _wgetenv(L"BLOCKSHIFT_END_CAPTURE");
    if (!prefix || !*prefix) return;
    // The endings are added to the text itself, not joined as path parts: "out\end" gives
    // out\end.json and out\end.png.
    const std::wstring base = prefix;
    std::ostringstream state;
    run::writeStateJson(state, game, pc.refreshes());
    const std::string json = state.str();
    if (const std::string error = platform::native::replaceFile(
            base + L".json", {reinterpret_cast<const std::uint8_t*>(json.data()), json.size()});
        !error.empty())
        std::fprintf(stderr, "blockshift: %s\n", error.c_str());
    // Tried even when the state could not be written; each failure is reported on its own.
    const std::string error = host.saveScreenshot(base + L".png");
    if (!error.empty()) std::fprintf(stderr, "blockshift: no screenshot: %s\n", error.c_str());
}

} // namespace blockshift::app::windows
