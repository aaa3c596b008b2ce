// The ears of the scene, usually on the main camera. Without one the main camera's pose is used.
#pragma once

#include "engine/core/component.h"

namespace Engine {

class AudioListener final : public Behaviour {
    ENGINE_COMPONENT(AudioListener)
public:
    // Master volume of everything heard.
    static float volume() { return volume_; }
    static void SetVolume(float v) { volume_ = v < 0.0f ? 0.0f : v; }

    // The first enabled listener on an active object, or null.
    static AudioListener* active();

    void OnEnable() override;
    void OnDisable() override;
    ~AudioListener() override;

private:
    static inline float volume_ = 1.0f;
};

}  // namespace Engine
