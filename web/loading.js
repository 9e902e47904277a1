// Loads the program: the wasm through a counting stream, so that the progress bar shows every
// byte of its total while it still compiles as it arrives, then the script that runs it.
// page.js has set up window.Module by now: classic scripts run before modules.
import { fileBytes, fileUrl } from "./files.js";

const bar = document.getElementById("progress");
const total = fileBytes("blockshift.wasm");

function counted(response) {
  if (!response.ok) throw new Error(`the program's file answered ${response.status}`);
  if (!response.body || typeof TransformStream === "undefined") return response;
  let loaded = 0;
  if (bar && total) bar.max = total;
  const counter = new TransformStream({
    transform(chunk, controller) {
      loaded += chunk.byteLength;
      if (bar && total) bar.value = Math.min(loaded, total);
      controller.enqueue(chunk);
    },
  });
  return new Response(response.body.pipeThrough(counter), {
    headers: { "Content-Type": "application/wasm" },
  });
}

// The page's head has fetched it as the page was read, counting its bytes (tools/web/build.mjs);
// a page copied as it is from web/ fetches it here.
function wasm() {
  const early = window.blockshiftEarly && window.blockshiftEarly["blockshift.wasm"];
  if (!early) return fetch(fileUrl("blockshift.wasm")).then(counted);
  delete window.blockshiftEarly["blockshift.wasm"];
  return early.then((response) => {
    if (!response.ok) throw new Error(`the program's file answered ${response.status}`);
    return response;
  });
}

async function instantiate(imports) {
  const response = await wasm();
  if (WebAssembly.instantiateStreaming) {
    return WebAssembly.instantiateStreaming(response, imports);
  }
  return WebAssembly.instantiate(await response.arrayBuffer(), imports);
}

const module = window.Module;
module.locateFile = (name) => fileUrl(name);
module.instantiateWasm = (imports, receive) => {
  instantiate(imports).then(
    ({ instance, module: compiled }) => {
      if (bar) bar.hidden = true;
      receive(instance, compiled);
    },
    (error) => module.onAbort(`the program could not be loaded (${error.message})`),
  );
  return {};
};

// Once only, even where the page names the script itself too.
const src = fileUrl("blockshift.js");
if (![...document.scripts].some((s) => s.getAttribute("src") === src)) {
  const script = document.createElement("script");
  script.src = src;
  script.onerror = () => module.onAbort("the program's script could not be loaded");
  document.body.append(script);
}
