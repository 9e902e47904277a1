// Offline play: the service worker keeps this version's files once the game has started, so
// that the page starts from them with no network. A newer build it finds is installed beside
// them and waits: the page says "A new version is ready" with a Reload button, and switches
// at the player's word, or by itself at the page's next start before the player has done
// anything (never under a game, nor under a replay or a recording, which a reload would lose).
// Once switched the page says so in a line.
import { build, version } from "./files.js";

const kept = "blockshift-build";
const line = document.getElementById("updated");
let switching = false;

function sayUpdated() {
  let previous = null;
  try {
    previous = localStorage.getItem(kept);
    localStorage.setItem(kept, build);
  } catch {
    return; // no storage: nothing to compare with
  }
  if (!previous || previous === build || !line) return;
  line.replaceChildren(`Updated to version ${version}.`);
  line.hidden = false;
  setTimeout(() => (line.hidden = true), 6000);
}

// The player has not yet touched the page since it started.
let untouched = true;
for (const type of ["keydown", "pointerdown", "touchstart"]) {
  window.addEventListener(type, () => (untouched = false), { capture: true, once: true, passive: true });
}

// The page is at its start, before the player did anything: a reload loses nothing.
function atStart() {
  const b = window.blockshift;
  if (!untouched) return false;
  if (!b || !b.page.running) return true;
  const recordings = b.recordings;
  if (recordings && recordings.mode !== "plain") return false;
  const s = b.state();
  return !s || (s.gamePhase === 0 && !s.clockRunning);
}

function takeOver(worker) {
  switching = true;
  worker.postMessage("take-over");
}

function offer(registration) {
  const worker = registration.waiting;
  if (!worker || !line || switching) return;
  const button = document.createElement("button");
  button.type = "button";
  button.textContent = "Reload";
  button.addEventListener("click", () => takeOver(registration.waiting || worker));
  line.replaceChildren("A new version is ready: ", button);
  line.hidden = false;
}

// A new build waits: at the page's start it takes over at once, later the player says when.
function waiting(registration) {
  if (atStart()) takeOver(registration.waiting);
  else offer(registration);
}

function watch(registration) {
  if (registration.waiting && navigator.serviceWorker.controller) waiting(registration);
  registration.addEventListener("updatefound", () => {
    const worker = registration.installing;
    if (!worker) return;
    worker.addEventListener("statechange", () => {
      // A first install has no page to update; a later one waits for the player.
      if (worker.state === "installed" && navigator.serviceWorker.controller && registration.waiting) waiting(registration);
    });
  });
}

// Registered once the page has loaded, so that its copying of the files never competes
// with the page's own downloads.
function register() {
  navigator.serviceWorker.register("service-worker.js").then(watch, (e) => {
    console.warn("blockshift: no offline play", e);
  });
}

if (version) {
  sayUpdated();
  if ("serviceWorker" in navigator) {
    navigator.serviceWorker.addEventListener("controllerchange", () => {
      if (switching) location.reload();
    });
    if (document.readyState === "complete") register();
    else window.addEventListener("load", register, { once: true });
  }
}
