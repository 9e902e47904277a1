// A game controller, hot-plugged as SDL's virtual one, plays as the keyboard.
#include "host_fixture.hpp"

namespace blockshift::platform::sdl::testing {
namespace {

class Gamepad : public ::testing::Test {
  protected:
    void SetUp() override {
        host = openHost(640, 480);
        ASSERT_TRUE(host);
        settle(*host, events);
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        device = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device, 0) << SDL_GetError();
        stick = SDL_JoystickOpen(device);
        ASSERT_TRUE(stick) << SDL_GetError();
        // A controller plugged in is found at SDL's upkeep, four times a second.
        pumpFor(400);
    }
    void TearDown() override {
        if (stick) SDL_JoystickClose(stick);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
    }

    // The host's pumps for `ms`, as the PC gives them.
    void pumpFor(int ms) {
        const Uint32 start = SDL_GetTicks();
        while (SDL_GetTicks() - start < static_cast<Uint32>(ms)) {
            host->pump(events);
            SDL_Delay(5);
        }
    }
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(stick, b, down ? 1 : 0);
        pumpFor(60);
    }
    std::vector<std::uint16_t> words() const {
        std::vector<std::uint16_t> w;
        for (const KeyStroke& k : events.keys) w.push_back(static_cast<std::uint16_t>(k.scan << 8 | k.ch));
        return w;
    }

    std::unique_ptr<SdlHost> host;
    Recorder events;
    int device = -1;
    SDL_Joystick* stick = nullptr;
};

TEST_F(Gamepad, ButtonsAndTheStickAreKeystrokesAndHeldDirectionsRepeat) {
    button(SDL_CONTROLLER_BUTTON_A, true);
    button(SDL_CONTROLLER_BUTTON_A, false);
    // The keyboard's answer to the device question, then Space.
    EXPECT_EQ(words(), (std::vector<std::uint16_t>{0x256B, 0x3920}));
    events.keys.clear();
    button(SDL_CONTROLLER_BUTTON_B, true);
    button(SDL_CONTROLLER_BUTTON_B, false);
    button(SDL_CONTROLLER_BUTTON_START, true);
    button(SDL_CONTROLLER_BUTTON_START, false);
    button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    EXPECT_EQ(words(), (std::vector<std::uint16_t>{0x011B, 0x1970, 0x4B00}));
    events.keys.clear();
    // The stick held down for 0.8 s: the press, and the repeats after half a second.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 30000);
    pumpFor(800);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 0);
    pumpFor(200);
    ASSERT_GE(events.keys.size(), 3u);
    EXPECT_LE(events.keys.size(), 5u);
    for (std::uint16_t w : words()) EXPECT_EQ(w, 0x5000);
}

TEST_F(Gamepad, AShoulderIsShiftAndBackOpensTheCardWhoseClosingPressIsItsOwn) {
    button(SDL_CONTROLLER_BUTTON_A, true); // the device answer and Space
    button(SDL_CONTROLLER_BUTTON_A, false);
    events.keys.clear();
    events.shifts.clear();
    button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
    button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
    ASSERT_EQ(events.keys.size(), 1u);
    EXPECT_EQ(events.keys[0].scan, 0x48);
    ASSERT_FALSE(events.shifts.empty());
    EXPECT_EQ(events.shifts.front(), 0x02);

    events.keys.clear();
    button(SDL_CONTROLLER_BUTTON_BACK, true);
    button(SDL_CONTROLLER_BUTTON_BACK, false);
    button(SDL_CONTROLLER_BUTTON_B, true); // closes the card: no Esc for the game
    button(SDL_CONTROLLER_BUTTON_B, false);
    EXPECT_TRUE(events.keys.empty()) << events.keys.size() << " keystrokes";
    button(SDL_CONTROLLER_BUTTON_B, true);
    button(SDL_CONTROLLER_BUTTON_B, false);
    EXPECT_EQ(words(), (std::vector<std::uint16_t>{0x011B}));
}

} // namespace
} // namespace blockshift::platform::sdl::testing
