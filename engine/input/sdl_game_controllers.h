// The window's side of the pads and sensors: opens pads as SDL reports them (also those plugged in before
// the start) and turns their events into GameControllers' and Accelerometer's state.
#pragma once

union SDL_Event;

namespace Engine::SdlInput {

// True when the event was a pad's or a sensor's.
bool Handle(const SDL_Event& event);
void OpenSensors();
void CloseAll();

}  // namespace Engine::SdlInput
