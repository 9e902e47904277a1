// The page's delivery, measured in Debian's Chromium: bytes on the wire at a first visit and a
// reload (counted at the server's sockets, headers included, the service worker's copying
// too), the first frame on a slow 4G link with the CPU slowed 4x (DevTools throttling), a
// start with the server stopped after one visit, Chromium's installability errors, layout
// shift, and Lighthouse's mobile scores. It then installs the page as an app in a Chromium
// on an Xvfb display of its own and writes screenshots of it, online and offline.
//   node bench/web/delivery.mjs PAGE_FOLDER REPORT_FOLDER   (make web-bench)
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

import { serve } from "../../tools/web/serve.mjs";
import { firstVisit } from "./engines.mjs";

const [pageFolder, reportFolder] = process.argv.slice(2);
if (!pageFolder || !reportFolder) {
  console.error("usage: node bench/web/delivery.mjs PAGE_FOLDER REPORT_FOLDER");
  process.exit(2);
}
fs.mkdirSync(reportFolder, { recursive: true });
const chromiumPath = process.env.CHROME_PATH || "/usr/bin/chromium";
const here = path.dirname(fileURLToPath(import.meta.url));
const loadAverage = () => fs.readFileSync("/proc/loadavg", "utf8").split(" ").slice(0, 3).join(" ");
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const figures = { loadAverageAtStart: loadAverage() };

// A server on the page's folder that counts what it writes to its sockets.
async function countingServer(folder, port = 0) {
  const server = await serve(folder, port);
  const sockets = new Set();
  let closed = 0;
  server.on("connection", (socket) => {
    sockets.add(socket);
    socket.on("close", () => {
      closed += socket.bytesWritten;
      sockets.delete(socket);
    });
  });
  return {
    server,
    url: `http://127.0.0.1:${server.address().port}/`,
    port: server.address().port,
    bytes: () => closed + [...sockets].reduce((sum, s) => sum + s.bytesWritten, 0),
    async stop() {
      server.closeAllConnections();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

async function launch(options = {}, profile = fs.mkdtempSync(path.join(os.tmpdir(), "blockshift-bench-"))) {
  const { args = [], ...rest } = options;
  const browser = await puppeteer.launch({
    executablePath: chromiumPath, userDataDir: profile, headless: true,
    // As root, Chromium starts only without its sandbox.
    args: ["--no-sandbox", "--no-first-run", "--disable-background-networking", "--disable-component-update",
      "--disable-sync", ...args],
    ...rest,
  });
  return {
    browser,
    done: async (keep = false) => {
      await browser.close();
      if (!keep) fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

const started = (page, timeout = 30000) =>
  page.waitForFunction(() => window.blockshift && window.blockshift.page.uploads > 0, { timeout });
const offlineReady = (page) => page.evaluate(() => navigator.serviceWorker.ready.then(() => true));

async function playable(page) {
  await started(page);
  await page.keyboard.press("k");
  await page.waitForFunction(() => window.blockshift.state().inputMode === "keyboard", { timeout: 10000 });
  await sleep(1500);
  await page.keyboard.press(" ");
  await page.waitForFunction(() => window.blockshift.state().gamePhase === 1, { timeout: 10000 });
  return true;
}

// --- Bytes on the wire, a first visit and then a reload.
let chromiumRequests = 0;
{
  const served = await countingServer(pageFolder);
  served.server.on("request", () => ++chromiumRequests);
  const { browser, done } = await launch();
  const page = await browser.newPage();
  await page.goto(served.url);
  await started(page);
  await offlineReady(page);
  await sleep(1500);
  figures.firstVisitBytes = served.bytes();
  figures.firstVisitRequests = chromiumRequests;
  const before = served.bytes();
  await page.reload();
  await started(page);
  // Long enough for the browser's check of the service worker after a navigation.
  await sleep(5000);
  figures.reloadBytes = served.bytes() - before;
  await done();
  await served.stop();
}

// --- The first frame on a slow 4G link (150 ms round trip, 1.6 Mbit/s down, 750 kbit/s up)
// with the CPU slowed 4x, from an empty cache: the median of five.
{
  const served = await countingServer(pageFolder);
  const times = [];
  for (let i = 0; i < 5; ++i) {
    const { browser, done } = await launch();
    const page = await browser.newPage();
    await page.emulateNetworkConditions({ download: 1.6e6 / 8, upload: 750e3 / 8, latency: 150 });
    await page.emulateCPUThrottling(4);
    await page.goto(served.url);
    await started(page, 60000);
    times.push(await page.evaluate(() => window.blockshift.page.firstFrameAt));
    await done();
  }
  // And once more on a slower link, not timed, for a look at the progress bar half way.
  const { browser, done } = await launch();
  const page = await browser.newPage();
  await page.emulateNetworkConditions({ download: 200e3 / 8, upload: 200e3 / 8, latency: 150 });
  await page.goto(served.url, { waitUntil: "domcontentloaded" });
  await page.waitForFunction(() => {
    const bar = document.getElementById("progress");
    return !bar.hidden && bar.value > bar.max / 3;
  }, { timeout: 30000, polling: 20 });
  await page.screenshot({ path: path.join(reportFolder, "loading.png") });
  await done();
  times.sort((a, b) => a - b);
  figures.firstFrameSlow4gMs = Math.round(times[2]);
  figures.firstFrameSlow4gAllMs = times.map(Math.round);
  await served.stop();
}

// --- A start with the server stopped after one visit; the installability errors.
{
  const served = await countingServer(pageFolder);
  const { browser, done } = await launch();
  let page = await browser.newPage();
  await page.goto(served.url);
  await started(page);
  await offlineReady(page);
  const cdp = await page.createCDPSession();
  figures.installabilityErrors = (await cdp.send("Page.getInstallabilityErrors")).installabilityErrors.map((e) => e.errorId);
  await page.close();
  await served.stop();
  page = await browser.newPage();
  try {
    await page.goto(served.url);
    figures.serverStoppedStart = (await playable(page)) ? "plays" : "fails";
    figures.serverStoppedFirstFrameMs = Math.round(await page.evaluate(() => window.blockshift.page.firstFrameAt));
  } catch (e) {
    figures.serverStoppedStart = `fails (${e.message.split("\n")[0]})`;
  }
  await done();
}

// --- Layout shift at a phone's size, as the page's own observer sees it.
{
  const served = await countingServer(pageFolder);
  const { browser, done } = await launch();
  const page = await browser.newPage();
  await page.emulate({ viewport: { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
    userAgent: await browser.userAgent() });
  await page.goto(served.url);
  await started(page);
  await sleep(1000);
  figures.layoutShift = await page.evaluate(() => new Promise((resolve) => {
    let sum = 0;
    new PerformanceObserver((list) => list.getEntries().forEach((e) => (sum += e.value)))
      .observe({ type: "layout-shift", buffered: true });
    setTimeout(() => resolve(sum), 200);
  }));
  await done();
  await served.stop();
}

// --- The first visit in the other two engines, at the same server.
for (const engine of ["firefox", "webkit"]) {
  try {
    figures[`${engine}FirstVisit`] = await firstVisit(engine, pageFolder);
  } catch (e) {
    figures[`${engine}FirstVisit`] = `failed: ${e.message.split("\n")[0]}`;
  }
}
// --- Lighthouse, mobile, its own simulated throttling: it scales the CPU time it observes,
// so a busy machine costs points; the median of three runs, each run's scores beside it.
{
  const served = await countingServer(pageFolder);
  const lighthouse = path.join(here, "node_modules", ".bin", "lighthouse");
  const categories = ["performance", "accessibility", "best-practices", "seo"];
  const runs = [];
  for (let i = 0; i < 3; ++i) {
    const out = path.join(reportFolder, `lighthouse-${i + 1}.json`);
    // Run beside this process, whose server answers it.
    const status = await new Promise((resolve) => {
      const run = spawn(lighthouse, [served.url, "--quiet", "--form-factor=mobile", "--output=json",
        `--output-path=${out}`, "--chrome-flags=--headless=new --no-sandbox --no-first-run"], {
        env: { ...process.env, CHROME_PATH: chromiumPath }, stdio: "inherit",
      });
      run.on("error", () => resolve(-1));
      run.on("exit", (code) => resolve(code));
    });
    if (status !== 0) {
      figures.lighthouse = `did not run (status ${status}; npm ci in bench/web?)`;
      break;
    }
    const report = JSON.parse(fs.readFileSync(out, "utf8"));
    figures.lighthouseVersion = report.lighthouseVersion;
    runs.push({
      ...Object.fromEntries(categories.map((c) => [c, Math.round(report.categories[c].score * 100)])),
      layoutShift: report.audits["cumulative-layout-shift"].numericValue,
      blockingMs: Math.round(report.audits["total-blocking-time"].numericValue),
      largestPaintMs: Math.round(report.audits["largest-contentful-paint"].numericValue),
      loadAverage: loadAverage(),
    });
  }
  await served.stop();
  if (runs.length === 3) {
    const median = (key) => runs.map((r) => r[key]).sort((x, y) => x - y)[1];
    figures.lighthouse = Object.fromEntries(categories.map((c) => [c, median(c)]));
    figures.lighthouseLayoutShift = median("layoutShift");
    figures.lighthouseRuns = runs;
  }
}

// An X display of its own: Xvfb picks a free number and writes it on descriptor 3.
async function xvfb() {
  const server = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
    { stdio: ["ignore", "ignore", "ignore", "pipe"] });
  const display = await new Promise((resolve, reject) => {
    let text = "";
    server.stdio[3].on("data", (c) => { text += c; if (text.includes("\n")) resolve(`:${text.trim()}`); });
    server.once("exit", (code) => reject(new Error(`Xvfb ended with status ${code}`)));
  });
  return { display, stop: () => server.kill() };
}

// Chromium's window for an app (--app=), as an installed page gets: no tabs, no address bar.
{
  const served = await countingServer(pageFolder);
  const x = await xvfb();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "blockshift-app-"));
  const shot = (name) => {
    const file = path.join(reportFolder, name);
    const grab = spawnSync("import", ["-display", x.display, "-window", "root", file]);
    if (grab.status !== 0) console.log(`no screenshot ${name}: ImageMagick's import is needed`);
  };
  const app = async () => {
    const run = await launch({ headless: false, env: { ...process.env, DISPLAY: x.display }, defaultViewport: null,
      ignoreDefaultArgs: ["--enable-automation"],
      // --test-type: no bar over the app about the flags a root user needs.
      args: [`--app=${served.url}`, "--test-type", "--window-size=1024,700", "--window-position=0,0"] }, profile);
    const target = await run.browser.waitForTarget((t) => t.type() === "page" && t.url().startsWith(served.url));
    return { ...run, page: await target.page() };
  };
  try {
    let run = await app();
    await playable(run.page);
    await offlineReady(run.page);
    figures.appDisplayMode = await run.page.evaluate(() =>
      ["fullscreen", "standalone", "minimal-ui", "browser"].find((m) => matchMedia(`(display-mode: ${m})`).matches));
    await sleep(500);
    shot("app-window.png");
    await run.done(true);
    await served.stop();
    run = await app();
    figures.appOfflineStart = (await playable(run.page)) ? "plays" : "fails";
    await sleep(500);
    shot("app-window-offline.png");
    await run.done();
  } catch (e) {
    figures.appWindow = `failed: ${e.message.split("\n")[0]}`;
  } finally {
    x.stop();
    await served.stop().catch(() => {});
  }
}

figures.loadAverageAtEnd = loadAverage();
fs.writeFileSync(path.join(reportFolder, "delivery.json"), JSON.stringify(figures, null, 2) + "\n");
console.log(JSON.stringify(figures, null, 2));
