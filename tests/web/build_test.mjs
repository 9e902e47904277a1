// The page's build step on a small page: every file but the page and its worker hashed and
// compressed, references rewritten, the modules mapped and preloaded whatever their number,
// the worker given every file, and mistakes in the page refused.
//   node tests/web/build_test.mjs
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import crypto from "node:crypto";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";

const build = path.join(path.dirname(fileURLToPath(import.meta.url)), "../../tools/web/build.mjs");
const work = fs.mkdtempSync(path.join(os.tmpdir(), "blockshift-build-"));

function page(files) {
  const folder = fs.mkdtempSync(path.join(work, "page-"));
  for (const [name, text] of Object.entries(files)) fs.writeFileSync(path.join(folder, name), text);
  return folder;
}
function run(args) {
  const result = spawnSync(process.execPath, [build, ...args], { encoding: "utf8" });
  return { status: result.status, stderr: result.stderr };
}

const html = `<!doctype html><html><head><link rel="stylesheet" href="style.css">
<link rel="manifest" href="app.webmanifest"><link rel="icon" href="icon.png"></head>
<body><p>style.css stays prose</p><script type="module" src="main.js"></script></body></html>`;
const worker = 'const version = "0.0.0";\nconst shell = ["./"];\n';
const good = {
  "index.html": html,
  "service-worker.js": worker,
  "main.js": 'import { b } from "./b.js";\nimport "./c.js";\nexport const a = b;\n',
  "b.js": 'export { c as b } from "./c.js";\n',
  "c.js": "export const c = 1;\n",
  "style.css": 'body { background: url(icon.png); }\n',
  "app.webmanifest": '{ "icons": [{ "src": "icon.png" }] }\n',
};

try {
  const folder = page(good);
  const icon = path.join(work, "icon.png");
  fs.writeFileSync(icon, Buffer.alloc(100, 9));
  const wasm = path.join(work, "prog.wasm");
  fs.writeFileSync(wasm, Buffer.alloc(5000, 1));
  const program = path.join(work, "prog.js");
  fs.writeFileSync(program, "var Module = typeof Module != 'undefined' ? Module : {};\nfunction run(longName) {\n  return longName + 1;\n}\n");
  const out = path.join(work, "out");
  fs.mkdirSync(out);
  fs.writeFileSync(path.join(out, "stale.0123456789.js"), "from an older build");
  const built = run(["--out", out, "--version", "1.2.3", "--page", folder, "--program", program,
    "--fetch", wasm, "--add", icon]);
  assert.equal(built.status, 0, built.stderr);

  const names = fs.readdirSync(out);
  const plain = names.filter((n) => !n.endsWith(".gz") && !n.endsWith(".br")).sort();
  const hash = (n) => crypto.createHash("sha256").update(fs.readFileSync(path.join(out, n))).digest("hex").slice(0, 10);
  assert.deepEqual(plain.filter((n) => !/\.[0-9a-f]{10}\.[a-z]+$/.test(n)), ["index.html", "service-worker.js"],
    "only the page and its worker keep their names");
  for (const n of plain.filter((n) => n !== "index.html" && n !== "service-worker.js")) {
    assert.equal(n.split(".").at(-2), hash(n), `${n} is named by its content`);
  }
  assert.ok(!names.includes("stale.0123456789.js"), "an older build's files are gone");
  for (const n of plain) {
    const data = fs.readFileSync(path.join(out, n));
    assert.deepEqual(zlib.gunzipSync(fs.readFileSync(path.join(out, n + ".gz"))), data, `${n}.gz`);
    assert.deepEqual(zlib.brotliDecompressSync(fs.readFileSync(path.join(out, n + ".br"))), data, `${n}.br`);
  }

  const find = (prefix) => plain.find((n) => n.startsWith(prefix + ".") && !n.endsWith(".wasm"));
  const index = fs.readFileSync(path.join(out, "index.html"), "utf8");
  for (const [plainName, prefix] of [["style.css", "style"], ["app.webmanifest", "app"], ["icon.png", "icon"], ["main.js", "main"]]) {
    assert.ok(index.includes(`"${find(prefix)}"`), `the page names ${plainName} by its hashed name`);
  }
  assert.ok(index.includes("<p>style.css stays prose</p>"), "only references are rewritten");
  const importMap = JSON.parse(index.match(/<script type="importmap">(.*?)<\/script>/)[1]);
  assert.deepEqual(importMap.imports, Object.fromEntries(["b", "c", "main"].map((m) => [`./${m}.js`, `./${find(m)}`])));
  const modulePreloads = [...index.matchAll(/rel="modulepreload" href="([^"]+)"/g)].map((m) => m[1]);
  assert.deepEqual(modulePreloads, [find("b"), find("c")], "the imported modules are preloaded");
  assert.ok(index.includes(`<link rel="preload" href="${find("prog")}" as="script">`));
  const wasmName = plain.find((n) => n.endsWith(".wasm"));
  const early = index.match(/<script>\(\(\) => \{.*?\}\)\(\);<\/script>/);
  assert.ok(early && early[0].includes(`["prog.wasm","${wasmName}",5000]`), "the head fetches the wasm itself, counting its bytes");
  assert.ok(!index.includes('as="fetch"'), "no preload that an engine may fetch a second time");
  const table = JSON.parse(index.match(/<script type="application\/json" id="blockshift-files">(.*?)<\/script>/)[1]);
  assert.equal(table.version, "1.2.3");
  assert.deepEqual(table.files["prog.wasm"], { url: wasmName, bytes: 5000 });

  assert.ok(fs.readFileSync(path.join(out, find("style")), "utf8").includes(`url(${find("icon")})`), "the style sheet names the icon");
  assert.ok(fs.readFileSync(path.join(out, find("app")), "utf8").includes(`"${find("icon")}"`), "the manifest names the icon");
  const minified = fs.readFileSync(path.join(out, find("prog")), "utf8");
  assert.ok(!minified.includes("longName") && minified.includes("Module"), "the program is minified, its globals kept");

  const sw = fs.readFileSync(path.join(out, "service-worker.js"), "utf8");
  assert.match(sw, /^const version = "1\.2\.3";$/m);
  const shell = JSON.parse(sw.match(/^const shell = (.*);$/m)[1]);
  assert.deepEqual(shell, ["./", ...plain.filter((n) => n !== "index.html" && n !== "service-worker.js")],
    "the worker keeps the page and every hashed file");
  console.log(`build: ${plain.length} files, hashed, compressed, mapped and listed`);

  // Pages the step must refuse, each with the reason it gives.
  const refused = [
    [{ ...good, "main.js": 'import "./gone.js";\n' }, /imports \.\/gone\.js/],
    [{ ...good, "service-worker.js": "self;\n" }, /no line/],
    [{ ...good, "index.html": "<p>no head</p>" }, /no <\/head>/],
    [{ ...good, "icon.png": "a second icon" }, /two files are named icon\.png/],
    [Object.fromEntries(Object.entries(good).filter(([n]) => n !== "service-worker.js")), /no service-worker\.js/],
  ];
  for (const [files, reason] of refused) {
    const result = run(["--out", path.join(work, "refused"), "--version", "1.2.3", "--page", page(files), "--add", icon]);
    assert.equal(result.status, 1, `refused: ${reason}`);
    assert.match(result.stderr, reason);
  }
  for (const args of [["--version", "1.2"], ["--colour", "red"], ["--out"]]) {
    const result = run(["--out", path.join(work, "refused"), "--page", folder, "--version", "1.2.3", ...args]);
    assert.equal(result.status, 1, args.join(" "));
  }
  console.log(`build: ${refused.length} faulty pages and 3 faulty command lines refused`);
} finally {
  fs.rmSync(work, { recursive: true, force: true });
}
