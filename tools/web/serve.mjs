// A static file server for the built page, on the loopback interface only.
//   node tools/web/serve.mjs FOLDER [PORT]   serves FOLDER and prints its address
// The browser tests and the bench import serve() to do the same on a free port.
//
// It answers as a well-set static host should: the precompressed file (NAME.br, NAME.gz) the
// browser accepts, Content-Length, ETag and Last-Modified with 304 on a match, a year's
// immutable caching for names that carry their content's hash and revalidation for the rest.
// Only regular files whose real path lies inside the folder are served: a FIFO, a device or a
// link out of the folder is "not found".
//
// A file may change while it is sent (a rebuild of the page). What goes out is always the
// bytes of one version, as many as Content-Length says, under an ETag that names them: a file
// up to wholeLimit (every file of the page) is read whole from the file it opened before its
// headers go, read again if it changed meanwhile, and tagged with the hash of those bytes; a
// larger one is streamed from the open file, tagged with that file's size, times and inode,
// and its connection is closed before the last bytes if the file changed during the send.
import { createHash } from "node:crypto";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".wasm": "application/wasm",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".txt": "text/plain; charset=utf-8",
  // The game's pictures: 64000 pixel bytes and a palette, a format with no media type.
  ".vga": "application/octet-stream",
};

// The page's build step names hashed files NAME.HASH.EXT, HASH ten hex digits of SHA-256.
export const hashedName = /\.[0-9a-f]{10}\.[a-z0-9]+$/;

// Preference of the encodings the server keeps beside a file, best first.
const encodings = [["br", ".br"], ["gzip", ".gz"]];

// The encodings an Accept-Encoding header allows, by the weights it gives ("br;q=0" refuses).
export function accepted(header) {
  const weights = new Map();
  for (const part of (header || "").split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    if (!name) continue;
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    weights.set(name, q ? Number(q.slice(2)) : 1);
  }
  const allows = (name) => {
    const w = weights.has(name) ? weights.get(name) : weights.get("*");
    return w !== undefined && w > 0;
  };
  return encodings.filter(([name]) => allows(name)).map(([name]) => name);
}

// Opens `file` if it is a regular file whose real path lies inside `root` (itself a real
// path): { fd, stat } or null. O_NONBLOCK keeps a FIFO from holding the open until a writer
// comes; O_NOFOLLOW refuses a link put in the real path's place after it was resolved.
async function openInside(root, file) {
  let real;
  try {
    real = await fs.promises.realpath(file);
  } catch {
    return null;
  }
  if (real !== root && !real.startsWith(root + path.sep)) return null;
  let handle;
  try {
    handle = await fs.promises.open(real, fs.constants.O_RDONLY | fs.constants.O_NONBLOCK | fs.constants.O_NOFOLLOW);
  } catch {
    return null;
  }
  const stat = await handle.stat({ bigint: true }).catch(() => null);
  if (!stat || !stat.isFile()) {
    await handle.close();
    return null;
  }
  return { handle, stat };
}

export const wholeLimit = 16 * 1024 * 1024;
// Reads of a file that keeps changing before the server answers 503.
const readings = 3;

// Whether an open file is still as `stat` found it. Times are the kernel's, which moves them on
// at every write, to its clock's grain.
function unchanged(stat, now) {
  return (
    now.size === stat.size && now.mtimeNs === stat.mtimeNs && now.ctimeNs === stat.ctimeNs && now.ino === stat.ino
  );
}

// The `stat.size` bytes of an open file, or null when it changed while they were read (they
// may mix two versions). One byte more is asked for, to see a file that grew.
async function readWhole(handle, stat) {
  const bytes = Buffer.alloc(Number(stat.size) + 1);
  let length = 0;
  while (length < bytes.length) {
    const { bytesRead } = await handle.read(bytes, length, bytes.length - length, length);
    if (bytesRead === 0) break;
    length += bytesRead;
  }
  if (length !== Number(stat.size) || !unchanged(stat, await handle.stat({ bigint: true }))) return null;
  return bytes.subarray(0, length);
}

// The file's bytes read whole, { bytes, stat }, or null when it did not hold still.
async function snapshot(handle, stat) {
  for (let reading = 0; reading < readings; ++reading) {
    if (reading > 0) stat = await handle.stat({ bigint: true });
    const bytes = await readWhole(handle, stat);
    if (bytes) return { bytes, stat };
  }
  return null;
}

// Streams the `stat.size` bytes of an open file, holding back the last piece until the file is
// seen to be as it was when its headers went: else, or when it ends early, the connection is
// closed, and the client sees a broken response rather than one that belies its headers.
async function streamExactly(handle, stat, response) {
  const size = Number(stat.size);
  let sent = 0;
  let gone = false;
  response.on("close", () => (gone = true));
  while (sent < size && !gone) {
    const piece = Buffer.allocUnsafe(Math.min(1 << 16, size - sent));
    const { bytesRead } = await handle.read(piece, 0, piece.length, sent);
    if (bytesRead === 0 || (sent + bytesRead === size && !unchanged(stat, await handle.stat({ bigint: true })))) {
      response.destroy();
      return;
    }
    sent += bytesRead;
    if (!response.write(piece.subarray(0, bytesRead)) && !gone)
      await new Promise((resolve) => {
        const on = () => {
          response.off("drain", on);
          response.off("close", on);
          resolve();
        };
        response.on("drain", on);
        response.on("close", on);
      });
  }
  if (!gone) response.end();
}

// The tag of a file read whole names its bytes; that of a streamed one the file they come from.
function etagOf(stat, encoding, bytes) {
  if (bytes) return `"${createHash("sha256").update(bytes).digest("base64url").slice(0, 22)}"`;
  const parts = [stat.size, stat.mtimeNs, stat.ctimeNs, stat.ino].map((n) => n.toString(16));
  return `"${parts.join("-")}${encoding ? "-" + encoding : ""}"`;
}

// Whether the browser's copy, as its conditional headers describe it, is still this one.
function fresh(request, etag, stat) {
  const match = request.headers["if-none-match"];
  if (match !== undefined) {
    return match.split(",").some((tag) => {
      const t = tag.trim();
      return t === "*" || t === etag || t === "W/" + etag;
    });
  }
  const since = Date.parse(request.headers["if-modified-since"] || "");
  return !Number.isNaN(since) && Math.floor(Number(stat.mtimeMs) / 1000) * 1000 <= since;
}

async function answer(root, request, response) {
  if (request.method !== "GET" && request.method !== "HEAD") {
    response.writeHead(405, { Allow: "GET, HEAD", "Content-Length": 0 }).end();
    return;
  }
  let file;
  try {
    const name = decodeURIComponent(new URL(request.url, "http://host").pathname);
    file = path.resolve(root, "." + (name.endsWith("/") ? name + "index.html" : name));
  } catch {
    file = null;
  }
  // Nothing outside the folder, whatever the request's path says; its real path is checked
  // again when the file is opened.
  if (!file || (file !== root && !file.startsWith(root + path.sep)) || file.includes("\0")) {
    response.writeHead(404, { "Content-Length": 0 }).end();
    return;
  }
  const plain = await openInside(root, file);
  if (!plain) {
    response.writeHead(404, { "Content-Length": 0 }).end();
    return;
  }
  // The smallest of the file and the precompressed forms the browser takes.
  let chosen = { ...plain, encoding: null };
  for (const encoding of accepted(request.headers["accept-encoding"])) {
    const suffix = encodings.find(([name]) => name === encoding)[1];
    const packed = await openInside(root, file + suffix);
    if (!packed) continue;
    if (packed.stat.size < chosen.stat.size) {
      if (chosen.handle !== plain.handle) await chosen.handle.close();
      chosen = { ...packed, encoding };
    } else {
      await packed.handle.close();
    }
  }
  if (chosen.handle !== plain.handle) await plain.handle.close();

  const { handle, encoding } = chosen;
  let { stat } = chosen;
  let bytes = null;
  if (stat.size <= wholeLimit) {
    const taken = await snapshot(handle, stat);
    if (!taken) {
      await handle.close();
      response.writeHead(503, { "Retry-After": 1, "Content-Length": 0 }).end();
      return;
    }
    ({ bytes, stat } = taken);
  }
  const etag = etagOf(stat, encoding, bytes);
  const headers = {
    "Content-Type": types[path.extname(file)] || "application/octet-stream",
    "Cache-Control": hashedName.test(path.basename(file)) ? "public, max-age=31536000, immutable" : "no-cache",
    ETag: etag,
    "Last-Modified": new Date(Number(stat.mtimeMs)).toUTCString(),
    Vary: "Accept-Encoding",
    "X-Content-Type-Options": "nosniff",
  };
  if (encoding) headers["Content-Encoding"] = encoding;
  if (fresh(request, etag, stat)) {
    await handle.close();
    const { ETag, "Cache-Control": cache, "Last-Modified": modified, Vary } = headers;
    response.writeHead(304, { ETag, "Cache-Control": cache, "Last-Modified": modified, Vary }).end();
    return;
  }
  headers["Content-Length"] = bytes ? bytes.length : Number(stat.size);
  response.writeHead(200, headers);
  if (request.method === "HEAD" || bytes) {
    await handle.close();
    response.end(request.method === "HEAD" ? undefined : bytes);
    return;
  }
  try {
    await streamExactly(handle, stat, response);
  } catch {
    response.destroy();
  } finally {
    await handle.close();
  }
}

export function serve(folder, port = 0) {
  const root = fs.realpathSync(path.resolve(folder));
  const server = http.createServer((request, response) => {
    answer(root, request, response).catch(() => {
      if (!response.headersSent) response.writeHead(500, { "Content-Length": 0 });
      response.end();
    });
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => resolve(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error("usage: node tools/web/serve.mjs FOLDER [PORT]");
    process.exit(2);
  }
  const server = await serve(folder, Number(port || 0));
  console.log(`blockshift is served at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
}
