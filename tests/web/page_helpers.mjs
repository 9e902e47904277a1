// What the phone and travel tests share: the page served and opened in the system's Chromium,
// the game's state read from it, touches sent through the browser's own input, and steps that
// report and go on.
import assert from "node:assert/strict";
import { chromium } from "playwright-core";

import { serve } from "../../tools/web/serve.mjs";
export { rotated } from "./screen.mjs";

export const idle = 0, running = 1, paused = 10;
// Command buttons' click zones (centres), and the levels' buttons 1 to 4.
export const buttons = { start: [79, 101], clock: [12, 57], save: [79, 79], load: [30, 79] };
export const levelButtons = [[15, 36], [40, 36], [65, 36], [90, 36]];
export const phone = (width, height) => ({ viewport: { width, height }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });

export async function start(pageFolder) {
  const server = await serve(pageFolder);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync"],
  });
  return { url, browser, stop: async () => { await browser.close(); server.close(); } };
}

export async function openPage(browser, url, options = {}) {
  const context = await browser.newContext({ viewport: { width: 960, height: 720 }, acceptDownloads: true, ...options });
  const page = await context.newPage();
  page.on("pageerror", (e) => console.log(`page error: ${e.message}`));
  await page.goto(url);
  await started(page);
  return { context, page };
}

export async function started(page) {
  await page.waitForFunction(() => window.blockshift && window.blockshift.page.uploads > 0);
}

export const state = (page) => page.evaluate(() => window.blockshift.state());

export async function until(page, what, test, timeout = 10000) {
  const end = Date.now() + timeout;
  let s = null;
  while (Date.now() < end) {
    s = await state(page);
    if (s && test(s)) return s;
    await page.waitForTimeout(30);
  }
  assert.fail(`${what}: not reached; state ${JSON.stringify(s && { ...s, currentBoard: undefined, matchBoard: undefined })}`);
}

export async function frames(page, count) {
  const from = (await state(page)).refresh;
  await until(page, `${count} refreshes`, (s) => s.refresh >= from + count);
}

// The picture's place in CSS pixels, and client coordinates of the centre of screen pixel
// (sx, sy), which may lie beside the picture.
export async function picture(page) {
  return page.evaluate(() => {
    const r = document.getElementById("screen").getBoundingClientRect();
    return { x: r.x, y: r.y, w: r.width, h: r.height };
  });
}
export const client = (p, sx, sy) => [p.x + ((sx + 0.5) * p.w) / 320, p.y + ((sy + 0.5) * p.h) / 200];

// Touches as the browser's input gives them, by the DevTools protocol.
export async function fingers(page) {
  const cdp = await page.context().newCDPSession(page);
  const send = (type, points) => cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: points.map(([x, y], id) => ({ x, y, id })),
  });
  return {
    tap: async (p) => { await send("touchStart", [p]); await send("touchEnd", []); },
    // Each path is a list of points, one finger each; all fingers move together.
    swipe: async (...paths) => {
      await send("touchStart", paths.map((p) => p[0]));
      for (let i = 1; i < paths[0].length; ++i) {
        await send("touchMove", paths.map((p) => p[i]));
        await page.waitForTimeout(16);
      }
      await send("touchEnd", []);
    },
  };
}

const results = [];
export async function step(name, body) {
  const t0 = Date.now();
  try {
    await body();
    results.push(true);
    console.log(`ok   ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
  } catch (e) {
    results.push(false);
    const where = String(e.stack || "").split("\n").filter((l) => l.trim().startsWith("at ")).slice(0, 4);
    console.log(`FAIL ${name}\n     ${[...String(e.message).split("\n"), ...where].join("\n     ")}`);
  }
}
export function finish() {
  const failed = results.filter((ok) => !ok).length;
  console.log(failed ? `${failed} of ${results.length} failed` : `all ${results.length} passed`);
  process.exit(failed ? 1 : 0);
}
