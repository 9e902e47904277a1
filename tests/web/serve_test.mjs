// The page's file server: bad requests and odd files are refused without harm to the requests
// that follow, files are streamed, and the caching and compression headers are a static
// host's.
//   node tests/web/serve_test.mjs
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";

import { serve, wholeLimit } from "../../tools/web/serve.mjs";

const folder = fs.mkdtempSync(path.join(os.tmpdir(), "blockshift-serve-"));
const outside = fs.mkdtempSync(path.join(os.tmpdir(), "blockshift-outside-"));
const write = (name, data) => fs.writeFileSync(path.join(folder, name), data);
write("index.html", "page");
fs.mkdirSync(path.join(folder, "sub"));
fs.writeFileSync(path.join(outside, "secret.txt"), "secret");
fs.symlinkSync(path.join(outside, "secret.txt"), path.join(folder, "out.txt"));
fs.symlinkSync(outside, path.join(folder, "outdir"));
fs.symlinkSync("index.html", path.join(folder, "alias.html"));
assert.equal(spawnSync("mkfifo", [path.join(folder, "pipe.js")]).status, 0, "mkfifo");
// Larger than any buffer Node.js can read whole (2 GiB), and sparse, so it costs no space.
const huge = path.join(folder, "huge.wasm");
fs.closeSync(fs.openSync(huge, "w"));
fs.truncateSync(huge, 2 ** 31 + 5);
// A hashed picture with both precompressed forms, the Brotli one the smallest.
const picture = Buffer.alloc(6000, 7);
write("qlevel2.0123456789.vga", picture);
write("qlevel2.0123456789.vga.gz", Buffer.alloc(300, 1));
write("qlevel2.0123456789.vga.br", Buffer.alloc(200, 2));
// Only a gzip form, and one larger than the file itself.
write("page.abcdef0123.css", "x{}");
write("page.abcdef0123.css.gz", Buffer.alloc(40));
write("service-worker.js", "self;");
write("service-worker.js.gz", Buffer.alloc(3));

const server = await serve(folder);
const port = server.address().port;

// The path goes out as written: fetch() would tidy "/../" and the like before sending. Reads
// at most `limit` bytes of the body, then drops the connection.
function request(requestPath, { method = "GET", headers = {}, limit = Infinity } = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: "127.0.0.1", port, path: requestPath, method, headers, agent: false }, (response) => {
      const chunks = [];
      let length = 0;
      response.on("data", (chunk) => {
        chunks.push(chunk);
        length += chunk.length;
        if (length >= limit) {
          req.destroy();
          resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) });
        }
      });
      response.on("end", () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    });
    req.setTimeout(5000, () => req.destroy(new Error(`no answer to ${method} ${requestPath.slice(0, 40)}`)));
    req.on("error", (e) => (e.code === "ECONNRESET" ? null : reject(e)));
    req.end();
  });
}

// A GET on `agent`'s connection that stops reading once the headers are in, lets `change`
// alter the file while the server is still sending it, then reads on to the end or to the
// connection's closing: { status, headers, body, complete }.
function requestDuring(agent, requestPath, change) {
  return new Promise((resolve, reject) => {
    const req = http.request(
      { host: "127.0.0.1", port, path: requestPath, agent, headers: { "Accept-Encoding": "identity" } },
      (response) => {
        response.pause();
        change();
        const chunks = [];
        const done = () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks), complete: response.complete });
        response.on("data", (chunk) => chunks.push(chunk));
        response.on("end", done);
        response.on("close", done);
        response.on("error", () => {});
        setTimeout(() => response.resume(), 20);
      },
    );
    req.setTimeout(5000, () => req.destroy(new Error(`no end to ${requestPath}`)));
    req.on("error", reject);
    req.end();
  });
}

// Files that grow, shrink or are rewritten in place while they are sent, read whole (up to
// wholeLimit) and streamed: a response either ends with every byte its Content-Length
// announced, all of the one version that was there when it started, or is cut off by the
// connection's closing; the next request on the same keep-alive connection is answered
// intact, with the new version under another ETag.
async function changesDuringASend() {
  const sizes = [["read whole", 8 << 20], ["streamed", wholeLimit + (8 << 20)]];
  const changes = [
    ["grows", (file) => fs.appendFileSync(file, Buffer.alloc(1 << 20, 0x62))],
    ["shrinks", (file, size) => fs.truncateSync(file, size / 2)],
    ["is rewritten in place", (file, size) => fs.writeFileSync(file, Buffer.alloc(size, 0x62))],
  ];
  for (const [how, size] of sizes) {
    for (const [what, change] of changes) {
      const name = `changing-${size}.bin`;
      const file = path.join(folder, name);
      const before = Buffer.alloc(size, 0x61);
      fs.writeFileSync(file, before);
      // The kernel moves a file's times on to its clock's grain: a change within the same
      // tick as the file's writing would not show.
      await new Promise((resolve) => setTimeout(resolve, 50));
      const agent = new http.Agent({ keepAlive: true, maxSockets: 1 });
      const label = `a ${how} file that ${what} during its send`;
      const first = await requestDuring(agent, `/${name}`, () => change(file, size));
      assert.equal(first.status, 200, label);
      assert.equal(first.headers["content-length"], String(size), `${label}: the length announced`);
      if (first.complete) {
        assert.ok(first.body.equals(before), `${label}: ${first.body.length} bytes, not the ${size} of the version it began with`);
      } else {
        assert.notEqual(how, "read whole", `${label}: cut off, though it was read whole`);
      }
      const after = fs.readFileSync(file);
      const second = await requestDuring(agent, `/${name}`, () => {});
      assert.ok(second.complete && second.status === 200, `${label}: the next request on the connection`);
      assert.ok(second.body.equals(after), `${label}: the next request gets ${second.body.length} bytes, not the new version`);
      assert.notEqual(second.headers.etag, first.headers.etag, `${label}: the new version's ETag`);
      const revalidated = await requestDuring(agent, `/${name}`, () => {});
      assert.equal(revalidated.headers.etag, second.headers.etag, `${label}: the ETag of one version`);
      agent.destroy();
      console.log(`serve: ${label}: ${first.complete ? "sent whole as it was" : "cut off"}, then the new version`);
    }
  }
}

async function pageStillServed(after) {
  const { status, body } = await request("/");
  assert.deepEqual({ status, body: body.toString() }, { status: 200, body: "page" }, `after ${after.slice(0, 40)}`);
}

try {
  // Requests no file can match, and files that are not the folder's regular files.
  const notFound = [
    "/a%00b", // a NUL byte, which fs refuses before looking
    "/%00",
    "/%E0%A4%A", // percent-encoding cut short
    "/%ZZ",
    `/${"a".repeat(4000)}`, // longer than any file name
    `/${"a/".repeat(3000)}x`, // longer than any path
    "/../../../etc/passwd",
    "/%2e%2e/%2e%2e/etc/passwd",
    "/sub", // a folder, not a file
    "/missing.html",
    "/out.txt", // a link inside to a file outside
    "/outdir/secret.txt", // through a link inside to a folder outside
    "/pipe.js", // a FIFO: opening it for reading waits for a writer
    "/pipe.js", // ... and again, once all the first's threads could be stuck
  ];
  for (const requestPath of notFound) {
    const { status } = await request(requestPath);
    assert.equal(status, 404, requestPath.slice(0, 40));
    await pageStillServed(requestPath);
  }
  // A FIFO never holds up the server: many at once, then the page.
  const fifos = await Promise.all(Array.from({ length: 12 }, () => request("/pipe.js")));
  assert.deepEqual(fifos.map((r) => r.status), Array(12).fill(404), "12 FIFO requests at once");
  await pageStillServed("12 FIFO requests");
  console.log(`serve: ${notFound.length} bad requests and 12 FIFO requests answered with 404, the page still served`);

  const alias = await request("/alias.html");
  assert.equal(alias.body.toString(), "page", "a link inside to a file inside is served");

  for (const method of ["POST", "PUT", "DELETE", "OPTIONS", "PATCH"]) {
    const { status, headers } = await request("/index.html", { method });
    assert.equal(status, 405, method);
    assert.equal(headers.allow, "GET, HEAD", `${method}: Allow`);
  }
  const head = await request("/index.html", { method: "HEAD" });
  assert.deepEqual([head.status, head.headers["content-length"], head.body.length], [200, "4", 0], "HEAD");
  console.log("serve: other methods than GET and HEAD are answered with 405");

  // Streamed: the first bytes of a file too large to hold arrive, with its whole length.
  const big = await request("/huge.wasm", { headers: { "Accept-Encoding": "identity" }, limit: 65536 });
  assert.equal(big.status, 200, "a 2 GiB file");
  assert.equal(big.headers["content-length"], String(2 ** 31 + 5));
  assert.ok(big.body.length >= 65536 && big.body.every((b) => b === 0), "its first bytes");
  await pageStillServed("a 2 GiB file");
  console.log("serve: a file larger than memory may hold is streamed");

  // The encoding each Accept-Encoding gets: the smallest form it allows.
  const negotiated = [
    ["/qlevel2.0123456789.vga", "gzip, deflate, br, zstd", "br", 200],
    ["/qlevel2.0123456789.vga", "gzip, deflate", "gzip", 300],
    ["/qlevel2.0123456789.vga", "br;q=0, gzip;q=0.5", "gzip", 300],
    ["/qlevel2.0123456789.vga", "*", "br", 200],
    ["/qlevel2.0123456789.vga", "*;q=0, br;q=1", "br", 200],
    ["/qlevel2.0123456789.vga", "", undefined, 6000],
    ["/qlevel2.0123456789.vga", "identity", undefined, 6000],
    ["/page.abcdef0123.css", "gzip, br", undefined, 3], // its gzip form is larger
    ["/service-worker.js", "gzip, br", "gzip", 3],
  ];
  for (const [file, acceptEncoding, encoding, length] of negotiated) {
    const { status, headers, body } = await request(file, { headers: { "Accept-Encoding": acceptEncoding } });
    const what = `${file} with "${acceptEncoding}"`;
    assert.equal(status, 200, what);
    assert.equal(headers["content-encoding"], encoding, `${what}: encoding`);
    assert.equal(headers["content-length"], String(length), `${what}: length`);
    assert.equal(body.length, length, `${what}: body`);
    assert.equal(headers.vary, "Accept-Encoding", `${what}: Vary`);
  }
  console.log(`serve: ${negotiated.length} Accept-Encoding headers get the smallest form they allow`);

  // Types and caching by kind of file.
  const kinds = [
    ["/", "text/html; charset=utf-8", "no-cache"],
    ["/service-worker.js", "text/javascript; charset=utf-8", "no-cache"],
    ["/page.abcdef0123.css", "text/css; charset=utf-8", "public, max-age=31536000, immutable"],
    ["/qlevel2.0123456789.vga", "application/octet-stream", "public, max-age=31536000, immutable"],
    ["/huge.wasm", "application/wasm", "no-cache"],
  ];
  for (const [file, type, cache] of kinds) {
    const { headers } = await request(file, { method: "HEAD" });
    assert.equal(headers["content-type"], type, `${file}: Content-Type`);
    assert.equal(headers["cache-control"], cache, `${file}: Cache-Control`);
    assert.ok(headers.etag && headers["last-modified"], `${file}: ETag and Last-Modified`);
  }

  // Revalidation: 304 for the browser's own copy, by ETag or by date, 200 for another.
  const first = await request("/qlevel2.0123456789.vga", { headers: { "Accept-Encoding": "br" } });
  const { etag, "last-modified": modified } = first.headers;
  const conditional = [
    [{ "If-None-Match": etag, "Accept-Encoding": "br" }, 304],
    [{ "If-None-Match": `"other", ${etag}`, "Accept-Encoding": "br" }, 304],
    [{ "If-None-Match": etag, "Accept-Encoding": "gzip" }, 200], // another form, another tag
    [{ "If-None-Match": '"other"', "If-Modified-Since": modified, "Accept-Encoding": "br" }, 200],
    [{ "If-Modified-Since": modified, "Accept-Encoding": "br" }, 304],
    [{ "If-Modified-Since": new Date(Date.parse(modified) - 1000).toUTCString() }, 200],
    [{ "If-Modified-Since": "yesterday" }, 200],
  ];
  for (const [headers, status] of conditional) {
    const answer = await request("/qlevel2.0123456789.vga", { headers });
    assert.equal(answer.status, status, JSON.stringify(headers));
    if (status === 304) assert.equal(answer.body.length, 0, "a 304 has no body");
  }
  console.log(`serve: ${kinds.length} kinds of file get their type and caching, ${conditional.length} revalidations their answer`);

  await changesDuringASend();
} finally {
  server.close();
  fs.rmSync(folder, { recursive: true, force: true });
  fs.rmSync(outside, { recursive: true, force: true });
}
