// The page's file server answers requests no file can match with 404 and goes on serving.
//   node tests/web/serve_test.mjs
import assert from "node:assert/strict";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";

import { serve } from "../../tools/web/serve.mjs";

const folder = fs.mkdtempSync(path.join(os.tmpdir(), "blockshift-serve-"));
fs.writeFileSync(path.join(folder, "index.html"), "page");
fs.mkdirSync(path.join(folder, "sub"));
const server = await serve(folder);
const port = server.address().port;

// The path goes out as written: fetch() would tidy "/../" and the like before sending.
function get(requestPath) {
  return new Promise((resolve, reject) => {
    const request = http.get({ host: "127.0.0.1", port, path: requestPath }, (response) => {
      let body = "";
      response.setEncoding("utf8");
      response.on("data", (chunk) => (body += chunk));
      response.on("end", () => resolve({ status: response.statusCode, body }));
    });
    request.setTimeout(5000, () => request.destroy(new Error(`no answer to ${requestPath}`)));
    request.on("error", reject);
  });
}

const bad = [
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
];
try {
  for (const requestPath of bad) {
    const { status } = await get(requestPath);
    assert.equal(status, 404, requestPath.slice(0, 40));
    assert.deepEqual(await get("/"), { status: 200, body: "page" }, `after ${requestPath.slice(0, 40)}`);
  }
  console.log(`serve: ${bad.length} bad requests answered with 404, the page still served`);
} finally {
  server.close();
  fs.rmSync(folder, { recursive: true, force: true });
}
