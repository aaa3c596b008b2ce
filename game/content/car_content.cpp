/*
 * Builds the cars from JSON assets and registers each as a template that can be looked up by path.
 * BuildCarContent sets up the tunings, then the shared materials and the skid trail, and passes
 * every car entry to BuildCar, which adds stats, upgrades, sound, controller, collider, body and
 * wheels to one root object. The order counts: tuning lists are resolved against tunings built
 * earlier, and the body and wheels take their distances from the stats. Many data errors are
 * logged and then replaced by a default or skipped, so that one bad entry need not cost the rest.
 * CreateMonoStaticData separately makes the object that holds common engine clips and driving
 * curves.
 */
#include "game/content/car_content.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/animation_curve.h"
#include "engine/physics/box_collider.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/resources.h"
#include "game/content/assets_folder.h"
#include "game/content/car_body.h"
#include "game/content/lamp_glow.h"
#include "game/content/sound_content.h"
#include "game/content/template_parts.h"
#include "game/content/tuning_content.h"
#include "game/content/wheel_meshes.h"
#include "game/shared/mono_static_data.h"
#include "game/shared/static_data.h"
#include "game/audio/car_audio.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/car_lamps.h"
#include "game/vehicle/car_stats.h"
#include "game/vehicle/car_upgrade_stats.h"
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

// Used for both the body's underside and the collider's, so the two agree.
constexpr float kGroundClearance = 0.18f;

// One set serves all the cars built in a run of BuildCarContent. FinishMaterial maps body parts to
// it; tyre and caliper go to the wheels instead.
struct Finishes {
    MaterialPtr paint, glass, trim, chrome, plate, head, tail, tyre, caliper, amber, brake;
};

// A missing key quietly gives the fallback, while a key that is present but unreadable is also
// logged. The contains test has to come first, because indexing a const JSON object with an absent
// key is undefined.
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
        // A missing list is treated as empty, so the loop is skipped and only the paint check
        // below complains.
        for (const auto& item : data.value("materials", Json::array())) {
            const std::string name = item.value("name", "");
            if (name.empty()) {
                Engine::Log::Error("materials.json: a material has no \"name\"");
                continue;
            }
            auto material = MakeMaterial(name, ParseColor(item, "color", Engine::Color::white(), "materials.json"),
                                         item.value("smoothness", 0.5f), item.value("metallic", 0.0f));
            Engine::Resources::RegisterAsset<Engine::Material>(StaticData::materialsPath + "/" + name, material);
            // If two materials share the paint name, the later one wins.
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
    // Entry i of all four engine-related lists comes from the same JSON item, so the lists stay
    // equal in length and share price and description. The first item yields "Engine 1",
    // "Acceleration 1", "0-100 1" and "Top Speed 1".
    int level = 1;
    for (const auto& item : car.value("engineUpgrades", Json::array())) {
        const std::string suffix = " " + std::to_string(level++);
        Product engine = MakeProduct("Engine" + suffix, item);
        engine.accelerationBonus = item.value("acceleration", 0.0f);
        engine.topSpeedBonus = item.value("topSpeed", 0.0f);
        engine.secondsTo100Bonus = item.value("secondsTo100Bonus", 0.0f);
        upgrades.engineUpgrades.push_back(engine);

        // Each mirror copies just the one bonus its label is about; the others keep the product's
        // own defaults.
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
    // The count starts again for each list, so handling and brakes are also numbered from 1.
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

// T is the tuning kind the list accepts. The tunings must already be built, since names are
// resolved through FindTuning here.
template <class T>
void ReadTunings(const Json& car, const char* key, std::vector<std::shared_ptr<T>>& out, const std::string& where) {
    for (const auto& name : car.value(key, Json::array())) {
        const auto id = TuningIdFromName(name.is_string() ? name.get<std::string>() : "");
        // The cast gives null for a tuning of another kind, so a wheel set listed under "paints"
        // is turned down just like an unknown name.
        auto tuning = id ? std::dynamic_pointer_cast<T>(FindTuning(*id)) : nullptr;
        if (!tuning) {
            Engine::Log::Error(where + ": \"" + key + "\" lists " + name.dump() + ", which tunings.json does not define as that kind");
            // Only the bad entry is dropped; the others keep their order.
            continue;
        }
        out.push_back(tuning);
    }
}

// Fills the stats that later steps read: bodyWidth and the two wheel distances shape the body and
// place the wheels, so this runs before ReadShape and BuildWheels.
void ReadStats(const Json& car, CarStats& stats, const std::string& where) {
    stats.id = car.value("id", "");
    stats.carName = car.value("name", "Unknown");
    // The type of the default decides the type that value() returns. With int64_t{0} a price above
    // 2,147,483,647 stays whole; a plain 0 would read it as an int.
    stats.price = car.value("price", int64_t{0});
    stats.acceleration = car.value("acceleration", 15.0f);
    stats.secondsTo100 = car.value("secondsTo100", 12.0f);
    stats.topSpeed = car.value("topSpeed", 120.0f);
    stats.handling = car.value("handling", 4.0f);
    stats.brakingPower = car.value("brakingPower", 20.0f);
    // A car without this block gets an empty object, so each lookup below falls to its own default
    // rather than to the car's base figure.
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
    // Without a colour in the data the result is black with zero alpha, not a visible paint.
    stats.defaultColor = ParseColor(car, "defaultColor", Engine::Color(0, 0, 0, 0), where);
    stats.wheelScale = car.value("wheelScale", 0.9f);
    const std::string defaultWheels = car.value("defaultWheels", "None");
    // An unknown name is logged and leaves the component's own default wheels in place.
    if (const auto id = TuningIdFromName(defaultWheels))
        stats.defaultWheels = *id;
    else
        Engine::Log::Error(where + ": \"defaultWheels\" " + defaultWheels + " is not a tuning id");
    ReadTunings(car, "paints", stats.paintTuning, where);
    ReadTunings(car, "uniquePaints", stats.uniquePaintTuning, where);
    ReadTunings(car, "wheels", stats.wheelsTuning, where);
}

// A shape with only its size given: belt heights follow the roof, so it still looks like a car.
CarBody::Shape PlainShape(float length, float width, float height, const CarStats& stats) {
    CarBody::Shape shape;
    // Belt heights scale with the roof. A height of 1.12 gives 0.8, so the nose drops from 0.75 to
    // 0.6 and the deck from 0.92 to 0.736.
    const float scale = height / shape.height;
    shape.length = length;
    shape.width = width;
    shape.height = height;
    shape.nose *= scale;
    shape.bonnet *= scale;
    shape.deck *= scale;
    shape.tail *= scale;
    shape.clearance = kGroundClearance;
    // The arches are cut at the same distances at which BuildWheels places the wheels. The rear
    // one is negated because the stats hold it as a positive length while z points forward.
    shape.frontAxle = stats.distanceToFrontWheels;
    shape.rearAxle = -stats.distanceToBackWheels;
    return shape;
}

// Starts from the plain shape, so a belt height left out of the data follows the car's height
// instead of a fixed number. Wheel distances and clearance are not read from "body"; they come
// from the stats and the constant above.
CarBody::Shape ReadShape(const Json& body, const CarStats& stats, const std::string& where) {
    CarBody::Shape shape = PlainShape(body.value("length", 4.2f), body.value("width", stats.bodyWidth), body.value("height", 1.4f), stats);
    shape.nose = body.value("nose", shape.nose);
    shape.bonnet = body.value("bonnet", shape.bonnet);
    shape.deck = body.value("deck", shape.deck);
    shape.tail = body.value("tail", shape.tail);
    shape.rearWindow = body.value("rearWindow", shape.rearWindow);
    shape.roofRear = body.value("roofRear", shape.roofRear);
    shape.roofFront = body.value("roofFront", shape.roofFront);
    shape.windscreen = body.value("windscreen", shape.windscreen);
    shape.cabinWidth = body.value("cabinWidth", shape.cabinWidth);
    shape.tumblehome = body.value("tumblehome", shape.tumblehome);
    shape.squareness = body.value("squareness", shape.squareness);
    shape.taper = body.value("taper", shape.taper);
    shape.hips = body.value("hips", shape.hips);
    shape.wheelRadius = body.value("wheelRadius", shape.wheelRadius);
    // Entries that are not text are passed over here; unknown names are kept and make Check fail
    // below.
    for (const auto& extra : body.value("extras", Json::array()))
        if (extra.is_string()) shape.extras.push_back(extra.get<std::string>());
    if (const std::string fault = CarBody::Check(shape); !fault.empty()) {
        Engine::Log::Error(where + ": \"body\": " + fault + "; the car gets a plain body");
        // The whole custom shape is given up, extras and wheel radius included; only the three
        // sizes survive, raised to the minimums Check asks for. The result passes Check: at a
        // height of 0.9 the belt runs from 0.48 to 0.59, within the allowed 0.38 to 0.7.
        return PlainShape(std::max(shape.length, 2.5f), std::max(shape.width, 1.2f), std::max(shape.height, 0.9f), stats);
    }
    return shape;
}

// Returns a reference into f, so f has to outlive its use. The switch has no default, which lets a
// compiler that checks enum switches point out a Finish without a case; the last return covers
// values outside the enum.
const MaterialPtr& FinishMaterial(CarBody::Finish finish, const Finishes& f) {
    switch (finish) {
        case CarBody::Finish::Paint: return f.paint;
        case CarBody::Finish::Glass: return f.glass;
        case CarBody::Finish::Trim: return f.trim;
        case CarBody::Finish::Chrome: return f.chrome;
        case CarBody::Finish::Plate: return f.plate;
        case CarBody::Finish::HeadLamp: return f.head;
        case CarBody::Finish::TailLamp: return f.tail;
        case CarBody::Finish::BrakeLamp: return f.brake;
        case CarBody::Finish::Signal: return f.amber;
    }
    return f.trim;
}

// Glows just behind the lamp glass, seen from the chase camera; they light up on the night city road only.
Engine::SpriteRenderer* AddLampSprite(Engine::GameObject* model, const char* name, Vector3 at, Engine::Vector2 size) {
    // Minus z is towards the rear, so the sprite floats 3 cm nearer to a camera behind the car. It
    // comes back to the caller, which attaches the script that drives it.
    auto* sprite = Child(model, name, at - Vector3{0, 0, 0.03f})->AddComponent<Engine::SpriteRenderer>();
    sprite->color = {1.0f, 0.1f, 0.06f, 0.85f};
    sprite->size = size;
    sprite->additive = true;
    sprite->sortingOrder = 1;
    return sprite;
}

// Gives each kind of rear glow its own component. It runs after LampGlow::Add because the search
// below sees only children that exist by then.
void AddNightLamps(Engine::GameObject* model, const std::vector<Vector3>& tailLamps, Vector3 thirdBrake) {
    for (const Vector3& lamp : tailLamps)
        AddLampSprite(model, "back_light", lamp, {0.42f, 0.16f})->gameObject()->AddComponent<PlayerBackLights>();
    // Matches direct children by name, so this text has to stay the same as the name the glow
    // objects carry. The "back_light" sprites added just above are passed over.
    for (int i = 0; i < model->transform()->childCount(); ++i)
        if (Engine::GameObject* child = model->transform()->GetChild(i)->gameObject(); child->name() == "Tail Lamp Glow")
            child->AddComponent<TailLight>();
    AddLampSprite(model, "third_brake_glow", thirdBrake, {0.4f, 0.07f})->gameObject()->AddComponent<ThirdBrakeLight>();
}

// Everything the tilt should move sits under "Model"; every painted part shows the paint.
void BuildBody(Engine::GameObject* root, CarController& car, const CarBody::Shape& shape, const Finishes& finishes) {
    // Wheels, smoke and collider hang from the root instead, so they stay put when the model
    // tilts.
    Engine::GameObject* model = Child(root, "Model");
    Engine::GameObject* brakes = Child(model, "brake_lights");
    // The brake lamps get a parent of their own, so the controller can handle them as one object.
    car.brakesLights = brakes;
    car.baseMaterialCorelations.clear();
    std::vector<Vector3> headLamps, tailLamps;
    Vector3 thirdBrake;
    // The loop variable is a non-const reference so that each mesh can be moved out; the temporary
    // vector lives until the loop ends.
    for (CarBody::Part& part : CarBody::Build(shape)) {
        Engine::GameObject* parent = part.role == CarBody::Role::BrakeLight ? brakes : model;
        Engine::GameObject* piece = Child(parent, part.name, part.position);
        auto* renderer = AddMesh(piece, std::move(part.mesh), FinishMaterial(part.finish, finishes));
        // Records the renderers that show the paint, so a repaint can reach the body, roof,
        // mirrors and any painted extras.
        if (part.finish == CarBody::Finish::Paint) car.baseMaterialCorelations.push_back({renderer, 0});
        if (part.role == CarBody::Role::Body) car.bodyMesh = piece;
        if (part.role == CarBody::Role::LeftSignal) car.leftTurnSignals.push_back(piece);
        if (part.role == CarBody::Role::RightSignal) car.rightTurnSignals.push_back(piece);
        // These names must match the ones the body code gives its parts; a renamed lamp would lose
        // its glow without an error. Rally lamps share the head-lamp finish but not the name, so
        // they add no glow.
        if (part.name == "head_lamp") headLamps.push_back(part.position);
        if (part.name == "tail_lamp") tailLamps.push_back(part.position);
        if (part.name == "third_brake_light") thirdBrake = part.position;
    }
    LampGlow::Add(model, headLamps, tailLamps);
    AddNightLamps(model, tailLamps, thirdBrake);
}

// Makes two full sets of wheels at the same spots. The "LQ_Wheels" set carries the WheelController
// and the skid sound; the "HQ Wheels" set has only meshes, so the controllers depend on the first
// set staying in place.
void BuildWheels(Engine::GameObject* root, CarController& car, const CarStats& stats, const CarBody::Shape& shape,
                 const Finishes& finishes) {
    // Both name lists and the spots share one index: front left, front right, rear left, rear
    // right. car.wheels and car.hqWheels are filled in that order too.
    static const char* kWheelNames[] = {"Whl FL", "Whl FR", "Whl RL", "Whl RR"};
    static const char* kCaliperNames[] = {"Caliper FL", "Caliper FR", "Caliper RL", "Caliper RR"};
    WheelMeshes::WheelLook look;
    look.radius = shape.wheelRadius;
    look.spokes = 0;
    // The tyres stand a little proud of the body's widest line: a wide track that shows from behind.
    const float x = stats.bodyWidth * 0.5f - look.width * 0.5f + 0.03f;
    // Raising the centre by the wheel radius puts the tyre's lowest point on the road at y = 0.
    const Vector3 spots[] = {{-x, look.radius, stats.distanceToFrontWheels},
                             {x, look.radius, stats.distanceToFrontWheels},
                             {-x, look.radius, -stats.distanceToBackWheels},
                             {x, look.radius, -stats.distanceToBackWheels}};
    Engine::GameObject* low = Child(root, "LQ_Wheels");
    Engine::GameObject* high = Child(root, "HQ Wheels");
    car.lqWheelsParent = low->transform();
    car.hqWheelsParent = high->transform();
    car.hqWheelsMesh = high;
    for (int i = 0; i < 4; ++i) {
        // Right-hand wheels turn half round, as the wheel sets are placed, so the rim faces out.
        const Vector3 turn{0, i % 2 == 1 ? 180.0f : 0.0f, 0};
        // The odd indices are the right-hand side in spots, which is what the turn above relies
        // on.
        Engine::GameObject* wheel = Child(low, kWheelNames[i], spots[i]);
        wheel->transform()->SetLocalEulerAngles(turn);
        WheelMeshes::AddWheelParts(wheel, look, finishes.tyre, finishes.caliper, 14);
        auto* skid = wheel->AddComponent<Engine::AudioSource>();
        skid->clip = SkidClip();
        skid->loop = true;
        // Rubber takes a moment to sing: a dab of the brake chirps, a held brake squeals.
        skid->fadeInTime = 0.3f;
        car.wheels.push_back(wheel->AddComponent<WheelController>());
        Engine::GameObject* detailed = Child(high, kCaliperNames[i], spots[i]);
        detailed->transform()->SetLocalEulerAngles(turn);
        WheelMeshes::AddWheelParts(detailed, look, finishes.tyre, finishes.caliper, 28);
        car.hqWheels.push_back(detailed);
    }
    // Pale rubber smoke that rises and spreads slowly; the wheels birth each puff themselves.
    auto* smoke = Child(root, "Smoke", {0, 0.1f, -stats.distanceToBackWheels})->AddComponent<Engine::ParticleSystem>();
    // Both switches are off so that no smoke appears by itself when a car is created.
    smoke->emissionEnabled = false;
    smoke->playOnAwake = false;
    smoke->startLifetime = 1.6f;
    smoke->startSpeed = 0.6f;
    smoke->startSize = 0.55f;
    smoke->sizeOverLifetime = 4.0f;
    smoke->spreadAngle = 60.0f;
    smoke->gravity = -0.5f;
    // At 1.6 s of life per puff this cap allows about 240 / 1.6 = 150 new puffs a second.
    smoke->maxParticles = 240;
    smoke->startColor = {0.82f, 0.82f, 0.84f, 0.55f};
}

// Returns null when the entry lacks a name or an id; callers test for that before registering. The
// check comes before the template is created, so a rejected entry leaves no half-built object
// behind.
Engine::GameObject* BuildCar(const Json& data, const Finishes& finishes) {
    const std::string name = data.value("name", "");
    const std::string where = "cars.json (" + (name.empty() ? std::string("a car without a name") : name) + ")";
    if (name.empty() || data.value("id", "").empty()) {
        Engine::Log::Error(where + ": every car needs a \"name\" and a fixed \"id\" (its save key)");
        return nullptr;
    }
    Engine::GameObject* root = Engine::GameObject::CreateTemplate(name);
    auto* stats = root->AddComponent<CarStats>();
    // Must come before the shape is read, which takes its default width and its axle positions
    // from these stats.
    ReadStats(data, *stats, where);
    auto* upgrades = root->AddComponent<CarUpgradeStats>();
    // Upgrades keep a pointer to the stats on the same root.
    upgrades->carStats = stats;
    ReadUpgrades(data, *upgrades);
    auto* audio = root->AddComponent<CarAudio>();
    const EngineClips& engine = EngineSoundClips(ParseEngineCharacter(data.value("engineSound", "")));
    audio->lowAccelClip = engine.lowAccel;
    audio->lowDecelClip = engine.lowDecel;
    audio->highAccelClip = engine.highAccel;
    audio->highDecelClip = engine.highDecel;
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

    // Body, wheels, collider and shadow all use this checked shape, so they agree even when the
    // data's own shape was refused.
    const CarBody::Shape shape = ReadShape(data.value("body", Json::object()), *stats, where);
    auto* collider = root->AddComponent<Engine::BoxCollider>();
    collider->SetSize({shape.width, shape.height - kGroundClearance, shape.length});
    // The box spans from the clearance to the roof. At a height of 1.4 it is 1.22 tall with its
    // centre at 0.18 + 0.61 = 0.79, so its top lies at 1.4 and its underside clears the road.
    collider->SetCenter({0, kGroundClearance + (shape.height - kGroundClearance) * 0.5f, 0});
    BuildBody(root, *car, shape, finishes);
    BuildWheels(root, *car, *stats, shape, finishes);
    // The blob fades from its middle, so it spreads past the body to leave a dark rim round the wheels.
    root->AddComponent<Engine::BlobShadow>()->size = {shape.width * 1.35f, shape.length * 1.2f};
    return root;
}

// A dark rubber mark laid flat on the road behind a skidding tyre; the wheel removes it 10 s after the skid.
void BuildSkidTrail() {
    Engine::GameObject* trail = Engine::GameObject::CreateTemplate("SkidTrail");
    auto* marks = trail->AddComponent<Engine::TrailRenderer>();
    marks->time = 0.0f;
    // Start and end share one width, and likewise one colour below, so the mark neither narrows
    // nor fades along its length.
    marks->startWidth = marks->endWidth = 0.22f;
    marks->startColor = marks->endColor = {0.04f, 0.04f, 0.045f, 0.75f};
    marks->minVertexDistance = 0.25f;
    marks->alignment = Engine::TrailAlignment::Ground;
    Engine::Resources::RegisterTemplate("SkidTrail", trail);
}

}  // namespace

// Entry point for the car assets. The skid trail is registered before any car file is read, so it
// exists even when cars.json cannot be loaded.
void BuildCarContent() {
    // First, because the paint and wheel lists of each car are looked up among these tunings.
    BuildTuningContent();
    Finishes finishes;
    finishes.paint = BuildMaterials();
    finishes.glass = MakeMaterial("Tinted Glass", {0.05f, 0.07f, 0.1f, 1}, 0.95f, 0.3f);
    finishes.trim = MakeMaterial("Black Trim", {0.07f, 0.07f, 0.08f, 1}, 0.25f, 0.1f);
    finishes.chrome = MakeMaterial("Bright Trim", {0.82f, 0.84f, 0.87f, 1}, 0.9f, 0.9f);
    finishes.plate = MakeMaterial("Number Plate", {0.93f, 0.92f, 0.86f, 1}, 0.4f, 0);
    finishes.head = TemplateParts::MakeGlowing("Head Lamp", {1.0f, 0.97f, 0.88f, 1}, 0.9f, 0.6f);
    finishes.tail = TemplateParts::MakeGlowing("Tail Lamp", {0.62f, 0.03f, 0.03f, 1}, 0.8f, 0.9f);
    finishes.tyre = MakeMaterial("Tyre", {0.07f, 0.07f, 0.075f, 1}, 0.1f, 0);
    finishes.caliper = MakeMaterial("Alloy", {0.75f, 0.76f, 0.78f, 1}, 0.7f, 0.8f);
    finishes.amber = MakeMaterial("Turn Signal", {1.0f, 0.6f, 0.1f, 1}, 0.6f, 0);
    finishes.brake = TemplateParts::MakeGlowing("Brake Light", {1.0f, 0.08f, 0.06f, 1}, 0.6f, 1.0f);

    BuildSkidTrail();
    Json data;
    // Stopping here also skips the remote cars below.
    if (!LoadAssetJson("cars.json", data)) return;
    // The template key is built from the car's name, not its id, so names need to be unique within
    // the folder. A car that BuildCar refuses is left out and the loop goes on.
    for (const auto& item : data.value("cars", Json::array()))
        if (Engine::GameObject* car = BuildCar(item, finishes)) Engine::Resources::RegisterTemplate("Cars Collection/" + car->name(), car);
    // Cars the remote asset service hands out: built like the others, but outside the catalogue's folder,
    // so only the remote load brings them into the garage.
    // A data folder without remote cars is complete: the service is optional.
    Json remote;
    // The existence test comes first, so an absent optional file is never handed to LoadAssetJson.
    if (!std::filesystem::exists(AssetsFolder() + "/remote/cars.json") || !LoadAssetJson("remote/cars.json", remote)) return;
    for (const auto& item : remote.value("cars", Json::array()))
        if (Engine::GameObject* car = BuildCar(item, finishes)) Engine::Resources::RegisterTemplate(kRemoteCarsFolder + car->name(), car);
}

// Makes a live object rather than a template. The clips are set before the curves are read, so the
// caller gets a usable holder back even when curves.json does not load.
Engine::GameObject* CreateMonoStaticData() {
    Engine::GameObject* object = Engine::GameObject::Create("MonoStaticData");
    auto* holder = object->AddComponent<MonoStaticData>();
    const EngineClips& engine = EngineSoundClips(EngineCharacter::FourCylinder);
    holder->lowAccelClip = engine.lowAccel;
    holder->lowDecelClip = engine.lowDecel;
    holder->highAccelClip = engine.highAccel;
    holder->highDecelClip = engine.highDecel;
    Json data;
    if (!LoadAssetJson("curves.json", data)) return object;
    // Each curve is read on its own, so one bad entry does not stop the next. With an absent key
    // FromJson is not called and the error text stays empty, which is how the message tells a
    // missing curve from a malformed one.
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
