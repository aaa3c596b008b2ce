// Where the mix goes: an OpenAL Soft device when one opens, else a silent backend that still advances
// playback so sources end on time. Headless runs never touch a device.
#pragma once

namespace Engine {

class AudioDevice {
public:
    // Opens the output; logs one line when it falls back to silence.
    static void Open(bool headless);
    // Once per frame, after the game's frame: feeds the device or advances silent playback by `dt`.
    static void Update(double dt);
    static void Close();
    static bool IsSilent();
};

}  // namespace Engine
