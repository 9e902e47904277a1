// Save files in and out of the browser: each one, or all of them in a zip, downloaded as the
// same 640-byte NAME.lv1 to NAME.lv4 files the desktop game writes; files from the desktop
// added by a picker or by dropping them on the page, checked by the game's own rules. At the
// first save the page asks the browser to keep its storage.
const { section, notify, element, ask } = window.blockshift.card;
const Module = window.Module;
const saveName = /^[a-z]+\.lv[1-4]$/i;

// --- The browser's storage, as the game's file system keeps it.
function database() {
  return new Promise((resolve, reject) => {
    const open = indexedDB.open("blockshift", 1);
    open.onupgradeneeded = () => open.result.createObjectStore("files");
    open.onsuccess = () => resolve(open.result);
    open.onerror = () => reject(open.error);
  });
}

async function storedSaves() {
  const db = await database();
  return new Promise((resolve, reject) => {
    const found = [];
    const request = db.transaction("files").objectStore("files").openCursor();
    request.onsuccess = () => {
      const c = request.result;
      if (!c) return resolve(found.sort((a, b) => a.name.localeCompare(b.name)));
      if (typeof c.key === "string" && saveName.test(c.key) && c.value instanceof Uint8Array) {
        found.push({ name: c.key, bytes: c.value });
      }
      c.continue();
    };
    request.onerror = () => reject(request.error);
  });
}

// Stores `bytes` as `name`, in place of a file of the same name in other letters.
async function store(name, bytes) {
  const db = await database();
  await new Promise((resolve, reject) => {
    const tx = db.transaction("files", "readwrite", { durability: "strict" });
    const files = tx.objectStore("files");
    const keys = files.getAllKeys();
    keys.onsuccess = () => {
      for (const k of keys.result) {
        if (typeof k === "string" && k !== name && k.toLowerCase() === name) files.delete(k);
      }
      files.put(bytes, name);
    };
    tx.oncomplete = resolve;
    tx.onerror = () => reject(tx.error);
    tx.onabort = () => reject(tx.error || new Error("aborted"));
  });
}

let persistAsked = false;
function keepStorage() {
  if (persistAsked || !navigator.storage || !navigator.storage.persist) return;
  persistAsked = true;
  navigator.storage.persist().catch(() => {});
}
window.addEventListener("blockshift:stored", keepStorage);

// --- Out: a download of one file, or a zip of all.
function download(name, bytes, type = "application/octet-stream") {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const a = element("a", { href: url, download: name });
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// A zip of stored (uncompressed) entries: 640 bytes of a board gain little from deflate, and
// every unzip tool reads this form.
export function zip(files, when = new Date()) {
  const time = (when.getHours() << 11) | (when.getMinutes() << 5) | (when.getSeconds() >> 1);
  const date = ((when.getFullYear() - 1980) << 9) | ((when.getMonth() + 1) << 5) | when.getDate();
  const parts = [];
  const central = [];
  let offset = 0;
  for (const { name, bytes } of files) {
    const n = new TextEncoder().encode(name);
    const crc = crc32(bytes);
    const header = (signature, extra) => {
      const h = new DataView(new ArrayBuffer(extra + n.length));
      h.setUint32(0, signature, true);
      return h;
    };
    const local = header(0x04034b50, 30);
    [[4, 20], [6, 0], [8, 0], [10, time], [12, date]].forEach(([at, v]) => local.setUint16(at, v, true));
    local.setUint32(14, crc, true);
    local.setUint32(18, bytes.length, true);
    local.setUint32(22, bytes.length, true);
    local.setUint16(26, n.length, true);
    new Uint8Array(local.buffer).set(n, 30);
    const entry = header(0x02014b50, 46);
    [[4, 20], [6, 20], [8, 0], [10, 0], [12, time], [14, date]].forEach(([at, v]) => entry.setUint16(at, v, true));
    entry.setUint32(16, crc, true);
    entry.setUint32(20, bytes.length, true);
    entry.setUint32(24, bytes.length, true);
    entry.setUint16(28, n.length, true);
    entry.setUint32(42, offset, true);
    new Uint8Array(entry.buffer).set(n, 46);
    parts.push(new Uint8Array(local.buffer), bytes);
    central.push(new Uint8Array(entry.buffer));
    offset += local.byteLength + bytes.length;
  }
  const size = central.reduce((s, c) => s + c.length, 0);
  const end = new DataView(new ArrayBuffer(22));
  end.setUint32(0, 0x06054b50, true);
  end.setUint16(8, files.length, true);
  end.setUint16(10, files.length, true);
  end.setUint32(12, size, true);
  end.setUint32(16, offset, true);
  return new Blob([...parts, ...central, end.buffer], { type: "application/zip" });
}

// --- In: the game checks the name and size and puts the file in its folder.
async function add(file) {
  // Written straight into the game's memory: ccall's own copies would wait for the sleeping
  // program.
  const encoded = new TextEncoder().encode(file.name);
  if (encoded.includes(0)) return `"${file.name}" is not a save file`;
  if (encoded.length > 255) return `"${file.name.slice(0, 40)}…" is not a save file: its name is far too long`;
  const at = Module._blockshift_import_name();
  Module.HEAPU8.set(encoded, at);
  Module.HEAPU8[at + encoded.length] = 0;
  // Checked before it is read, so a large file dropped by mistake is never loaded whole; the
  // size goes as a number, exact to 2^53 bytes. Then at most a byte more than checked is read:
  // a file that has grown since is caught, and never read whole either.
  const answer = Module.UTF8ToString(Module._blockshift_check_save(file.size));
  if (!answer.startsWith("ok ")) return answer;
  const name = answer.slice(3);
  // A save of that name (in any letters) is the player's own game: replaced only if they say so.
  const kept = await storedSaves().catch(() => []);
  const same = kept.find((s) => s.name.toLowerCase() === name.toLowerCase());
  if (same && !(await ask(`${same.name} is already kept here. Replace it with the ${file.name} being added?`, `Replace ${same.name}`, "Keep the one here"))) {
    return `${name} not added: the one kept here stays`;
  }
  let bytes;
  try {
    bytes = new Uint8Array(await file.slice(0, file.size + 1).arrayBuffer());
  } catch (e) {
    return `${file.name} could not be read (${e.message})`;
  }
  if (bytes.length !== file.size) return `${file.name} changed while it was read`;
  Module.HEAPU8.set(bytes, Module._blockshift_import_buffer());
  if (!Module._blockshift_add_save()) return `${name} could not be added`;
  try {
    await store(name, bytes);
    keepStorage();
  } catch (e) {
    return `${name} is loaded for this visit only: the browser keeps no files for this page`;
  }
  return `${name} added: load it with L (or the load button) on level ${name.slice(-1)}, under the name ${name.slice(0, -4)}`;
}

export async function addFiles(files) {
  if (!window.blockshift.page.running) return notify("The game is not running; reload the page.");
  const said = [];
  for (const f of files) {
    try {
      said.push(await add(f));
    } catch (e) {
      said.push(`${f.name} could not be added (${e.message})`);
    }
  }
  notify(said.join("\n"));
  render();
}

// --- The card's section.
const part = section("saves", "Saves");
const listing = element("div", { class: "save-list" });
const picker = element("input", { type: "file", accept: ".lv1,.lv2,.lv3,.lv4", multiple: "", hidden: "" });
const addButton = element("button", { type: "button" }, "Add save files…");
const allButton = element("button", { type: "button" }, "Download all (zip)");
part.append(listing, allButton, addButton, picker,
  element("p", {}, "Saves are NAME.lv1 to NAME.lv4, the same files as the desktop game's; drop them on the page to add them."));
addButton.addEventListener("click", () => picker.click());
picker.addEventListener("change", () => {
  addFiles([...picker.files]);
  picker.value = "";
});
allButton.addEventListener("click", async () => {
  const saves = await storedSaves().catch(() => []);
  if (!saves.length) return notify("No save files yet: S (or the save button) saves the board.");
  download("blockshift-saves.zip", zip(saves), "application/zip");
});

async function render() {
  const saves = await storedSaves().catch(() => []);
  listing.replaceChildren();
  if (!saves.length) listing.append(element("p", {}, "No save files yet."));
  for (const s of saves) {
    const b = element("button", { type: "button", title: `Download ${s.name}` }, `⤓ ${s.name}`);
    b.addEventListener("click", () => download(s.name, s.bytes));
    listing.append(b);
  }
  allButton.hidden = saves.length < 2;
}
document.getElementById("card-open").addEventListener("click", render);
window.addEventListener("blockshift:stored", render);

// --- Dropped files: saves here, recordings to their module.
window.addEventListener("dragover", (e) => {
  if (e.dataTransfer && [...e.dataTransfer.types].includes("Files")) e.preventDefault();
});
// Saves first: a replay starts the page again, which must not cut a save's storing short.
window.addEventListener("drop", async (e) => {
  if (!e.dataTransfer || !e.dataTransfer.files.length) return;
  e.preventDefault();
  const files = [...e.dataTransfer.files];
  const runs = files.filter((f) => /\.run$/i.test(f.name));
  const rest = files.filter((f) => !/\.run$/i.test(f.name));
  if (rest.length) await addFiles(rest);
  if (runs.length && window.blockshift.recordings) await window.blockshift.recordings.replayFile(runs[0]);
});

window.blockshift.saves = { storedSaves, addFiles, zip };
