// A first visit in Firefox ESR (WebDriver BiDi) and WebKitGTK's MiniBrowser (WebKitWebDriver
// on an Xvfb display of its own), counted at the server: bytes on the wire, requests, and the
// files fetched more than once, until the service worker has filled its cache.
import { spawn } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import path from "node:path";

import { serve } from "../../tools/web/serve.mjs";
import { WebDriver } from "../../tests/web/webdriver.mjs";

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer().once("error", reject).listen(0, "127.0.0.1", () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

async function webkit(url, cleanups) {
  const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"], {
    stdio: ["ignore", "ignore", "ignore", "pipe"],
  });
  cleanups.push(() => xvfb.kill());
  const display = await new Promise((resolve, reject) => {
    let text = "";
    xvfb.stdio[3].on("data", (chunk) => {
      text += chunk;
      if (text.includes("\n")) resolve(`:${text.trim()}`);
    });
    xvfb.once("exit", (code) => reject(new Error(`Xvfb ended with status ${code}`)));
  });
  const port = await freePort();
  const driver = spawn("WebKitWebDriver", [`--port=${port}`], { env: { ...process.env, DISPLAY: display }, stdio: "ignore" });
  cleanups.push(() => driver.kill());
  const address = `http://127.0.0.1:${port}`;
  for (let i = 0; ; ++i) {
    try {
      await WebDriver.call(address, "GET", "/status");
      break;
    } catch (e) {
      if (i > 100) throw e;
      await sleep(100);
    }
  }
  let binary = process.env.MINIBROWSER;
  for (const dir of binary ? [] : fs.readdirSync("/usr/lib")) {
    const candidate = path.join("/usr/lib", dir, "webkit2gtk-4.1", "MiniBrowser");
    if (fs.existsSync(candidate)) binary = candidate;
  }
  const session = await WebDriver.start(address, { "webkitgtk:browserOptions": { binary, args: ["--automation"] } });
  cleanups.unshift(() => session.quit());
  await session.navigate(url);
  return { name: `WebKitGTK ${session.capabilities.browserVersion}`, run: (body) => session.execute(body) };
}

async function firefox(url, cleanups) {
  const { default: puppeteer } = await import("puppeteer-core");
  const browser = await puppeteer.launch({
    browser: "firefox", executablePath: process.env.FIREFOX || "/usr/bin/firefox-esr", headless: true, protocol: "webDriverBiDi",
  });
  cleanups.push(() => browser.close());
  const page = await browser.newPage();
  await page.goto(url);
  return { name: `Firefox ${(await browser.version()).replace(/^firefox\//, "")}`, run: (body) => page.evaluate(`(() => { ${body} })()`) };
}

export async function firstVisit(engine, pageFolder) {
  const server = await serve(pageFolder);
  const fetched = new Map();
  let encodings = "";
  server.on("request", (request) => {
    const name = request.url.split("?")[0];
    fetched.set(name, (fetched.get(name) || 0) + 1);
    encodings = request.headers["accept-encoding"] || "";
  });
  let closed = 0;
  const sockets = new Set();
  server.on("connection", (socket) => {
    sockets.add(socket);
    socket.on("close", () => {
      closed += socket.bytesWritten;
      sockets.delete(socket);
    });
  });
  const cleanups = [];
  try {
    const b = await (engine === "webkit" ? webkit : firefox)(`http://127.0.0.1:${server.address().port}/`, cleanups);
    for (let i = 0; !(await b.run("return !!(window.blockshift && window.blockshift.page.uploads > 0)")); ++i) {
      if (i > 300) throw new Error("the game did not start");
      await sleep(100);
    }
    await b.run("navigator.serviceWorker.ready.then(() => (window.offlineReady = true)); return 0");
    for (let i = 0; !(await b.run("return window.offlineReady === true")); ++i) {
      if (i > 300) throw new Error("the service worker never became active");
      await sleep(100);
    }
    await sleep(1500);
    const bytes = closed + [...sockets].reduce((sum, s) => sum + s.bytesWritten, 0);
    const requests = [...fetched.values()].reduce((a, b) => a + b, 0);
    const twice = [...fetched].filter(([, n]) => n > 1).map(([name, n]) => `${name} x${n}`);
    return { engine: b.name, bytes, requests, acceptEncoding: encodings, fetchedMoreThanOnce: twice };
  } finally {
    for (const cleanup of cleanups) await Promise.resolve().then(cleanup).catch(() => {});
    server.closeAllConnections();
    server.close();
  }
}
