// Keeps the page's files of one version for offline play. The build step writes the two
// lines below: the program's version and the files of the page, every one but the page
// itself named by its content's hash.
const version = "0.0.0";
const shell = ["./"];

// One cache per set of files, so that a new build never mixes with the one that runs.
const cacheName = `blockshift-${version}-${digest(shell.join("\n"))}`;

function digest(text) {
  let h = 0x811c9dc5; // FNV-1a, 32 bits: only tells sets of files apart
  for (let i = 0; i < text.length; ++i) h = Math.imul(h ^ text.charCodeAt(i), 0x01000193);
  return (h >>> 0).toString(16);
}

// The page is fetched anew; the hashed files may come from the browser's cache, as their
// content cannot have changed. A new version waits until the page asks it to take over (see
// offline.js), so that no running game changes under the player.
// The page puts what it fetched already into the cache first (offline.js): only what is not
// there yet is fetched, once each.
self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => Promise.all(shell.map(async (url) => {
    if (await cache.match(url)) return;
    await cache.add(new Request(url, { cache: url === "./" ? "no-cache" : "default" }));
  }))));
});

// The page says when the player wants the new version, or that it starts with no game.
self.addEventListener("message", (event) => {
  if (event.data === "take-over") self.skipWaiting();
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names
    .filter((name) => name.startsWith("blockshift-") && name !== cacheName)
    .map((name) => caches.delete(name)))));
});

const scope = new URL(self.registration.scope);

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== scope.origin) return;
  const page = request.mode === "navigate" &&
    (url.pathname === scope.pathname || url.pathname === scope.pathname + "index.html");
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(page ? "./" : request, { ignoreSearch: page }))
    .then((hit) => hit || fetch(request)));
});
