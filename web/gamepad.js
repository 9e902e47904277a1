// Game controllers, through the Gamepad API: the page reads their buttons at each animation
// frame while one is connected (the API has no events for buttons) and hands the game a
// change of them; the game makes them the keystrokes it knows. Back opens and closes the
// card, and a press that closes the card is the card's.
const page = window.blockshift.page;

// The standard layout's buttons, as the game's pad bits.
const UP = 1, DOWN = 2, LEFT = 4, RIGHT = 8, A = 16, B = 32, SHOULDER = 64, START = 128, BACK = 256;
const standard = [[12, UP], [13, DOWN], [14, LEFT], [15, RIGHT], [0, A], [1, B], [4, SHOULDER],
  [5, SHOULDER], [9, START], [8, BACK]];

// Beyond a third of its travel, the axis the stick is further along.
function stick(x, y) {
  if (Math.max(Math.abs(x), Math.abs(y)) < 1 / 3) return 0;
  if (Math.abs(x) >= Math.abs(y)) return x < 0 ? LEFT : RIGHT;
  return y < 0 ? UP : DOWN;
}

function heldNow(pads) {
  let held = 0;
  for (const pad of pads) {
    if (!pad || !pad.connected) continue;
    for (const [index, bit] of standard) if (pad.buttons[index] && pad.buttons[index].pressed) held |= bit;
    if (pad.axes.length >= 2) held |= stick(pad.axes[0], pad.axes[1]);
  }
  return held;
}

let held = 0;        // as last read
let swallowed = 0;   // pressed to close the card: the game never hears of them until let go
let polling = false;

function changed(now) {
  const pressed = now & ~held;
  held = now;
  swallowed &= now;
  const card = document.getElementById("card");
  if (pressed & BACK) {
    document.getElementById("card-open")?.click();
  } else if (pressed && card && !card.hidden) {
    document.getElementById("card-close")?.click();
    swallowed |= pressed;
  }
  if (page.running) window.Module._blockshift_pad(now & ~swallowed & ~BACK);
}

function poll() {
  const pads = navigator.getGamepads ? Array.from(navigator.getGamepads()) : [];
  const now = heldNow(pads);
  if (now !== held) changed(now);
  if (pads.some((p) => p && p.connected)) {
    requestAnimationFrame(poll);
  } else {
    polling = false;
    if (held) changed(0);
  }
}

window.addEventListener("gamepadconnected", () => {
  if (!polling) {
    polling = true;
    requestAnimationFrame(poll);
  }
});
