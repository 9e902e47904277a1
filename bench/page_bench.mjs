// The browser page in the system's Chromium against a blank page, measured over all of the
// browser's processes and threads from /proc (CPU: utime + stime of /proc/PID/stat; wake-ups:
// voluntary and involuntary context switches of every thread), and for the page's renderer
// alone: the idle screen, and a game with a move every 1.5 s, in alternated rounds; beside them
// a blank page and the browser's own floors for each (timerPage, floorPage).
//   [BENCH_KINDS="blank timer floor idle play"] node bench/page_bench.mjs PAGE_FOLDER [ROUNDS=3] [SECONDS=20]
import fs from "node:fs";
import { chromium } from "playwright-core";

import { serve } from "../tools/web/serve.mjs";

const [pageFolder, roundsArg, secondsArg] = process.argv.slice(2);
if (!pageFolder) {
  console.error("usage: node bench/page_bench.mjs PAGE_FOLDER [ROUNDS] [SECONDS]");
  process.exit(2);
}
const rounds = Number(roundsArg || 3);
const seconds = Number(secondsArg || 20);
const hz = 100; // USER_HZ: /proc counts CPU time in hundredths of a second

const load = () => fs.readFileSync("/proc/loadavg", "utf8").split(" ").slice(0, 3).join(" ");

function children() {
  const byParent = new Map();
  for (const name of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, "utf8");
      const parent = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      if (!byParent.has(parent)) byParent.set(parent, []);
      byParent.get(parent).push(Number(name));
    } catch {}
  }
  return byParent;
}

// The browser's process and all below it.
function tree(root) {
  const byParent = children();
  const all = [];
  const todo = [root];
  while (todo.length) {
    const p = todo.pop();
    all.push(p);
    todo.push(...(byParent.get(p) || []));
  }
  return all;
}

function usage(pid) {
  try {
    const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
    const f = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    let switches = 0;
    for (const t of fs.readdirSync(`/proc/${pid}/task`)) {
      const s = fs.readFileSync(`/proc/${pid}/task/${t}/status`, "utf8");
      for (const m of s.matchAll(/ctxt_switches:\s+(\d+)/g)) switches += Number(m[1]);
    }
    const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, "utf8");
    const type = (cmd.match(/--type=([a-z-]+)/) || [, "browser"])[1];
    return { cpu: Number(f[11]) + Number(f[12]), switches, type };
  } catch {
    return null;
  }
}

function snapshot(root) {
  const m = new Map();
  for (const p of tree(root)) {
    if (p === process.pid) continue;
    const u = usage(p);
    if (u) m.set(p, u);
  }
  return m;
}

// Over `ms`, with `action` every `period` ms: all processes, and the renderer that worked most.
async function measure(page, root, ms, period, action) {
  const before = snapshot(root);
  const t0 = Date.now();
  if (action) {
    for (let t = period; t <= ms; t += period) {
      await page.waitForTimeout(t0 + t - Date.now());
      await action();
    }
    await page.waitForTimeout(Math.max(0, t0 + ms - Date.now()));
  } else {
    await page.waitForTimeout(ms);
  }
  const after = snapshot(root);
  const wall = (Date.now() - t0) / 1000;
  let cpu = 0, switches = 0, gpu = 0;
  let renderer = { cpu: 0, switches: 0 };
  for (const [p, a] of after) {
    const b = before.get(p) || { cpu: 0, switches: 0 };
    const d = { cpu: a.cpu - b.cpu, switches: a.switches - b.switches };
    cpu += d.cpu;
    switches += d.switches;
    if (a.type === "gpu-process") gpu += d.cpu;
    if (a.type === "renderer" && d.switches > renderer.switches) renderer = d;
  }
  const pct = (ticks) => ((100 * ticks) / hz / wall).toFixed(2);
  return `all processes CPU ${pct(cpu)} % wake-ups/s ${(switches / wall).toFixed(0)};` +
    ` renderer CPU ${pct(renderer.cpu)} % wake-ups/s ${(renderer.switches / wall).toFixed(0)};` +
    ` GPU process CPU ${pct(gpu)} %`;
}

async function state(page) {
  return page.evaluate(() => window.blockshift.state());
}
async function until(page, test) {
  for (let i = 0; i < 400; ++i) {
    if (test(await state(page))) return;
    await page.waitForTimeout(50);
  }
  throw new Error("the page did not get there");
}

const server = await serve(pageFolder);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  args: ["--no-first-run", "--disable-background-networking", "--disable-component-update",
    "--disable-sync", "--disable-quic"],
});
// The browser's processes are this process's children (this one, the driver, is left out).
const root = process.pid;

// The browser's own floor for a game's picture: a canvas of the game's size, shown at the
// page's scale, with one pixel changed at every animation frame, as the hourglass's grain
// changes it.
const floorPage = `<!doctype html><body style="margin:0;background:#000">
<canvas width=320 height=200 style="width:960px;height:600px;image-rendering:pixelated"></canvas>
<script>
const canvas = document.querySelector("canvas");
const context = canvas.getContext("2d", { alpha: false });
const pixels = new ImageData(320, 200);
let n = 0;
function frame() {
  ++n;
  pixels.data[((n % 200) * 320 + 120) * 4 + 3] = 255;
  pixels.data[((n % 200) * 320 + 120) * 4] = n & 255;
  context.putImageData(pixels, 0, 0, 120, n % 200, 1, 1);
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
</script>`;

// And of a still picture that may change without input: a timer every 110 ms, the game's
// wake-up in a quiet spell (at most 100 ms late), doing nothing.
const timerPage = `<!doctype html><body style="margin:0;background:#000"><script>
function wake() { setTimeout(wake, 110); }
wake();
</script>`;

async function run(kind) {
  const context = await browser.newContext({ viewport: { width: 960, height: 720 } });
  const page = await context.newPage();
  let line;
  if (kind === "blank" || kind === "floor" || kind === "timer") {
    await page.goto("about:blank");
    if (kind !== "blank") await page.setContent(kind === "floor" ? floorPage : timerPage);
    await page.waitForTimeout(2000);
    line = await measure(page, root, seconds * 1000);
  } else {
    const uploads = () => page.evaluate(() => window.blockshift.page.uploads);
    await page.goto(url);
    await page.waitForFunction(() => window.blockshift && window.blockshift.page.uploads > 0);
    await page.keyboard.press("k");
    await until(page, (s) => s.inputMode === "keyboard");
    await page.waitForTimeout(3000);
    if (kind === "play") {
      await page.keyboard.press("Space");
      await until(page, (s) => s.gamePhase === 1);
      await page.waitForTimeout(1000);
    }
    const u0 = await uploads();
    line = kind === "play"
      ? await measure(page, root, seconds * 1000, 1500, () => page.keyboard.press("ArrowDown"))
      : await measure(page, root, seconds * 1000);
    line += `; canvas uploads/s ${((await uploads() - u0) / seconds).toFixed(1)}`;
  }
  console.log(`${kind.padEnd(5)} ${line}`);
  await context.close();
}

try {
  for (let r = 1; r <= rounds; ++r) {
    console.log(`round ${r}, load average ${load()}`);
    for (const kind of (process.env.BENCH_KINDS || "blank timer floor idle play").split(" ")) await run(kind);
  }
  console.log(`end, load average ${load()}`);
} finally {
  await browser.close();
  server.close();
}
