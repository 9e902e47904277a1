// Recordings in the page, in the same run-script language as the desktop's --record and
// --replay (the game's own recorder and player write and read it): record a game from the
// start and download it, replay a .run file dropped or picked, and share a finished recording
// as a link whose address fragment holds it, compressed, so that no server ever sees it.
const { section, notify, element } = window.blockshift.card;
const page = window.blockshift.page;
const Module = window.Module;
const kRecord = "blockshift.record";
const kReplay = "blockshift.replay";
const kLargest = 4 * 1024 * 1024; // bytes of script a session may hand on

let mode = "plain";
let shared = false; // the replay came from a link
let script = ""; // the replayed one
let from = "";   // where it came from

// The recording being made: the program hands over its lines about twice a second of game
// time, kept here in Blob parts of about 64 KB that the browser holds outside the page's heap.
// What was handed over stays, whatever becomes of the program.
const kPart = 64 * 1024;
const made = { parts: [], pending: [], pendingBytes: 0, bytes: 0 };
let finished = null; // the whole recording, a Blob, once it has ended
let failure = "";    // why the game stopped during the recording

window.addEventListener("blockshift:recorded", (e) => {
  if (finished) return;
  made.pending.push(e.detail.bytes);
  made.pendingBytes += e.detail.bytes.length;
  made.bytes += e.detail.bytes.length;
  if (made.pendingBytes >= kPart) {
    made.parts.push(new Blob(made.pending));
    made.pending = [];
    made.pendingBytes = 0;
  }
});
function recordedSoFar() {
  return new Blob([...made.parts, ...made.pending], { type: "text/plain" });
}

// --- base64url of deflated bytes, both ways.
async function pack(bytes) {
  return new Uint8Array(await new Response(new Blob([bytes]).stream().pipeThrough(new CompressionStream("deflate"))).arrayBuffer());
}
function base64url(bytes) {
  let s = "";
  for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(s).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
}
function unbase64url(text) {
  const s = atob(text.replace(/-/g, "+").replace(/_/g, "/"));
  return Uint8Array.from(s, (c) => c.charCodeAt(0));
}
export async function linkFor(text) {
  const packed = await pack(new TextEncoder().encode(text));
  return `${location.origin}${location.pathname}#run=${base64url(packed)}`;
}
// Unpacked piece by piece, and given up past kLargest: a link is anyone's text, and a small
// one can unpack to a great deal.
async function fromLink(fragment) {
  const packed = unbase64url(fragment);
  const reader = new Blob([packed]).stream().pipeThrough(new DecompressionStream("deflate")).getReader();
  const pieces = [];
  let size = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    size += value.length;
    if (size > kLargest) {
      reader.cancel();
      throw Object.assign(new Error("the recording is too long"), { tooLong: true });
    }
    pieces.push(value);
  }
  const bytes = new Uint8Array(size);
  let at = 0;
  for (const p of pieces) { bytes.set(p, at); at += p.length; }
  return new TextDecoder("utf-8", { fatal: true }).decode(bytes);
}

// --- A line over the game about a shared game: what is replayed and for how long, a way to
// stop it on any device, its end, and why a link cannot be played.
const banner = element("div", { id: "shared", role: "status", hidden: "" });
const bannerText = element("span");
const bannerStop = element("button", { type: "button" }, "Stop");
const bannerClose = element("button", { type: "button", "aria-label": "Close" }, "×");
banner.append(bannerText, bannerStop, bannerClose);
document.body.append(banner);
let bannerTimer = 0;
function say(text, { stop = false, forMs = 0 } = {}) {
  bannerText.textContent = text;
  bannerStop.hidden = !stop;
  bannerClose.hidden = stop;
  banner.hidden = false;
  clearTimeout(bannerTimer);
  if (forMs) bannerTimer = setTimeout(() => (banner.hidden = true), forMs);
}
bannerClose.addEventListener("click", () => (banner.hidden = true));
// Stopping a replay starts the page afresh, with the player's own game.
bannerStop.addEventListener("click", () => location.reload());

// The time a script's waits take, as the game plays it: 70.086 refreshes a second.
const kRefreshNs = 14368000000 / 1007;
function length(text) {
  let refreshes = 0;
  for (const m of text.matchAll(/^[ \t]*(wait|skip)[ \t]+(\d+)[ \t]*(ticks?)?[ \t]*(?:#.*)?$/gm)) {
    if (!m[3]) refreshes += Number(m[2]);
  }
  const seconds = Math.round((refreshes * kRefreshNs) / 1e9);
  const m = Math.floor(seconds / 60), sec = seconds % 60;
  return m ? `${m} min ${sec} s` : `${sec} s`;
}

// Why a link cannot be played, in the player's words.
const linkWords = {
  empty: "This link holds no game: nothing follows its #run=. Ask for the link again, whole.",
  notGame: "This link is not a game of this page: what follows its #run= is no recording.",
  damaged: "This link's game is damaged (a part of it is missing or changed) and cannot be played. Ask for the link again, whole.",
  tooLong: "This link's game is too long for the page to replay.",
};

// --- What this run of the program is, decided before the program starts.
async function decide() {
  const hash = location.hash.match(/^#run=(.*)$/s);
  if (hash) {
    history.replaceState(null, "", location.pathname + location.search);
    let why = null;
    if (hash[1] === "") why = "empty";
    else if (!/^[A-Za-z0-9_-]+$/.test(hash[1])) why = "notGame";
    if (!why) {
      try {
        script = await fromLink(hash[1]);
        from = "a shared game";
        shared = true;
        return { mode: "replay", script };
      } catch (e) {
        why = e.tooLong ? "tooLong" : "damaged";
      }
    }
    say(linkWords[why], { forMs: 20000 });
    return null;
  }
  const replay = sessionStorage.getItem(kReplay);
  sessionStorage.removeItem(kReplay);
  if (replay !== null) {
    script = replay;
    from = sessionStorage.getItem(kReplay + ".name") || "the recording";
    return { mode: "replay", script };
  }
  if (sessionStorage.getItem(kRecord)) {
    sessionStorage.removeItem(kRecord);
    return { mode: "record" };
  }
  return null;
}

// --- The card's section.
const part = section("recordings", "Recordings");
const state = element("p");
const record = element("button", { type: "button" }, "Record a game");
const stop = element("button", { type: "button", hidden: "" }, "Stop and download");
const again = element("button", { type: "button", hidden: "" }, "Download again");
const share = element("button", { type: "button", hidden: "" }, "Share as a link");
const open = element("button", { type: "button" }, "Play a recording…");
const picker = element("input", { type: "file", accept: ".run,text/plain", hidden: "" });
const link = element("input", { type: "url", readonly: "", hidden: "", "aria-label": "The link to the game" });
const needs = element("p", {}, "A replay needs the same pictures as the recording had, and starts from this page's own save files: a link carries none, and a save file loaded during the game is not in it. What a replay saves stays out of your saves.");
part.append(state, record, stop, again, share, open, picker, link, needs);
// The same, outside the card, once there is a finished game to share.
const shareOut = element("button", { id: "share-game", type: "button", hidden: "", title: "Share the last game as a link" }, "Share");
document.body.append(shareOut);

function fileName() {
  const t = new Date().toISOString().replace(/[-:]/g, "").replace("T", "-").slice(0, 15);
  return `blockshift-${t}.run`;
}
// `what` is a Blob or a string.
function download(what) {
  const url = URL.createObjectURL(new Blob([what], { type: "text/plain" }));
  const a = element("a", { href: url, download: fileName() });
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

function show() {
  const recording = mode === "record" && !finished && page.running && Module._blockshift_recording();
  record.hidden = recording || mode === "replay";
  stop.hidden = !recording;
  again.hidden = !finished;
  share.hidden = !(finished || (mode === "replay" && script));
  shareOut.hidden = share.hidden;
  if (recording) state.textContent = "Recording since the game started.";
  else if (mode === "replay") state.textContent = replayEnded ? `The replay of ${from} has ended: the game is yours.` : `Replaying ${from}; Stop (or Esc twice) ends it.`;
  else if (failure) state.textContent = `The game stopped with an error during the recording; the recording up to there (${sizeOf(finished.size)}) can be downloaded.`;
  else if (finished) state.textContent = "The recording is finished.";
  else state.textContent = "A recording holds the game from its start, as the desktop's --record writes it.";
}
function sizeOf(n) {
  return n < 1024 * 1024 ? `${Math.ceil(n / 1024)} KB` : `${(n / 1024 / 1024).toFixed(1)} MB`;
}
const bytes = (n) => `${n.toLocaleString("en")} bytes`;

// The recording made so far becomes the finished one.
function finish() {
  if (mode === "record" && !finished) finished = recordedSoFar();
  return finished;
}

// Ends the recording where the game stands; it stays for a download and a link.
export function stopRecording() {
  if (page.running && !finished && !Module._blockshift_stop_recording()) {
    notify("The page could not keep the whole recording: it stops where it could keep no more.");
  }
  finish();
  show();
  return finished;
}

record.addEventListener("click", () => {
  sessionStorage.setItem(kRecord, "1");
  location.reload();
});
stop.addEventListener("click", () => download(stopRecording()));
again.addEventListener("click", () => download(finished));
// On a phone through its own share sheet, elsewhere a link copied (and shown in the card).
async function shareGame({ inCard }) {
  const game = finished || new Blob([script]);
  if (game.size > kLargest) {
    return notify(`This recording is too long for a link: it holds ${bytes(game.size)}, a link up to ${bytes(kLargest)}. Download it instead.`);
  }
  let address;
  try {
    address = await linkFor(await game.text());
  } catch (e) {
    return notify(`No link could be made (${e.message}).`);
  }
  link.value = address;
  link.hidden = false;
  if (inCard) link.select();
  if (navigator.share) {
    navigator.share({ title: "A blockshift game", url: address }).catch(() => {});
  } else if (navigator.clipboard) {
    navigator.clipboard.writeText(address).then(() => say("The link to the game is copied: paste it to share it.", { forMs: 6000 }),
      () => notify("Copy the link below to share the game."));
  } else {
    notify("Copy the link below to share the game.");
  }
}
share.addEventListener("click", () => shareGame({ inCard: true }));
shareOut.addEventListener("click", () => shareGame({ inCard: false }));
open.addEventListener("click", () => picker.click());
picker.addEventListener("change", () => {
  if (picker.files[0]) replayFile(picker.files[0]);
  picker.value = "";
});

// The replay starts with the program, so the page starts again with the script.
export async function replayFile(file) {
  if (file.size > kLargest) {
    return notify(`${file.name} is too long for the page to replay: it holds ${bytes(file.size)}, the page replays up to ${bytes(kLargest)}.`);
  }
  let text;
  try {
    text = await file.text();
  } catch (e) {
    return notify(`${file.name} could not be read (${e.message}).`);
  }
  try {
    sessionStorage.setItem(kReplay, text);
    sessionStorage.setItem(kReplay + ".name", file.name);
  } catch (e) {
    return notify(`${file.name} is too long for the page to replay.`);
  }
  location.reload();
}

let replayEnded = false;
window.addEventListener("blockshift:started", () => {
  if (mode === "replay") {
    say(`Replaying ${from} (${length(script)})…`, { stop: true });
    const watch = setInterval(() => {
      if (!page.running) return clearInterval(watch);
      if (Module._blockshift_replay() === 2) {
        clearInterval(watch);
        replayEnded = true;
        Module.blockshiftScript = null; // the program has read all it will of it
        show();
        const why = Module.UTF8ToString(Module._blockshift_replay_error());
        if (why) {
          notify(`The replay of ${from} stopped at ${why}; the game is yours now.`, { openCard: false });
          say(`The ${shared ? "shared game" : "replay"} stopped early (${why}): the game is yours now.`, { forMs: 10000 });
        } else {
          say(`The ${shared ? "shared game" : "replay"} has ended: the game is yours now.`, { forMs: 10000 });
        }
      }
    }, 250);
  }
  show();
});
window.addEventListener("blockshift:replay-refused", (e) => {
  mode = "plain";
  script = "";
  // A link's script that the game cannot read is a damaged link; a file's says what is wrong.
  if (shared) say(linkWords.damaged, { forMs: 20000 });
  else window.addEventListener("blockshift:started", () => notify(`This recording cannot be played: ${e.detail.why}`), { once: true });
});
// When the program ends, so does its recording, and its last lines have come: it can still be
// downloaded. So it can when the program has failed, up to the last lines it handed over.
function offerDownload() {
  if (mode !== "record" || !finish()) return;
  show();
  const ended = document.getElementById("ended");
  if (ended.querySelector(".download-recording")) return;
  const b = element("button", { type: "button", class: "download-recording" }, "Download the recording");
  b.addEventListener("click", () => download(finished));
  ended.append(b);
}
window.addEventListener("blockshift:ended", offerDownload);
window.addEventListener("blockshift:failed", () => {
  if (mode !== "record" || finished) return;
  failure = "failed";
  offerDownload();
  show();
});
document.getElementById("card-open").addEventListener("click", show);

window.blockshift.recordings = { replayFile, stopRecording, linkFor, get mode() { return mode; } };

decide().then((s) => {
  mode = s ? s.mode : "plain";
  page.setSession(s);
}, () => page.setSession(null));
