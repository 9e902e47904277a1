// The browser build in the system's Chromium, driven through real page events: keys, mouse
// clicks and touches. After each step it reads the game's state from the page (the same JSON
// as blockshift-run's `state` command) and checks it; it checks that the canvas shows the
// frame buffer, that saves survive a reload, and that game keys stay with the game. It ends
// with the page's figures: download size, time to the first frame, CPU at the idle screen.
//   node tests/web/page_test.mjs PAGE_FOLDER REPORT_FOLDER
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { chromium } from "playwright-core";
import { fileURLToPath } from "node:url";

import { serve } from "../../tools/web/serve.mjs";
import { mismatches, pictureRect, rotated, rotateRows, screenshotSampler } from "./screen.mjs";

const [pageFolder, reportFolder] = process.argv.slice(2);

const here = path.dirname(fileURLToPath(import.meta.url));

// The page built again from web/ with the same program and pictures (taken back out of the
// built page), at `version`, its index.html changed by `change`.
function rebuild(built, version, change) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "blockshift-rebuild-"));
  const html = fs.readFileSync(path.join(built, "index.html"), "utf8");
  const table = JSON.parse(html.match(/id="blockshift-files">(.*?)<\/script>/)[1]);
  const inputs = path.join(work, "in");
  fs.mkdirSync(inputs);
  const args = [];
  for (const [name, { url }] of Object.entries(table.files)) {
    if (!/\.(js|wasm|vga|png)$/.test(name) || fs.existsSync(path.join(here, "../../web", name))) continue;
    fs.copyFileSync(path.join(built, url), path.join(inputs, name));
    args.push(name === "blockshift.js" ? "--program" : /\.(wasm|vga)$/.test(name) ? "--fetch" : "--add", path.join(inputs, name));
  }
  const page = path.join(work, "web");
  fs.cpSync(path.join(here, "../../web"), page, { recursive: true });
  fs.writeFileSync(path.join(page, "index.html"), change(fs.readFileSync(path.join(page, "index.html"), "utf8")));
  const out = path.join(work, "page");
  const made = spawnSync(process.execPath, [path.join(here, "../../tools/web/build.mjs"), "--out", out, "--page", page, "--version", version, ...args], { encoding: "utf8" });
  assert.equal(made.status, 0, `the second build: ${made.stderr}`);
  return out;
}
if (!pageFolder || !reportFolder) {
  console.error("usage: node tests/web/page_test.mjs PAGE_FOLDER REPORT_FOLDER");
  process.exit(2);
}
fs.mkdirSync(reportFolder, { recursive: true });
const idleSeconds = Number(process.env.BLOCKSHIFT_IDLE_SECONDS || 20);

// Marker rectangles of levels 1 and 2, as the game's level tables lay them out.
const markerLayouts = [
  { n: 8, x0: 153, y0: 31, pitch: 17, gap: 4, colW: 16, colH: 16, top: 12, bottom: 173, rowW: 16, rowH: 16, right: 295, left: 134 },
  { n: 12, x0: 149, y0: 27, pitch: 12, gap: 2, colW: 11, colH: 13, top: 12, bottom: 177, rowW: 13, rowH: 11, right: 299, left: 134 },
];
// The centre of the marker at the `side` end of line `line` (from 1) of level `level`.
function marker(level, side, line) {
  const m = markerLayouts[level];
  const pos = (line - 1) * m.pitch + m.gap * Math.floor((line - 1) / 4);
  switch (side) {
    case "left": return [m.left + (m.rowW >> 1), m.y0 + pos + (m.rowH >> 1)];
    case "right": return [m.right + (m.rowW >> 1), m.y0 + pos + (m.rowH >> 1)];
    case "top": return [m.x0 + pos + (m.colW >> 1), m.top + (m.colH >> 1)];
    default: return [m.x0 + pos + (m.colW >> 1), m.bottom + (m.colH >> 1)];
  }
}
// Command buttons' click zones (centres).
const buttons = { start: [79, 101], clock: [12, 57], save: [79, 79], load: [30, 79] };

const idle = 0, running = 1, paused = 10;

// --- Page helpers.
const launchArgs = ["--disable-gpu", "--disable-quic", "--no-first-run",
  "--disable-background-networking", "--disable-component-update", "--disable-sync"];

async function state(page) {
  return page.evaluate(() => window.blockshift.state());
}

async function until(page, what, test, timeout = 8000) {
  const end = Date.now() + timeout;
  let s = null;
  while (Date.now() < end) {
    s = await state(page);
    if (s && test(s)) return s;
    await page.waitForTimeout(40);
  }
  assert.fail(`${what}: not reached; state ${JSON.stringify(s && { ...s, currentBoard: undefined, matchBoard: undefined })}`);
}

// The board changes a refresh after the move's last frame: waits until it is `board`.
async function untilBoard(page, what, board, test) {
  return until(page, what, (s) => test(s) && s.currentBoard.join() === board.join());
}

// Waits until the game has drawn `frames` more refreshes.
async function frames(page, count) {
  const start = (await state(page)).refresh;
  await until(page, `${count} refreshes`, (s) => s.refresh >= start + count);
}

async function canvasBox(page) {
  return page.evaluate(() => {
    const r = document.getElementById("screen").getBoundingClientRect();
    return { x: r.x, y: r.y, w: r.width, h: r.height, dpr: window.devicePixelRatio };
  });
}

// Client coordinates of the centre of screen pixel (sx, sy).
async function at(page, sx, sy) {
  const b = await canvasBox(page);
  return [b.x + ((sx + 0.5) * b.w) / 320, b.y + ((sy + 0.5) * b.h) / 200];
}

async function click(page, [sx, sy], button = "left") {
  const [x, y] = await at(page, sx, sy);
  await page.mouse.click(x, y, { button });
}

async function openPage(browser, url, options = {}) {
  const context = await browser.newContext({ viewport: { width: 960, height: 720 }, ...options });
  const page = await context.newPage();
  page.on("pageerror", (e) => console.log(`page error: ${e.message}`));
  await page.goto(url);
  await page.waitForFunction(() => window.blockshift && window.blockshift.page.uploads > 0);
  return { context, page };
}

async function chooseByKey(page, key) {
  await page.keyboard.press(key);
  // The choice shows its message for a while, then the level is set up.
  const mode = key === "m" ? "mouse" : "keyboard";
  await until(page, `device ${mode}`, (s) => s.inputMode === mode);
  await frames(page, 100);
}

// The window shows exactly the frame buffer in the DAC's colours: every screen pixel, sampled
// at its centre, and black bars around it.
async function checkCanvas(page, name) {
  const view = await page.evaluate(() => ({ w: window.innerWidth, h: window.innerHeight }));
  const box = await canvasBox(page);
  const want = pictureRect(view.w, view.h);
  assert.deepEqual({ x: box.x, y: box.y, w: box.w, h: box.h }, want, `${name}: picture placement`);
  for (let attempt = 0; ; ++attempt) {
    const before = await page.evaluate(() => [...window.blockshift.frame()]);
    const png = await page.screenshot({ path: path.join(reportFolder, `${name}.png`) });
    const after = await page.evaluate(() => [...window.blockshift.frame()]);
    const palette = await page.evaluate(() => [...window.blockshift.palette()]);
    if (before.join() !== after.join()) {
      assert.ok(attempt < 5, `${name}: the screen kept changing`);
      continue;
    }
    const { shot, colourAt } = screenshotSampler(png, box);
    const { wrong, first } = mismatches(before, palette, colourAt);
    assert.equal(wrong, 0, `${name}: ${wrong} screen pixels differ, first ${first}`);
    for (const [x, y] of [[0, 0], [shot.width - 1, shot.height - 1], [Math.floor(box.x / 2), shot.height >> 1]]) {
      if (x < box.x || y < box.y || x >= box.x + box.w || y >= box.y + box.h) {
        assert.equal(shot.rgb(x, y), 0, `${name}: the bar at (${x}, ${y}) is black`);
      }
    }
    return;
  }
}

const results = [];
// PAGE_STEPS=regex runs only the steps whose names match, while working on one.
const only = process.env.PAGE_STEPS ? new RegExp(process.env.PAGE_STEPS) : null;
async function step(name, body) {
  if (only && !only.test(name)) return;
  const started = Date.now();
  try {
    await body();
    results.push({ name, ok: true });
    console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    results.push({ name, ok: false });
    console.log(`FAIL ${name}\n     ${e.message.split("\n").join("\n     ")}`);
  }
}

// --- The run.
const server = await serve(pageFolder);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium", args: launchArgs });
const figures = {};

try {
  await step("keyboard: device choice, level change, moves, pause, game keys stay on the page", async () => {
    const { context, page } = await openPage(browser, url);
    await page.evaluate(() => {
      window.keysSeen = [];
      window.addEventListener("keydown", (e) => window.keysSeen.push([e.key, e.defaultPrevented]));
    });
    await chooseByKey(page, "k");
    await page.keyboard.press("F2");
    await until(page, "level 2", (s) => s.levelIndex === 1 && s.gamePhase === idle);
    await page.keyboard.press("Space");
    const start = await until(page, "a running game", (s) => s.gamePhase === running);
    // Column 1 is chosen at the start; Right chooses column 2, Up moves it up by one block.
    await page.keyboard.press("ArrowRight");
    await page.keyboard.press("ArrowUp");
    let s = await untilBoard(page, "a move by key: column 2 moved up", rotated(start.currentBoard, 12, { column: 1, by: 4 }), (t) => t.moveCount === 1 && t.gamePhase === running);
    await page.keyboard.press("p");
    await until(page, "paused", (t) => t.gamePhase === paused);
    await page.keyboard.press("p");
    s = await until(page, "resumed", (t) => t.gamePhase === running);
    await page.keyboard.press("Escape");
    await until(page, "stopped", (t) => t.gamePhase === idle);
    for (const key of ["ArrowLeft", "ArrowDown", "Backspace", "F1", "F3", "F4", "F2", "Space", "Escape"]) {
      await page.keyboard.press(key);
      await frames(page, 3);
    }
    const seen = await page.evaluate(() => window.keysSeen);
    const kept = seen.filter(([, prevented]) => !prevented).map(([key]) => key);
    assert.deepEqual(kept, [], "game keys the page acted on");
    assert.deepEqual(await page.evaluate(() => [window.scrollX, window.scrollY]), [0, 0], "the page did not scroll");
    await context.close();
  });

  await step("mouse: clicks on markers, band move by right click, pause by the clock button", async () => {
    const { context, page } = await openPage(browser, url);
    await chooseByKey(page, "m");
    await click(page, buttons.start);
    const start = await until(page, "a running game", (s) => s.gamePhase === running);
    await click(page, marker(0, "left", 3));
    let s = await untilBoard(page, "a move by click: row 3 moved left", rotated(start.currentBoard, 8, { row: 2, by: 4 }), (t) => t.moveCount === 1 && t.gamePhase === running);
    await click(page, marker(0, "right", 6), "right");
    // A band move counts as the four moves it makes.
    const band = await untilBoard(page, "a band move by right click: rows 5 to 8 moved right", rotateRows(s.currentBoard, 8, [4, 5, 6, 7], -4), (t) => t.moveCount === 5 && t.gamePhase === running);
    await click(page, buttons.clock);
    await until(page, "paused", (t) => t.gamePhase === paused);
    await frames(page, 10);
    await click(page, buttons.clock);
    await until(page, "resumed", (t) => t.gamePhase === running);
    await context.close();
  });

  await step("touch: a tap answers the prompt, taps move, a long press and a two-finger tap move bands, the name is typed on the phone", async () => {
    const { context, page } = await openPage(browser, url, {
      viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
    });
    const cdp = await context.newCDPSession(page);
    const touch = async (type, points) => cdp.send("Input.dispatchTouchEvent", {
      type, touchPoints: points.map(([x, y], id) => ({ x, y, id })),
    });
    const tap = async (p) => page.touchscreen.tap(...(await at(page, ...p)));
    await page.waitForTimeout(300);
    await tap([160, 100]);
    await until(page, "the mouse chosen by a tap", (s) => s.inputMode === "mouse");
    await frames(page, 100);
    await tap(buttons.start);
    const start = await until(page, "a running game", (s) => s.gamePhase === running);
    await tap(marker(0, "top", 2));
    let s = await untilBoard(page, "a move by tap: column 2 moved up", rotated(start.currentBoard, 8, { column: 1, by: 4 }), (t) => t.moveCount === 1 && t.gamePhase === running);
    const left = await at(page, ...marker(0, "left", 1));
    await touch("touchStart", [left]);
    await page.waitForTimeout(800);
    await touch("touchEnd", []);
    const band = await untilBoard(page, "a band move by long press: rows 1 to 4 moved left", rotateRows(s.currentBoard, 8, [0, 1, 2, 3], 4), (t) => t.moveCount === 5 && t.gamePhase === running);
    const right = await at(page, ...marker(0, "right", 8));
    await touch("touchStart", [right]);
    await touch("touchStart", [right, [right[0] - 30, right[1] - 30]]);
    await touch("touchEnd", []);
    const two = await untilBoard(page, "a band move by two-finger tap: rows 5 to 8 moved right", rotateRows(band.currentBoard, 8, [4, 5, 6, 7], -4), (t) => t.moveCount === 9 && t.gamePhase === running);
    await tap(buttons.start);
    await until(page, "stopped", (t) => t.gamePhase === idle);

    await tap(buttons.save);
    await page.waitForSelector("#keys:not([hidden])");
    assert.equal(await page.evaluate(() => document.activeElement.id), "typing", "the phone's keyboard is asked for");
    await page.keyboard.insertText("phonex");
    await frames(page, 20);
    await page.tap("#keys button[data-key=Backspace]");
    await frames(page, 10);
    await page.screenshot({ path: path.join(reportFolder, "phone-typing.png") });
    await page.tap("#keys button[data-key=Enter]");
    await page.waitForSelector("#keys", { state: "hidden" });
    const stored = await page.evaluate(() => new Promise((resolve) => {
      const open = indexedDB.open("blockshift", 1);
      open.onsuccess = () => {
        const get = open.result.transaction("files").objectStore("files").get("phone.lv1");
        get.onsuccess = () => resolve(get.result ? get.result.length : 0);
      };
    }));
    assert.equal(stored, 640, "the save file is in the browser's storage");
    await page.screenshot({ path: path.join(reportFolder, "phone.png") });
    await context.close();
  });

  await step("the canvas is the frame buffer at two window sizes and in full screen", async () => {
    const { context, page } = await openPage(browser, url);
    await chooseByKey(page, "k");
    await page.setViewportSize({ width: 1000, height: 700 });
    await frames(page, 5);
    await checkCanvas(page, "window-1000x700");
    // Rows of one height: a whole scale fills 800 of the 825 rows a 4:3 area would take.
    await page.setViewportSize({ width: 1100, height: 1000 });
    await frames(page, 5);
    await checkCanvas(page, "window-1100x1000");
    assert.equal((await canvasBox(page)).h, 800);
    await page.keyboard.press("F11");
    await page.waitForFunction(() => document.fullscreenElement !== null);
    assert.ok(await page.isHidden("#full"), "no full-screen control in full screen");
    await frames(page, 5);
    await checkCanvas(page, "full-screen");
    await context.close();
  });

  await step("a save survives a reload; the game ends in plain words", async () => {
    const { context, page } = await openPage(browser, url);
    await chooseByKey(page, "k");
    await page.keyboard.press("F2");
    await until(page, "level 2", (s) => s.levelIndex === 1);
    await frames(page, 30);
    await page.keyboard.press("s");
    await frames(page, 10);
    await page.keyboard.type("mine");
    await page.keyboard.press("Enter");
    await frames(page, 30);
    const saved = await state(page);
    await page.reload();
    await page.waitForFunction(() => window.blockshift && window.blockshift.page.uploads > 0);
    await chooseByKey(page, "k");
    await page.keyboard.press("F2");
    await until(page, "level 2 again", (s) => s.levelIndex === 1);
    await frames(page, 30);
    await page.keyboard.press("+");
    const fresh = await until(page, "a new scramble", (s) => s.scrambleCount === saved.scrambleCount + 1);
    await frames(page, 30);
    assert.notDeepEqual(fresh.currentBoard, saved.currentBoard, "a new scramble");
    await page.keyboard.press("l");
    await frames(page, 10);
    await page.keyboard.type("mine");
    await page.keyboard.press("Enter");
    const loaded = await until(page, "the board loaded", (s) => s.currentBoard.join() === saved.currentBoard.join());
    assert.equal(loaded.gamePhase, idle);
    await page.keyboard.press("Escape");
    await frames(page, 5);
    await page.keyboard.press("Escape");
    await page.waitForSelector("#ended:not([hidden])");
    assert.match(await page.textContent("#ended"), /has ended/);
    await page.screenshot({ path: path.join(reportFolder, "ended.png") });
    await page.click("#again");
    await page.waitForFunction(() => window.blockshift && window.blockshift.page.uploads > 0);
    await context.close();
  });

  await step("without the browser's storage the game plays and a save fails", async () => {
    const c = await browser.newContext({ viewport: { width: 960, height: 720 } });
    await c.addInitScript(() => Object.defineProperty(window, "indexedDB", { value: undefined }));
    const p = await c.newPage();
    await p.goto(url);
    await p.waitForFunction(() => window.blockshift && window.blockshift.page.uploads > 0);
    assert.equal(await p.evaluate(() => window.blockshift.page.storage), false);
    await chooseByKey(p, "k");
    await p.keyboard.press("s");
    await frames(p, 10);
    await p.keyboard.type("lost");
    await p.keyboard.press("Enter");
    await frames(p, 30);
    await p.screenshot({ path: path.join(reportFolder, "save-error.png") });
    await p.keyboard.press("Space"); // the error waits for a key
    await frames(p, 10);
    await p.keyboard.press("Space");
    await until(p, "a game after the failed save", (s) => s.gamePhase === running);
    await c.close();
  });

  await step("after one visit the page starts offline; a new build is offered during a game, switched at the player's word or at the next start", async () => {
    const copy = fs.mkdtempSync(path.join(os.tmpdir(), "blockshift-offline-"));
    fs.cpSync(pageFolder, copy, { recursive: true });
    let own = await serve(copy);
    const port = own.address().port;
    const stop = async () => {
      own.closeAllConnections();
      await new Promise((resolve) => own.close(resolve));
    };
    const context = await browser.newContext({ viewport: { width: 1000, height: 700 } });
    const version = (page) => page.evaluate(() => JSON.parse(document.getElementById("blockshift-files").textContent).version);
    const started = (page) => page.waitForFunction(() => window.blockshift && window.blockshift.page.uploads > 0);
    try {
      let page = await context.newPage();
      await page.goto(`http://127.0.0.1:${port}/`);
      await started(page);
      await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
      await stop();
      await page.reload();
      await started(page);
      await chooseByKey(page, "k");
      await page.keyboard.press("Space");
      await until(page, "a running game offline", (s) => s.gamePhase === running);
      await page.screenshot({ path: path.join(reportFolder, "offline-start.png") });
      assert.ok(await page.isHidden("#updated"), "no update said offline");

      // The next build on the server, with a visible change: the running page keeps its own
      // and says that the new one is ready; it switches at the player's word.
      const old = await version(page);
      const [major, minor, patch] = old.split(".").map(Number);
      const next = `${major}.${minor}.${patch + 1}`;
      const nextBuild = rebuild(pageFolder, next, (html) => html.replace("<title>blockshift</title>", "<title>blockshift, the next one</title>"));
      const serveBuild = async (from) => {
        await stop();
        fs.rmSync(copy, { recursive: true, force: true });
        fs.cpSync(from, copy, { recursive: true });
        own = await serve(copy, port);
      };
      await serveBuild(pageFolder);
      await page.reload();
      await started(page);
      await chooseByKey(page, "k");
      await page.keyboard.press("Space");
      await until(page, "a running game", (s) => s.gamePhase === running);
      await serveBuild(nextBuild);
      await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
      await page.waitForFunction(() => /A new version is ready/.test(document.getElementById("updated").textContent));
      assert.ok(await page.isVisible("#updated button:text('Reload')"), "a Reload button");
      await frames(page, 30);
      const s = await state(page);
      assert.equal(s.gamePhase, running, "the game goes on under the notice");
      assert.equal(await version(page), old, "nothing switched under the game");
      await page.screenshot({ path: path.join(reportFolder, "update-ready.png") });
      await Promise.all([page.waitForNavigation(), page.click("#updated button")]);
      await started(page);
      assert.equal(await version(page), next, "the player's word switched to the new build");
      assert.equal(await page.title(), "blockshift, the next one");
      assert.equal(await page.textContent("#updated"), `Updated to version ${next}.`);
      assert.equal((await page.evaluate(() => caches.keys())).length, 1, "the old version's files are gone");
      await page.close();

      // The next start switches by itself, before the player does anything.
      await serveBuild(pageFolder);
      const again = await browser.newContext({ viewport: { width: 1000, height: 700 } });
      try {
        page = await again.newPage();
        await page.goto(`http://127.0.0.1:${port}/`);
        await started(page);
        await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
        await page.close();
        await serveBuild(nextBuild);
        page = await again.newPage();
        await page.goto(`http://127.0.0.1:${port}/`);
        await page.waitForFunction(() => document.title === "blockshift, the next one", null, { timeout: 20000 });
        await started(page);
        assert.equal(await version(page), next, "the next start has the new build");
        assert.ok(await page.isVisible("#updated"), "the update is said");
        await page.screenshot({ path: path.join(reportFolder, "updated.png") });
      } finally {
        await again.close();
      }
    } finally {
      await context.close();
      await stop();
      fs.rmSync(copy, { recursive: true, force: true });
    }
  });

  await step("the screen is kept awake while a game runs, and let go in the pause, at its end and when hidden", async () => {
    const context = await browser.newContext({ viewport: { width: 960, height: 720 } });
    // The browser's lock, as the page sees it, with every request and release written down.
    await context.addInitScript(() => {
      window.wakeLog = [];
      Object.defineProperty(navigator, "wakeLock", { configurable: true, value: {
        request: async (type) => {
          window.wakeLog.push(`request ${type}`);
          const lock = new EventTarget();
          lock.release = async () => { window.wakeLog.push("release"); lock.dispatchEvent(new Event("release")); };
          return lock;
        },
      } });
    });
    try {
      const page = await context.newPage();
      await page.goto(url);
      await page.waitForFunction(() => window.blockshift && window.blockshift.page.uploads > 0);
      const log = () => page.evaluate(() => window.wakeLog.join(", "));
      const waitLog = (text) => page.waitForFunction((t) => window.wakeLog.join(", ") === t, text, { timeout: 5000 })
        .catch(async () => assert.fail(`the lock: ${await log()}, not ${text}`));
      await chooseByKey(page, "k");
      await page.waitForTimeout(1500);
      assert.equal(await log(), "", "no lock before a game");
      await page.keyboard.press("Space");
      await until(page, "a running game", (s) => s.gamePhase === running && s.clockRunning);
      await waitLog("request screen");
      await page.keyboard.press("p");
      await waitLog("request screen, release");
      await page.keyboard.press("p");
      await waitLog("request screen, release, request screen");
      await page.evaluate(() => {
        Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
        document.dispatchEvent(new Event("visibilitychange"));
      });
      await waitLog("request screen, release, request screen, release");
      await page.evaluate(() => {
        Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "visible" });
        document.dispatchEvent(new Event("visibilitychange"));
      });
      await until(page, "paused by the hiding", (s) => s.gamePhase === paused);
      await page.keyboard.press("p");
      await waitLog("request screen, release, request screen, release, request screen");
      await page.keyboard.press("Escape");
      await until(page, "stopped", (s) => s.gamePhase === idle);
      await waitLog("request screen, release, request screen, release, request screen, release");
    } finally {
      await context.close();
    }
  });

  await step("on a slow link the progress bar counts the wasm from its first bytes", async () => {
    const context = await browser.newContext({ viewport: { width: 960, height: 720 } });
    try {
      const page = await context.newPage();
      // What the bar shows, every 50 ms from the page's first script on.
      await page.addInitScript(() => {
        window.barSamples = [];
        const t = setInterval(() => {
          const bar = document.getElementById("progress");
          if (bar) window.barSamples.push([performance.now(), bar.max > 1 ? bar.value / bar.max : 0]);
          if (window.blockshift && window.blockshift.page.uploads > 0) clearInterval(t);
        }, 50);
      });
      const cdp = await context.newCDPSession(page);
      await cdp.send("Network.enable");
      await cdp.send("Network.emulateNetworkConditions", { offline: false, latency: 400, downloadThroughput: 400000 / 8, uploadThroughput: 400000 / 8 });
      await page.goto(url, { waitUntil: "commit" });
      await page.waitForFunction(() => window.blockshift && window.blockshift.page.uploads > 0, null, { timeout: 60000 });
      const { samples, first } = await page.evaluate(() => ({ samples: window.barSamples, first: window.blockshift.page.firstFrameAt }));
      const at = (share) => (samples.find(([, v]) => v >= share) || [Infinity])[0];
      const counted = samples.filter(([, v]) => v > 0);
      assert.ok(counted.length > 5, "the bar moved as the wasm came");
      // The bar goes as the bytes come, at the link's pace: no jump once modules have run,
      // halfway about halfway through the wasm's download.
      const [from, to] = [at(0.01), at(1)];
      const middle = at(0.5);
      assert.ok(to - from > 1500, `the bar ran ${Math.round(to - from)} ms only, from ${Math.round(from)} ms`);
      assert.ok(middle > from + 0.25 * (to - from) && middle < from + 0.75 * (to - from),
        `halfway at ${Math.round(middle)} ms, between ${Math.round(from)} and ${Math.round(to)} ms`);
      console.log(`     slow link: first frame ${Math.round(first)} ms; bar at 1 % ${Math.round(at(0.01))} ms, 50 % ${Math.round(at(0.5))} ms, 100 % ${Math.round(at(1))} ms`);
    } finally {
      await context.close();
    }
  });

  await step("installable, the wasm's download shown to its end, no layout shift at a phone's size", async () => {
    // A profile of its own: Chromium installs nothing from a private window.
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "blockshift-profile-"));
    const context = await chromium.launchPersistentContext(profile, {
      executablePath: process.env.CHROMIUM || "/usr/bin/chromium", args: launchArgs,
      viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
    });
    const page = context.pages()[0] || await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.blockshift && window.blockshift.page.uploads > 0);
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors.map((e) => e.errorId), [], "installability errors");
    const bar = await page.evaluate(() => {
      const progress = document.getElementById("progress");
      const files = JSON.parse(document.getElementById("blockshift-files").textContent).files;
      return { value: progress.value, max: progress.max, hidden: progress.hidden, wasm: files["blockshift.wasm"].bytes };
    });
    assert.deepEqual(bar, { value: bar.wasm, max: bar.wasm, hidden: true, wasm: bar.wasm }, "the progress bar counted the whole wasm, then went");
    await page.waitForTimeout(500);
    const shift = await page.evaluate(() => new Promise((resolve) => {
      let sum = 0;
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) sum += entry.value;
      }).observe({ type: "layout-shift", buffered: true });
      setTimeout(() => resolve(sum), 200);
    }));
    assert.equal(shift, 0, "layout shift");
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  });

  await step(`figures: download size, first frame, renderer CPU over ${idleSeconds} s at the idle screen`, async () => {
    const { context, page } = await openPage(browser, url);
    const loaded = await page.evaluate(() => performance.getEntriesByType("resource").map((r) => r.name)
      .concat([location.href]));
    let gzipped = 0;
    for (const address of loaded) {
      let name = new URL(address).pathname.slice(1) || "index.html";
      const file = path.join(pageFolder, name);
      if (fs.existsSync(file)) gzipped += zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
    }
    figures.downloadGzippedBytes = gzipped;
    figures.firstFrameMs = Math.round(await page.evaluate(() => window.blockshift.page.firstFrameAt));
    await chooseByKey(page, "m");
    await page.waitForTimeout(2000);
    const pageSession = await context.newCDPSession(page);
    await pageSession.send("Performance.enable");
    const mainThread = async () => (await pageSession.send("Performance.getMetrics")).metrics
      .find((m) => m.name === "TaskDuration").value;
    const session = await browser.newBrowserCDPSession();
    // The page's renderer is the one that works: others are spares or belong to closed pages.
    const cpu = async () => new Map((await session.send("SystemInfo.getProcessInfo")).processInfo
      .filter((p) => p.type === "renderer").map((p) => [p.id, p.cpuTime]));
    const uploadsBefore = await page.evaluate(() => window.blockshift.page.uploads);
    const before = await cpu();
    const tasksBefore = await mainThread();
    const t0 = Date.now();
    await page.waitForTimeout(idleSeconds * 1000);
    const after = await cpu();
    const used = Math.max(...[...after].map(([id, t]) => t - (before.get(id) || 0)));
    const seconds = (Date.now() - t0) / 1000;
    figures.idleRendererCpuPercent = Number(((100 * used) / seconds).toFixed(2));
    figures.idleMainThreadTaskPercent = Number(((100 * ((await mainThread()) - tasksBefore)) / seconds).toFixed(2));
    figures.idleUploads = (await page.evaluate(() => window.blockshift.page.uploads)) - uploadsBefore;
    figures.loadAverage = fs.readFileSync("/proc/loadavg", "utf8").split(" ").slice(0, 3).join(" ");
    assert.ok(gzipped <= 300 * 1024, `the page downloads ${gzipped} bytes gzipped, more than 300 KB`);
    assert.equal(figures.idleUploads, 0, "an unchanged screen is not uploaded again");
    await context.close();
  });
} finally {
  await browser.close();
  server.close();
}

fs.writeFileSync(path.join(reportFolder, "figures.json"), JSON.stringify(figures, null, 2) + "\n");
console.log(`figures: ${JSON.stringify(figures)}`);
const failed = results.filter((r) => !r.ok).length;
console.log(failed ? `${failed} of ${results.length} failed` : `all ${results.length} passed`);
process.exit(failed ? 1 : 0);
