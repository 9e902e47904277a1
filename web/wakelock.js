// The screen kept awake while a game runs (the Screen Wake Lock API, where there is one): let
// go at the game's end, in the pause, and when the page is hidden (the browser lets go of it
// then by itself; it is asked for again on return if the game still runs).
const page = window.blockshift.page;
const paused = 10;
let lock = null;
let asking = false;

function wanted() {
  if (!page.running || document.visibilityState !== "visible") return false;
  const s = window.blockshift.state();
  return !!s && s.clockRunning && s.gamePhase !== paused;
}

async function check() {
  if (asking) return;
  const want = wanted();
  if (want && !lock) {
    asking = true;
    try {
      lock = await navigator.wakeLock.request("screen");
      lock.addEventListener("release", () => { lock = null; }, { once: true });
    } catch {
      lock = null; // refused (no permission, low battery): the screen sleeps as it would
    } finally {
      asking = false;
    }
  } else if (!want && lock) {
    const held = lock;
    lock = null;
    held.release().catch(() => {});
  }
}

if (navigator.wakeLock) {
  // Once a second is soon enough for a screen that sleeps after half a minute or more.
  window.addEventListener("blockshift:started", () => setInterval(check, 1000), { once: true });
  document.addEventListener("visibilitychange", check);
  window.addEventListener("blockshift:ended", check);
}
