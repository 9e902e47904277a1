// The page's build step: writes the page into OUT with every file but the page itself and its
// service worker named NAME.HASH.EXT by its content, each beside its .gz and .br forms, so
// that a host can cache them for ever and send them compressed.
//   node tools/web/build.mjs --out OUT --version X.Y.Z --page web
//        [--program FILE.js] [--fetch FILE]... [--add FILE]...
// --page    the page's folder: index.html, service-worker.js, and every other file in it
//           (its ES modules, style sheet, manifest), taken whatever their number
// --program the program's script: minified, preloaded, loaded by the page's loading.js
// --fetch   a file the program fetches at its start (the wasm, the pictures): preloaded
// --add     any other file (the icons)
// The page gets an import map from each module's name to its hashed one, so the modules
// import each other by their plain names, and a list of every file's hashed name and size.
import { spawnSync } from "node:child_process";
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

import { hashedName } from "./serve.mjs";

function parse(argv) {
  const options = { fetch: [], add: [] };
  for (let i = 0; i < argv.length; i += 2) {
    const [flag, value] = [argv[i], argv[i + 1]];
    const key = flag.replace(/^--/, "");
    if (value === undefined || !["out", "version", "page", "program", "fetch", "add"].includes(key)) {
      throw new Error(`unknown or incomplete option ${flag}`);
    }
    if (Array.isArray(options[key])) options[key].push(value);
    else options[key] = value;
  }
  for (const needed of ["out", "version", "page"]) {
    if (!options[needed]) throw new Error(`--${needed} is needed`);
  }
  if (!/^\d+\.\d+\.\d+$/.test(options.version)) throw new Error(`version "${options.version}" is not X.Y.Z`);
  return options;
}

const hashOf = (data) => crypto.createHash("sha256").update(data).digest("hex").slice(0, 10);

function hashed(name, data) {
  const ext = path.extname(name);
  return `${name.slice(0, name.length - ext.length)}.${hashOf(data)}${ext}`;
}

// Replaces every quoted or url() reference to a file of `names` by its new name.
function rewrite(text, names) {
  return text.replace(/(["'(])([^"'()\s]+)(["')])/g, (all, open, name, close) =>
    names.has(name) ? open + names.get(name).url + close : all);
}

// The modules a module imports statically by a relative name: "./files.js" and the like.
function imports(source) {
  const found = new Set();
  for (const m of source.matchAll(/(?:^|[;\s])(?:import|export)\s*(?:[^"'`;]*?\sfrom\s*)?["'](\.\/[^"']+)["']/g)) {
    found.add(m[1].slice(2));
  }
  return found;
}

async function minify(source) {
  // Names inside functions only: the page and its modules use the program's globals.
  const { minify: terser } = await import("terser");
  const result = await terser(source, { compress: true, mangle: true, format: { comments: false } });
  return result.code;
}

function compress(file) {
  const data = fs.readFileSync(file);
  fs.writeFileSync(file + ".gz", zlib.gzipSync(data, { level: 9 }));
  const brotli = spawnSync("brotli", ["--force", "--quality=11", "--output=" + file + ".br", "--", file], { stdio: "inherit" });
  if (brotli.error || brotli.status !== 0) {
    throw new Error(`brotli failed on ${file}: ${brotli.error ? brotli.error.message : "status " + brotli.status}`);
  }
}

// The head's script: window.blockshiftEarly maps each file's plain name to its response; a
// file with a size given is read as it arrives, its bytes counted in blockshiftEarly.loaded
// and in the page's progress bar once there is one. A copy of each response, by address,
// waits in blockshiftEarly.copies for the offline cache (offline.js).
function earlyFetch(files) {
  return `(() => {
const early = { loaded: 0, copies: {} };
for (const [name, url, bytes] of ${JSON.stringify(files)}) {
  early[name] = fetch(url).then((response) => {
    if (response.ok && window.caches) early.copies[url] = response.clone();
    if (!bytes || !response.ok || !response.body || typeof ReadableStream !== "function") return response;
    const reader = response.body.getReader();
    const body = new ReadableStream({ start(out) {
      const next = () => reader.read().then(({ done, value }) => {
        if (done) return out.close();
        early.loaded += value.byteLength;
        const bar = document.getElementById("progress");
        if (bar) { bar.max = bytes; bar.value = Math.min(early.loaded, bytes); }
        out.enqueue(value);
        next();
      }, (e) => out.error(e));
      next();
    } });
    return new Response(body, { status: response.status, headers: response.headers });
  });
}
window.blockshiftEarly = early;
})();`.replace(/\n\s*/g, " ");
}

async function build(options) {
  const out = options.out;
  fs.rmSync(out, { recursive: true, force: true });
  fs.mkdirSync(out, { recursive: true });
  const names = new Map(); // plain name -> { url, bytes }
  const seen = new Map();
  const put = (name, data) => {
    if (seen.has(name)) throw new Error(`two files are named ${name}: ${seen.get(name)} and this one`);
    seen.set(name, true);
    const url = hashed(name, data);
    if (!hashedName.test(url)) throw new Error(`${name}: its hashed name ${url} is not one the server knows`);
    fs.writeFileSync(path.join(out, url), data);
    names.set(name, { url, bytes: data.length });
    return url;
  };

  const pageFiles = fs.readdirSync(options.page, { withFileTypes: true })
    .filter((e) => e.isFile() && !e.name.startsWith("."))
    .map((e) => e.name)
    .sort();
  for (const needed of ["index.html", "service-worker.js"]) {
    if (!pageFiles.includes(needed)) throw new Error(`${options.page} has no ${needed}`);
  }
  const read = (name) => fs.readFileSync(path.join(options.page, name));

  const preloads = [];
  if (options.program) {
    const source = fs.readFileSync(options.program, "utf8");
    const url = put(path.basename(options.program), Buffer.from(await minify(source)));
    preloads.push(`<link rel="preload" href="${url}" as="script">`);
  }
  const early = [];
  for (const file of options.fetch) {
    const name = path.basename(file);
    const data = fs.readFileSync(file);
    early.push([name, put(name, data), name.endsWith(".wasm") ? data.length : 0]);
  }
  // The files the program fetches at its start are fetched by the page's head as it is read,
  // with fetch() itself: a <link rel="preload" as="fetch"> that WebKit never hands to the
  // program's own fetch would cost each of them twice there. The wasm's bytes are counted as
  // they arrive, for the progress bar, and kept for the program (see loading.js) and for the
  // offline cache.
  if (early.length) preloads.push(`<script>${earlyFetch(early)}</script>`);
  for (const file of options.add) put(path.basename(file), fs.readFileSync(file));

  // The page's own files: what others refer to first, the style sheets and the manifest
  // after the pictures they name, the page and its worker last.
  const entries = new Set(["index.html", "service-worker.js"]);
  const texts = new Set([".css", ".webmanifest"]);
  const modules = new Map();
  for (const name of pageFiles.filter((n) => !entries.has(n) && !texts.has(path.extname(n)))) {
    const data = read(name);
    put(name, data);
    if (name.endsWith(".js")) modules.set(name, imports(data.toString("utf8")));
  }
  for (const name of pageFiles.filter((n) => texts.has(path.extname(n)))) {
    put(name, Buffer.from(rewrite(read(name).toString("utf8"), names)));
  }

  const importMap = { imports: {} };
  for (const name of modules.keys()) importMap.imports[`./${name}`] = `./${names.get(name).url}`;
  // What a module imports is fetched with the page's own modules, not a round trip later.
  const imported = new Set([...modules.values()].flatMap((set) => [...set]));
  for (const name of [...imported].sort()) {
    if (!modules.has(name)) throw new Error(`a module imports ./${name}, which is not in ${options.page}`);
    preloads.push(`<link rel="modulepreload" href="${names.get(name).url}">`);
  }
  const table = { version: options.version, files: Object.fromEntries(names) };
  // "</" cannot end the script early: every "<" of the JSON is written as an escape.
  const json = (value) => JSON.stringify(value).replace(/</g, "\\u003c");
  const head = [
    `<script type="importmap">${json(importMap)}</script>`,
    `<script type="application/json" id="blockshift-files">${json(table)}</script>`,
    ...preloads,
  ].join("\n");
  let html = rewrite(read("index.html").toString("utf8"), names);
  if (!html.includes("</head>")) throw new Error("index.html has no </head>");
  html = html.replace("</head>", `${head}\n</head>`);
  fs.writeFileSync(path.join(out, "index.html"), html);

  const shell = ["./", ...[...names.values()].map((n) => n.url).sort()];
  let worker = read("service-worker.js").toString("utf8");
  const lines = [[/^const version = .*;$/m, `const version = ${JSON.stringify(options.version)};`],
    [/^const shell = .*;$/m, `const shell = ${JSON.stringify(shell)};`]];
  for (const [line, filled] of lines) {
    if (!line.test(worker)) throw new Error(`service-worker.js has no line ${line}`);
    worker = worker.replace(line, filled);
  }
  fs.writeFileSync(path.join(out, "service-worker.js"), worker);

  for (const name of fs.readdirSync(out)) compress(path.join(out, name));
  return { files: names.size + 2 };
}

try {
  const options = parse(process.argv.slice(2));
  const { files } = await build(options);
  console.log(`The page is in ${options.out}/ (${files} files, version ${options.version})`);
} catch (e) {
  console.error(`build.mjs: ${e.message}`);
  process.exit(1);
}
