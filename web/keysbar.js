// The Enter / Backspace / Esc bar sits on the phone's keyboard, not under it: the visual
// viewport is the part of the page the keyboard leaves visible.
const keys = document.getElementById("keys");
const view = window.visualViewport;

function place() {
  if (!view) return;
  const covered = Math.max(0, window.innerHeight - (view.offsetTop + view.height));
  keys.style.bottom = covered + "px";
}

if (view) {
  view.addEventListener("resize", place);
  view.addEventListener("scroll", place);
  new MutationObserver(place).observe(keys, { attributes: true, attributeFilter: ["hidden"] });
  place();
}
