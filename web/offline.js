// Offline play: the service worker keeps this version's files once the game has started, so
// that the page starts from them with no network. A newer build it finds is installed beside
// them and waits: the page says "A new version is ready" with a Reload button, and switches
// at the player's word, or by itself at the page's next start before the player has done
// anything (never under a game, nor under a replay or a recording, which a reload would lose).
// Once switched the page says so in a line.
import { build, urls, version } from "./files.js";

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

// The worker's cache for this build, filled from what the page has fetched already (the
// browser's cache gives it again): the worker's install then fetches only what is missing,
// where an engine would otherwise download every file a second time for it (WebKit does).
// The name and the list are the worker's own (service-worker.js, written by the build).
function digest(text) {
  let h = 0x811c9dc5;
  for (let i = 0; i < text.length; ++i) h = Math.imul(h ^ text.charCodeAt(i), 0x01000193);
  return (h >>> 0).toString(16);
}
async function fill() {
  if (!window.caches) return;
  const shell = ["./", ...[...urls].sort()];
  const name = `blockshift-${version}-${digest(shell.join("\n"))}`;
  if (await caches.has(name)) return;
  const cache = await caches.open(name);
  const listed = document.getElementById("blockshift-files").textContent;
  const copies = (window.blockshiftEarly && window.blockshiftEarly.copies) || {};
  await Promise.all(shell.map(async (url) => {
    try {
      // The program's files as the page's head fetched them; the rest from the browser's cache.
      const copy = copies[url];
      delete copies[url];
      const response = copy || await fetch(url, { cache: "force-cache" });
      if (!response.ok) return;
      // The page itself only as this very build of it: the browser may hold an older one.
      if (url === "./" && !(await response.clone().text()).includes(listed)) return;
      await cache.put(url, response);
    } catch {
      // The worker fetches it.
    }
  }));
}

// Registered once the page has loaded and the program runs, so that its copying of the files
// never competes with the page's own downloads and finds them all in the browser's cache.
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
    const loaded = document.readyState === "complete" ? Promise.resolve()
      : new Promise((resolve) => window.addEventListener("load", resolve, { once: true }));
    const running = window.blockshift && window.blockshift.page.running ? Promise.resolve()
      : new Promise((resolve) => window.addEventListener("blockshift:started", resolve, { once: true }));
    Promise.all([loaded, running]).then(fill).catch(() => {}).then(register);
  }
}
