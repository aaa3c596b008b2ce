/*
 * Builds SDL controller events by hand, passes them to SdlInput::Handle and reads the result
 * through GameControllers. No device is needed, but Input::BeginFrame must run between handling an
 * event and reading it. The return value tells whether the event belonged to a pad.
 */
#include "engine/input/sdl_game_controllers.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/game_controllers.h"
#include "engine/input/input.h"

namespace {

using Engine::GameControllers;
using Engine::PadAxis;
using Engine::PadButton;

// The event is zeroed first, so fields not set here hold no stray values.
SDL_Event Axis(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

// SDL uses separate event types for press and release, so down selects the type.
SDL_Event Button(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

TEST(SdlInputTest, PadEventsReachTheSticksTriggersAndButtons) {
    Engine::Input::Reset();
    // Pad 3 was never announced as connected; its first event has to be enough.
    EXPECT_TRUE(Engine::SdlInput::Handle(Axis(3, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767)));
    // The negative range is one longer than the positive one: -32768 / 32767 would fall slightly
    // below -1, yet exactly -1 is expected.
    EXPECT_TRUE(Engine::SdlInput::Handle(Axis(3, SDL_CONTROLLER_AXIS_LEFTX, -32768)));
    EXPECT_TRUE(Engine::SdlInput::Handle(Button(3, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true)));
    Engine::Input::BeginFrame();
    EXPECT_FLOAT_EQ(GameControllers::GetAxis(PadAxis::RightTrigger), 1.0f);
    EXPECT_FLOAT_EQ(GameControllers::GetAxis(PadAxis::LeftX), -1.0f);
    EXPECT_TRUE(GameControllers::GetButtonDown(PadButton::LeftShoulder));
    EXPECT_TRUE(Engine::SdlInput::Handle(Button(3, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false)));
    Engine::Input::BeginFrame();
    EXPECT_TRUE(GameControllers::GetButtonUp(PadButton::LeftShoulder));
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    EXPECT_FALSE(Engine::SdlInput::Handle(key)) << "not a pad's";
    Engine::Input::Reset();
}

}  // namespace
