/*
 * Turns the models in traffic.json into car templates, one for each model and colour, and puts the
 * traffic spawner into a scene. BuildTrafficContent reads each entry with ReadModel, then
 * BuildModel sets up the stats, controller and collider, dresses the parts from
 * TrafficBodies::Shape, and adds lamps and wheels before the template is registered. One set of
 * finishes is made per run and shared by all its templates; only the paint belongs to a single
 * template. The builders fill the lists on CarController as they go, so the order in which parts
 * are added is the order found there.
 */
#include "game/content/traffic_content.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resources.h"
#include "game/content/assets_folder.h"
#include "game/content/car_meshes.h"
#include "game/content/lamp_glow.h"
#include "game/content/template_parts.h"
#include "game/content/traffic_body_shapes.h"
#include "game/traffic/ai_cars_controller.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/car_stats.h"
#include "game/vehicle/ai_wheels.h"
#include "game/vehicle/wheel_controller.h"

namespace Korvane {
namespace {

using Engine::Vector3;
using Json = nlohmann::json;
using MaterialPtr = std::shared_ptr<Engine::Material>;
using TemplateParts::AddMesh;
using TemplateParts::Child;
using TemplateParts::MakeMaterial;

const char* const kCollectionFolder = "AI Cars Collection";

struct Finishes {
    MaterialPtr glass, trim, tyre, hub, head, tail, amber, sign, accent, beaconBlue, beaconRed, plate;
};

MaterialPtr MakeLamp(const std::string& name, Engine::Color color) { return TemplateParts::MakeGlowing(name, color, 0.6f); }

Finishes MakeFinishes() {
    // Filled by position, in the field order of Finishes. All the fields have one type, so a
    // swapped pair would still compile and dress the wrong parts.
    return {MakeMaterial("Traffic Glass", {0.1f, 0.13f, 0.17f, 1}, 0.95f, 0.2f),
            MakeMaterial("Traffic Trim", {0.16f, 0.16f, 0.17f, 1}, 0.3f, 0.1f),
            MakeMaterial("Traffic Tyre", {0.09f, 0.09f, 0.09f, 1}, 0.1f, 0.0f),
            MakeMaterial("Traffic Hub", {0.62f, 0.63f, 0.65f, 1}, 0.6f, 0.7f),
            MakeLamp("Traffic Head Lamp", {1.0f, 0.95f, 0.8f, 1}),
            MakeLamp("Traffic Tail Lamp", {0.8f, 0.05f, 0.05f, 1}),
            MakeLamp("Traffic Turn Signal", {1.0f, 0.6f, 0.1f, 1}),
            MakeMaterial("Taxi Sign", {0.93f, 0.9f, 0.78f, 1}, 0.5f),
            MakeMaterial("Police Band", {0.14f, 0.22f, 0.4f, 1}, 0.6f),
            // The police car does not chase: its beacons stay dark.
            MakeMaterial("Beacon Blue", {0.1f, 0.16f, 0.4f, 1}, 0.8f),
            MakeMaterial("Beacon Red", {0.4f, 0.08f, 0.08f, 1}, 0.8f),
            MakeMaterial("Traffic Plate", {0.9f, 0.89f, 0.83f, 1}, 0.4f)};
}


struct Model {
    std::string name;
    std::string kind;
    TrafficBodies::Dimensions size;
    // The same values as the axles in size: those shape the body and its wheel arches, these place
    // the wheels and go to CarStats. ReadModel keeps the pairs equal.
    float distanceToFrontWheels = 1.3f;
    float distanceToBackWheels = 1.3f;
    float wheelWidth = 0.22f;
    float bodyAIExtraWidth = 0.0f;
    std::vector<Engine::Color> colors;
};

// The shared finish for a part, or the template's own paint. The result is a reference into the
// arguments, so both must outlive its use.
const MaterialPtr& FinishMaterial(TrafficBodies::Finish finish, const MaterialPtr& paint, const Finishes& f) {
    switch (finish) {
        case TrafficBodies::Finish::Paint: return paint;
        case TrafficBodies::Finish::Glass: return f.glass;
        case TrafficBodies::Finish::Trim: return f.trim;
        case TrafficBodies::Finish::Sign: return f.sign;
        case TrafficBodies::Finish::Accent: return f.accent;
        case TrafficBodies::Finish::BeaconBlue: return f.beaconBlue;
        case TrafficBodies::Finish::BeaconRed: return f.beaconRed;
        case TrafficBodies::Finish::Plate: return f.plate;
    }
    return f.trim;
}

// Fills the model from one JSON entry, with defaults for missing keys. False, after a logged
// reason, means the whole model is to be skipped; a bad colour costs only that colour.
bool ReadModel(const Json& item, Model& model) {
    model.name = item.value("name", "");
    const std::string where = "traffic.json (" + (model.name.empty() ? std::string("a model without a name") : model.name) + ")";
    if (model.name.empty()) {
        Engine::Log::Error(where + ": every traffic model needs a \"name\"");
        return false;
    }
    model.kind = item.value("kind", "");
    if (!TrafficBodies::IsKnownKind(model.kind)) {
        Engine::Log::Error(where + ": \"kind\" must be saloon, hatchback, van, pickup, lorry or bus");
        return false;
    }
    model.size.length = item.value("length", 4.5f);
    model.size.width = item.value("width", 1.8f);
    model.size.height = item.value("height", 1.5f);
    model.size.wheelRadius = item.value("wheelRadius", 0.32f);
    model.distanceToFrontWheels = item.value("distanceToFrontWheels", 1.3f);
    model.distanceToBackWheels = item.value("distanceToBackWheels", 1.3f);
    model.size.frontAxle = model.distanceToFrontWheels;
    model.size.rearAxle = model.distanceToBackWheels;
    model.wheelWidth = item.value("wheelWidth", 0.22f);
    model.bodyAIExtraWidth = item.value("bodyAIExtraWidth", 0.0f);
    // Both axles must lie inside the body: at a length of 4.5, each distance has to be below 2.25.
    const float half = model.size.length * 0.5f;
    if (model.size.length <= 0 || model.size.width <= 0 || model.size.height <= 0 || model.size.wheelRadius <= 0 ||
        model.distanceToFrontWheels <= 0 || model.distanceToBackWheels <= 0 || model.distanceToFrontWheels >= half ||
        model.distanceToBackWheels >= half) {
        Engine::Log::Error(where + ": sizes must be positive and both wheel distances shorter than half the length");
        return false;
    }
    for (const auto& text : item.value("colors", Json::array())) {
        Engine::Color color;
        if (text.is_string() && Engine::TryParseHexColor(text.get<std::string>(), color))
            model.colors.push_back(color);
        else
            Engine::Log::Error(where + ": \"colors\" must list colours written #RRGGBB");
    }
    // A model with no usable colour turns grey, so an accepted model always yields at least one
    // template.
    if (model.colors.empty()) model.colors.push_back(Engine::Color(0.7f, 0.7f, 0.7f, 1.0f));
    return true;
}

// An amber flash just outside the signal's glass, so a blinking signal reads from far behind, by day too.
void AddSignalFlash(Engine::GameObject* signal, float z) {
    // The offset points away from the car at either end: forwards for the front signals, backwards
    // for the rear ones, so the signal's own box does not cover the flash.
    auto* flash = Child(signal, "flash", {0, 0, z > 0 ? 0.04f : -0.04f})->AddComponent<Engine::SpriteRenderer>();
    flash->color = {1.0f, 0.62f, 0.12f, 0.9f};
    flash->size = {0.3f, 0.22f};
    flash->additive = true;
    flash->sortingOrder = 1;
}

// Lamps and turn signals at both ends; the signals sit at the outer corners, where traffic code finds them by name.
void BuildLamps(Engine::GameObject* model, CarController& car, const Model& m, const Finishes& finishes) {
    const float y = TrafficBodies::LampHeight(m.size);
    // The lamps stand 3 cm beyond the ends of the body; the same distance with its sign flipped
    // serves the rear.
    const float front = m.size.length * 0.5f + 0.03f;
    // At a width of 1.8 the lamps are centred at 0.58 and the signals at 0.81. A lamp 0.3 wide
    // then ends at 0.73 and a signal 0.14 wide starts at 0.74, so they sit side by side without
    // overlapping. Both offsets are fixed, whatever the width.
    const float lampX = m.size.width * 0.5f - 0.32f;
    const float signalX = m.size.width * 0.5f - 0.09f;
    auto lamps = CarMeshes::Box("lamp", {0.3f, 0.13f, 0.04f});
    auto signal = CarMeshes::Box("turn signal", {0.14f, 0.11f, 0.04f});
    for (float x : {-lampX, lampX}) {
        AddMesh(Child(model, "head_lamp", {x, y, front}), lamps, finishes.head);
        AddMesh(Child(model, "tail_lamp", {x, y, -front}), lamps, finishes.tail);
    }
    // Head lamp positions first, then tail lamps, each 5 cm further out than the lamp itself.
    LampGlow::Add(model, {{-lampX, y, front + 0.05f}, {lampX, y, front + 0.05f}},
                  {{-lampX, y, -front - 0.05f}, {lampX, y, -front - 0.05f}});
    // Front first, so in both signal lists entry 0 is the front signal and entry 1 the rear one.
    for (float z : {front, -front}) {
        Engine::GameObject* left = Child(model, "left_turn_signal", {-signalX, y, z});
        AddMesh(left, signal, finishes.amber);
        AddSignalFlash(left, z);
        car.leftTurnSignals.push_back(left);
        Engine::GameObject* right = Child(model, "right_turn_signal", {signalX, y, z});
        AddMesh(right, signal, finishes.amber);
        AddSignalFlash(right, z);
        car.rightTurnSignals.push_back(right);
    }
}

void BuildWheels(Engine::GameObject* root, CarController& car, const Model& m, const Finishes& finishes) {
    static const char* kWheelNames[] = {"Whl FL", "Whl FR", "Whl RL", "Whl RR"};
    static const char* kCaliperNames[] = {"Caliper FL", "Caliper FR", "Caliper RL", "Caliper RR"};
    const float r = m.size.wheelRadius;
    // The tyres stand a little proud of the body, so they show from behind.
    const float x = m.size.width * 0.5f - m.wheelWidth * 0.5f + 0.05f;
    // The order front left, front right, rear left, rear right matches both name tables and
    // carries over to car.wheels and car.hqWheels, so index i is the same corner in each. With a
    // body 1.8 wide and a wheel 0.22 wide, x is 0.84 and the tyre ends 5 cm outside the body.
    // Centres at height r make the tyres touch the road.
    const Vector3 spots[] = {{-x, r, m.distanceToFrontWheels},
                             {x, r, m.distanceToFrontWheels},
                             {-x, r, -m.distanceToBackWheels},
                             {x, r, -m.distanceToBackWheels}};
    // The meshes are made once and shared by the four wheels; only the last argument separates the
    // plain tyre from the detailed one.
    auto tyre = CarMeshes::Wheel("tyre", r, m.wheelWidth, 8);
    auto hub = CarMeshes::Box("hub", {m.wheelWidth * 1.05f, r * 0.7f, r * 0.7f});
    auto detailed = CarMeshes::Wheel("tyre", r, m.wheelWidth, 16);
    Engine::GameObject* low = Child(root, "LQ_Wheels");
    Engine::GameObject* high = Child(root, "HQ Wheels");
    car.lqWheelsParent = low->transform();
    car.hqWheelsParent = high->transform();
    car.hqWheelsMesh = high;
    for (int i = 0; i < 4; ++i) {
        Engine::GameObject* wheel = Child(low, kWheelNames[i], spots[i]);
        AddMesh(wheel, tyre, finishes.tyre);
        // The hub is square so the spin shows.
        AddMesh(Child(wheel, "hub"), hub, finishes.hub);
        // Only the low-detail wheels get WheelController and AIWheels; the detailed set is bare
        // meshes at the same spots.
        car.wheels.push_back(wheel->AddComponent<WheelController>());
        wheel->AddComponent<AIWheels>()->radius = r;
        Engine::GameObject* caliper = Child(high, kCaliperNames[i], spots[i]);
        AddMesh(caliper, detailed, finishes.tyre);
        car.hqWheels.push_back(caliper);
    }
}

Engine::GameObject* BuildModel(const Model& m, const std::string& name, Engine::Color color, const Finishes& finishes) {
    Engine::GameObject* root = Engine::GameObject::CreateTemplate(name);
    auto* stats = root->AddComponent<CarStats>();
    stats->id = "traffic-" + name;
    stats->carName = name;
    stats->distanceToFrontWheels = m.distanceToFrontWheels;
    stats->distanceToBackWheels = m.distanceToBackWheels;
    stats->bodyWidth = m.size.width;
    stats->defaultColor = color;
    auto* car = root->AddComponent<CarController>();
    car->useForAI = true;
    car->BodyAIExtraWidth = m.bodyAIExtraWidth;
    car->IsDisabledToBuy = true;
    // Made anew for each template, so changing one template's paint leaves the others alone, while
    // glass, trim and lamps are shared.
    MaterialPtr paint = MakeMaterial(name + " Paint", color, 0.7f, 0.2f);
    car->paintMaterial = paint;

    auto* collider = root->AddComponent<Engine::BoxCollider>();
    // The collider reaches lower than the drawn body, which uses 0.55 of the radius. With 0.32 m
    // wheels and a height of 1.5, the box starts at 0.096, is 1.404 high and centred at 0.798, so
    // its top is exactly 1.5.
    const float clearance = m.size.wheelRadius * 0.3f;
    collider->SetSize({m.size.width, m.size.height - clearance, m.size.length});
    collider->SetCenter({0, clearance + (m.size.height - clearance) * 0.5f, 0});

    Engine::GameObject* model = Child(root, "Model");
    for (const TrafficBodies::Part& part : TrafficBodies::Shape(m.kind, m.size)) {
        const MaterialPtr& material = FinishMaterial(part.finish, paint, finishes);
        Engine::GameObject* piece = Child(model, part.name);
        // A lofted part brings its own mesh; a box gets one made from its size and centre. Both
        // are in car space, so the piece itself stays at the model's origin.
        auto* renderer = AddMesh(piece, part.mesh ? part.mesh : CarMeshes::Box(part.name, part.size, part.center), material);
        // Only painted parts are recorded as taking the car's colour. Slot 0 is the single
        // material AddMesh sets.
        if (part.finish == TrafficBodies::Finish::Paint) car->baseMaterialCorelations.push_back({renderer, 0});
        // Every shape starts with its main body.
        if (!car->bodyMesh) car->bodyMesh = piece;
    }
    BuildLamps(model, *car, m, finishes);
    BuildWheels(root, *car, m, finishes);
    // The blob fades from its middle, so it spreads past the body to leave a dark rim round the wheels.
    root->AddComponent<Engine::BlobShadow>()->size = {m.size.width * 1.35f, m.size.length * 1.2f};
    return root;
}

}  // namespace

void BuildTrafficContent() {
    Json data;
    // Without data nothing is registered, and templates from an earlier run stay as they are.
    if (!LoadAssetJson("traffic.json", data)) return;
    const Finishes finishes = MakeFinishes();
    int built = 0;
    for (const auto& item : data.value("trafficCars", Json::array())) {
        Model model;
        if (!ReadModel(item, model)) continue;
        for (size_t i = 0; i < model.colors.size(); ++i) {
            // The first colour keeps the plain name and later ones are numbered from 2: a model
            // "Saloon" with three colours becomes "Saloon", "Saloon 2" and "Saloon 3". Names must
            // be unique across models, because the name is the resource path.
            const std::string name = i == 0 ? model.name : model.name + " " + std::to_string(i + 1);
            Engine::Resources::RegisterTemplate(std::string(kCollectionFolder) + "/" + name, BuildModel(model, name, model.colors[i], finishes));
            ++built;
        }
    }
    // Counts templates, so it also catches a missing or empty list and one where every model was
    // rejected.
    if (built == 0) Engine::Log::Error("traffic.json: \"trafficCars\" must hold at least one model, or races have no traffic");
}

void AddTrafficToGameScene(Engine::Scene& scene) {
    // Looks at root objects only, which is where the spawner is created below, so a repeated call
    // adds no second one.
    for (Engine::GameObject* root : scene.GetRootGameObjects())
        if (root->GetComponent<AICarsController>()) return;
    Engine::GameObject::Create("AICarsController", &scene)->AddComponent<AICarsController>();
}

}  // namespace Korvane
