/*
 * Translates SDL's pad and sensor events into calls on GameControllers and Accelerometer. Handle
 * takes the events: device events open or close a pad, while axis and button events are mapped to
 * the engine's enums and passed on under SDL's instance id. Sensor updates count only after
 * OpenSensors has found an accelerometer. The open handles are owned here, and CloseAll must give
 * them back while SDL is still running.
 */
#include "engine/input/sdl_game_controllers.h"

#include <SDL.h>

#include <map>

#include "engine/core/log.h"
#include "engine/input/game_controllers.h"
#include "engine/input/motion_sensors.h"

namespace Engine::SdlInput {
namespace {

// Keyed by instance id, which stays with a pad while it is connected, whereas device indices shift
// as pads come and go. Each entry stands for one SDL open, closed by Close or CloseAll.
std::map<SDL_JoystickID, SDL_GameController*>& Pads() {
    static std::map<SDL_JoystickID, SDL_GameController*> pads;
    return pads;
}

SDL_Sensor* accelerometer = nullptr;

// Returns false and leaves out untouched for an axis the engine does not map, so callers may read
// it only on true.
bool AxisOf(Uint8 sdl, PadAxis& out) {
    switch (sdl) {
        case SDL_CONTROLLER_AXIS_LEFTX: out = PadAxis::LeftX; return true;
        case SDL_CONTROLLER_AXIS_LEFTY: out = PadAxis::LeftY; return true;
        case SDL_CONTROLLER_AXIS_RIGHTX: out = PadAxis::RightX; return true;
        case SDL_CONTROLLER_AXIS_RIGHTY: out = PadAxis::RightY; return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: out = PadAxis::LeftTrigger; return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: out = PadAxis::RightTrigger; return true;
        default: return false;
    }
}

bool ButtonOf(Uint8 sdl, PadButton& out) {
    switch (sdl) {
        case SDL_CONTROLLER_BUTTON_A: out = PadButton::A; return true;
        case SDL_CONTROLLER_BUTTON_B: out = PadButton::B; return true;
        case SDL_CONTROLLER_BUTTON_X: out = PadButton::X; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = PadButton::Y; return true;
        case SDL_CONTROLLER_BUTTON_BACK: out = PadButton::Back; return true;
        case SDL_CONTROLLER_BUTTON_START: out = PadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = PadButton::LeftShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = PadButton::RightShoulder; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = PadButton::DPadUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = PadButton::DPadDown; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = PadButton::DPadLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = PadButton::DPadRight; return true;
        default: return false;
    }
}

void Open(int deviceIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::Warning(std::string("A game controller could not be opened: ") + SDL_GetError());
        return;
    }
    // The added event carries a device index but later events carry the instance id, so that is
    // what is stored and reported.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (Pads().contains(id)) {
        // SDL counts opens of the same pad, so the extra one is closed again and the first stays
        // valid.
        SDL_GameControllerClose(pad);
        return;
    }
    Pads()[id] = pad;
    GameControllers::Connected(id);
    const char* name = SDL_GameControllerName(pad);
    Log::Message(std::string("Game controller connected: ") + (name ? name : "unnamed"));
}

void Close(SDL_JoystickID id) {
    auto it = Pads().find(id);
    if (it == Pads().end()) return;
    SDL_GameControllerClose(it->second);
    Pads().erase(it);
    GameControllers::Disconnected(id);
}

}  // namespace

bool Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            Open(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            Close(e.cdevice.which);
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            PadAxis axis;
            // SDL axes run from -32768 to 32767, so the far negative end comes out just below -1
            // and SetAxis clamps it. An unmapped axis is dropped but the event still counts as
            // handled.
            if (AxisOf(e.caxis.axis, axis)) GameControllers::SetAxis(e.caxis.which, axis, static_cast<float>(e.caxis.value) / 32767.0f);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            PadButton button;
            if (ButtonOf(e.cbutton.button, button)) GameControllers::SetButton(e.cbutton.which, button, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        case SDL_SENSORUPDATE:
            // Updates from other sensors are ignored. A y reading of 9.80665 becomes -1.
            if (accelerometer && e.sensor.which == SDL_SensorGetInstanceID(accelerometer))
                // SDL reports the push that holds the phone up; the game reads gravity itself, in g.
                Accelerometer::SetReading({-e.sensor.data[0] / SDL_STANDARD_GRAVITY, -e.sensor.data[1] / SDL_STANDARD_GRAVITY,
                                           -e.sensor.data[2] / SDL_STANDARD_GRAVITY});
            return true;
        default:
            return false;
    }
}

void OpenSensors() {
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;
    // Stops at the first accelerometer that opens; one that fails to open leaves the pointer null
    // and the search goes on.
    for (int i = 0; i < SDL_NumSensors() && !accelerometer; ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accelerometer = SDL_SensorOpen(i);
}

void CloseAll() {
    // Close would erase from the map and break this loop, so the handles are closed here and the
    // map is cleared afterwards.
    for (auto& [id, pad] : Pads()) {
        SDL_GameControllerClose(pad);
        GameControllers::Disconnected(id);
    }
    Pads().clear();
    if (accelerometer) SDL_SensorClose(accelerometer);
    accelerometer = nullptr;
}

}  // namespace Engine::SdlInput
