#include "game/content/car_content.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/animation_curve.h"
#include "engine/physics/box_collider.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/trail_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/resources.h"
#include "game/content/assets_folder.h"
#include "game/content/car_meshes.h"
#include "game/content/lamp_glow.h"
#include "game/content/template_parts.h"
#include "game/content/tuning_content.h"
#include "game/flow/mono_static_data.h"
#include "game/flow/static_data.h"
#include "game/vehicle/car_audio.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/car_stats.h"
#include "game/vehicle/car_upgrade_stats.h"
#include "game/vehicle/tyre_smoke.h"
#include "game/vehicle/wheel_controller.h"

namespace Korvane {

namespace {

using Engine::Vector3;
using Json = nlohmann::json;
using Product = BuyableProducts::CarUpgradeProduct;
using MaterialPtr = std::shared_ptr<Engine::Material>;
using TemplateParts::AddMesh;
using TemplateParts::Child;
using TemplateParts::MakeMaterial;

constexpr float kGroundClearance = 0.18f;
constexpr float kBuiltInWheelRadius = 0.33f;

struct Finishes {
    MaterialPtr paint, glass, tyre, caliper, amber, brake;
};

Engine::Color ParseColor(const Json& json, const char* key, Engine::Color fallback, const std::string& where) {
    Engine::Color color = fallback;
    if (json.contains(key) && (!json[key].is_string() || !Engine::TryParseHexColor(json[key].get<std::string>(), color)))
        Engine::Log::Error(where + ": \"" + key + "\" must be a colour written #RRGGBB");
    return color;
}

// Registers the player's material list; returns the material that shows a paint colour.
MaterialPtr BuildMaterials() {
    Json data;
    MaterialPtr paint;
    if (LoadAssetJson("materials.json", data)) {
        const std::string paintName = data.value("paintMaterial", "");
        for (const auto& item : data.value("materials", Json::array())) {
            const std::string name = item.value("name", "");
            if (name.empty()) {
                Engine::Log::Error("materials.json: a material has no \"name\"");
                continue;
            }
            auto material = MakeMaterial(name, ParseColor(item, "color", Engine::Color::white(), "materials.json"),
                                         item.value("smoothness", 0.5f), item.value("metallic", 0.0f));
            Engine::Resources::RegisterAsset<Engine::Material>(StaticData::materialsPath + "/" + name, material);
            if (name == paintName) paint = material;
        }
        if (!paint) Engine::Log::Error("materials.json: \"paintMaterial\" must name one of the materials");
    }
    return paint ? paint : MakeMaterial("Gloss Paint", Engine::Color::white(), 0.8f, 0.1f);
}


Product MakeProduct(const std::string& name, const Json& item) {
    Product product(name, item.value("price", 0));
    product.description = item.value("description", "");
    return product;
}

// The acceleration, 0-100 and top-speed lists mirror the engine levels: the garage labels show them,
// and only the engine level changes the car.
void ReadUpgrades(const Json& car, CarUpgradeStats& upgrades) {
    int level = 1;
    for (const auto& item : car.value("engineUpgrades", Json::array())) {
        const std::string suffix = " " + std::to_string(level++);
        Product engine = MakeProduct("Engine" + suffix, item);
        engine.accelerationBonus = item.value("acceleration", 0.0f);
        engine.topSpeedBonus = item.value("topSpeed", 0.0f);
        engine.secondsTo100Bonus = item.value("secondsTo100Bonus", 0.0f);
        upgrades.engineUpgrades.push_back(engine);

        Product acceleration = MakeProduct("Acceleration" + suffix, item);
        acceleration.accelerationBonus = engine.accelerationBonus;
        upgrades.accelerationUpgrades.push_back(acceleration);
        Product toHundred = MakeProduct("0-100" + suffix, item);
        toHundred.secondsTo100Bonus = engine.secondsTo100Bonus;
        upgrades.secondsTo100Upgrades.push_back(toHundred);
        Product topSpeed = MakeProduct("Top Speed" + suffix, item);
        topSpeed.topSpeedBonus = engine.topSpeedBonus;
        upgrades.topSpeedUpgrade.push_back(topSpeed);
    }
    level = 1;
    for (const auto& item : car.value("handlingUpgrades", Json::array())) {
        Product product = MakeProduct("Handling " + std::to_string(level++), item);
        product.handlingBonus = item.value("bonus", 0.0f);
        upgrades.handlingUpgrades.push_back(product);
    }
    level = 1;
    for (const auto& item : car.value("brakingPowerUpgrades", Json::array())) {
        Product product = MakeProduct("Brakes " + std::to_string(level++), item);
        product.brakingPowerBonus = item.value("bonus", 0.0f);
        upgrades.brakingPowerUpgrades.push_back(product);
    }
}

template <class T>
void ReadTunings(const Json& car, const char* key, std::vector<std::shared_ptr<T>>& out, const std::string& where) {
    for (const auto& name : car.value(key, Json::array())) {
        const auto id = TuningIdFromName(name.is_string() ? name.get<std::string>() : "");
        auto tuning = id ? std::dynamic_pointer_cast<T>(FindTuning(*id)) : nullptr;
        if (!tuning) {
            Engine::Log::Error(where + ": \"" + key + "\" lists " + name.dump() + ", which tunings.json does not define as that kind");
            continue;
        }
        out.push_back(tuning);
    }
}

void ReadStats(const Json& car, CarStats& stats, const std::string& where) {
    stats.id = car.value("id", "");
    stats.carName = car.value("name", "Unknown");
    stats.price = car.value("price", int64_t{0});
    stats.acceleration = car.value("acceleration", 15.0f);
    stats.secondsTo100 = car.value("secondsTo100", 12.0f);
    stats.topSpeed = car.value("topSpeed", 120.0f);
    stats.handling = car.value("handling", 4.0f);
    stats.brakingPower = car.value("brakingPower", 20.0f);
    const Json full = car.value("fullyUpgraded", Json::object());
    stats.fullyUpgradedAcceleration = full.value("acceleration", 20.0f);
    stats.fullyUpgradedSecondsTo100 = full.value("secondsTo100", 20.0f);
    stats.fullyUpgradedTopSpeed = full.value("topSpeed", 150.0f);
    stats.fullyUpgradedHandling = full.value("handling", 10.0f);
    stats.fullyUpgradedBrakingPower = full.value("brakingPower", 40.0f);
    stats.gearbox = car.value("gearbox", 5);
    stats.distanceToFrontWheels = car.value("distanceToFrontWheels", 1.255f);
    stats.distanceToBackWheels = car.value("distanceToBackWheels", 1.255f);
    stats.bodyWidth = car.value("bodyWidth", 2.1f);
    stats.defaultColor = ParseColor(car, "defaultColor", Engine::Color(0, 0, 0, 0), where);
    stats.wheelScale = car.value("wheelScale", 0.9f);
    const std::string defaultWheels = car.value("defaultWheels", "None");
    if (const auto id = TuningIdFromName(defaultWheels))
        stats.defaultWheels = *id;
    else
        Engine::Log::Error(where + ": \"defaultWheels\" " + defaultWheels + " is not a tuning id");
    ReadTunings(car, "paints", stats.paintTuning, where);
    ReadTunings(car, "uniquePaints", stats.uniquePaintTuning, where);
    ReadTunings(car, "wheels", stats.wheelsTuning, where);
}

// Body, cabin with a painted roof, lamps; everything the tilt should move sits under "Model".
void BuildBody(Engine::GameObject* root, CarController& car, Vector3 size, const Finishes& finishes) {
    Engine::GameObject* model = Child(root, "Model");
    const float lowerHeight = size.y * 0.5f;
    const float cabinHeight = size.y - kGroundClearance - lowerHeight;
    const float lowerCentre = kGroundClearance + lowerHeight * 0.5f;

    Engine::GameObject* body = Child(model, "body");
    auto* bodyRenderer = AddMesh(body, CarMeshes::Box("body", {size.x, lowerHeight, size.z}, {0, lowerCentre, 0}), finishes.paint);
    Engine::GameObject* cabin = Child(model, "cabin");
    const Vector3 cabinSize{size.x * 0.84f, cabinHeight * 0.85f, size.z * 0.48f};
    const Vector3 cabinCentre{0, kGroundClearance + lowerHeight + cabinSize.y * 0.5f, -size.z * 0.08f};
    AddMesh(cabin, CarMeshes::Box("cabin", cabinSize, cabinCentre), finishes.glass);
    Engine::GameObject* roof = Child(model, "roof");
    const Vector3 roofSize{cabinSize.x, cabinHeight * 0.15f, cabinSize.z};
    auto* roofRenderer = AddMesh(
        roof, CarMeshes::Box("roof", roofSize, {0, kGroundClearance + lowerHeight + cabinSize.y + roofSize.y * 0.5f, cabinCentre.z}),
        finishes.paint);
    car.baseMaterialCorelations = {{bodyRenderer, 0}, {roofRenderer, 0}};
    car.bodyMesh = body;

    const float lampY = lowerCentre + lowerHeight * 0.2f;
    const float cornerX = size.x * 0.5f - 0.1f;
    const Vector3 lampSize{0.16f, 0.08f, 0.04f};
    for (float z : {size.z * 0.5f, -size.z * 0.5f}) {
        Engine::GameObject* left = Child(model, "left_turn_signal", {-cornerX, lampY, z});
        AddMesh(left, CarMeshes::Box("turn signal", lampSize), finishes.amber);
        car.leftTurnSignals.push_back(left);
        Engine::GameObject* right = Child(model, "right_turn_signal", {cornerX, lampY, z});
        AddMesh(right, CarMeshes::Box("turn signal", lampSize), finishes.amber);
        car.rightTurnSignals.push_back(right);
    }
    Engine::GameObject* brakes = Child(model, "brake_lights", {0, lampY, -size.z * 0.5f - 0.01f});
    for (float x : {-cornerX + 0.2f, cornerX - 0.2f})
        AddMesh(Child(brakes, "brake_light", {x, 0, 0}), CarMeshes::Box("brake light", {0.3f, 0.1f, 0.03f}), finishes.brake);
    car.brakesLights = brakes;
    const float headX = cornerX - 0.2f, headZ = size.z * 0.5f + 0.05f;
    LampGlow::Add(model, {{-headX, lampY, headZ}, {headX, lampY, headZ}}, {{-headX, lampY, -headZ}, {headX, lampY, -headZ}});
}

void BuildWheels(Engine::GameObject* root, CarController& car, const CarStats& stats, const Finishes& finishes) {
    static const char* kWheelNames[] = {"Whl FL", "Whl FR", "Whl RL", "Whl RR"};
    static const char* kCaliperNames[] = {"Caliper FL", "Caliper FR", "Caliper RL", "Caliper RR"};
    const float x = stats.bodyWidth * 0.5f - 0.14f;
    const Vector3 spots[] = {{-x, kBuiltInWheelRadius, stats.distanceToFrontWheels},
                             {x, kBuiltInWheelRadius, stats.distanceToFrontWheels},
                             {-x, kBuiltInWheelRadius, -stats.distanceToBackWheels},
                             {x, kBuiltInWheelRadius, -stats.distanceToBackWheels}};
    Engine::GameObject* low = Child(root, "LQ_Wheels");
    Engine::GameObject* high = Child(root, "HQ Wheels");
    car.lqWheelsParent = low->transform();
    car.hqWheelsParent = high->transform();
    car.hqWheelsMesh = high;
    for (int i = 0; i < 4; ++i) {
        Engine::GameObject* wheel = Child(low, kWheelNames[i], spots[i]);
        AddMesh(wheel, CarMeshes::Wheel("wheel", kBuiltInWheelRadius, 0.22f, 8), finishes.tyre);
        car.wheels.push_back(wheel->AddComponent<WheelController>());
        Engine::GameObject* detailed = Child(high, kCaliperNames[i], spots[i]);
        AddMesh(detailed, CarMeshes::Wheel("wheel", kBuiltInWheelRadius, 0.22f, 16), finishes.caliper);
        car.hqWheels.push_back(detailed);
    }
    Child(root, "Smoke", {0, 0.1f, -stats.distanceToBackWheels})->AddComponent<TyreSmoke>();
}

Engine::GameObject* BuildCar(const Json& data, const Finishes& finishes) {
    const std::string name = data.value("name", "");
    const std::string where = "cars.json (" + (name.empty() ? std::string("a car without a name") : name) + ")";
    if (name.empty() || data.value("id", "").empty()) {
        Engine::Log::Error(where + ": every car needs a \"name\" and a fixed \"id\" (its save key)");
        return nullptr;
    }
    Engine::GameObject* root = Engine::GameObject::CreateTemplate(name);
    auto* stats = root->AddComponent<CarStats>();
    ReadStats(data, *stats, where);
    auto* upgrades = root->AddComponent<CarUpgradeStats>();
    upgrades->carStats = stats;
    ReadUpgrades(data, *upgrades);
    root->AddComponent<CarAudio>();
    auto* car = root->AddComponent<CarController>();
    car->useForAI = data.value("useForAI", false);
    car->BodyAIExtraWidth = data.value("bodyAIExtraWidth", 0.0f);
    car->IsDisabledToBuy = data.value("disabledToBuy", false);
    car->paintMaterial = finishes.paint;
    // Where the race camera sits behind this car (the component's default is for a camera rig placed by hand).
    if (auto offset = data.value("cameraOffset", std::vector<float>{0.0f, 2.1f, -5.8f}); offset.size() == 3)
        car->DefaultCameraOffset = {offset[0], offset[1], offset[2]};
    else
        Engine::Log::Error(where + ": \"cameraOffset\" needs three numbers");

    const Json body = data.value("body", Json::object());
    const Vector3 size{body.value("width", stats->bodyWidth), body.value("height", 1.4f), body.value("length", 4.2f)};
    auto* collider = root->AddComponent<Engine::BoxCollider>();
    collider->SetSize({size.x, size.y - kGroundClearance, size.z});
    collider->SetCenter({0, kGroundClearance + (size.y - kGroundClearance) * 0.5f, 0});
    BuildBody(root, *car, size, finishes);
    BuildWheels(root, *car, *stats, finishes);
    // The blob fades from its middle, so it spreads past the body to leave a dark rim round the wheels.
    root->AddComponent<Engine::BlobShadow>()->size = {size.x * 1.35f, size.z * 1.2f};
    return root;
}

// A dark rubber mark laid flat on the road behind a skidding tyre; the wheel removes it 10 s after the skid.
void BuildSkidTrail() {
    Engine::GameObject* trail = Engine::GameObject::CreateTemplate("SkidTrail");
    auto* marks = trail->AddComponent<Engine::TrailRenderer>();
    marks->time = 0.0f;
    marks->startWidth = marks->endWidth = 0.22f;
    marks->startColor = marks->endColor = {0.04f, 0.04f, 0.045f, 0.75f};
    marks->minVertexDistance = 0.25f;
    marks->alignment = Engine::TrailAlignment::Ground;
    Engine::Resources::RegisterTemplate("SkidTrail", trail);
}

}  // namespace

void BuildCarContent() {
    BuildTuningContent();
    Finishes finishes;
    finishes.paint = BuildMaterials();
    finishes.glass = MakeMaterial("Tinted Glass", {0.08f, 0.1f, 0.13f, 1}, 0.95f, 0.2f);
    finishes.tyre = MakeMaterial("Tyre", {0.1f, 0.1f, 0.1f, 1}, 0.1f, 0);
    finishes.caliper = MakeMaterial("Alloy", {0.75f, 0.76f, 0.78f, 1}, 0.7f, 0.8f);
    finishes.amber = MakeMaterial("Turn Signal", {1.0f, 0.6f, 0.1f, 1}, 0.6f, 0);
    finishes.brake = MakeMaterial("Brake Light", {0.85f, 0.05f, 0.05f, 1}, 0.6f, 0);

    BuildSkidTrail();
    Json data;
    if (!LoadAssetJson("cars.json", data)) return;
    for (const auto& item : data.value("cars", Json::array()))
        if (Engine::GameObject* car = BuildCar(item, finishes)) Engine::Resources::RegisterTemplate("Cars Collection/" + car->name(), car);
}

Engine::GameObject* CreateMonoStaticData() {
    Engine::GameObject* object = Engine::GameObject::Create("MonoStaticData");
    auto* holder = object->AddComponent<MonoStaticData>();
    Json data;
    if (!LoadAssetJson("curves.json", data)) return object;
    auto read = [&](const char* key, Engine::AnimationCurve& curve) {
        std::string error;
        if (!data.contains(key) || !Engine::AnimationCurve::FromJson(data[key], curve, &error))
            Engine::Log::Error(std::string("curves.json: \"") + key + "\" must be a curve; " + (error.empty() ? "it is missing" : error));
    };
    read("speedTorque", holder->speedTorque);
    read("gearsDistribution", holder->gearsDistribution);
    read("steerDistribution", holder->steerDistribution);
    return object;
}

}  // namespace Korvane
