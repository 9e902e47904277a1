// What the page takes in from outside, at the largest it accepts and beyond: recordings of
// 4 MB replayed from a file and from a link, scripts made to hold the player's memory, a long
// recording and one cut short by a failure, save files of 4 GiB and files that cannot be read,
// and a paste into the keys bar's field. Each in bounded memory, and every refusal said.
// The page's memory is reported as it goes: the wasm's heap and the tab's JavaScript heap.
//   node tests/web/limits_test.mjs PAGE_FOLDER REPORT_FOLDER BLOCKSHIFT_RUN
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import { buttons, client, finish, frames, openPage, picture, running, start, started, state, step, until } from "./page_helpers.mjs";

const [pageFolder, reportFolder, runnerArgument] = process.argv.slice(2);
if (!pageFolder || !reportFolder || !runnerArgument) {
  console.error("usage: node tests/web/limits_test.mjs PAGE_FOLDER REPORT_FOLDER BLOCKSHIFT_RUN");
  process.exit(2);
}
const runner = path.resolve(runnerArgument);
fs.mkdirSync(reportFolder, { recursive: true });
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "blockshift-limits-"));

const MiB = 1024 * 1024;
const kLargest = 4 * MiB; // the longest script the page hands on
// The wasm's memory may grow to this, and no further (app/page/CMakeLists.txt).
const kWasmLimit = 64 * MiB;

// The page's memory now: the wasm's (which never shrinks, so it is also its peak) and the
// JavaScript heap in use after a collection.
async function memory(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("HeapProfiler.collectGarbage");
  const { usedSize } = await cdp.send("Runtime.getHeapUsage");
  await cdp.detach();
  const wasm = await page.evaluate(() => window.Module.HEAPU8.length);
  return { wasm, js: usedSize };
}
const mb = (n) => (n / MiB).toFixed(1);
const said = (m) => `wasm ${mb(m.wasm)} MiB, JS heap ${mb(m.js)} MiB`;

// Errors the page lets escape, and promises nobody waits on, are a fault of their own.
function watchEscapes(page) {
  const escaped = [];
  page.on("pageerror", (e) => escaped.push(e.message));
  page.on("console", (m) => { if (/Aborted|Uncaught/.test(m.text())) escaped.push(m.text()); });
  return escaped;
}

// A recording of `bytes` bytes at most, as the desktop writes one: the mouse chosen, then
// mouse moves, `perRefresh` of them at each refresh, round a small circle of places so that
// the link compresses well, and a click on the start button at its end.
function longRecording(bytes, perRefresh = 1000) {
  const head = "# blockshift 1 recording; devices: mouse and keyboard; started 2026-01-01 00:00:00 UTC\nwait 3\nkey m\nwait 110\n";
  const tail = "wait 1\nmove 79 101\nwait 1\ndown left\nwait 2\nup left\nwait 40\n# the end\n";
  const lines = [head];
  let size = head.length + tail.length;
  for (let i = 0; ; ++i) {
    const line = (i % perRefresh === perRefresh - 1 ? "wait 1\n" : "") + `move ${100 + (i % 97)} ${50 + (i % 89)}\n`;
    if (size + line.length > bytes) break;
    lines.push(line);
    size += line.length;
  }
  lines.push(tail);
  return lines.join("");
}

// The final frame and state of `script` in blockshift-run, in a folder with the page's pictures.
function runnerEnd(script) {
  const dir = fs.mkdtempSync(path.join(scratch, "run-"));
  for (const f of fs.readdirSync(pageFolder).filter((f) => f.endsWith(".vga"))) {
    fs.copyFileSync(path.join(pageFolder, f), path.join(dir, f.replace(/\.[0-9a-f]{10}\.vga$/, ".vga")));
  }
  fs.writeFileSync(path.join(dir, "test.run"), `${script}dump end.raw\nstate end.json\n`);
  execFileSync(runner, ["--dir", ".", "test.run"], { cwd: dir, stdio: ["ignore", "pipe", "inherit"] });
  return { frame: fs.readFileSync(path.join(dir, "end.raw")), state: JSON.parse(fs.readFileSync(path.join(dir, "end.json"), "utf8")) };
}
const lastShown = (page) => page.evaluate(() => [...Module.HEAPU8.slice(Module._blockshift_last_shown(), Module._blockshift_last_shown() + 64000)]);
function differing(a, b) {
  let n = 0;
  for (let i = 0; i < 64000; ++i) if (a[i] !== b[i]) ++n;
  return n;
}
const notice = (page) => page.textContent("#card-notice");
// Picks a recording to replay; the page starts again with it.
async function replay(page, file) {
  const reloaded = page.waitForEvent("load");
  await page.locator("#card-recordings input[type=file]").setInputFiles(file);
  await reloaded;
  await started(page);
}

const { url, browser, stop } = await start(pageFolder);
try {
  await step("a recording of 4 MB replays from a file and from a link in bounded memory, to blockshift-run's final frame", async () => {
    const script = longRecording(kLargest);
    assert.ok(script.length > kLargest - 100 && script.length <= kLargest);
    const expected = runnerEnd(script);
    const moves = script.split("\nmove ").length - 1;
    for (const from of ["file", "link"]) {
      const { context, page } = await openPage(browser, url);
      const escaped = watchEscapes(page);
      if (from === "file") {
        await page.click("#card-open");
        await replay(page, { name: "long.run", mimeType: "text/plain", buffer: Buffer.from(script) });
      } else {
        const link = await page.evaluate((t) => window.blockshift.recordings.linkFor(t), script);
        await page.goto("about:blank");
        await page.goto(link);
      }
      await started(page);
      await page.waitForFunction(() => Module._blockshift_replay() === 2 || !document.getElementById("status").hidden, null, { timeout: 60000 });
      assert.deepEqual(escaped, [], `${from}: nothing escaped`);
      assert.equal(await page.evaluate(() => Module._blockshift_replay()), 2, `${from}: the replay has ended`);
      assert.equal(differing(expected.frame, await lastShown(page)), 0, `${from}: pixels differ from the runner's final frame`);
      assert.equal((await state(page)).gamePhase, expected.state.gamePhase, `${from}: the game's phase`);
      const m = await memory(page);
      console.log(`     ${from}: ${script.length} bytes, ${moves} moves replayed; ${said(m)}`);
      assert.ok(m.wasm <= 16 * MiB, `${from}: the replay took ${mb(m.wasm)} MiB of wasm memory`);
      await context.close();
    }
  });

  await step("scripts made to hold the player's memory play or stop with their reason, in bounded memory", async () => {
    const header = "# blockshift 1 recording; devices: mouse and keyboard; started 2026-01-01 00:00:00 UTC\n";
    const filled = (line, end = "", start = "") =>
      header + start + line.repeat(Math.floor((kLargest - header.length - start.length - end.length) / line.length)) + end;
    const cases = [
      // The player looks past every refresh for the next action.
      { name: "stalls and waits, then a key", script: filled("skip 1\nwait 1\n", "key m\n"), plays: true },
      // Played at once, each read as it comes.
      { name: "keys, all at the first refresh", script: filled("key a\n"), ends: true },
      { name: "long lines of typing at the first refresh", script: filled(`type ${"a".repeat(4090)}\n`), ends: true },
      { name: "moves, all at one refresh", script: filled("move 1 2\n", "wait 1\n"), ends: true },
      // Read ahead for the stalls of the first refresh, and more than the player holds.
      { name: "keys, all at a later tick", script: filled("key a\n", "", "wait 5 ticks\n"), stops: /stopped at line \d+: more than 65536 commands wait at refresh 0; the game is yours/ },
      { name: "only comments and waits", script: filled(`wait 1 # ${"-".repeat(60)}\n`), plays: true },
    ];
    for (const c of cases) {
      assert.ok(c.script.length <= kLargest, `${c.name}: ${c.script.length} bytes`);
      const { context, page } = await openPage(browser, url);
      const escaped = watchEscapes(page);
      await page.click("#card-open");
      await replay(page, { name: "hostile.run", mimeType: "text/plain", buffer: Buffer.from(c.script) });
      if (c.stops) {
        await page.waitForFunction(() => /stopped/.test(document.getElementById("card-notice").textContent), null, { timeout: 20000 });
        assert.match(await notice(page), c.stops, `${c.name}: the reason`);
        await page.screenshot({ path: path.join(reportFolder, "replay-stopped.png") });
      } else if (c.ends) {
        await page.waitForFunction(() => Module._blockshift_replay() === 2, null, { timeout: 20000 });
      } else {
        await page.waitForTimeout(2000);
        assert.equal(await page.evaluate(() => Module._blockshift_replay()), 1, `${c.name}: still replaying`);
        assert.ok((await state(page)).refresh > 20, `${c.name}: the game goes on`);
      }
      const m = await memory(page);
      console.log(`     ${c.name}: ${c.script.length} bytes; ${said(m)}`);
      assert.deepEqual(escaped, [], `${c.name}: nothing escaped`);
      assert.ok(m.wasm <= kWasmLimit, `${c.name}: ${mb(m.wasm)} MiB of wasm memory`);
      await context.close();
    }
  });

  await step("a replay ended by the script's quit or by Esc twice hands the game to the player", async () => {
    const cases = [
      // A desktop recording whose window was closed.
      { name: "the script's quit", script: "key m\nwait 110\nmove 79 101\nwait 5\nquit\nwait 3\n# the end\n" },
      { name: "Esc twice", script: "key m\nwait 110\n" + "move 100 100\nwait 1\nmove 101 100\nwait 1\n".repeat(2000), escape: true },
    ];
    for (const c of cases) {
      const { context, page } = await openPage(browser, url);
      const escaped = watchEscapes(page);
      await page.click("#card-open");
      await replay(page, { name: "quits.run", mimeType: "text/plain", buffer: Buffer.from(c.script) });
      if (c.escape) {
        await until(page, "the level set up", (s) => s.refresh > 150);
        await page.keyboard.press("Escape");
        await page.keyboard.press("Escape");
      }
      await page.waitForFunction(() => Module._blockshift_replay() === 2, null, { timeout: 20000 });
      await page.mouse.click(...client(await picture(page), ...buttons.start));
      await until(page, `${c.name}: the player's click starts a game`, (s) => s.gamePhase === running);
      assert.deepEqual(escaped, [], `${c.name}: nothing escaped`);
      await context.close();
    }
  });

  // Mouse moves as the browser's events bring them, `count` in all, in batches between which
  // the game takes them in: each becomes a line of the recording.
  async function moveMouse(page, count) {
    for (let done = 0; done < count; done += 4000) {
      await page.evaluate(([from, n]) => {
        for (let i = from; i < from + n; ++i) {
          document.dispatchEvent(new MouseEvent("mousemove", { clientX: 100 + (i % 300), clientY: 100 + (i % 7) }));
        }
      }, [done, Math.min(4000, count - done)]);
      await page.waitForTimeout(15);
    }
  }
  async function record(page) {
    await page.click("#card-open");
    const reloaded = page.waitForEvent("load");
    await page.click("#card-recordings button:has-text('Record a game')");
    await reloaded;
    await started(page);
    await page.keyboard.press("m");
    await until(page, "the mouse chosen", (s) => s.inputMode === "mouse");
  }
  const movesIn = (text) => text.split("\nmove ").length - 1;

  await step("a recording of 400 000 moves takes no memory in proportion to its length, and all of it downloads", async () => {
    const { context, page } = await openPage(browser, url);
    const escaped = watchEscapes(page);
    await record(page);
    const before = await memory(page);
    await moveMouse(page, 400000);
    await frames(page, 40);
    const after = await memory(page);
    console.log(`     before the moves: ${said(before)}; after 400 000: ${said(after)}`);
    assert.deepEqual(escaped, [], "nothing escaped");
    assert.equal(after.wasm, before.wasm, "the wasm's memory grew");
    assert.ok(after.js < before.js + 8 * MiB, "the JavaScript heap grew with the recording");
    await page.click("#card-open");
    const download = page.waitForEvent("download");
    await page.click("#card-recordings button:has-text('Stop and download')");
    const text = fs.readFileSync(await (await download).path(), "utf8");
    console.log(`     the recording: ${text.length} bytes, ${movesIn(text)} moves`);
    assert.ok(movesIn(text) >= 400000, `${movesIn(text)} moves in the download`);
    assert.match(text, /^# blockshift \S+ recording; devices: mouse and keyboard; started .*\n/);
    assert.match(text, /\n# the end\n$/);
    // Longer than a replay takes: no link is made for it.
    await page.click("#card-recordings button:has-text('Share as a link')");
    await page.waitForFunction(() => /too long for a link/.test(document.getElementById("card-notice").textContent));
    assert.match(await notice(page), new RegExp(`it holds ${text.length.toLocaleString("en")} bytes, a link up to 4,194,304 bytes`));
    await page.screenshot({ path: path.join(reportFolder, "recording-too-long-for-a-link.png") });
    await context.close();
  });

  await step("a game that fails during its recording says so, and what was recorded up to then downloads", async () => {
    // What the program's failures reach the page as: its abort (memory exhausted, say), a trap
    // in its code, an exception of its own that nothing caught.
    const failures = [
      { name: "abort", fail: () => window.Module.onAbort("OOM"), says: /stopped with an error: OOM/ },
      { name: "trap", fail: () => setTimeout(() => { throw new WebAssembly.RuntimeError("memory access out of bounds"); }), says: /stopped with an error: memory access out of bounds/ },
      { name: "exception", fail: () => setTimeout(() => { throw 5613392; }), says: /stopped with an error: an exception it did not catch/ },
    ];
    for (const f of failures) {
      const { context, page } = await openPage(browser, url);
      await record(page);
      await moveMouse(page, 20000);
      await frames(page, 70); // the recorder hands its lines over about twice a second
      await page.evaluate(f.fail);
      await page.waitForSelector("#ended:not([hidden])");
      assert.match(await page.textContent("#ended"), f.says, `${f.name}: the player is told`);
      assert.equal(await page.evaluate(() => window.blockshift.page.running), false, `${f.name}: the page no longer says the game runs`);
      if (f.name === "abort") await page.screenshot({ path: path.join(reportFolder, "recording-failed.png") });
      const download = page.waitForEvent("download");
      await page.click("#ended button:has-text('Download the recording')");
      const text = fs.readFileSync(await (await download).path(), "utf8");
      assert.ok(movesIn(text) >= 20000, `${f.name}: ${movesIn(text)} moves in the download`);
      await page.click("#card-open");
      assert.match(await page.textContent("#card-recordings"), /stopped with an error during the recording; the recording up to there \(\d+ KB\) can be downloaded/);
      if (f.name === "abort") await page.screenshot({ path: path.join(reportFolder, "recording-failed-card.png") });
      await context.close();
    }
  });

  // Files from the disk, picked in a field of the test's own so that the page reads them only
  // when asked, after the test may have taken them away.
  async function picked(page, files) {
    await page.evaluate(() => {
      const field = document.createElement("input");
      field.type = "file";
      field.multiple = true;
      field.id = "test-files";
      field.hidden = true;
      document.body.append(field);
    });
    await page.locator("#test-files").setInputFiles(files);
  }

  await step("save files of 4 GiB and files that cannot be read are refused with their reason, nothing left unhandled", async () => {
    const dir = fs.mkdtempSync(path.join(scratch, "files-"));
    const file = (name, size) => {
      const at = path.join(dir, name);
      fs.writeFileSync(at, "");
      fs.truncateSync(at, size); // sparse: no disk taken
      return at;
    };
    const { context, page } = await openPage(browser, url);
    const escaped = watchEscapes(page);
    await page.evaluate(() => {
      window.unhandled = [];
      window.addEventListener("unhandledrejection", (e) => window.unhandled.push(String(e.reason)));
    });
    const huge = file("huge.lv1", 4294967936); // 4 GiB and 640 bytes
    const gone = file("gone.lv2", 640);
    const goneRun = file("gone.run", 100);
    await picked(page, [huge, gone, goneRun]);
    // Changed on the disk after the pick, the same size: the browser refuses to read them.
    for (const f of [gone, goneRun]) {
      fs.writeFileSync(f, Buffer.alloc(fs.statSync(f).size, 1));
      fs.utimesSync(f, new Date(Date.now() + 60000), new Date(Date.now() + 60000));
    }
    await page.evaluate(() => window.blockshift.saves.addFiles([...document.getElementById("test-files").files].slice(0, 2)));
    const saves = await notice(page);
    assert.match(saves, /"huge\.lv1" holds 4294967936 bytes; a save file holds 640/);
    assert.match(saves, /gone\.lv2 could not be read \(.+\)/);
    await page.screenshot({ path: path.join(reportFolder, "import-refused.png") });
    await page.evaluate(() => window.blockshift.recordings.replayFile(document.getElementById("test-files").files[2]));
    assert.match(await notice(page), /gone\.run could not be read \(.+\)/);
    const tooLong = file("long.run", kLargest + 1);
    await page.locator("#test-files").setInputFiles(tooLong);
    await page.evaluate(() => window.blockshift.recordings.replayFile(document.getElementById("test-files").files[0]));
    assert.match(await notice(page), /long\.run is too long for the page to replay: it holds 4,194,305 bytes, the page replays up to 4,194,304 bytes/);
    assert.deepEqual(await page.evaluate(() => window.unhandled), [], "rejections nobody handled");
    assert.deepEqual(escaped, [], "nothing escaped");
    assert.equal((await state(page)).gamePhase, 0, "the game goes on");
    await context.close();
  });

  await step("a paste of 4 MB into the keys bar's field types a few letters, in bounded memory", async () => {
    const { context, page } = await openPage(browser, url, { viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true });
    const escaped = watchEscapes(page);
    const before = await memory(page);
    await page.evaluate((n) => {
      const typing = document.getElementById("typing");
      typing.value = "k".repeat(n);
      typing.dispatchEvent(new Event("input"));
    }, kLargest);
    await until(page, "the keyboard chosen by the first k", (s) => s.inputMode === "keyboard");
    await frames(page, 20);
    const after = await memory(page);
    console.log(`     before the paste: ${said(before)}; after it: ${said(after)}`);
    assert.deepEqual(escaped, [], "nothing escaped");
    assert.equal(after.wasm, before.wasm, "the wasm's memory grew");
    await context.close();
  });
} finally {
  await stop();
  fs.rmSync(scratch, { recursive: true, force: true });
}
finish();
