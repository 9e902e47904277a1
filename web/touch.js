// Fingers go to the game's touch translation (in the host) as they are, in CSS pixels: on the
// picture, and on the black bars around it, where a tap still reaches the nearest marker.
// Controls of the page (buttons, the card) keep their own touches.
const kinds = { touchstart: 0, touchmove: 1, touchend: 2, touchcancel: 3 };
const canvas = document.getElementById("screen");

function forGame(target) {
  return target === canvas || target === document.body || target === document.documentElement;
}

function forward(e) {
  const page = window.blockshift && window.blockshift.page;
  if (!page || !page.running || !forGame(e.target)) return;
  // No scrolling, zooming or mouse events made up from the touch.
  e.preventDefault();
  for (const t of e.changedTouches) {
    window.Module._blockshift_touch(kinds[e.type], t.identifier, t.clientX, t.clientY);
  }
}

for (const type of Object.keys(kinds)) {
  document.addEventListener(type, forward, { passive: false });
}
