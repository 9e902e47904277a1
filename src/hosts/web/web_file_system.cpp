/*
 * Keeps save files in the browser's IndexedDB while the program works on Emscripten's in-memory
 * files. loadFiles fetches the pictures into the game directory, copies the stored files into a
 * staging folder and moves the acceptable ones across. Reads then go to the standard file system,
 * while replacements gather their bytes until close stores them. The JavaScript functions suspend
 * the C++ caller until their promise settles. js_load_store has to succeed before js_store_file
 * can store anything, since it leaves the open database on Module.
 */
#include "hosts/web/web_file_system.hpp"

#include <emscripten.h>

#include <array>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "pc/dos_name.hpp"

namespace blockshift::platform::web {

namespace {

constexpr const char* kStaging = "/stored";

// clang-format off
// Writes each picture fetched from beside the page into `dir`; one that cannot be fetched is
// missing, and the game shows it black. The page's locateFile() knows the name each file
// was given when it was built.
EM_ASYNC_JS(void, js_fetch_pictures, (const char* dir, const char* const* names, int count), {
    const folder = UTF8ToString(dir);
    const wanted = [];
    for (let i = 0; i < count; ++i) wanted.push(UTF8ToString(HEAPU32[(names >> 2) + i]));
    await Promise.all(wanted.map(async (name) => {
        try {
            // The page's head fetched it already as the page was read (tools/web/build.mjs).
            const early = window.blockshiftEarly && window.blockshiftEarly[name];
            // A response body can be read only once, so the early promise is taken out before use
            // and a later request for this name fetches anew.
            if (early) delete window.blockshiftEarly[name];
            const response = await (early || fetch(Module.locateFile ? Module.locateFile(name, "") : name));
            if (!response.ok) return;
            FS.writeFile(folder + "/" + name, new Uint8Array(await response.arrayBuffer()));
        } catch (e) {
            console.warn("blockshift: no picture " + name, e);
        }
    }));
});

// Opens the store and copies every stored file into `dir`; 1 when the store is there.
EM_ASYNC_JS(int, js_load_store, (const char* dir), {
    const folder = UTF8ToString(dir);
    try {
        // When the database does not exist yet, onupgradeneeded creates the empty "files" store
        // before onsuccess fires, so the transaction below finds it.
        const db = await new Promise((resolve, reject) => {
            const open = indexedDB.open("blockshift", 1);
            open.onupgradeneeded = () => open.result.createObjectStore("files");
            open.onsuccess = () => resolve(open.result);
            open.onerror = () => reject(open.error);
            open.onblocked = () => reject(new Error("blocked"));
        });
        // Each cursor.continue() fires onsuccess again; a null cursor marks the end, at once for
        // an empty store.
        const files = await new Promise((resolve, reject) => {
            const found = [];
            const request = db.transaction("files").objectStore("files").openCursor();
            request.onsuccess = () => {
                const cursor = request.result;
                if (!cursor) return resolve(found);
                found.push([cursor.key, cursor.value]);
                cursor.continue();
            };
            request.onerror = () => reject(request.error);
        });
        for (const entry of files) {
            const name = entry[0];
            const bytes = entry[1];
            // Only plain names reach the folder; the DOS name check follows there.
            if (typeof name !== "string" || !(bytes instanceof Uint8Array)) continue;
            // Twelve characters are the longest 8.3 name: eight, a dot and three.
            if (name.length > 12 || name.includes("/") || name.startsWith(".")) continue;
            try {
                FS.writeFile(folder + "/" + name, bytes);
            } catch (e) {
                console.warn("blockshift: stored file " + name + " left out", e);
            }
        }
        Module.blockshiftStore = db;
        return 1;
    } catch (e) {
        console.warn("blockshift: no storage for save files", e);
        return 0;
    }
});

// Stores a whole file under `name`; 1 once the storage has committed it.
EM_ASYNC_JS(int, js_store_file, (const char* name, const std::uint8_t* bytes, int size), {
    const db = Module.blockshiftStore;
    if (!db) return 0;
    const key = UTF8ToString(name);
    const data = HEAPU8.slice(bytes, bytes + size);
    try {
        // Waits for the transaction's oncomplete, not the put's success, because a transaction can
        // still abort after its requests succeeded, for instance when the quota runs out.
        await new Promise((resolve, reject) => {
            const tx = db.transaction("files", "readwrite", {durability: "strict"});
            tx.objectStore("files").put(data, key);
            tx.oncomplete = resolve;
            tx.onerror = () => reject(tx.error);
            tx.onabort = () => reject(tx.error || new Error("aborted"));
        });
        if (Module.blockshiftPage.stored) Module.blockshiftPage.stored(key);
        return 1;
    } catch (e) {
        console.warn("blockshift: save file not stored", e);
        return 0;
    }
});
// clang-format on

// Reads go to the in-memory files; a replacement collects its bytes, goes to the storage on a
// committed close and only then replaces the in-memory file.
class WebFileSystem final : public FileSystem {
  public:
    bool inMemoryOnly = false;

    int openForReading(const std::filesystem::path& file) override {
        return standardFileSystem().openForReading(file);
    }

    // Takes the first free slot, so with slots 0 and 1 open the id is 1002; with all four open it
    // is -1.
    int beginReplace(const std::filesystem::path& file) override {
        for (std::size_t i = 0; i < writes_.size(); ++i) {
            if (!writes_[i].open) {
                writes_[i] = {true, file, {}};
                return kFirstWrite + static_cast<int>(i);
            }
        }
        return -1;
    }

    long read(int id, std::uint8_t* dst, std::size_t count) override {
        if (id >= kFirstWrite) return -1;
        return standardFileSystem().read(id, dst, count);
    }

    bool write(int id, const std::uint8_t* src, std::size_t count) override {
        Write* w = writeOf(id);
        if (!w) return false;
        w->bytes.insert(w->bytes.end(), src, src + count);
        return true;
    }

    // Frees a replacement's slot whether or not the commit works. A discarded replacement returns
    // false, just as a failed one does.
    bool close(int id, bool commit) override {
        if (id < kFirstWrite) return standardFileSystem().close(id, commit);
        Write* w = writeOf(id);
        if (!w) return false;
        bool ok = false;
        if (commit) {
            // The storage key is the bare file name, so files of one name in different directories
            // would share an entry.
            const std::string name = w->file.filename().string();
            ok = inMemoryOnly || js_store_file(name.c_str(), w->bytes.data(),
                                               static_cast<int>(w->bytes.size())) == 1;
            // Skipped when storing failed, so the in-memory file then keeps its old contents.
            if (ok) ok = replaceInMemory(*w);
        }
        *w = Write{};
        return ok;
    }

  private:
    // Smaller ids belong to standardFileSystem(), whose ids must stay below this for read and
    // close to tell the two apart.
    static constexpr int kFirstWrite = 1000;
    struct Write {
        bool open = false;
        std::filesystem::path file;
        std::vector<std::uint8_t> bytes;
    };

    Write* writeOf(int id) {
        const int i = id - kFirstWrite;
        if (i < 0 || i >= static_cast<int>(writes_.size()) || !writes_[i].open) return nullptr;
        return &writes_[i];
    }

    // Closes the id even when the write failed, passing false as the commit so that the incomplete
    // bytes are not committed.
    static bool replaceInMemory(const Write& w) {
        FileSystem& fs = standardFileSystem();
        const int id = fs.beginReplace(w.file);
        if (id < 0) return false;
        const bool written = fs.write(id, w.bytes.data(), w.bytes.size());
        return fs.close(id, written) && written;
    }

    std::array<Write, 4> writes_{};
};

} // namespace

bool loadFiles(const std::filesystem::path& directory, const char* const* pictures, int count) {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    std::filesystem::create_directories(kStaging, error);
    js_fetch_pictures(directory.c_str(), pictures, count);
    const bool stored = js_load_store(kStaging) == 1;
    // If the folder can't be opened, the iterator equals the end and the loop does nothing.
    for (const auto& entry : std::filesystem::directory_iterator(kStaging, error)) {
        const std::string name = entry.path().filename().string();
        const auto dosName = checkDosName(name.c_str());
        const std::filesystem::path target = directory / name;
        // The name must already have the exact form checkDosName returns. A file already in the
        // directory, such as a picture just fetched, is not replaced by a stored one; what is
        // refused stays in the staging folder.
        if (dosName && *dosName == name && !std::filesystem::exists(target, error)) {
            std::filesystem::rename(entry.path(), target, error);
        }
    }
    // Tells whether the storage opened, even if it held no files.
    return stored;
}

namespace {
// The local static gives webFileSystem() and keepWritesInMemory() the same instance, built on
// first use.
WebFileSystem& files() {
    static WebFileSystem instance;
    return instance;
}
} // namespace

FileSystem& webFileSystem() {
    return files();
}

// Takes effect at the next committed close, even for replacements already open.
void keepWritesInMemory() {
    files().inMemoryOnly = true;
}

} // namespace blockshift::platform::web
