// What leaves the page and comes back: the pause when the page is left, save files out (one,
// or all in a zip) and in (picker, with the game's checks) between the page and the desktop
// game's runner, recordings made in the page replayed by blockshift-run and the desktop's
// replayed in the page to the same final frame, and a recording shared as a link.
//   node tests/web/travel_test.mjs PAGE_FOLDER REPORT_FOLDER BLOCKSHIFT_RUN
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";

import { buttons, client, fingers, finish, frames, idle, openPage, paused, phone, picture, running,
  start, started, state, step, until } from "./page_helpers.mjs";

const [pageFolder, reportFolder, runnerArgument] = process.argv.slice(2);
const runner = runnerArgument && path.resolve(runnerArgument);
if (!pageFolder || !reportFolder || !runnerArgument) {
  console.error("usage: node tests/web/travel_test.mjs PAGE_FOLDER REPORT_FOLDER BLOCKSHIFT_RUN");
  process.exit(2);
}
fs.mkdirSync(reportFolder, { recursive: true });
const here = path.dirname(new URL(import.meta.url).pathname);

// A folder like the desktop game's: the page's pictures and the given files.
function gameFolder(files = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "blockshift-travel-"));
  // The page's build names each picture NAME.HASH.vga; the game looks for NAME.vga.
  for (const f of fs.readdirSync(pageFolder).filter((f) => f.endsWith(".vga"))) {
    fs.copyFileSync(path.join(pageFolder, f), path.join(dir, f.replace(/\.[0-9a-f]{10}\.vga$/, ".vga")));
  }
  for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), bytes);
  return dir;
}
// Runs `script` in `dir`; the final frame and state come back.
function run(dir, script) {
  fs.writeFileSync(path.join(dir, "test.run"), `${script}\ndump end.raw\nstate end.json\n`);
  execFileSync(runner, ["--dir", ".", "test.run"], { cwd: dir, stdio: ["ignore", "pipe", "inherit"] });
  return { frame: fs.readFileSync(path.join(dir, "end.raw")), state: JSON.parse(fs.readFileSync(path.join(dir, "end.json"), "utf8")) };
}
function differing(a, b) {
  let n = 0;
  for (let i = 0; i < 64000; ++i) if (a[i] !== b[i]) ++n;
  return n;
}
const lastShown = (page) => page.evaluate(() => [...Module.HEAPU8.slice(Module._blockshift_last_shown(), Module._blockshift_last_shown() + 64000)]);

// The page told it is hidden or shown, or has lost the focus, as a browser tells it.
async function leave(page, how) {
  return page.evaluate((how) => {
    const at = window.blockshift.state(); // the game at that instant
    if (how === "blur") {
      window.dispatchEvent(new Event("blur"));
      return at;
    }
    const hidden = how === "hidden";
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (hidden ? "hidden" : "visible") });
    Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
    document.dispatchEvent(new Event("visibilitychange"));
    return at;
  }, how);
}
const seconds = (s) => s.clock[0] * 3600 + s.clock[1] * 60 + s.clock[2];

// The save ("s") or load ("l") dialog, answered with a name.
async function fileDialog(page, key, name) {
  await page.keyboard.press(key);
  await frames(page, 10);
  await page.keyboard.type(name);
  await page.keyboard.press("Enter");
  await frames(page, 30);
}
const saveAs = (page, name) => fileDialog(page, "s", name);
const loadFrom = (page, name) => fileDialog(page, "l", name);
async function chooseKeys(page) {
  await page.keyboard.press("k");
  await until(page, "keyboard chosen", (s) => s.inputMode === "keyboard");
  await frames(page, 100);
}

const { url, browser, stop } = await start(pageFolder);
try {
  await step("leaving the page pauses a game as the pause key would, and nothing else", async () => {
    const cases = [
      { name: "hidden 10 s during a game, by touch", options: phone(844, 390), how: "hidden", game: true, pauses: true, hold: 10000 },
      { name: "hidden during a game, with the keys", how: "hidden", keys: true, game: true, pauses: true, hold: 1000 },
      { name: "a phone's page loses the focus", options: phone(844, 390), how: "blur", game: true, pauses: true, hold: 1000 },
      { name: "a desk's window loses the focus", how: "blur", game: true, pauses: false, hold: 1000 },
      { name: "hidden in the idle phase", options: phone(844, 390), how: "hidden", game: false, pauses: false, hold: 1000 },
      // The message waits for a key or a click, which the pause would answer instead.
      { name: "hidden at the two-player get-ready message", how: "hidden", keys: true, getReady: true, pauses: false, hold: 1000 },
    ];
    for (const c of cases) {
      const { context, page } = await openPage(browser, url, c.options);
      const touch = c.options ? await fingers(page) : null;
      const pic = await picture(page);
      const press = async (at) => (touch ? touch.tap(client(pic, ...at)) : page.mouse.click(...client(pic, ...at)));
      if (c.keys) await chooseKeys(page);
      else {
        await press([160, 100]);
        if (!touch) await page.keyboard.press("m");
        await until(page, "mouse chosen", (s) => s.inputMode === "mouse");
        await frames(page, 100);
      }
      if (c.game) {
        if (c.keys) await page.keyboard.press("Space");
        else await press(buttons.start);
        await until(page, "a running game", (s) => s.gamePhase === running);
        await page.waitForTimeout(1500);
      }
      if (c.getReady) {
        await page.keyboard.press("p");
        await until(page, "two players", (s) => s.twoPlayer);
        for (const key of ["Space", "Space"]) { await page.keyboard.press(key); await frames(page, 10); }
        await until(page, "player 1 plays", (s) => s.gamePhase === running && s.clockRunning);
        await page.keyboard.press("Escape");
        await until(page, "stopped", (s) => s.gamePhase === idle);
        await page.keyboard.press("Space");
        await frames(page, 20);
      }
      const before = await state(page);
      if (c.getReady) assert.equal(before.gamePhase, running, `${c.name}: the message waits in the running phase`);
      const frameBefore = await page.evaluate(() => [...window.blockshift.frame()]);
      const left = await leave(page, c.how);
      if (c.how === "hidden") {
        // From the instant the page is hidden the game stands still, whatever it was doing.
        const held = await state(page);
        await page.waitForTimeout(300);
        const still = await state(page);
        assert.equal(await page.evaluate(() => Module._blockshift_frozen()), 1, `${c.name}: the PC is frozen`);
        assert.deepEqual([still.refresh, still.tickCount], [held.refresh, held.tickCount], `${c.name}: no tick, no refresh`);
        assert.ok(held.refresh - left.refresh <= 1, `${c.name}: frozen only after ${held.refresh - left.refresh} refreshes`);
      }
      if (c.pauses && c.how === "hidden") {
        // The pause is handed over before the freeze and shows when the player returns.
        const cdp = await context.newCDPSession(page);
        await cdp.send("Page.setWebLifecycleState", { state: "frozen" });
        await new Promise((r) => setTimeout(r, c.hold));
        await cdp.send("Page.setWebLifecycleState", { state: "active" });
        await leave(page, "shown");
        const pause = await until(page, `${c.name}: paused on return`, (s) => s.gamePhase === paused);
        assert.ok(seconds(pause) - seconds(before) <= 1, `${c.name}: the clock gained ${seconds(pause) - seconds(before)} s`);
        await frames(page, 5);
        const after = await state(page);
        assert.deepEqual(after.clock, pause.clock, `${c.name}: the clock stood still`);
        assert.equal(after.gamePhase, paused, `${c.name}: still paused`);
        const frame = await page.evaluate(() => window.blockshift.frame());
        const lit = [...frame].map((v, i) => (v ? Math.floor(i / 320) : -1)).filter((y) => y >= 0);
        assert.ok(lit.length > 0 && Math.min(...lit) >= 90 && Math.max(...lit) < 120, `${c.name}: only the pause's words on black`);
        if (c.hold === 10000) await page.screenshot({ path: path.join(reportFolder, "phone-paused.png") });
        if (c.keys) await page.keyboard.press("Space");
        else await press([160, 100]);
        await until(page, `${c.name}: resumed`, (s) => s.gamePhase === running);
      } else if (c.pauses) {
        const pause = await until(page, `${c.name}: paused`, (s) => s.gamePhase === paused);
        assert.ok(seconds(pause) - seconds(before) <= 1, `${c.name}: the pause came within the second`);
        // Hidden pages are frozen by phones; the pause holds through that too.
        const cdp = await context.newCDPSession(page);
        await cdp.send("Page.setWebLifecycleState", { state: "frozen" });
        await new Promise((r) => setTimeout(r, c.hold));
        await cdp.send("Page.setWebLifecycleState", { state: "active" });
        await leave(page, "shown");
        await frames(page, 5);
        const after = await state(page);
        assert.deepEqual(after.clock, pause.clock, `${c.name}: the clock stood still`);
        assert.equal(after.gamePhase, paused, `${c.name}: still paused`);
        const frame = await page.evaluate(() => window.blockshift.frame());
        const lit = [...frame].map((v, i) => (v ? Math.floor(i / 320) : -1)).filter((y) => y >= 0);
        assert.ok(lit.length > 0 && Math.min(...lit) >= 90 && Math.max(...lit) < 120, `${c.name}: only the pause's words on black`);
        if (c.hold === 10000) await page.screenshot({ path: path.join(reportFolder, "phone-paused.png") });
        if (c.keys) await page.keyboard.press("Space");
        else await press([160, 100]);
        await until(page, `${c.name}: resumed`, (s) => s.gamePhase === running);
      } else {
        await page.waitForTimeout(c.hold);
        await leave(page, "shown");
        const after = await state(page);
        assert.equal(after.gamePhase, before.gamePhase, `${c.name}: the phase is unchanged`);
        assert.equal(after.twoPlayer, before.twoPlayer, `${c.name}: no two-player switch`);
        if (c.getReady) {
          const frameAfter = await page.evaluate(() => [...window.blockshift.frame()]);
          assert.deepEqual(frameAfter, frameBefore, `${c.name}: the message still waits`);
        }
      }
      await context.close();
    }
  });

  await step("the open card holds the game still; what closes it never reaches the game", async () => {
    const cases = [
      { name: "Esc, with the keys", keys: true, close: (page) => page.keyboard.press("Escape") },
      { name: "the close button", keys: true, close: (page) => page.click("#card-close") },
      // Beside the card, on row 1's right marker: the game would move the row.
      { name: "a click beside the card", close: (page, pic) => page.mouse.click(...client(pic, 300, 39)) },
      { name: "a tap beside the card", options: phone(844, 390), close: (page, pic, touch) => touch.tap(client(pic, 330, 39)) },
    ];
    for (const c of cases) {
      const { context, page } = await openPage(browser, url, c.options);
      const touch = c.options ? await fingers(page) : null;
      const pic = await picture(page);
      if (c.keys) await chooseKeys(page);
      else {
        if (touch) await touch.tap(client(pic, 160, 100));
        else await page.keyboard.press("m");
        await until(page, "mouse chosen", (s) => s.inputMode === "mouse");
        await frames(page, 100);
      }
      if (c.keys) await page.keyboard.press("Space");
      else if (touch) await touch.tap(client(pic, ...buttons.start));
      else await page.mouse.click(...client(pic, ...buttons.start));
      await until(page, `${c.name}: a running game`, (s) => s.gamePhase === running && s.clockRunning);
      await page.waitForTimeout(1200);
      if (touch) await page.tap("#card-open");
      else await page.click("#card-open");
      const held = await state(page);
      await page.waitForTimeout(2500);
      const still = await state(page);
      assert.equal(await page.evaluate(() => Module._blockshift_frozen()), 1, `${c.name}: frozen`);
      assert.deepEqual([still.refresh, still.clock], [held.refresh, held.clock], `${c.name}: no refresh, the clock still`);
      await c.close(page, pic, touch);
      assert.ok(await page.isHidden("#card"), `${c.name}: the card closed`);
      await frames(page, 20);
      const after = await state(page);
      assert.equal(after.gamePhase, running, `${c.name}: the game goes on`);
      assert.equal(after.moveCount, held.moveCount, `${c.name}: no move`);
      assert.ok(seconds(after) - seconds(held) <= 1, `${c.name}: the clock went from ${held.clock} to ${after.clock}`);
      await context.close();
    }
  });

  let deskSave, deskBoard;
  await step("a save made by the desktop game loads in the page; bad files are refused with their reason", async () => {
    const dir = gameFolder();
    const made = run(dir, "key k\nwait 120\nkey plus\nwait 30\nkey s\nwait 10\ntype desk\nkey enter\nwait 30");
    deskSave = fs.readFileSync(path.join(dir, "desk.lv1"));
    deskBoard = made.state.currentBoard;
    const { context, page } = await openPage(browser, url);
    await page.addInitScript(() => {});
    await chooseKeys(page);
    await page.click("#card-open");
    const picker = page.locator("#card-saves input[type=file]");
    await picker.setInputFiles([
      { name: "desk.lv1", mimeType: "application/octet-stream", buffer: deskSave },
      { name: "short.lv1", mimeType: "application/octet-stream", buffer: Buffer.alloc(100) },
      { name: "notes.txt", mimeType: "text/plain", buffer: Buffer.from("hello") },
    ]);
    await page.waitForFunction(() => /desk\.lv1 added/.test(document.getElementById("card-notice").textContent));
    const said = await page.textContent("#card-notice");
    assert.match(said, /short\.lv1" holds 100 bytes; a save file holds 640/);
    assert.match(said, /notes\.txt" is not a save file/);
    await page.screenshot({ path: path.join(reportFolder, "import-messages.png") });
    await page.click("#card-close");
    await loadFrom(page, "desk");
    await until(page, "the desktop's board in the page", (s) => s.currentBoard.join() === deskBoard.join());
    // The same name again, in other letters: the stored one is replaced only when the player says so.
    const other = Buffer.from(deskSave);
    other[0] ^= 1;
    const kept = () => page.evaluate(async () => (await window.blockshift.saves.storedSaves()).map((f) => [f.name, [...f.bytes]]));
    for (const [answer, expect, words] of [["Keep the one here", deskSave, /desk\.lv1 not added: the one kept here stays/], ["Replace desk.lv1", other, /desk\.lv1 added/]]) {
      await page.click("#card-open");
      await page.locator("#card-saves input[type=file]").setInputFiles([{ name: "DESK.LV1", mimeType: "application/octet-stream", buffer: other }]);
      await page.waitForSelector(".card-ask");
      assert.match(await page.textContent(".card-ask"), /desk\.lv1 is already kept here/);
      await page.click(`.card-ask button:text("${answer}")`);
      await page.waitForFunction((w) => new RegExp(w).test(document.getElementById("card-notice").textContent), words.source);
      assert.deepEqual(await kept(), [["desk.lv1", [...expect]]], `${answer}: the stored save`);
      await page.click("#card-close");
    }
    await context.close();
  });

  await step("saves out of the page: one as NAME.lv1, all in a zip; the desktop game loads them; storage kept at the first save", async () => {
    const { context, page } = await openPage(browser, url);
    await page.evaluate(() => {
      window.persistAsked = 0;
      navigator.storage.persist = async () => { ++window.persistAsked; return true; };
    });
    await chooseKeys(page);
    await page.keyboard.press("+");
    await frames(page, 30);
    await saveAs(page, "phone");
    const board = (await state(page)).currentBoard;
    await saveAs(page, "again");
    assert.equal(await page.evaluate(() => window.persistAsked), 1, "persistent storage asked for once");
    await page.click("#card-open");
    const one = page.waitForEvent("download");
    await page.click("#card-saves button:has-text('phone.lv1')");
    const file = await (await one).path();
    const bytes = fs.readFileSync(file);
    assert.equal(bytes.length, 640);
    assert.equal((await (await one).suggestedFilename()), "phone.lv1");
    const loaded = run(gameFolder({ "phone.lv1": bytes }), "key k\nwait 120\nkey l\nwait 10\ntype phone\nkey enter\nwait 30");
    assert.deepEqual(loaded.state.currentBoard, board, "the page's save loads in the desktop game");
    const all = page.waitForEvent("download");
    await page.click("#card-saves button:has-text('Download all')");
    const zip = fs.readFileSync(await (await all).path());
    // Stored entries: local header, name, bytes; the check value is the standard CRC-32.
    const entries = {};
    for (let at = 0; zip.readUInt32LE(at) === 0x04034b50;) {
      const size = zip.readUInt32LE(at + 18), nameLength = zip.readUInt16LE(at + 26);
      const name = zip.toString("latin1", at + 30, at + 30 + nameLength);
      const data = zip.subarray(at + 30 + nameLength, at + 30 + nameLength + size);
      let c = ~0;
      for (const b of data) { c ^= b; for (let k = 0; k < 8; ++k) c = c & 1 ? (c >>> 1) ^ 0xedb88320 : c >>> 1; }
      assert.equal(zip.readUInt32LE(at + 14), (~c) >>> 0, `${name}: its CRC`);
      entries[name] = data;
      at += 30 + nameLength + size;
    }
    assert.deepEqual(Object.keys(entries).sort(), ["again.lv1", "phone.lv1"]);
    assert.deepEqual(entries["phone.lv1"], bytes);
    await context.close();
  });

  let pageRecording, pageFrame;
  await step("a game recorded in the page replays in blockshift-run to the page's final frame", async () => {
    const { context, page } = await openPage(browser, url);
    await page.click("#card-open");
    await page.click("#card-recordings button:has-text('Record a game')");
    await started(page);
    assert.equal(await page.evaluate(() => Module._blockshift_recording()), 1, "recording");
    const pic = await picture(page);
    await page.keyboard.press("m");
    await until(page, "mouse chosen", (s) => s.inputMode === "mouse");
    await frames(page, 100);
    await page.mouse.click(...client(pic, ...buttons.start));
    await until(page, "a running game", (s) => s.gamePhase === running);
    await page.mouse.click(...client(pic, 160, 181));
    await frames(page, 90);
    await page.mouse.click(...client(pic, 303, 60), { button: "right" });
    await frames(page, 320);
    await page.mouse.click(...client(pic, ...buttons.clock));
    await until(page, "paused", (s) => s.gamePhase === paused);
    await page.mouse.click(...client(pic, 200, 100));
    await frames(page, 40);
    await page.click("#card-open");
    const download = page.waitForEvent("download");
    await page.click("#card-recordings button:has-text('Stop and download')");
    pageRecording = fs.readFileSync(await (await download).path(), "utf8");
    pageFrame = await lastShown(page);
    assert.match(pageRecording, /^# blockshift \S+ recording; devices: mouse and keyboard; started /);
    const replayed = run(gameFolder(), pageRecording);
    assert.equal(differing(replayed.frame, pageFrame), 0, "pixels differ from the page's final frame");
    fs.writeFileSync(path.join(reportFolder, "page-recording.run"), pageRecording);
    const link = await page.evaluate((t) => window.blockshift.recordings.linkFor(t), pageRecording);
    console.log(`     recording: ${pageRecording.length} bytes of script, a link of ${link.length} characters`);
    // Shared from outside the card too: here, with no share sheet, as a copied link.
    await page.click("#card-close");
    assert.ok(await page.isVisible("#share-game"), "a visible Share");
    await page.evaluate(() => {
      Object.defineProperty(navigator, "share", { configurable: true, value: undefined });
      Object.defineProperty(navigator, "clipboard", { configurable: true, value: { writeText: async (t) => { window.copied = t; } } });
    });
    await page.click("#share-game");
    await page.waitForFunction(() => typeof window.copied === "string");
    assert.equal(await page.evaluate(() => window.copied), link, "the link copied");
    await page.waitForFunction(() => /link to the game is copied/.test(document.getElementById("shared").textContent));
    await context.close();
  });

  await step("a recording made by the desktop program replays in the page to blockshift-run's final frame", async () => {
    const script = fs.readFileSync(path.join(here, "desktop_game.run"), "utf8");
    const expected = run(gameFolder(), script);
    const { context, page } = await openPage(browser, url);
    await page.click("#card-open");
    await page.locator("#card-recordings input[type=file]").setInputFiles({ name: "desktop_game.run", mimeType: "text/plain", buffer: Buffer.from(script) });
    await started(page);
    await page.waitForFunction(() => Module._blockshift_replay() === 2, null, { timeout: 60000 });
    assert.equal(differing(expected.frame, await lastShown(page)), 0, "pixels differ from the runner's final frame");
    assert.equal((await state(page)).currentBoard.join(), expected.state.currentBoard.join());
    await page.screenshot({ path: path.join(reportFolder, "replay-ended.png") });
    await context.close();
  });

  await step("a shared link replays the game in the page; a broken link is said so", async () => {
    assert.ok(pageRecording, "needs the page's recording");
    const { context, page } = await openPage(browser, url);
    const link = await page.evaluate((t) => window.blockshift.recordings.linkFor(t), pageRecording);
    assert.match(link, /#run=[A-Za-z0-9_-]+$/);
    await page.goto("about:blank");
    await page.goto(link);
    await started(page);
    assert.equal(new URL(page.url()).hash, "", "the fragment is taken off the address once read");
    const banner = () => page.evaluate(() => {
      const b = document.getElementById("shared");
      return b.hidden ? null : { text: b.querySelector("span").textContent, stop: !b.querySelector("button").hidden };
    });
    const during = await banner();
    assert.ok(during && /^Replaying a shared game \((\d+ min )?\d+ s\)/.test(during.text) && during.stop, `the replay says so, with its length and Stop: ${JSON.stringify(during)}`);
    await page.screenshot({ path: path.join(reportFolder, "shared-replaying.png") });
    await page.waitForFunction(() => Module._blockshift_replay() === 2, null, { timeout: 60000 });
    assert.equal(differing(pageFrame, await lastShown(page)), 0, "pixels differ from the recorded game's final frame");
    await page.waitForFunction(() => /the game is yours now/.test(document.getElementById("shared").textContent));
    assert.equal(await page.isHidden("#card"), true, "the end is said beside the game, not in a closed card");
    await page.screenshot({ path: path.join(reportFolder, "shared-ended.png") });

    // Stop, on any device: the page starts afresh with the player's own game.
    await page.goto("about:blank");
    await page.goto(link);
    await started(page);
    await page.click("#shared button:text('Stop')");
    await started(page);
    await page.waitForFunction(() => window.blockshift.recordings.mode === "plain");
    assert.equal(await page.evaluate(() => Module._blockshift_replay()), 0, "no replay after Stop");

    // A short link that would unpack to 5 MB of script.
    const bomb = zlib.deflateSync(Buffer.alloc(5 * 1024 * 1024, 0x20)).toString("base64url");
    const notAScript = zlib.deflateSync(Buffer.from("this is no game\n")).toString("base64url");
    for (const [what, fragment, words] of [
      ["an empty link", "", /holds no game/],
      ["not a game", "!!not-a-game", /is not a game/],
      ["damaged", "AAAA", /is damaged/],
      ["damaged, readable but no script", notAScript, /is damaged/],
      ["too long", bomb, /too long/],
    ]) {
      await page.goto("about:blank");
      await page.goto(`${url}#run=${fragment}`);
      await started(page);
      await page.waitForFunction((w) => new RegExp(w).test(document.getElementById("shared").textContent), words.source);
      assert.equal(await page.evaluate(() => Module._blockshift_replay()), 0, `${what}: no replay`);
    }
    await context.close();
  });

  await step("the keys bar stays inside the visual viewport", async () => {
    const { context, page } = await openPage(browser, url, phone(390, 844));
    const touch = await fingers(page);
    const pic = await picture(page);
    await touch.tap(client(pic, 160, 100));
    await until(page, "mouse chosen", (s) => s.inputMode === "mouse");
    await frames(page, 100);
    await touch.tap(client(pic, ...buttons.save));
    await page.waitForSelector("#keys:not([hidden])");
    const placed = await page.evaluate(() => {
      const r = document.getElementById("keys").getBoundingClientRect();
      const v = window.visualViewport;
      return { bottom: r.bottom, viewBottom: v.offsetTop + v.height };
    });
    assert.ok(placed.bottom <= placed.viewBottom + 0.5, `the bar ends at ${placed.bottom}, the visible part at ${placed.viewBottom}`);
    await page.screenshot({ path: path.join(reportFolder, "phone-keys.png") });
    await context.close();
  });
} finally {
  await stop();
}
finish();
