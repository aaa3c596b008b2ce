#include "game/scenes/game_scene.h"

#include "engine/core/game_object.h"
#include "engine/camera/camera.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/ui/canvas.h"
#include "engine/render/auto_quality.h"
#include "game/cameras/race_camera_rig.h"
#include "game/content/road_content.h"
#include "game/content/scenery_content.h"
#include "game/content/traffic_content.h"
#include "game/flow/floating_origin.h"
#include "game/flow/gameplay_controller.h"
#include "game/flow/race_exits.h"
#include "game/flow/race_pause.h"
#include "game/shared/static_data.h"
#include "game/cameras/gameplay_camera_controller.h"
#include "game/hud/controller_controls.h"
#include "game/hud/countdown_label.h"
#include "game/hud/gameplay_input.h"
#include "game/hud/gameplay_interface.h"
#include "game/hud/info_labels_controller.h"
#include "game/hud/keyboard_controls.h"
#include "game/scenes/race_controls_layout.h"
#include "game/scenes/race_hud_layout.h"
#include "game/scenes/tutorial_panels.h"
#include "game/scoring/driving_tricks_controller.h"
#include "game/scoring/score_controller.h"
#include "game/scoring/time_attack_controller.h"
#include "game/traffic/ai_cars_controller.h"
#include "game/replay/race_start.h"
#include "game/ui/ui_theme.h"
#include "game/vehicle/car_controller.h"
#include "game/world/ground_plane.h"
#include "game/world/road_generator.h"
#include "game/world/terrain_generator.h"

namespace Korvane {
namespace {

template <class T>
T* AddObject(Engine::Scene& scene, const char* name, Engine::GameObject* parent = nullptr) {
    Engine::GameObject* go = Engine::GameObject::Create(name, &scene);
    if (parent) go->SetParent(parent, false);
    return go->AddComponent<T>();
}

Engine::GameObject* BuildInterface(Engine::Scene& scene) {
    // The race's screen: the HUD and the controls are laid out on this canvas.
    Engine::GameObject* ui = UiTheme::MakeCanvas(scene, "UI", 0)->gameObject();
    auto* hud = ui->AddComponent<GameplayInterface>();
    auto* input = ui->AddComponent<GameplayInput>();
    ui->AddComponent<KeyboardControls>();
    ui->AddComponent<ControllerControls>();
    BuildRaceControls(scene, ui, *input);
    BuildRaceHud(scene, ui, *hud, *AddObject<InfoLabelsController>(scene, "Info Labels", ui));
    return ui;
}

}  // namespace

// Sun or moon, the ground and the sky overhead, by the race's scenery.
void BuildSky(Engine::Scene& scene) {
    const bool night = StaticData::TerrainType == TerrainType::cityNight;
    auto* light = AddObject<Engine::Light>(scene, night ? "Moon" : "Sun");
    light->transform()->SetRotation(Engine::Quaternion::Euler(night ? 35.0f : 50.0f, -30.0f, 0.0f));
    light->color = night ? Engine::Color{0.55f, 0.62f, 0.85f, 1.0f} : Engine::Color{1.0f, 0.96f, 0.88f, 1.0f};
    light->intensity = night ? 0.35f : 1.0f;
    // Objects of a scene being built are not awake yet, so look the rig's camera up directly.
    static const Engine::Color kGround[] = {
        {0.80f, 0.66f, 0.45f, 1.0f},  // desert
        {0.10f, 0.10f, 0.12f, 1.0f},  // cityNight
        {0.36f, 0.48f, 0.24f, 1.0f},  // farm
        {0.46f, 0.46f, 0.44f, 1.0f},  // cityDay
    };
    GroundPlane::Create(scene, kGround[static_cast<int>(StaticData::TerrainType)]);
    // Fair-weather cloud by day; a clear night sky keeps the city's lights the brightest thing in it.
    Engine::RenderSettings::SetSkyClouds(night ? 0.0f : 0.45f);
    if (auto* camera = Engine::FindObjectOfType<Engine::Camera>(true))
        camera->backgroundColor = night ? Engine::Color{0.02f, 0.03f, 0.08f, 1.0f} : Engine::Color{0.22f, 0.38f, 0.66f, 1.0f};
}

void BuildGameScene(Engine::Scene& scene) {
    RaceStart::Begin(scene);
    ReleaseCarForRace();
    // At the origin facing +z: the respawn's backward box sweep starts here.
    auto* race = AddObject<GameplayController>(scene, "GameplayController");
    race->userInterface = BuildInterface(scene);
    BuildTutorial(scene, race->userInterface.Get());

    AddObject<ScoreController>(scene, "ScoreController");
    AddObject<TimeAttackController>(scene, "TimeAttackController");
    AddObject<DrivingTricksController>(scene, "DrivingTricksController");

    AddTrafficToGameScene(scene);
    // The road reads the terrain's scenery when it wakes, so the scenery comes first.
    AddSceneryToGameScene(scene);
    AddRoadToGameScene(scene);
    AddObject<FloatingOrigin>(scene, "FloatingOrigin");
    RacePause::AddTo(Engine::GameObject::Create("Pause", &scene));

    BuildRaceCameraRig(scene);
    if (auto* rig = Engine::FindObjectOfType<GameplayCameraController>(true)) CountdownLabel::AddTo(*rig);
    BuildSky(scene);
    Engine::AutoQualitySession::WatchRace();
}

}  // namespace Korvane
