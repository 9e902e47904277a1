// Offline play: the service worker keeps this version's files once the game has started, so
// that the page starts from them with no network; a newer version it finds is installed
// beside them and takes over at the page's next start, never under a running game. At that
// start the page says so in a line.
import { version } from "./files.js";

const kept = "blockshift-version";

function sayUpdated() {
  let previous = null;
  try {
    previous = localStorage.getItem(kept);
    localStorage.setItem(kept, version);
  } catch {
    return; // no storage: nothing to compare with
  }
  if (!previous || previous === version) return;
  const line = document.getElementById("updated");
  if (!line) return;
  line.textContent = `updated to ${version}`;
  line.hidden = false;
  setTimeout(() => (line.hidden = true), 6000);
}

// Registered once the page has loaded, so that its copying of the files never competes
// with the page's own downloads.
function register() {
  navigator.serviceWorker.register("service-worker.js").catch((e) => {
    console.warn("blockshift: no offline play", e);
  });
}

if (version) {
  sayUpdated();
  if ("serviceWorker" in navigator) {
    if (document.readyState === "complete") register();
    else window.addEventListener("load", register, { once: true });
  }
}
