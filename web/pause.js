// Leaving the page pauses a game, as the pause key would: when the page is hidden (another
// app, the screen locked) and, on a phone, when it loses the focus. The game decides whether
// a game is under way; it stays paused until the player resumes it.
function left() {
  const page = window.blockshift && window.blockshift.page;
  if (page && page.running) window.Module._blockshift_page_left();
}

document.addEventListener("visibilitychange", () => {
  if (document.visibilityState === "hidden") left();
});
window.addEventListener("pagehide", left);
window.addEventListener("blur", () => {
  const page = window.blockshift && window.blockshift.page;
  // At a desk the window loses the focus to a glance at another one; the player is still there.
  if (page && page.touchScreen) left();
});
