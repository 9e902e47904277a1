// The page around the game: places the canvas where the host says, keeps the on-screen keys
// for a phone, switches full screen, and says when the game has ended.
"use strict";
(function () {
  const canvas = document.getElementById("screen");
  const status = document.getElementById("status");
  const keys = document.getElementById("keys");
  const typing = document.getElementById("typing");
  const ended = document.getElementById("ended");
  // A phone or tablet: a touch seen, or a coarse pointer.
  let touchScreen = window.matchMedia("(pointer: coarse)").matches;
  let textWanted = false;
  let running = false;
  // What this run of the program is (plain, recorded, a replay): the recordings module says.
  let settleSession;
  const session = new Promise((resolve) => { settleSession = resolve; });
  const tell = (name, detail) => window.dispatchEvent(new CustomEvent("blockshift:" + name, { detail }));

  const page = {
    context: canvas.getContext("2d", { alpha: false }),
    uploads: 0,        // frames put on the canvas
    firstFrameAt: 0,   // performance.now() of the first
    storage: null,     // whether save files can be kept
    // The part of the window the picture may take, in CSS pixels.
    room() {
      const view = window.visualViewport;
      const height = view ? view.height : window.innerHeight;
      return { width: window.innerWidth, height: height - (keys.hidden ? 0 : keys.offsetHeight) };
    },
    place(x, y, w, h) {
      const s = canvas.style;
      s.left = x + "px";
      s.top = y + "px";
      s.width = w + "px";
      s.height = h + "px";
      s.visibility = "visible";
      placeFullScreenButton(x, y, w, h);
    },
    toggleFullScreen() {
      if (document.fullscreenElement) {
        document.exitFullscreen().catch(() => {});
      } else if (document.documentElement.requestFullscreen) {
        // Where the browser allows it, Esc stays a game key in full screen (holding it leaves).
        document.documentElement.requestFullscreen()
          .then(() => navigator.keyboard && navigator.keyboard.lock && navigator.keyboard.lock(["Escape"]))
          .catch(() => {});
      }
    },
    wantText(open) {
      textWanted = open;
      showKeys();
    },
    started(storage) {
      page.storage = storage;
      running = true;
      status.hidden = true;
      relayout();
      tell("started", { storage });
    },
    // --- Hooks of the page's other modules.
    session: () => session,
    setSession: (s) => settleSession(s),
    stored: (name) => tell("stored", { name }),
    replayRefused: (why) => tell("replay-refused", { why }),
    // Lines of the recording being made, as UTF-8 bytes: the recordings module keeps them.
    recorded: (bytes) => tell("recorded", { bytes }),
    get running() { return running; },
    get touchScreen() { return touchScreen; },
    ended() {
      tell("ended");
      stopped("The game has ended.");
    },
    // The program has failed (it aborted, or its code trapped): nothing more goes to it.
    failed(what) {
      if (!running) return;
      stopped("The game stopped with an error: " + what);
      tell("failed", { what });
    },
  };

  function stopped(words) {
    running = false;
    keys.hidden = true;
    canvas.hidden = true;
    document.getElementById("full").hidden = true;
    ended.querySelector("p").textContent = words;
    ended.hidden = false;
    document.getElementById("again").focus();
  }

  // The full-screen control sits in a black bar beside or above the picture, and over its
  // corner only when there is none; in full screen F11 leaves it, so it goes.
  function placeFullScreenButton(x, y, w, h) {
    const button = document.getElementById("full");
    button.hidden = document.fullscreenElement !== null || !document.fullscreenEnabled;
    const size = button.offsetWidth + 8;
    const bs = button.style;
    bs.top = bs.bottom = "";
    if (window.innerWidth - (x + w) >= size || y < size) {
      bs.top = "4px";
    } else {
      bs.top = Math.max(4, y - size + 4) + "px";
    }
    bs.visibility = "visible";
  }

  function relayout() {
    if (running) Module._blockshift_relayout();
  }

  function showKeys() {
    const show = textWanted && touchScreen;
    if (keys.hidden === !show) return;
    keys.hidden = !show;
    if (show) typing.focus({ preventScroll: true });
    else typing.blur();
    relayout();
  }

  window.Module = {
    blockshiftPage: page,
    canvas: canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => {
      if (running) return page.failed(what);
      status.hidden = false;
      status.textContent = "The game stopped with an error: " + what;
    },
  };
  // A trap in the program's code, or an exception of its own that nothing caught (a number,
  // as the program throws them), out of an event handler or a timer it runs from.
  const trapped = (error) => {
    if (!running) return;
    if (error instanceof WebAssembly.RuntimeError) page.failed(error.message);
    else if (typeof error === "number") page.failed("an exception it did not catch");
  };
  window.addEventListener("error", (e) => trapped(e.error));
  window.addEventListener("unhandledrejection", (e) => trapped(e.reason));

  window.addEventListener("resize", relayout);
  if (window.visualViewport) window.visualViewport.addEventListener("resize", relayout);
  document.addEventListener("fullscreenchange", relayout);
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  window.addEventListener("touchstart", () => {
    if (!touchScreen) {
      touchScreen = true;
      showKeys();
      relayout(); // a finger needs room beside the picture
      tell("touch-seen");
    }
  }, { capture: true, passive: true });
  // A tap on the picture while the name is typed brings the phone's keyboard back.
  // (The touches themselves reach the game through touch.js.)
  canvas.addEventListener("touchend", () => {
    if (!keys.hidden) typing.focus({ preventScroll: true });
  });

  document.getElementById("full").addEventListener("click", (e) => {
    page.toggleFullScreen();
    e.currentTarget.blur();
  });
  document.getElementById("again").addEventListener("click", () => location.reload());

  // Text from the phone's keyboard; keys that a real keyboard sends reach the game directly.
  // A paste can be of any length: the game takes a name of 7 letters and the PC's keyboard
  // buffer holds 15 keystrokes, so only the first few characters of one input go on.
  const typedAtOnce = 16;
  typing.addEventListener("input", () => {
    if (running) {
      let n = 0;
      for (const ch of typing.value) {
        if (++n > typedAtOnce) break;
        Module._blockshift_type(ch.codePointAt(0));
      }
    }
    typing.value = "";
  });
  for (const button of keys.querySelectorAll("button")) {
    // The field keeps the focus, so the phone's keyboard stays up.
    button.addEventListener("pointerdown", (e) => e.preventDefault());
    button.addEventListener("click", () => {
      if (running) Module.ccall("blockshift_press", null, ["string"], [button.dataset.key]);
      typing.focus({ preventScroll: true });
    });
  }

  // For tests and curious players: the game's state as the scripted runner writes it, and
  // the PC's frame buffer and palette.
  window.blockshift = {
    page,
    state: () => (running ? JSON.parse(Module.UTF8ToString(Module._blockshift_state())) : null),
    frame: () => Module.HEAPU8.slice(Module._blockshift_frame(), Module._blockshift_frame() + 64000),
    palette: () => Module.HEAPU8.slice(Module._blockshift_palette(), Module._blockshift_palette() + 768),
  };
})();
