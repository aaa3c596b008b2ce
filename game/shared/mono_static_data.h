// The designer curves of the drive model and the four engine sound layers, on one object that
// survives scene loads so the race finds it although an earlier scene made it.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/animation_curve.h"

namespace Korvane {

class MonoStaticData final : public Engine::Behaviour {
    ENGINE_COMPONENT(MonoStaticData)
public:
    // The newest copy wins.
    static MonoStaticData* Instance() { return instance.Get(); }

    // Scene data.
    Engine::AnimationCurve speedTorque;        // torque factor over the speed-in-gear position
    Engine::AnimationCurve gearsDistribution;  // gear fraction -> fraction of the top speed
    Engine::AnimationCurve steerDistribution;  // steering factor over speed / 10 m/s
    std::shared_ptr<const Engine::AudioClip> lowAccelClip;
    std::shared_ptr<const Engine::AudioClip> lowDecelClip;
    std::shared_ptr<const Engine::AudioClip> highAccelClip;
    std::shared_ptr<const Engine::AudioClip> highDecelClip;

    const Engine::AnimationCurve& SpeedTorque() const { return speedTorque; }
    const Engine::AnimationCurve& GearsDistribution() const { return gearsDistribution; }
    const Engine::AnimationCurve& SteerDistribution() const { return steerDistribution; }
    const std::shared_ptr<const Engine::AudioClip>& LowAccelClip() const { return lowAccelClip; }
    const std::shared_ptr<const Engine::AudioClip>& LowDecelClip() const { return lowDecelClip; }
    const std::shared_ptr<const Engine::AudioClip>& HighAccelClip() const { return highAccelClip; }
    const std::shared_ptr<const Engine::AudioClip>& HighDecelClip() const { return highDecelClip; }

    void Awake() override;

private:
    static inline Engine::Ref<MonoStaticData> instance;
};

}  // namespace Korvane
