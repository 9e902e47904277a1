// A static file server for the built page, on the loopback interface only.
//   node tools/web/serve.mjs FOLDER [PORT]   serves FOLDER and prints its address
// The browser test imports serve() to do the same on a free port.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".png": "image/png",
};

export function serve(folder, port = 0) {
  const root = path.resolve(folder);
  const server = http.createServer(async (request, response) => {
    let file;
    try {
      const name = decodeURIComponent(new URL(request.url, "http://host").pathname);
      file = path.resolve(root, "." + (name.endsWith("/") ? name + "index.html" : name));
    } catch {
      file = null;
    }
    // Nothing outside the folder, whatever the request's path says.
    if (!file || (file !== root && !file.startsWith(root + path.sep)) ||
        (request.method !== "GET" && request.method !== "HEAD")) {
      response.writeHead(404).end();
      return;
    }
    // The promise form turns a path fs refuses outright (a NUL byte) into a rejection like any
    // missing file, where the callback form throws and would take the server down.
    let data;
    try {
      data = await fs.promises.readFile(file);
    } catch {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {
      "Content-Type": types[path.extname(file)] || "application/octet-stream",
      "Cache-Control": "no-cache",
    });
    response.end(request.method === "HEAD" ? undefined : data);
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
