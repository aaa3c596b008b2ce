/*
 * Builds a see-through copy of a car's visible meshes and moves it along a recorded track of
 * poses. Spawn copies the meshes under a new root, hands the replay to the component there and
 * places it once; after that LateUpdate asks GhostPoseAt for the pose at the current game time.
 * When the track has no pose for that time, only the root's children are switched off, and the
 * root that carries the component is left active.
 */
#include "game/replay/ghost_car.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/render/mesh_renderer.h"
#include "engine/storage/settings_store.h"
#include "game/profile/settings_values.h"
#include "game/profile/user_data.h"
#include "game/vehicle/car_controller.h"

namespace Korvane {
namespace {

// Poses are stored in hundredths: an x of 1250 becomes 12.5, a heading of 9000 becomes 90 degrees.
GhostPose Unpack(const ReplayPose& p) {
    return {Engine::Vector3{p.x * 0.01f, p.y * 0.01f, p.z * 0.01f}, p.heading * 0.01f};
}

// Walks the car's hierarchy but builds a flat one: each piece hangs directly under ghostRoot. An
// inactive object ends its whole branch, while one with nothing to draw is passed over and its
// children are still visited.
void CopyMeshes(Engine::Transform* source, Engine::Transform* ghostRoot) {
    Engine::GameObject* go = source->gameObject();
    if (!go->activeInHierarchy()) return;
    auto* filter = go->GetComponent<Engine::MeshFilter>();
    auto* renderer = go->GetComponent<Engine::MeshRenderer>();
    if (filter && renderer && renderer->enabled && filter->mesh) {
        Engine::GameObject* piece = Engine::GameObject::Create(go->name());
        Engine::Transform* t = piece->transform();
        t->SetPositionAndRotation(source->position(), source->rotation());
        // lossyScale is a world scale, so it fits as a local scale only while the piece has no
        // parent.
        t->SetLocalScale(source->lossyScale());
        t->SetParent(ghostRoot, true);
        piece->AddComponent<Engine::MeshFilter>()->mesh = filter->mesh;
        auto* copy = piece->AddComponent<Engine::MeshRenderer>();
        copy->castShadows = false;
        for (const auto& material : renderer->materials) {
            // The clone takes the transparent shader and the alpha, so the car's own materials
            // stay as they are. An empty slot gets a default material, which keeps the slots in
            // step with the source's.
            auto see = material ? std::make_shared<Engine::Material>(*material) : std::make_shared<Engine::Material>();
            see->shader = Engine::ShaderKind::Transparent;
            see->color.a = GhostCar::kOpacity;
            copy->materials.push_back(std::move(see));
        }
    }
    for (int i = 0; i < source->childCount(); ++i) CopyMeshes(source->GetChild(i), ghostRoot);
}

}  // namespace

std::optional<GhostPose> GhostPoseAt(const Replay& track, double t) {
    // Written as a negated comparison so that a NaN interval is refused along with zero and
    // negative ones.
    if (track.poses.empty() || !(track.poseInterval > 0)) return std::nullopt;
    const double at = (t - track.poseStart) / track.poseInterval;
    const double last = static_cast<double>(track.poses.size() - 1);
    // The small tolerance lets rounding at either end through, and the clamp then brings it back
    // into range. With 5 samples every 0.5 s from 10 s, t = 10.75 gives 1.5, halfway between
    // samples 1 and 2, and t = 12.1 gives 4.2, past the last index 4, so no pose.
    if (at < -1e-9 || at > last + 1e-9) return std::nullopt;
    const double clamped = std::clamp(at, 0.0, last);
    const size_t i = static_cast<size_t>(std::floor(clamped));
    if (i + 1 >= track.poses.size()) return Unpack(track.poses.back());
    const float f = static_cast<float>(clamped - static_cast<double>(i));
    const GhostPose a = Unpack(track.poses[i]), b = Unpack(track.poses[i + 1]);
    return GhostPose{Engine::Vector3::Lerp(a.position, b.position, f), Engine::Mathf::LerpAngle(a.heading, b.heading, f)};
}

bool GhostCar::Enabled() {
    const std::string text = Engine::Settings().GetString(SettingsKeys::kGhostCarOn, SettingsDefaults::kGhostCarOn);
    // A stored text that does not parse counts as on.
    return ParseSettingsBool(text).value_or(true);
}

GhostCar* GhostCar::Spawn(const CarController& car, Replay best) {
    if (best.poses.empty()) return nullptr;
    Engine::GameObject* root = Engine::GameObject::Create("Ghost Car");
    // The root takes the car's pose before the copying, so the pieces sit around it as they do
    // around the car.
    root->transform()->SetPositionAndRotation(car.transform()->position(), car.transform()->rotation());
    CopyMeshes(car.transform(), root->transform());
    Engine::Log::Message("Ghost: racing against the best run (score " + std::to_string(best.figures.score) + ")");
    auto* ghost = root->AddComponent<GhostCar>();
    ghost->track = std::move(best);
    // Puts the ghost on its track at once, or hides it, instead of leaving it on top of the car
    // until the next update.
    ghost->LateUpdate();
    return ghost;
}

void GhostCar::LateUpdate() {
    const auto pose = GhostPoseAt(track, Engine::Time::timeAsDouble());
    Engine::Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) t->GetChild(i)->gameObject()->SetActive(pose.has_value());
    if (pose) t->SetPositionAndRotation(pose->position, Engine::Quaternion::Euler(0.0f, pose->heading, 0.0f));
}

}  // namespace Korvane
