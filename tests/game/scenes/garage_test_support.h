// The garage as the game opens it: the cars built from the shipped designer data, the catalogue and the
// profile loaded, then the menu scene with its showroom on display.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/graphic.h"
#include "game/audio/sound_effects.h"
#include "game/content/car_content.h"
#include "game/flow/persistent_services.h"
#include "game/garage/cars_collection.h"
#include "game/garage/profile_startup.h"
#include "game/profile/user_data.h"
#include "game/scenes/customization_controller.h"
#include "game/scenes/menu_interface_controller.h"
#include "game/scenes/scene_registry.h"
#include "game/scenes/showroom_controller.h"
#include "game/scenes/upgrade_controller.h"
#include "game/shared/game_types.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/car_stats.h"
#include "tests/game/game_test.h"

namespace Korvane::GarageTest {

class GarageFixture : public Testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        RegisterGameScenes();
        Engine::SceneManager::LoadScene(static_cast<int>(ScenesId::Dummy));
        BuildCarContent();
        CreatePersistentServices();
        std::string error;
        ASSERT_TRUE(LoadProfileAndCatalogue(error)) << error;
        UserData::SetSoundsOn(true);
    }

    // Loads the garage and runs past the showroom's start (0.1 s) and the remote cars' arrival.
    void OpenGarage() {
        Engine::SceneManager::LoadScene(static_cast<int>(ScenesId::Menu));
        Frames(8);
    }

    static MenuInterfaceController& Menu() { return *MenuInterfaceController::Instance(); }
    static ShowroomController& Showroom() { return *Engine::FindObjectOfType<ShowroomController>(); }
    static CarController& Car() { return *Showroom().CurrentCar(); }
    static int CarCount() { return static_cast<int>(CarsCollection::Instance()->Collection().size()); }
    static int IndexOfPrice(int64_t price) {
        const auto& cars = CarsCollection::Instance()->Collection();
        for (size_t i = 0; i < cars.size(); ++i)
            if (cars[i]->GetComponent<CarStats>()->price == price) return static_cast<int>(i);
        return -1;
    }
    static bool Shown(const Engine::Ref<Engine::GameObject>& go) { return go && go->activeInHierarchy(); }
    static std::string TextOf(const Engine::Ref<Engine::Text>& text) { return text ? text->text : std::string("<none>"); }
    // The last `n` clips the sound effects were asked to play, oldest first (sources are used in turn).
    static std::vector<std::string> LastClips(int n) {
        std::vector<std::string> clips;
        const SoundEffects* effects = SoundEffects::Instance();
        if (!effects || effects->LastVoice() < 0) return clips;
        for (int k = n - 1; k >= 0; --k) {
            const int i = (effects->LastVoice() - k + SoundEffects::audioSourcesCount) % SoundEffects::audioSourcesCount;
            clips.push_back(effects->VoiceAt(i).clip);
        }
        return clips;
    }
};

}  // namespace Korvane::GarageTest
