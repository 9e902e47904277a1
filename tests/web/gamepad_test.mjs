// A game controller in the page, through a scripted navigator.getGamepads: its first button
// answers the start's question as the keyboard, its buttons are the game's keys, Back opens the
// card and the press that closes it is the card's.
//   node tests/web/gamepad_test.mjs PAGE_FOLDER
import assert from "node:assert/strict";

import { finish, idle, openPage, paused, running, start, state, step, until } from "./page_helpers.mjs";

const [pageFolder] = process.argv.slice(2);
if (!pageFolder) {
  console.error("usage: node tests/web/gamepad_test.mjs PAGE_FOLDER");
  process.exit(2);
}

const { url, browser, stop } = await start(pageFolder);
const { context, page } = await openPage(browser, url);
await page.evaluate(() => {
  const pad = { id: "scripted", index: 0, connected: true, mapping: "standard", axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
  window.scriptedPad = pad;
  navigator.getGamepads = () => [pad];
  window.dispatchEvent(new Event("gamepadconnected"));
});
// A press of standard button `index` held for a few animation frames.
const press = async (index) => {
  await page.evaluate((i) => { window.scriptedPad.buttons[i].pressed = true; }, index);
  await page.waitForTimeout(120);
  await page.evaluate((i) => { window.scriptedPad.buttons[i].pressed = false; }, index);
  await page.waitForTimeout(120);
};
const cardShown = () => page.evaluate(() => !document.getElementById("card").hidden);
const A = 0, B = 1, BACK = 8, START = 9;

await step("the first button answers the question as the keyboard, and A is Space", async () => {
  await press(A);
  await until(page, "keyboard mode", (s) => s.inputMode === "keyboard");
  await page.waitForTimeout(300);
  await press(A);
  await until(page, "a game", (s) => s.gamePhase === running);
});

await step("Start is p: it pauses the game", async () => {
  await press(START);
  await until(page, "the pause", (s) => s.gamePhase === paused);
});

await step("Back opens the card; the B that closes it is the card's, the next is Esc", async () => {
  await press(BACK);
  assert.equal(await cardShown(), true);
  await press(B);
  assert.equal(await cardShown(), false);
  await page.waitForTimeout(300);
  assert.equal((await state(page)).gamePhase, paused);
  await press(START); // on again
  await until(page, "the game again", (s) => s.gamePhase === running);
  await press(B);
  await until(page, "the game stopped", (s) => s.gamePhase === idle);
});

await context.close();
await stop();
finish();
