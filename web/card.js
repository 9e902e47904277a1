// Words around the picture: what a tap does at the first question, a card with the controls
// (for fingers on a touch screen, keys and mouse at a desk) that opens and closes and also
// holds the saves and recordings, a note to turn a phone held upright, and the landscape lock
// in full screen.
const page = window.blockshift.page;
const canvas = document.getElementById("screen");

const touchControls = [
  ["Tap", "at the start: play with your fingers. On a button: press it. Beside a row, or above or below a column: the nearest arrow, which moves that line one block."],
  ["Swipe", "along a row or a column of the board: moves it one block that way."],
  ["Long press", "on an arrow, or beside it: moves the band of four lines it belongs to."],
  ["Two fingers", "a tap on an arrow, or a swipe along a line: moves its band."],
  ["Pause", "tap the clock. Leaving the page pauses a game by itself; a tap goes on."],
];
const deskControls = [
  ["Mouse", "M at the start. Click an arrow to move its line one block, right-click for its band of four; click the clock to pause."],
  ["Keys", "K at the start. Arrows choose a line and move it, Space turns a column into its row; with Shift, the band. P pauses, Esc stops."],
  ["Between games", "F1 to F4 level, Space start, T clock off and on, + and − scramble count, D practice, P two players, H best times, S save, L load, Esc twice ends."],
  ["Window", "F11 full screen. Leaving the page hidden pauses a game."],
  ["Controller", "D-pad or left stick: the arrows. A Space, B Esc, a shoulder held Shift, Start P, Back this card. Its first button answers the start's question as the keys."],
];

function element(tag, attributes = {}, text = "") {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(attributes)) e.setAttribute(k, v);
  if (text) e.textContent = text;
  return e;
}

// --- The card.
const open = element("button", { id: "card-open", type: "button", "aria-expanded": "false", "aria-controls": "card", title: "Controls, saves and recordings" }, "?");
const card = element("section", { id: "card", "aria-label": "Controls", hidden: "" });
const close = element("button", { id: "card-close", type: "button", "aria-label": "Close" }, "×");
const title = element("h2", {}, "Controls");
const goalWords = "The goal: put the big board back into the pattern of the small one by moving whole rows and columns, before time runs out. START begins a game.";
const goal = element("p", { class: "card-goal" }, goalWords);
const list = element("dl", { id: "card-controls" });
const notice = element("p", { id: "card-notice", role: "status" });
card.append(close, title, notice, goal, list);
document.body.append(open, card);

function fillControls() {
  list.replaceChildren();
  for (const [term, words] of page.touchScreen ? touchControls : deskControls) {
    list.append(element("dt", {}, term), element("dd", {}, words));
  }
}

// The game stands still while the card is open: its time, its input, its picture.
function holdGame() {
  if (page.running) window.Module._blockshift_card(card.hidden ? 0 : 1);
}

function show(visible) {
  card.hidden = !visible;
  open.setAttribute("aria-expanded", String(visible));
  holdGame();
  if (visible) {
    fillControls();
    close.focus({ preventScroll: true });
  } else {
    open.blur();
    for (const answer of [...asking]) answer(false);
  }
}
open.addEventListener("click", () => show(card.hidden));
close.addEventListener("click", () => show(false));
window.addEventListener("blockshift:started", holdGame);
// Esc, or a tap or a click beside the card, closes it; the game never sees that key or tap.
document.addEventListener("keydown", (e) => {
  if (card.hidden || e.key !== "Escape") return;
  e.preventDefault();
  show(false);
});
let closingPointer = null;
document.addEventListener("pointerdown", (e) => {
  closingPointer = !card.hidden && !card.contains(e.target) && !open.contains(e.target) ? e.pointerId : null;
}, { capture: true });
document.addEventListener("pointerup", (e) => {
  if (e.pointerId !== closingPointer) return;
  closingPointer = null;
  show(false);
}, { capture: true });

// Sections the other modules fill.
function section(name, heading) {
  const s = element("div", { id: "card-" + name, class: "card-section" });
  s.append(element("h3", {}, heading));
  card.append(s);
  return s;
}

let noticeTimer = 0;
function notify(text, { openCard = true } = {}) {
  notice.textContent = text;
  if (openCard && card.hidden) show(true);
  if (!card.hidden) card.scrollTop = 0;
  clearTimeout(noticeTimer);
  noticeTimer = setTimeout(() => { notice.textContent = ""; }, 15000);
}

// A question in the card with two answers; true for the first. Closing the card answers no.
const asking = new Set();
function ask(text, yes, no) {
  if (card.hidden) show(true);
  card.scrollTop = 0;
  return new Promise((resolve) => {
    const box = element("div", { class: "card-ask", role: "alertdialog", "aria-label": text });
    const first = element("button", { type: "button" }, yes);
    const second = element("button", { type: "button" }, no);
    box.append(element("p", {}, text), first, second);
    const answer = (value) => { box.remove(); asking.delete(answer); resolve(value); };
    asking.add(answer);
    first.addEventListener("click", () => answer(true));
    second.addEventListener("click", () => answer(false));
    notice.after(box);
    first.focus({ preventScroll: true });
  });
}

window.blockshift.card = { show, section, notify, element, ask };

// --- Words beside the picture: below it when there is room, else in the bar at its left.
// At the start: the goal, and on a touch screen what a tap does there.
const hint = element("p", { id: "touch-hint", hidden: "" });
const hintGoal = element("span", {}, "Restore the small board's pattern; START begins a game.");
const hintTap = element("span", {}, "Tap the picture to play with your fingers.");
hint.append(hintGoal, hintTap);
const turn = element("p", { id: "turn", hidden: "" }, "Turn your phone for a bigger picture.");
document.body.append(hint, turn);
let prompting = true;

function place() {
  const r = canvas.getBoundingClientRect();
  const below = window.innerHeight - r.bottom;
  const replaying = window.blockshift.recordings && window.blockshift.recordings.mode === "replay";
  hint.hidden = !(prompting && page.running && !replaying);
  hintTap.hidden = !page.touchScreen;
  hint.classList.toggle("across", below < 48);
  if (below >= 48) {
    Object.assign(hint.style, { left: "8px", right: "8px", top: r.bottom + 8 + "px", width: "" });
  } else {
    // The top of the picture is black at the device question: the words go there, across it.
    Object.assign(hint.style, { left: r.left + "px", right: "", top: r.top + 8 + "px", width: r.width + "px" });
  }
  const upright = window.innerHeight > window.innerWidth;
  // Only once the game runs, when the picture is in its place: never moved in sight.
  turn.hidden = !(page.touchScreen && upright && page.running);
  turn.style.top = Math.max(4, r.top / 2 - 14) + "px";
}

for (const type of ["resize", "blockshift:started", "blockshift:touch-seen"]) window.addEventListener(type, place);
if (window.visualViewport) window.visualViewport.addEventListener("resize", place);
// The first tap or key answers the question at the start.
function answered() {
  if (!page.running) return;
  prompting = false;
  place();
}
document.addEventListener("touchend", (e) => {
  if (!(e.target.closest && e.target.closest("button, #card"))) answered();
});
window.addEventListener("keydown", answered);
new ResizeObserver(place).observe(canvas);

// --- Landscape in full screen, and when installed, where the browser lets the page lock it.
function lockLandscape() {
  const o = screen.orientation;
  if (o && o.lock) o.lock("landscape").catch(() => {});
}
document.addEventListener("fullscreenchange", () => {
  if (document.fullscreenElement && page.touchScreen) lockLandscape();
});
if (window.matchMedia("(display-mode: standalone), (display-mode: fullscreen)").matches) lockLandscape();
