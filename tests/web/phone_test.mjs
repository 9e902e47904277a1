// The page on a phone, in Chromium's phone emulation (touch, device scale 3), held both ways:
// every line of every level moved once by a tap beside its marker and once by a swipe along
// it, each checked in the game's state; the smallest touch target of each level and view; the
// band by two fingers; the pointer out of the way after a tap; the words for touch and the
// controls card; the note to turn the phone. Screenshots of each view go to the report.
//   node tests/web/phone_test.mjs PAGE_FOLDER REPORT_FOLDER
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";

import { buttons, client, fingers, finish, idle, levelButtons, openPage, phone, picture, rotated,
  running, start, state, step, until, frames } from "./page_helpers.mjs";

const [pageFolder, reportFolder] = process.argv.slice(2);
if (!pageFolder || !reportFolder) {
  console.error("usage: node tests/web/phone_test.mjs PAGE_FOLDER REPORT_FOLDER");
  process.exit(2);
}
fs.mkdirSync(reportFolder, { recursive: true });
const views = [{ name: "landscape", width: 844, height: 390 }, { name: "portrait", width: 390, height: 844 }]
  .filter((v) => !process.env.PHONE_VIEWS || process.env.PHONE_VIEWS.split(",").includes(v.name));
const kFar = 100000;

// The game's own touch targets for the level on the screen (screen pixels, the far side of an
// open reach at +-100000).
const targets = (page) => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._blockshift_touch_targets())));
const columnMove = (d) => d === 1 || d === 3;
// How a move of direction d rotates line l (from 1).
const moved = (board, n, d, l) => rotated(board, n, columnMove(d) ? { column: l - 1, by: d === 1 ? 4 : -4 } : { row: l - 1, by: d === 4 ? 4 : -4 });

// A target in CSS pixels: its width along the side and the depth of it that the window shows.
function cssTarget(t, pic, view) {
  const [x1, y1] = client(pic, Math.max(t.reach[0], -kFar), Math.max(t.reach[1], -kFar));
  const [x2, y2] = client(pic, t.reach[2], t.reach[3]);
  const sx = pic.w / 320, sy = pic.h / 200;
  const box = { x1: Math.max(0, x1 - sx / 2), y1: Math.max(0, y1 - sy / 2), x2: Math.min(view.width, x2 + sx / 2), y2: Math.min(view.height, y2 + sy / 2) };
  const column = columnMove(t.direction);
  return { box, width: column ? box.x2 - box.x1 : box.y2 - box.y1, depth: column ? box.y2 - box.y1 : box.x2 - box.x1 };
}

// A tap beside the marker, not on it: at an end of the target along the side, and across it
// a good way out from the board (at most 60 CSS px, clear of the page's corner controls).
function tapPoint(t, pic, view, l) {
  const { box } = cssTarget(t, pic, view);
  const [ax, ay] = client(pic, ...t.aim);
  const inset = 1;
  const along = (lo, hi) => (l % 2 ? lo + inset : hi - inset);
  switch (t.direction) {
    case 1: return [along(box.x1, box.x2), Math.max(box.y1 + 2, ay - 60)];
    case 3: return [along(box.x1, box.x2), Math.min(box.y2 - 2, ay + 60)];
    case 2: return [Math.min(box.x2 - 2, ax + 60), along(box.y1, box.y2)];
    default: return [box.x1 + (ax - box.x1) * 0.25, along(box.y1, box.y2)];
  }
}

// Along line l on the board, from the middle, in direction d, by 30 screen pixels.
function swipePath(t, board, pic, d) {
  const [sx, sy] = [Math.floor((board.x1 + board.x2) / 2), Math.floor((board.y1 + board.y2) / 2)];
  const along = columnMove(d) ? [Math.floor((t.reach[0] + t.reach[2]) / 2), sy] : [sx, Math.floor((t.reach[1] + t.reach[3]) / 2)];
  const step = { 1: [0, -1], 2: [1, 0], 3: [0, 1], 4: [-1, 0] }[d];
  return Array.from({ length: 7 }, (_, i) => client(pic, along[0] + step[0] * 5 * i, along[1] + step[1] * 5 * i));
}

async function chooseTouch(page, touch) {
  const pic = await picture(page);
  await page.waitForTimeout(300);
  await touch.tap(client(pic, 160, 100));
  await until(page, "the mouse chosen by a tap", (s) => s.inputMode === "mouse");
  await frames(page, 100);
}

async function toLevel(page, touch, level) {
  const pic = await picture(page);
  let s = await state(page);
  if (s.gamePhase !== idle) {
    await touch.tap(client(pic, ...buttons.start));
    s = await until(page, "stopped", (t) => t.gamePhase === idle);
  }
  if (s.levelIndex !== level) {
    await touch.tap(client(pic, ...levelButtons[level]));
    await until(page, `level ${level + 1}`, (t) => t.levelIndex === level && t.gamePhase === idle);
    await frames(page, 30);
  }
  await touch.tap(client(pic, ...buttons.start));
  // The start command sets the phase; the game's set-up (move count 0, the clock on) follows.
  return until(page, "a running game", (t) => t.gamePhase === running && t.clockRunning && t.moveCount === 0);
}

const smallest = {};
async function everyLine(browser, url, view) {
  const { context, page } = await openPage(browser, url, phone(view.width, view.height));
  try {
    await linesOf(page, view);
  } catch (e) {
    await page.screenshot({ path: path.join(reportFolder, `phone-${view.name}-failed.png`) });
    throw e;
  } finally {
    await context.close();
  }
}

async function linesOf(page, view) {
  const levels = (process.env.PHONE_LEVELS || "1,2,3,4").split(",").map((l) => Number(l) - 1);
  const touch = await fingers(page);
  await page.screenshot({ path: path.join(reportFolder, `phone-${view.name}-prompt.png`) });
  await chooseTouch(page, touch);
  for (const level of levels) {
    let s = await toLevel(page, touch, level);
    const pic = await picture(page);
    const { targets: all } = await targets(page);
    const n = all.length / 4;
    const target = (d, l) => all.find((t) => t.direction === d && t.line === l);
    const board = { x1: target(1, 1).reach[0], x2: target(1, n).reach[2], y1: target(2, 1).reach[1], y2: target(2, n).reach[3] };
    const sizes = all.map((t) => cssTarget(t, pic, view));
    smallest[`${view.name} level ${level + 1}`] = {
      width: Number(Math.min(...sizes.map((z) => z.width)).toFixed(1)),
      depth: Number(Math.min(...sizes.map((z) => z.depth)).toFixed(1)),
    };
    for (const column of [false, true]) {
      for (let l = 1; l <= n; ++l) {
        const d = column ? (l % 2 ? 1 : 3) : (l % 2 ? 2 : 4);
        const what = `${view.name}, level ${level + 1}, ${column ? "column" : "row"} ${l}`;
        const before = s;
        const point = tapPoint(target(d, l), pic, view, l);
        await touch.tap(point);
        try {
          s = await until(page, `${what} by tap`, (t) => t.moveCount === before.moveCount + 1 && t.gamePhase === running &&
            t.currentBoard.join() === moved(before.currentBoard, n, d, l).join());
        } catch (e) {
          const now = await state(page);
          const made = [1, 2, 3, 4].flatMap((dd) => Array.from({ length: n }, (_, i) => [dd, i + 1]))
            .filter(([dd, ll]) => moved(before.currentBoard, n, dd, ll).join() === now.currentBoard.join());
          e.message += `\n     tapped at ${point.map((v) => v.toFixed(1))} for ${d},${l}; the moves that give the board: ${JSON.stringify(made)}`;
          throw e;
        }
        const back = column ? 4 - d : 6 - d;
        await touch.swipe(swipePath(target(column ? 1 : 2, l), board, pic, back));
        s = await until(page, `${what} by swipe`, (t) => t.moveCount === before.moveCount + 2 && t.gamePhase === running &&
          t.currentBoard.join() === before.currentBoard.join());
      }
    }
    await page.screenshot({ path: path.join(reportFolder, `phone-${view.name}-level${level + 1}.png`) });
  }
}

const { url, browser, stop } = await start(pageFolder);
try {
  await step("every line of every level moved by a tap and by a swipe, phone held both ways", async () => {
    await Promise.all(views.map((v) => everyLine(browser, url, v)));
    console.log("     smallest touch target (CSS px, width along the side x depth across it):");
    for (const [k, v] of Object.entries(smallest)) console.log(`       ${k}: ${v.width} x ${v.depth}`);
    fs.writeFileSync(path.join(reportFolder, "touch-targets.json"), JSON.stringify(smallest, null, 2) + "\n");
  });

  await step("every target at least 44 CSS px deep, with the corner controls out of its reach", async () => {
    const sizes = [[360, 640], [375, 667], [412, 915], [390, 844], [640, 360], [667, 375], [844, 390], [915, 412]];
    const table = {};
    const overlaps = (a, b) => a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
    await Promise.all(sizes.map(async ([width, height]) => {
      const view = { width, height };
      const { context, page } = await openPage(browser, url, phone(width, height));
      try {
        const touch = await fingers(page);
        await chooseTouch(page, touch);
        for (const level of [0, 1, 2, 3]) {
          const pic = await picture(page);
          await touch.tap(client(pic, ...levelButtons[level]));
          await until(page, `level ${level + 1}`, (t) => t.levelIndex === level && t.gamePhase === idle);
          const { targets: all } = await targets(page);
          const boxes = all.map((t) => ({ t, ...cssTarget(t, pic, view) }));
          const side = (d) => Math.min(...boxes.filter((b) => b.t.direction === d).map((b) => b.depth));
          const row = { up: side(1), right: side(2), down: side(3), left: side(4) };
          table[`${width}x${height} level ${level + 1}`] = Object.fromEntries(Object.entries(row).map(([k, v]) => [k, Number(v.toFixed(1))]));
          for (const [k, v] of Object.entries(row)) assert.ok(v >= 44, `${width}x${height}, level ${level + 1}: the ${k} targets are ${v.toFixed(1)} px deep`);
          for (const id of ["full", "card-open"]) {
            const c = await page.evaluate((id) => {
              const e = document.getElementById(id);
              if (e.hidden) return null;
              const r = e.getBoundingClientRect();
              return { x1: r.left, y1: r.top, x2: r.right, y2: r.bottom };
            }, id);
            if (!c) continue;
            const hit = boxes.find((b) => overlaps(b.box, c));
            assert.ok(!hit, `${width}x${height}, level ${level + 1}: #${id} lies in the reach of direction ${hit && hit.t.direction}, line ${hit && hit.t.line}`);
          }
        }
        await page.screenshot({ path: path.join(reportFolder, `phone-${width}x${height}.png`) });
      } finally {
        await context.close();
      }
    }));
    console.log("     smallest depth of each side's targets (CSS px):");
    for (const k of Object.keys(table).sort()) console.log(`       ${k}: ${JSON.stringify(table[k])}`);
    fs.writeFileSync(path.join(reportFolder, "touch-depths.json"), JSON.stringify(table, null, 2) + "\n");
  });

  await step("two fingers swiped along a row move its band; the pointer then leaves the board", async () => {
    const view = views[0];
    const { context, page } = await openPage(browser, url, phone(view.width, view.height));
    const touch = await fingers(page);
    await chooseTouch(page, touch);
    const s = await toLevel(page, touch, 0);
    const pic = await picture(page);
    // Row 2 of level 1 (y 52 to 67) to the left, the second finger a row below.
    const path1 = Array.from({ length: 7 }, (_, i) => client(pic, 250 - 6 * i, 58));
    const path2 = path1.map(([x, y]) => [x, y + 20]);
    await touch.swipe(path1, path2);
    let band = s.currentBoard;
    for (const row of [0, 1, 2, 3]) band = rotated(band, 8, { row, by: 4 });
    await until(page, "rows 1 to 4 moved left", (t) => t.moveCount === s.moveCount + 4 && t.currentBoard.join() === band.join());
    await frames(page, 10);
    const frame = await page.evaluate(() => window.blockshift.frame());
    // The arrow's tip and first row (colours 48 and 49) at the driver's corner, 312, 192.
    assert.deepEqual([frame[192 * 320 + 312], frame[192 * 320 + 315]], [48, 49], "the pointer in the corner");
    await context.close();
  });

  await step("words for touch, the controls card, the note to turn the phone", async () => {
    for (const view of views) {
      const { context, page } = await openPage(browser, url, phone(view.width, view.height));
      const upright = view.height > view.width;
      assert.equal(await page.isVisible("#turn"), upright, `${view.name}: the note to turn the phone`);
      if (upright) assert.match(await page.textContent("#turn"), /turn your phone for a bigger picture/i);
      assert.ok(await page.isVisible("#touch-hint"), `${view.name}: what a tap does at the prompt`);
      assert.match(await page.textContent("#touch-hint"), /small board's pattern.*START/, `${view.name}: the goal at the start`);
      // Across the picture, with no room below it, each sentence on one line.
      const lines = await page.evaluate(() => [...document.querySelectorAll("#touch-hint.across span")].map((s) => {
        const style = getComputedStyle(s);
        return { height: s.getBoundingClientRect().height, line: parseFloat(style.lineHeight) || 1.4 * parseFloat(style.fontSize), width: s.scrollWidth, shown: s.clientWidth };
      }));
      for (const l of lines) assert.ok(l.height <= l.line + 1, `${view.name}: the hint wraps (${JSON.stringify(l)})`);
      for (const l of lines) assert.ok(l.width <= l.shown + 1, `${view.name}: the hint is cut (${JSON.stringify(l)})`);
      assert.equal(lines.length > 0, !upright, `${view.name}: across the picture only when there is no room below`);
      await page.screenshot({ path: path.join(reportFolder, `phone-${view.name}-hint.png`) });
      await page.tap("#card-open");
      assert.ok(await page.isVisible("#card"));
      const words = await page.textContent("#card-controls");
      for (const w of ["Tap", "Swipe", "Long press", "Two fingers"]) assert.ok(words.includes(w), `${view.name}: the card says ${w}`);
      await page.screenshot({ path: path.join(reportFolder, `phone-${view.name}-card.png`) });
      await page.tap("#card-close");
      assert.ok(await page.isHidden("#card"), "the card closes");
      const touch = await fingers(page);
      await chooseTouch(page, touch);
      assert.ok(await page.isHidden("#touch-hint"), "the words go once a tap has answered");
      await context.close();
    }
    const { context, page } = await openPage(browser, url);
    assert.ok(await page.isHidden("#turn"), "no phone words at a desk");
    assert.ok(await page.isVisible("#touch-hint") && !/Tap/.test(await page.innerText("#touch-hint")), "the goal at a desk, no taps");
    await page.click("#card-open");
    assert.match(await page.textContent("#card"), /The goal: put the big board back/, "the goal in the card");
    const words = await page.textContent("#card-controls");
    for (const w of ["Mouse", "Keys", "F1 to F4", "Esc"]) assert.ok(words.includes(w), `the desk's card says ${w}`);
    await page.screenshot({ path: path.join(reportFolder, "desk-card.png") });
    await context.close();
  });
} finally {
  await stop();
}
finish();
