#include "game/content/tuning_content.h"

#include <array>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/math/color.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/resources.h"
#include "game/content/assets_folder.h"
#include "game/content/car_meshes.h"
#include "game/vehicle/wheel_controller.h"

namespace Korvane {

namespace {

constexpr std::array<std::string_view, 27> kTuningNames{
    "None",   "RedPaint", "WhitePaint", "BluePaint", "BlackPaint", "RacingStripes", "CompactUniquePaint",
    "SkylingUniquePaint", "Wheel0", "Wheel1", "Wheel2", "Wheel3", "Wheel4", "Wheel5", "Wheel6", "Wheel7",
    "Wheel8", "Wheel9", "Wheel10", "Wheel11", "Wheel12", "Wheel13", "Wheel14", "Wheel15", "Wheel16",
    "PalettePaint", "SilverPaint"};

std::string TuningPath(TuningId id) { return "Tunings/" + std::string(TuningIdName(id)); }

Engine::Color ColorOf(const nlohmann::json& item, const char* key, Engine::Color fallback) {
    Engine::Color color = fallback;
    if (item.contains(key) && item[key].is_string() && !Engine::TryParseHexColor(item[key].get<std::string>(), color))
        Engine::Log::Error("tunings.json: colour \"" + item[key].get<std::string>() + "\" is not #RRGGBB");
    return color;
}

// Fills the fields every tuning item has; false (logged) when the id is unknown.
bool ReadCommon(const nlohmann::json& item, ScriptableTuning& tuning) {
    const std::string idName = item.value("id", "");
    const auto id = TuningIdFromName(idName);
    if (!id || *id == TuningId::None) {
        Engine::Log::Error("tunings.json: \"" + idName + "\" is not a tuning id; use a TuningId name such as RedPaint");
        return false;
    }
    tuning.id = *id;
    tuning._name = item.value("name", idName);
    tuning.description = item.value("description", "");
    tuning.price = item.value("price", 0);
    tuning.isOpenByDefault = item.value("openByDefault", false);
    tuning.icon = item.value("icon", "");
    return true;
}

std::shared_ptr<Engine::Material> RimMaterial(const std::string& name, Engine::Color color) {
    auto material = std::make_shared<Engine::Material>();
    material->name = name;
    material->color = color;
    material->metallic = 0.6f;
    material->smoothness = 0.6f;
    return material;
}

Engine::GameObject* WheelModel(const std::string& name, float radius, int sides, const std::shared_ptr<Engine::Material>& rim,
                               bool withController) {
    Engine::GameObject* model = Engine::GameObject::CreateTemplate(name);
    model->AddComponent<Engine::MeshFilter>()->mesh = CarMeshes::Wheel(name, radius, radius * 0.7f, sides);
    model->AddComponent<Engine::MeshRenderer>()->materials = {rim};
    if (withController) model->AddComponent<WheelController>();
    return model;
}

void BuildWheelSet(const nlohmann::json& item) {
    auto tuning = std::make_shared<WheelScriptableTuning>();
    if (!ReadCommon(item, *tuning)) return;
    const std::string idName(TuningIdName(tuning->id));
    const float radius = item.value("radius", 0.34f);
    const int spokes = item.value("spokes", 0);
    auto rim = RimMaterial(idName + " Rim", ColorOf(item, "rim", Engine::Color::gray()));
    // More spokes read as a finer rim; the high-detail model doubles the faces.
    const int sides = 8 + 2 * (spokes / 2);
    Engine::GameObject* lq = WheelModel(idName + " LQ", radius, sides, rim, true);
    Engine::GameObject* hq = WheelModel(idName + " HQ", radius, sides * 2, rim, false);
    Engine::Resources::RegisterTemplate("Wheel Models/" + idName + " LQ", lq);
    Engine::Resources::RegisterTemplate("Wheel Models/" + idName + " HQ", hq);
    tuning->lqTemplate = lq;
    tuning->hqTemplate = hq;
    Engine::Resources::RegisterAsset<ITuning>(TuningPath(tuning->id), tuning);
}

}  // namespace

std::optional<TuningId> TuningIdFromName(std::string_view name) {
    for (size_t i = 0; i < kTuningNames.size(); ++i)
        if (kTuningNames[i] == name) return static_cast<TuningId>(i);
    return std::nullopt;
}

std::string_view TuningIdName(TuningId id) {
    const auto index = static_cast<size_t>(id);
    return index < kTuningNames.size() ? kTuningNames[index] : std::string_view("Unknown");
}

std::shared_ptr<ITuning> FindTuning(TuningId id) {
    const std::string path = TuningPath(id);
    return Engine::Resources::Exists(path) ? Engine::Resources::LoadAsset<ITuning>(path) : nullptr;
}

void BuildTuningContent() {
    nlohmann::json data;
    if (!LoadAssetJson("tunings.json", data)) return;
    for (const auto& item : data.value("paints", nlohmann::json::array())) {
        auto tuning = std::make_shared<PaintScriptableTuning>();
        if (!ReadCommon(item, *tuning)) continue;
        tuning->color = ColorOf(item, "color", Engine::Color::white());
        Engine::Resources::RegisterAsset<ITuning>(TuningPath(tuning->id), tuning);
    }
    for (const auto& item : data.value("palettePaints", nlohmann::json::array())) {
        auto tuning = std::make_shared<PalettePaintScriptableTuning>();
        if (!ReadCommon(item, *tuning)) continue;
        Engine::Resources::RegisterAsset<ITuning>(TuningPath(tuning->id), tuning);
    }
    for (const auto& item : data.value("uniquePaints", nlohmann::json::array())) {
        auto tuning = std::make_shared<UniquePaintScriptableTuning>();
        if (!ReadCommon(item, *tuning)) continue;
        const nlohmann::json material = item.value("material", nlohmann::json::object());
        tuning->material = std::make_shared<Engine::Material>();
        tuning->material->name = material.value("name", tuning->_name);
        tuning->material->color = ColorOf(material, "color", Engine::Color::white());
        tuning->material->smoothness = 0.7f;
        Engine::Resources::RegisterAsset<ITuning>(TuningPath(tuning->id), tuning);
    }
    for (const auto& item : data.value("wheels", nlohmann::json::array())) BuildWheelSet(item);
}

}  // namespace Korvane
