// What makes one car template look like the player's car: base material, paint, wheels, meshes.
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/resources/resources.h"
#include "game/shared/static_data.h"
#include "game/shared/tuning_interfaces.h"
#include "game/shared/player_car_part.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/car_controller_extensions.h"
#include "game/vehicle/car_stats.h"
#include "game/vehicle/wheel_controller.h"

namespace Korvane {

namespace {

void SetActiveIfPresent(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void SetActiveIfPresent(const Engine::Ref<Engine::Transform>& object, bool active) {
    if (object) object->gameObject()->SetActive(active);
}

// Copies a wheel model under `parent` where the old wheel stood; right-hand wheels face the other way.
Engine::GameObject* PlaceWheel(Engine::GameObject* model, size_t index, Engine::Vector3 position,
                               Engine::Transform* parent, float scale) {
    const Engine::Quaternion parentRotation = parent ? parent->rotation() : Engine::Quaternion::identity();
    // Odd indexes count as right-hand wheels, so the wheel lists have to alternate left and right.
    const Engine::Quaternion turn = Engine::Quaternion::Euler(0.0f, index % 2 == 1 ? 180.0f : 0.0f, 0.0f);
    Engine::GameObject* copy = Engine::Instantiate(model, position, parentRotation * turn, parent);
    // The template may be inactive, and its copy would then stay hidden.
    copy->SetActive(true);
    // Multiplies the model's own scale instead of replacing it: 0.5 with a `scale` of 1.2 becomes
    // 0.6.
    copy->transform()->SetLocalScale(copy->transform()->localScale() * scale);
    return copy;
}

}  // namespace

// Puts one material into every listed renderer slot. A null material changes nothing, so the car
// keeps what it wears, and a negative index marks a slot to skip.
void CarController::SetBaseMaterial(const std::shared_ptr<Engine::Material>& material) {
    if (!material) return;
    for (const auto& slot : baseMaterialCorelations) {
        if (!slot.renderer || slot.materialIndex < 0) continue;
        auto list = slot.renderer->materials;
        // Grows a short list to reach the slot. Index 2 in a list of one makes three entries, with
        // a null at 1 that SetColor would pass over.
        if (static_cast<size_t>(slot.materialIndex) >= list.size()) list.resize(static_cast<size_t>(slot.materialIndex) + 1);
        list[static_cast<size_t>(slot.materialIndex)] = material;
        slot.renderer->materials = std::move(list);
    }
}

// Tints whatever material is in each slot now, so it has to run after SetBaseMaterial, which would
// replace the tinted copies. With `save` false the car shows the colour but `color` keeps the
// earlier one.
void CarController::SetColor(Engine::Color value, bool save) {
    if (save) color = value;
    for (const auto& slot : baseMaterialCorelations) {
        if (!slot.renderer || slot.materialIndex < 0) continue;
        auto list = slot.renderer->materials;
        const auto index = static_cast<size_t>(slot.materialIndex);
        if (index >= list.size() || !list[index]) continue;
        // A tinted copy: the material itself may be shared with other cars.
        auto tinted = std::make_shared<Engine::Material>(*list[index]);
        tinted->color = value;
        list[index] = std::move(tinted);
        slot.renderer->materials = std::move(list);
    }
}

// Only records the tuning; the car's look changes through SetBaseMaterial and SetColor.
void CarController::SetPaintTuning(std::shared_ptr<ITuning> tuning) { currentPaintTuning = std::move(tuning); }

// The material the player picked in customisation, else the car's own paint material. Reloading the paint
// must not undo that pick, which SetUserData has just applied.
std::shared_ptr<Engine::Material> CarController::PlainBodyMaterial() const {
    if (userCarData && !userCarData->baseMaterial.empty()) {
        const std::string path = StaticData::materialsPath + "/" + userCarData->baseMaterial;
        if (Engine::Resources::Exists(path))
            if (auto picked = Engine::Resources::LoadAsset<Engine::Material>(path)) return picked;
    }
    // Reached when there is no pick, its path does not exist or the load fails.
    return paintMaterial;
}

// Resolves the saved paint id and lets the kind of tuning decide: a unique paint brings its own
// material, while the rest colour the plain body material.
void CarController::LoadPaintTuning() {
    const uint16_t id = userCarData ? userCarData->CurrentPaintTuning : kTuningNeverChosen;
    const std::shared_ptr<ITuning> tuning = CarControllerExtensions::GetTuningWithId(this, id);
    // Returns before any SetColor, so the unique material keeps its own colour and `color` keeps
    // its earlier value.
    if (auto unique = std::dynamic_pointer_cast<IUniquePaintTuning>(tuning)) {
        SetBaseMaterial(unique->Material());
        return;
    }
    // Comes before the tint because SetColor copies what is in the slots, which could still be an
    // earlier unique paint.
    SetBaseMaterial(PlainBodyMaterial());
    if (std::dynamic_pointer_cast<IPaletteTuning>(tuning)) {
        const Engine::Vector3 rgb = userCarData->Color;
        SetColor(Engine::Color(rgb.x, rgb.y, rgb.z, 1.0f), true);
    } else if (auto paint = std::dynamic_pointer_cast<IPaintTuning>(tuning)) {
        SetColor(paint->Color(), true);
    } else {
        // A null tuning fails all three casts and ends here too, with the car's default colour.
        SetColor(stats ? stats->defaultColor : Engine::Color(), true);
    }
}

// Tries the player's wheels, then the car's default ones, and falls back to the built-in wheels
// through SetWheels(nullptr). An id that resolves to nothing counts as no choice.
void CarController::LoadWheelsTuning() {
    std::shared_ptr<ITuning> tuning;
    if (userCarData) tuning = CarControllerExtensions::GetTuningWithId(this, userCarData->CurrentWheels);
    if (!tuning && stats) tuning = CarControllerExtensions::GetTuningWithId(this, static_cast<uint16_t>(stats->defaultWheels));
    if (!tuning) {
        SetWheels(nullptr);
        return;
    }
    // An id naming some other kind of tuning leaves the wheels as they are.
    if (auto wheelTuning = std::dynamic_pointer_cast<IWheelTuning>(tuning)) SetWheels(wheelTuning);
}

// Swaps the low- and high-detail wheels for copies of the tuning's models, or brings the built-in
// ones back when given null. Built-in wheels are hidden rather than destroyed while a tuning is
// on, because the null case needs them again.
void CarController::SetWheels(std::shared_ptr<IWheelTuning> wheelTuning, bool save) {
    if (save) currentWheelTuning = wheelTuning;
    if (!wheelTuning) {
        // The first built-in wheel stands for the whole set: if it is active, no tuned wheels are
        // on and there is nothing to restore.
        if (defaultCarWheels.empty() || (defaultCarWheels[0] && defaultCarWheels[0]->gameObject()->activeSelf())) return;
        for (size_t i = 0; i < std::min(wheels.size(), defaultCarWheels.size()); ++i) {
            WheelController* builtIn = defaultCarWheels[i].Get();
            // Destroys only a tuned copy; a slot that already holds the built-in wheel keeps it.
            if (wheels[i] && wheels[i].Get() != builtIn) Engine::Object::Destroy(wheels[i]->gameObject());
            if (builtIn && !builtIn->gameObject()->activeSelf()) builtIn->gameObject()->SetActive(true);
            wheels[i] = builtIn;
        }
        for (size_t i = 0; i < std::min(hqWheels.size(), defaultHqWheels.size()); ++i) {
            Engine::GameObject* builtIn = defaultHqWheels[i].Get();
            if (hqWheels[i] && hqWheels[i].Get() != builtIn) Engine::Object::Destroy(hqWheels[i].Get());
            if (builtIn && !builtIn->activeSelf()) builtIn->SetActive(true);
            hqWheels[i] = builtIn;
        }
        return;
    }

    const float scale = stats ? stats->wheelScale : 1.0f;
    // A tuning without a model for one detail level leaves that level's wheels as they are.
    if (Engine::GameObject* model = wheelTuning->LQTemplate()) {
        for (size_t i = 0; i < wheels.size(); ++i) {
            WheelController* old = wheels[i].Get();
            WheelController* builtIn = i < defaultCarWheels.size() ? defaultCarWheels[i].Get() : nullptr;
            // The new wheel goes where the current one stands, else where the built-in one does,
            // else at the wheels' parent or the car itself. The position is read before the old
            // wheel is hidden or destroyed.
            const Engine::Transform* stand = old ? old->transform() : builtIn ? builtIn->transform() : lqWheelsParent.Get();
            const Engine::Vector3 position = stand ? stand->position() : transform()->position();
            if (old) {
                // On the first change the built-in wheel is active and gets hidden. On the next it
                // is already hidden, so `old` is the previous copy and is destroyed. A car with no
                // built-in list has nothing to return to, so its old wheel is destroyed at once.
                if (defaultCarWheels.empty())
                    Engine::Object::Destroy(old->gameObject());
                else if (builtIn && builtIn->gameObject()->activeSelf())
                    builtIn->gameObject()->SetActive(false);
                else if (old != builtIn)
                    Engine::Object::Destroy(old->gameObject());
            }
            Engine::GameObject* copy = PlaceWheel(model, i, position, lqWheelsParent.Get(), scale);
            // The slot holds the controller, which may sit on a child of the copied model.
            wheels[i] = copy->GetComponentInChildren<WheelController>(true);
        }
    }
    // Follows the same steps as the low-detail wheels, except that these slots hold the copied
    // object itself.
    if (Engine::GameObject* model = wheelTuning->HQTemplate()) {
        for (size_t i = 0; i < hqWheels.size(); ++i) {
            Engine::GameObject* old = hqWheels[i].Get();
            Engine::GameObject* builtIn = i < defaultHqWheels.size() ? defaultHqWheels[i].Get() : nullptr;
            const Engine::Transform* stand = old ? old->transform() : builtIn ? builtIn->transform() : hqWheelsParent.Get();
            const Engine::Vector3 position = stand ? stand->position() : transform()->position();
            if (old) {
                if (defaultHqWheels.empty())
                    Engine::Object::Destroy(old);
                else if (builtIn && builtIn->activeSelf())
                    builtIn->SetActive(false);
                else if (old != builtIn)
                    Engine::Object::Destroy(old);
            }
            hqWheels[i] = PlaceWheel(model, i, position, hqWheelsParent.Get(), scale);
        }
    }
}

// Shows one set of wheels and hides the other. Where there is an interior body, it also undoes
// SetFirstPersonMesh by hiding that body and showing the normal one.
void CarController::SetMesh(bool hq) {
    SetActiveIfPresent(hqWheelsMesh, hq);
    if (bodyWithInteriorMesh) {
        bodyWithInteriorMesh->SetActive(false);
        SetActiveIfPresent(bodyMesh, true);
    }
    SetActiveIfPresent(lqWheelsParent, !hq);
}

// IsUseInteriorCamera picks which of the two bodies shows, while `value` decides only about the
// low-detail wheels. The high-detail wheels go off either way, and SetMesh(true) brings them back.
void CarController::SetFirstPersonMesh(bool value) {
    SetActiveIfPresent(hqWheelsMesh, false);
    SetActiveIfPresent(bodyWithInteriorMesh, IsUseInteriorCamera);
    SetActiveIfPresent(lqWheelsParent, !value);
    SetActiveIfPresent(bodyMesh, !IsUseInteriorCamera);
}

// Gives the body model's whole local position, not just its z.
Engine::Vector3 CarController::ZOffset() const { return bodyModel ? bodyModel->localPosition() : Engine::Vector3::zero(); }

// Reads the first slot as a sample for the whole car, since SetBaseMaterial and SetColor give
// their slots the same material and colour. The colour comes from the renderer, so one set without
// `save` is reported too.
CarAppearance CarController::Appearance() const {
    CarAppearance out;
    if (!baseMaterialCorelations.empty() && baseMaterialCorelations[0].renderer) {
        const auto list = baseMaterialCorelations[0].renderer->materials;
        // Raising a negative index to 0 keeps the cast from wrapping to a huge number.
        const auto index = static_cast<size_t>(std::max(baseMaterialCorelations[0].materialIndex, 0));
        if (index < list.size() && list[index]) {
            out.baseMaterial = list[index]->name;
            out.color = list[index]->color;
        }
    }
    if (userCarData) {
        out.paintTuning = userCarData->CurrentPaintTuning;
        out.wheelTuning = userCarData->CurrentWheels;
    }
    out.highDetailWheels = hqWheelsMesh && hqWheelsMesh->activeSelf();
    out.lowDetailWheels = lqWheelsParent && lqWheelsParent->gameObject()->activeSelf();
    return out;
}

// Strips a car down for traffic. SetMesh(false) comes first, while the interior body still exists,
// because that is what makes it switch the normal body back on before the interior one is
// destroyed.
void CarController::PrepareForAI() {
    SetMesh(false);
    if (hqWheelsMesh) Engine::Object::Destroy(hqWheelsMesh.Get());
    if (bodyWithInteriorMesh) Engine::Object::Destroy(bodyWithInteriorMesh.Get());
    // The wheels of an unawakened copy have not looked for the smoke yet; it is the car's only emitter.
    Engine::ParticleSystem* smoke = !wheels.empty() && wheels[0] ? wheels[0]->skidParticles.Get() : nullptr;
    if (!smoke) smoke = gameObject()->GetComponentInChildren<Engine::ParticleSystem>(true);
    if (smoke) Engine::Object::Destroy(smoke->gameObject());
    // Removes only the controllers, so the wheel objects stay visible. It has to follow the smoke
    // lookup, which reads the first controller.
    for (const auto& wheel : wheels)
        if (wheel) Engine::Object::Destroy(wheel.Get());
    for (PlayerCarPart* part : gameObject()->GetComponents<PlayerCarPart>())
        if (auto* object = dynamic_cast<Engine::Object*>(part)) Engine::Object::Destroy(object);
}

}  // namespace Korvane
