// The game on a web page: its pictures come with the page, its save files live in the
// browser's storage. The page (web/) calls the functions below.
#include <emscripten.h>

#include <memory>
#include <sstream>
#include <string>

#include "display/pictures.hpp"
#include "state/game.hpp"
#include "game/program.hpp"
#include "platform/pc.hpp"
#include "platform/web/web_file_system.hpp"
#include "platform/web/web_host.hpp"
#include "run/state_json.hpp"

namespace {

using blockshift::platform::web::WebHost;

constexpr const char* kFolder = "/blockshift";

WebHost* theHost = nullptr;
blockshift::Game* theGame = nullptr;

// clang-format off
EM_JS(void, js_started, (int storage), { Module.blockshiftPage.started(!!storage); });
EM_JS(void, js_ended, (), { Module.blockshiftPage.ended(); });
// clang-format on

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void blockshift_relayout() {
    if (theHost) theHost->relayout();
}

EMSCRIPTEN_KEEPALIVE void blockshift_press(const char* key) {
    if (theHost) theHost->pressKey(key);
}

EMSCRIPTEN_KEEPALIVE void blockshift_type(unsigned codePoint) {
    if (theHost) theHost->typed(static_cast<char32_t>(codePoint));
}

// The game's main variables as blockshift-run's `state` command writes them.
EMSCRIPTEN_KEEPALIVE const char* blockshift_state() {
    static std::string json;
    if (!theGame) return "null";
    std::ostringstream out;
    blockshift::run::writeStateJson(out, *theGame, theGame->pc.refreshes());
    json = out.str();
    return json.c_str();
}

// The PC's frame buffer (64000 bytes) and DAC (768 six-bit levels), as the game left them.
EMSCRIPTEN_KEEPALIVE const unsigned char* blockshift_frame() {
    return theGame ? theGame->pc.frameBuffer().data() : nullptr;
}
EMSCRIPTEN_KEEPALIVE const unsigned char* blockshift_palette() {
    return theGame ? theGame->pc.dac().data() : nullptr;
}

} // extern "C"

int main() {
    const bool storage =
        blockshift::platform::web::loadFiles(kFolder, blockshift::display::kPictureFiles.data(),
                                             blockshift::display::kPictureFiles.size());
    auto host = std::make_unique<WebHost>(kFolder);
    blockshift::platform::Pc pc(*host);
    // All of the game's state, allocated once before it starts.
    auto game = std::make_unique<blockshift::Game>(pc);
    host->onRefresh([&host, &game] { host->wantText(game->text.nameFieldOpen); });
    theHost = host.get();
    theGame = game.get();
    js_started(storage);
    const int code = blockshift::game::programEntry(*game);
    theHost = nullptr;
    theGame = nullptr;
    game.reset();
    host.reset();
    js_ended();
    return code;
}
