/*
 * Turns tunings.json into tuning assets and looks them up again by id. Each section of the data
 * has its own asset type, but all of them take their shared fields from ReadCommon and are
 * registered under the path TuningPath makes from the id's name. FindTuning uses that same path,
 * so it finds nothing until BuildTuningContent has run. Wheel sets also register two wheel
 * templates each, one per level of detail.
 */
#include "game/content/tuning_content.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/math/color.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/resources.h"
#include "game/content/assets_folder.h"
#include "game/content/wheel_meshes.h"
#include "game/vehicle/wheel_controller.h"

namespace Korvane {

namespace {

// The position in this table is the numeric value of the TuningId, so the order must follow the
// enum: Wheel0 is at 8 and SilverPaint at 26. An entry put in the wrong place would shift every
// later name to another id.
constexpr std::array<std::string_view, 27> kTuningNames{
    "None",   "RedPaint", "WhitePaint", "BluePaint", "BlackPaint", "RacingStripes", "CompactUniquePaint",
    "SkylingUniquePaint", "Wheel0", "Wheel1", "Wheel2", "Wheel3", "Wheel4", "Wheel5", "Wheel6", "Wheel7",
    "Wheel8", "Wheel9", "Wheel10", "Wheel11", "Wheel12", "Wheel13", "Wheel14", "Wheel15", "Wheel16",
    "PalettePaint", "SilverPaint"};

std::string TuningPath(TuningId id) { return "Tunings/" + std::string(TuningIdName(id)); }

Engine::Color ColorOf(const nlohmann::json& item, const char* key, Engine::Color fallback) {
    Engine::Color color = fallback;
    // A missing or non-text key keeps the fallback silently; only text that fails to parse is
    // logged.
    if (item.contains(key) && item[key].is_string() && !Engine::TryParseHexColor(item[key].get<std::string>(), color))
        Engine::Log::Error("tunings.json: colour \"" + item[key].get<std::string>() + "\" is not #RRGGBB");
    return color;
}

// Fills the fields every tuning item has; false (logged) when the id is unknown.
bool ReadCommon(const nlohmann::json& item, ScriptableTuning& tuning) {
    const std::string idName = item.value("id", "");
    const auto id = TuningIdFromName(idName);
    // "None" is in the name table and would be found, so it has to be turned away separately. A
    // missing id reads as empty text, which matches no name.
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

// One wheel at the given number of sides. The caller passes in both materials, so the two versions
// of a set share them.
Engine::GameObject* WheelModel(const std::string& name, const WheelMeshes::WheelLook& look, int sides,
                               const std::shared_ptr<Engine::Material>& tyre, const std::shared_ptr<Engine::Material>& rim,
                               bool withController) {
    Engine::GameObject* model = Engine::GameObject::CreateTemplate(name);
    WheelMeshes::AddWheelParts(model, look, tyre, rim, sides);
    if (withController) model->AddComponent<WheelController>();
    return model;
}

void BuildWheelSet(const nlohmann::json& item, const std::shared_ptr<Engine::Material>& tyre) {
    auto tuning = std::make_shared<WheelScriptableTuning>();
    // Leaving here, before any template is made, means an entry with a bad id registers nothing at
    // all.
    if (!ReadCommon(item, *tuning)) return;
    const std::string idName(TuningIdName(tuning->id));
    WheelMeshes::WheelLook look;
    look.radius = item.value("radius", 0.34f);
    look.width = item.value("width", 0.24f);
    look.spokes = std::clamp(item.value("spokes", 0), 0, 24);
    look.rimShare = std::clamp(item.value("rimShare", 0.66f), 0.4f, 0.85f);
    // The limit depends on the width read above, so this must come after it: a wheel 0.24 wide
    // allows a dish of up to 0.12.
    look.dish = std::clamp(item.value("dish", 0.02f), 0.0f, look.width * 0.5f);
    auto rim = RimMaterial(idName + " Rim", ColorOf(item, "rim", Engine::Color::gray()));
    // Both versions have the same look; the high-detail one has twice the sides. Only the
    // low-detail one carries a WheelController.
    Engine::GameObject* lq = WheelModel(idName + " LQ", look, 14, tyre, rim, true);
    Engine::GameObject* hq = WheelModel(idName + " HQ", look, 28, tyre, rim, false);
    Engine::Resources::RegisterTemplate("Wheel Models/" + idName + " LQ", lq);
    Engine::Resources::RegisterTemplate("Wheel Models/" + idName + " HQ", hq);
    tuning->lqTemplate = lq;
    tuning->hqTemplate = hq;
    // Registered as the base type ITuning, the type FindTuning loads it as.
    Engine::Resources::RegisterAsset<ITuning>(TuningPath(tuning->id), tuning);
}

}  // namespace

std::optional<TuningId> TuningIdFromName(std::string_view name) {
    // An exact, case-sensitive match; the index found is the id.
    for (size_t i = 0; i < kTuningNames.size(); ++i)
        if (kTuningNames[i] == name) return static_cast<TuningId>(i);
    return std::nullopt;
}

std::string_view TuningIdName(TuningId id) {
    // A negative value becomes a huge one in this cast, so the single comparison below covers both
    // ends of the range.
    const auto index = static_cast<size_t>(id);
    return index < kTuningNames.size() ? kTuningNames[index] : std::string_view("Unknown");
}

std::shared_ptr<ITuning> FindTuning(TuningId id) {
    const std::string path = TuningPath(id);
    // Checking first gives null for an id without an asset, such as one the data never mentions.
    return Engine::Resources::Exists(path) ? Engine::Resources::LoadAsset<ITuning>(path) : nullptr;
}

void BuildTuningContent() {
    nlohmann::json data;
    if (!LoadAssetJson("tunings.json", data)) return;
    // A missing section reads as an empty list, so each may be left out without an error.
    for (const auto& item : data.value("paints", nlohmann::json::array())) {
        auto tuning = std::make_shared<PaintScriptableTuning>();
        if (!ReadCommon(item, *tuning)) continue;
        tuning->color = ColorOf(item, "color", Engine::Color::white());
        Engine::Resources::RegisterAsset<ITuning>(TuningPath(tuning->id), tuning);
    }
    for (const auto& item : data.value("palettePaints", nlohmann::json::array())) {
        auto tuning = std::make_shared<PalettePaintScriptableTuning>();
        // Only the common fields are read: a palette paint takes no colour from the data.
        if (!ReadCommon(item, *tuning)) continue;
        Engine::Resources::RegisterAsset<ITuning>(TuningPath(tuning->id), tuning);
    }
    for (const auto& item : data.value("uniquePaints", nlohmann::json::array())) {
        auto tuning = std::make_shared<UniquePaintScriptableTuning>();
        if (!ReadCommon(item, *tuning)) continue;
        // Without a "material" block every setting falls back: the tuning's display name, white,
        // smoothness 0.7 and no metal.
        const nlohmann::json material = item.value("material", nlohmann::json::object());
        tuning->material = std::make_shared<Engine::Material>();
        tuning->material->name = material.value("name", tuning->_name);
        tuning->material->color = ColorOf(material, "color", Engine::Color::white());
        // Each livery has its own finish, so it reads apart from the plain paints even untextured.
        tuning->material->smoothness = std::clamp(material.value("smoothness", 0.7f), 0.0f, 1.0f);
        tuning->material->metallic = std::clamp(material.value("metallic", 0.0f), 0.0f, 1.0f);
        Engine::Resources::RegisterAsset<ITuning>(TuningPath(tuning->id), tuning);
    }
    // Made once, outside the loop, so all the wheel sets share one tyre material while each gets
    // its own rim.
    auto tyre = std::make_shared<Engine::Material>();
    tyre->name = "Wheel Set Tyre";
    tyre->color = {0.07f, 0.07f, 0.075f, 1};
    tyre->smoothness = 0.1f;
    for (const auto& item : data.value("wheels", nlohmann::json::array())) BuildWheelSet(item, tyre);
}

}  // namespace Korvane
