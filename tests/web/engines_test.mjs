// The browser build in Firefox (WebDriver BiDi) and in WebKitGTK's MiniBrowser (W3C WebDriver,
// under its own Xvfb), both Debian's: the keyboard game, the canvas equal to the frame buffer
// (read back and on a screenshot), a save that survives a reload, and a start with the server
// stopped after one visit. It says what the engine lacks and how the page does without it.
//   node tests/web/engines_test.mjs firefox|webkit PAGE_FOLDER REPORT_FOLDER
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";

import { serve } from "../../tools/web/serve.mjs";
import { mismatches, pictureRect, rotated, screenshotSampler } from "./screen.mjs";
import { keyValues, WebDriver } from "./webdriver.mjs";

const [engine, pageFolder, reportFolder] = process.argv.slice(2);
if (!["firefox", "webkit"].includes(engine) || !pageFolder || !reportFolder) {
  console.error("usage: node tests/web/engines_test.mjs firefox|webkit PAGE_FOLDER REPORT_FOLDER");
  process.exit(2);
}
fs.mkdirSync(reportFolder, { recursive: true });
const idle = 0, running = 1, paused = 10;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const cleanups = [];

// --- Each engine behind the same few calls: run a function body in the page, press keys,
// reload, take a screenshot.
async function firefox(url) {
  const { default: puppeteer } = await import("puppeteer-core");
  const browser = await puppeteer.launch({
    browser: "firefox", executablePath: process.env.FIREFOX || "/usr/bin/firefox-esr",
    headless: true, protocol: "webDriverBiDi",
  });
  cleanups.push(() => browser.close());
  const page = await browser.newPage();
  // Wider than 4:3, so the full-screen control sits in a bar beside the picture, not over it.
  await page.setViewport({ width: 1000, height: 700 });
  page.on("pageerror", (e) => console.log(`page error: ${e.message}`));
  await page.goto(url);
  return {
    name: `Firefox ${(await browser.version()).replace(/^firefox\//, "")}`,
    run: (body) => page.evaluate(`(() => { ${body} })()`),
    press: async (key) => page.keyboard.press(key === "Space" ? " " : key),
    reload: () => page.reload(),
    screenshot: () => page.screenshot(),
    // Another tab in front for a while: the page is hidden as a player leaves it.
    hide: async (ms) => {
      const other = await browser.newPage();
      await other.bringToFront();
      await sleep(ms);
      const hidden = await page.evaluate(() => document.visibilityState);
      await page.bringToFront();
      await other.close();
      return hidden;
    },
  };
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer().once("error", reject).listen(0, "127.0.0.1", () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// An X display of its own: Xvfb picks a free number and writes it on descriptor 3.
function startXvfb() {
  const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"], {
    stdio: ["ignore", "ignore", "ignore", "pipe"],
  });
  cleanups.push(() => xvfb.kill());
  return new Promise((resolve, reject) => {
    let text = "";
    xvfb.stdio[3].on("data", (chunk) => {
      text += chunk;
      if (text.includes("\n")) resolve(`:${text.trim()}`);
    });
    xvfb.once("exit", (code) => reject(new Error(`Xvfb ended with status ${code}`)));
  });
}

function miniBrowser() {
  const lib = "/usr/lib";
  for (const dir of fs.readdirSync(lib)) {
    const candidate = path.join(lib, dir, "webkit2gtk-4.1", "MiniBrowser");
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error("no MiniBrowser under /usr/lib/*/webkit2gtk-4.1 (Debian's libwebkit2gtk-4.1-0)");
}

async function webkit(url) {
  const display = await startXvfb();
  const port = await freePort();
  const driver = spawn("WebKitWebDriver", [`--port=${port}`], {
    env: { ...process.env, DISPLAY: display }, stdio: "ignore",
  });
  cleanups.push(() => driver.kill());
  const address = `http://127.0.0.1:${port}`;
  for (let i = 0; ; ++i) {
    try {
      await WebDriver.call(address, "GET", "/status");
      break;
    } catch (e) {
      if (i > 100) throw new Error(`WebKitWebDriver did not answer: ${e.message}`);
      await sleep(100);
    }
  }
  const session = await WebDriver.start(address, {
    "webkitgtk:browserOptions": { binary: process.env.MINIBROWSER || miniBrowser(), args: ["--automation"] },
  });
  cleanups.unshift(() => session.quit());
  await session.setWindowRect({ width: 1100, height: 760 });
  await session.navigate(url);
  return {
    name: `WebKitGTK ${session.capabilities.browserVersion} (MiniBrowser)`,
    run: (body) => session.execute(body),
    press: (key) => session.keys([keyValues[key] || key]),
    reload: () => session.refresh(),
    screenshot: () => session.screenshot(),
  };
}

// --- The steps, on any engine.
const state = (b) => b.run("return window.blockshift && window.blockshift.state()");

async function until(b, what, test, timeout = 10000) {
  const end = Date.now() + timeout;
  let s = null;
  while (Date.now() < end) {
    s = await state(b);
    if (s && test(s)) return s;
    await sleep(40);
  }
  assert.fail(`${what}: not reached; state ${JSON.stringify(s && { ...s, currentBoard: undefined, matchBoard: undefined })}`);
}

async function frames(b, count) {
  const start = (await until(b, "the game", () => true)).refresh;
  await until(b, `${count} refreshes`, (s) => s.refresh >= start + count);
}

async function started(b) {
  const end = Date.now() + 20000;
  while (!(await b.run("return !!(window.blockshift && window.blockshift.page.uploads > 0)"))) {
    if (Date.now() > end) assert.fail("the game did not start: " + await b.run("return document.getElementById('status').textContent"));
    await sleep(50);
  }
}

async function chooseKeyboard(b) {
  await b.press("k");
  await until(b, "device keyboard", (s) => s.inputMode === "keyboard");
  await frames(b, 100);
}

async function typeText(b, text) {
  for (const ch of text) await b.press(ch);
}

// The canvas holds the frame buffer in the DAC's colours, and the window shows it so.
async function checkCanvas(b, name) {
  const view = await b.run(`const r = document.getElementById("screen").getBoundingClientRect();
    return { w: innerWidth, h: innerHeight, dpr: devicePixelRatio, box: { x: r.x, y: r.y, w: r.width, h: r.height } };`);
  assert.deepEqual(view.box, pictureRect(view.w, view.h), `${name}: picture placement`);
  for (let attempt = 0; ; ++attempt) {
    const before = await b.run("return Array.from(window.blockshift.frame())");
    const canvas = await b.run("return Array.from(window.blockshift.page.context.getImageData(0, 0, 320, 200).data)");
    const png = await b.screenshot();
    const after = await b.run("return Array.from(window.blockshift.frame())");
    const palette = await b.run("return Array.from(window.blockshift.palette())");
    if (before.join() !== after.join()) {
      assert.ok(attempt < 5, `${name}: the screen kept changing`);
      continue;
    }
    fs.writeFileSync(path.join(reportFolder, `${engine}-${name}.png`), png);
    const read = mismatches(before, palette, (x, y) => {
      const i = 4 * (y * 320 + x);
      return (canvas[i] << 16) | (canvas[i + 1] << 8) | canvas[i + 2];
    });
    assert.equal(read.wrong, 0, `${name}: ${read.wrong} canvas pixels differ from the frame buffer, first ${read.first}`);
    const { colourAt } = screenshotSampler(png, view.box, view.dpr);
    const shown = mismatches(before, palette, colourAt);
    assert.equal(shown.wrong, 0, `${name}: ${shown.wrong} screen pixels differ on the screenshot, first ${shown.first}`);
    return;
  }
}

const results = [];
async function step(name, body) {
  const began = Date.now();
  try {
    await body();
    results.push(true);
    console.log(`ok   ${engine}: ${name} (${((Date.now() - began) / 1000).toFixed(1)} s)`);
  } catch (e) {
    results.push(false);
    console.log(`FAIL ${engine}: ${name}\n     ${e.message.split("\n").join("\n     ")}`);
  }
}

// The page is served from a copy, so the offline step may stop its server.
const copy = fs.mkdtempSync(path.join(os.tmpdir(), `blockshift-${engine}-`));
fs.cpSync(pageFolder, copy, { recursive: true });
const server = await serve(copy);
const port = server.address().port;
const url = `http://127.0.0.1:${port}/`;

let b;
try {
  b = await (engine === "firefox" ? firefox(url) : webkit(url));
  console.log(`${engine}: ${b.name}`);
  await started(b);

  // What the engine offers that the page uses when it is there.
  const has = await b.run(`return {
    touch: typeof TouchEvent !== "undefined",
    persistentStorage: !!(navigator.storage && navigator.storage.persist),
    serviceWorker: "serviceWorker" in navigator,
    fullScreen: !!document.fullscreenEnabled,
    keyboardLock: !!(navigator.keyboard && navigator.keyboard.lock),
    streamingCompile: typeof WebAssembly.instantiateStreaming === "function",
    storage: window.blockshift.page.storage,
  }`);
  const lacks = Object.entries(has).filter(([, present]) => !present).map(([what]) => what);
  console.log(`${engine}: has ${Object.keys(has).filter((k) => has[k]).join(", ")}; ` +
    (lacks.length ? `lacks ${lacks.join(", ")}: the page goes on without ${lacks.length > 1 ? "them" : "it"}` : "lacks nothing the page uses"));

  await step("keyboard: device choice, level change, a move, pause, stop", async () => {
    await chooseKeyboard(b);
    await b.press("F2");
    await until(b, "level 2", (s) => s.levelIndex === 1 && s.gamePhase === idle);
    await b.press("Space");
    const start = await until(b, "a running game", (s) => s.gamePhase === running);
    await b.press("ArrowRight");
    await b.press("ArrowUp");
    const moved = rotated(start.currentBoard, 12, { column: 1, by: 4 });
    await until(b, "column 2 moved up", (s) => s.moveCount === 1 && s.currentBoard.join() === moved.join());
    await b.press("p");
    await until(b, "paused", (s) => s.gamePhase === paused);
    await b.press("p");
    await until(b, "resumed", (s) => s.gamePhase === running);
    await b.press("Escape");
    await until(b, "stopped", (s) => s.gamePhase === idle);
  });

  await step("hidden during a game: the clock stands still from that instant, the pause shows on return", async () => {
    if (!b.hide) {
      console.log(`${engine}: the driver opens no second tab, so the page is never hidden here`);
      return;
    }
    const seconds = (s) => s.clock[0] * 3600 + s.clock[1] * 60 + s.clock[2];
    await b.press("Space");
    await until(b, "a running game", (s) => s.gamePhase === running && s.clockRunning);
    for (const hold of [5000, 3000]) {
      await sleep(1500);
      const before = await state(b);
      assert.equal(await b.hide(hold), "hidden", "the page was hidden");
      const after = await until(b, "paused on return", (s) => s.gamePhase === paused);
      assert.ok(seconds(after) - seconds(before) <= 1, `hidden ${hold / 1000} s: the clock went from ${before.clock} to ${after.clock}`);
      await b.press("p");
      await until(b, "resumed", (s) => s.gamePhase === running);
    }
    await b.press("Escape");
    await until(b, "stopped", (s) => s.gamePhase === idle);
  });

  await step("the canvas is the frame buffer, pixel for pixel", async () => {
    await frames(b, 5);
    await checkCanvas(b, "canvas");
  });

  await step("a save survives a reload", async () => {
    assert.ok(has.storage, "the browser's storage is there");
    await b.press("s");
    await frames(b, 10);
    await typeText(b, "mine");
    await b.press("Enter");
    await frames(b, 30);
    const saved = await state(b);
    await b.reload();
    await started(b);
    await chooseKeyboard(b);
    await b.press("F2");
    await until(b, "level 2 again", (s) => s.levelIndex === 1);
    await frames(b, 30);
    await b.press("+");
    await until(b, "a new scramble", (s) => s.scrambleCount === saved.scrambleCount + 1);
    await frames(b, 30);
    await b.press("l");
    await frames(b, 10);
    await typeText(b, "mine");
    await b.press("Enter");
    await until(b, "the board loaded", (s) => s.currentBoard.join() === saved.currentBoard.join());
  });

  await step("after one visit the page starts and plays with the server stopped", async () => {
    if (!has.serviceWorker) {
      console.log(`${engine}: no service worker, so no offline start: the page plays online only`);
      return;
    }
    await b.run("navigator.serviceWorker.ready.then(() => (window.offlineReady = true))");
    const end = Date.now() + 15000;
    while (!(await b.run("return window.offlineReady === true"))) {
      assert.ok(Date.now() < end, "the service worker never became active");
      await sleep(100);
    }
    server.closeAllConnections();
    await new Promise((resolve) => server.close(resolve));
    await b.reload();
    await started(b);
    assert.equal(await b.run("return document.getElementById('updated').hidden"), true, "no update said");
    await chooseKeyboard(b);
    await b.press("Space");
    await until(b, "a running game offline", (s) => s.gamePhase === running);
    fs.writeFileSync(path.join(reportFolder, `${engine}-offline.png`), await b.screenshot());
  });
} catch (e) {
  results.push(false);
  console.log(`FAIL ${engine}: ${e.message}`);
} finally {
  for (const cleanup of cleanups) await Promise.resolve().then(cleanup).catch(() => {});
  server.close();
  fs.rmSync(copy, { recursive: true, force: true });
}
const failed = results.filter((ok) => !ok).length;
console.log(failed ? `${engine}: ${failed} of ${results.length} failed` : `${engine}: all ${results.length} passed`);
process.exit(failed ? 1 : 0);
