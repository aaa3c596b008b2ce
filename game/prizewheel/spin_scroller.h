// Builds the strip from the prize list (twice, side by side), spins it, ticks as pins pass the pointer,
// and grants the prize of the slice under the pointer when the strip stops.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/prizewheel/reward_item.h"

namespace Engine {
class AudioSource;
class GameObject;
class Image;
class Transform;
}  // namespace Engine

namespace Spinvale {

class ChunkSlice;
class ListAnimator;

class SpinScroller final : public Engine::Behaviour {
    ENGINE_COMPONENT(SpinScroller)
public:
    static constexpr int kChannels = 5;
    // Found in the scene on first use.
    static SpinScroller* Instance();

    Engine::Ref<Engine::GameObject> particleAnim;
    Engine::Ref<ListAnimator> listAnim;
    std::shared_ptr<const Engine::AudioClip> pointHitSound;
    Engine::Ref<Engine::Transform> chunksParent, secondChunksParent;
    bool spinning = false;
    std::array<Engine::Ref<Engine::AudioSource>, kChannels> audSource{};
    std::vector<Engine::Ref<ChunkSlice>> chunkSlices, secondChunkSlices;
    Engine::Ref<Engine::GameObject> chunkSliceTemplate;
    std::vector<RewardItem> _rewardItems;
    float unitXSize = 7.5f;
    Engine::Ref<Engine::GameObject> obj2;
    Engine::Ref<ChunkSlice> currentReward, tempReward;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SetupSpinWheel();
    void ReinitChinkSlices();
    void StartSpin();
    void HitStart(Engine::Image* sprite);
    void HitEnd(Engine::Image* sprite);
    void PlayHitClip();
    void RewardPlayer();
    void RemoveCurrentReward();

private:
    static bool IsWonCar(const RewardItem& item);
    static inline Engine::Ref<SpinScroller> instance;
    Engine::Ref<Engine::GameObject> hiddenCar;
};

}  // namespace Spinvale
