// Our stand-in for a video ad: a full-screen card of an invented sponsor with a countdown ring and a skip
// button, put up whenever the local video service starts showing and taken down when it stops.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/reset_on_copy.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Korvane {

class LocalVideoAdService;

// Run-time state of SponsorCardPresenter; a copy starts afresh.
struct SponsorCardPresenterState {
    Engine::Subscription videos;
};

// Listens for videos for as long as it lives; put it on a persistent object.
class SponsorCardPresenter final : public Engine::Behaviour, private Engine::ResetOnCopy<SponsorCardPresenterState> {
    ENGINE_COMPONENT(SponsorCardPresenter)
public:
    void Awake() override;
    void OnDestroy() override { videos.Reset(); }
};

// The card on screen; it follows the service's countdown and removes itself when the video ends.
class SponsorCard final : public Engine::Behaviour {
    ENGINE_COMPONENT(SponsorCard)
public:
    static constexpr int kSortingOrder = 1000;

    // Builds the card ("SponsorCard" in the persistent scene) for the video now showing.
    static SponsorCard* Open(LocalVideoAdService& service);

    Engine::Ref<LocalVideoAdService> service;
    Engine::Ref<Engine::Text> countdownText;
    Engine::Ref<Engine::Image> countdownRing;

    void Update() override;
};

}  // namespace Korvane
