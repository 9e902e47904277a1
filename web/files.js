// Where the page's files are: the build step gives each a name with its content's hash and
// lists them in the page (a JSON script "blockshift-files"), with the program's version and
// each file's size; a page copied as it is from web/ has none, and every file keeps its name.
const listed = document.getElementById("blockshift-files");
const table = listed ? JSON.parse(listed.textContent) : { version: "", files: {} };

export const version = table.version;

// Every file's address but the page's own.
export const urls = Object.values(table.files).map((entry) => entry.url);

// What tells one build from another even under the same version: its files' names hold their
// contents' hashes (FNV-1a of the list, 32 bits).
export const build = (() => {
  const text = listed ? listed.textContent : "";
  let h = 0x811c9dc5;
  for (let i = 0; i < text.length; ++i) h = Math.imul(h ^ text.charCodeAt(i), 0x01000193);
  return text ? (h >>> 0).toString(16) : "";
})();

// The address of the file that was named `name` before the build.
export function fileUrl(name) {
  const entry = table.files[name];
  return entry ? entry.url : name;
}

// The file's size in bytes before any transfer encoding, or 0 when not known.
export function fileBytes(name) {
  const entry = table.files[name];
  return entry ? entry.bytes : 0;
}
