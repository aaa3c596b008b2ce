#include "game/cameras/race_camera_rig.h"

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/speed_lines.h"
#include "game/cameras/camera_obstacle_guard.h"
#include "game/cameras/gameplay_camera_controller.h"
#include "game/cameras/screen_camera_effects.h"
#include "game/cameras/screen_effects_data.h"
#include "game/cameras/speed_streaks.h"

namespace Korvane {
namespace {

constexpr float kFieldOfView = 60.0f;
constexpr float kNearClip = 0.3f;
// Kept when no road setup is selected; the setup's fog end shortens it.
constexpr float kFarClip = 380.0f;

Engine::VirtualCamera* BuildVirtualCamera(Engine::Scene& scene, const ScreenEffectsData& data) {
    Engine::GameObject* go = Engine::GameObject::Create("Race Virtual Camera", &scene);
    // Looks slightly down the road; with no look-at target this rotation is the view's.
    go->transform()->SetEulerAngles({9.0f, 0.0f, 0.0f});

    auto* vcam = go->AddComponent<Engine::VirtualCamera>();
    vcam->lens = {kFieldOfView, kNearClip, kFarClip};
    vcam->body.bindingMode = Engine::BindingMode::LockToTargetWithWorldUp;
    // A little give sideways and up, none along the road, so speed never pulls the car out of frame.
    vcam->body.damping = {0.15f, 0.25f, 0.0f};
    vcam->noise.profile = data.noiseProfile;
    vcam->noise.amplitudeGain = 0.0f;
    vcam->noise.frequencyGain = 0.0f;

    go->AddComponent<Engine::ImpulseListener>();
    auto* impulse = go->AddComponent<Engine::ImpulseSource>();
    // A short kick back on an upshift, gone in half a second.
    impulse->definition.amplitudeGain = 0.15f;
    impulse->definition.sustainTime = 0.08f;
    impulse->definition.decayTime = 0.4f;
    impulse->definition.signalFrequency = 6.0f;

    auto* effects = go->AddComponent<ScreenCameraEffects>();
    effects->maxShake = data.maxShake;
    effects->maxFrequency = data.maxFrequency;
    effects->maxWarp = data.maxWarp;
    effects->shakeAmplitudeCurve = data.shakeAmplitudeCurve;
    effects->warpCurve = data.warpCurve;
    effects->impulseSource = impulse;
    return vcam;
}

}  // namespace

void BuildRaceCameraRig(Engine::Scene& scene) {
    ScreenEffectsData data = ScreenEffectsData::Load();

    Engine::VirtualCamera* vcam = BuildVirtualCamera(scene, data);

    Engine::GameObject* container = Engine::GameObject::Create("Camera Container", &scene);
    Engine::GameObject* cameraObject = Engine::GameObject::Create("Main Camera", &scene);
    cameraObject->SetParent(container, false);
    cameraObject->SetTag(std::string(Engine::Camera::kMainCameraTag));

    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->fieldOfView = kFieldOfView;
    camera->nearClipPlane = kNearClip;
    camera->farClipPlane = kFarClip;
    cameraObject->AddComponent<Engine::PostProcessLayer>();

    Engine::GameObject* countdown = Engine::GameObject::Create("Countdown", &scene);
    countdown->SetParent(cameraObject, false);
    countdown->transform()->SetLocalPosition({0.0f, 0.35f, 3.0f});
    countdown->SetActive(false);

    auto* controller = cameraObject->AddComponent<GameplayCameraController>();
    controller->baseDistance = 6.0f;
    controller->angleVector = {0.0f, 0.45f, -1.0f};
    controller->virtualCamera = vcam;
    controller->countdownText = countdown;

    // After the controller: its LateUpdate moves the cameras that the brain then reads.
    auto* brain = cameraObject->AddComponent<Engine::CameraBrain>();
    brain->defaultBlend.style = Engine::CameraBlendDefinition::Style::Cut;
    // After the brain: it corrects the pose the brain has just written.
    cameraObject->AddComponent<CameraObstacleGuard>();
    cameraObject->AddComponent<Engine::SpeedLines>();
    cameraObject->AddComponent<SpeedStreaks>();
}

}  // namespace Korvane
