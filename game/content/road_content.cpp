/*
 * Turns segments.json and roads.json into registered game resources. BuildRoadContent first builds
 * the road piece templates, grouped into one set per road, then reads the roads and gives each its
 * set. Bad entries are logged and then skipped or given defaults, so one mistake does not stop the
 * rest. FindRoad and AllRoads look up what was registered, so BuildRoadContent has to run before
 * them. AddRoadToGameScene stands apart: it sets the scene's starting fog and creates the road
 * generator.
 */
#include "game/content/road_content.h"

#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/math/color.h"
#include "engine/render/render_settings.h"
#include "engine/resources/resources.h"
#include "game/content/assets_folder.h"
#include "game/content/road_segment_builder.h"
#include "game/world/road_generator.h"
#include "game/world/road_scriptable.h"
#include "game/world/road_segment.h"

namespace Korvane {

namespace {

using Json = nlohmann::json;

// Sets which roads AllRoads returns, and in what order. A new road type must be added here to be
// listed, even though FindRoad can find it without this.
constexpr std::array<RoadType, 4> kRoadTypes{RoadType::Highway, RoadType::HighwayTwoLanes, RoadType::SingleLaneTwoLanes,
                                             RoadType::HighwayNight};
// A race without a road setup keeps this: a neutral daylight haze.
constexpr Engine::Color kSceneFogColor{0.66f, 0.71f, 0.75f, 1.0f};
// Fog grows evenly from here to the end distance, so halfway, at 140, a thing is half hidden.
constexpr float kSceneFogStart = 30.0f;
constexpr float kSceneFogEnd = 250.0f;

// The one key for a road asset. BuildRoadContent registers under it and FindRoad looks it up, so
// both must keep using this function.
std::string RoadPath(RoadType id) { return "Roads/" + std::string(ToString(id)); }

// The name must match ToString exactly, capitals included. A new terrain must be added to this
// list before roads.json can use it.
std::optional<TerrainType> ParseTerrain(const std::string& name) {
    for (TerrainType t : {TerrainType::desert, TerrainType::cityNight, TerrainType::farm, TerrainType::cityDay})
        if (ToString(t) == name) return t;
    return std::nullopt;
}

// A missing key quietly gives the fallback; a value that is present but unreadable is logged
// first. `where` names the entry, so the message leads to the right place in the JSON.
Engine::Color ColorOf(const Json& item, const char* key, Engine::Color fallback, const std::string& where) {
    Engine::Color color = fallback;
    if (!item.contains(key)) return color;
    if (!item[key].is_string() || !Engine::TryParseHexColor(item[key].get<std::string>(), color)) {
        Engine::Log::Error(where + ": \"" + key + "\" must be a colour such as \"#RRGGBB\" or \"#RRGGBBAA\"");
        // Returns `fallback` and not `color`, since the parser was handed `color` to write into
        // before it failed.
        return fallback;
    }
    return color;
}

// Follows the same rule as ColorOf: silent when the key is missing, logged when the value is not a
// number. Ranges are left to the caller; PiecesOf checks lengths itself.
float NumberOf(const Json& item, const char* key, float fallback, const std::string& where) {
    if (!item.contains(key)) return fallback;
    if (!item[key].is_number()) {
        Engine::Log::Error(where + ": \"" + key + "\" must be a number");
        return fallback;
    }
    return item[key].get<float>();
}

// Each field's current value serves as its own fallback, so RoadStyle's defaults stand wherever
// the JSON says nothing. Something other than an object gives the default style.
RoadStyle ReadStyle(const Json& json, const std::string& where) {
    RoadStyle style;
    if (!json.is_object()) return style;
    style.asphalt = ColorOf(json, "asphalt", style.asphalt, where);
    style.patch = ColorOf(json, "patch", style.patch, where);
    style.marking = ColorOf(json, "marking", style.marking, where);
    style.centreLine = ColorOf(json, "centreLine", style.centreLine, where);
    style.shoulder = ColorOf(json, "shoulder", style.shoulder, where);
    style.rail = ColorOf(json, "rail", style.rail, where);
    style.railPost = ColorOf(json, "railPost", style.railPost, where);
    style.shoulderWidth = NumberOf(json, "shoulderWidth", style.shoulderWidth, where);
    style.glowingMarkings = json.value("glowingMarkings", false);
    // "gravel" is accepted but sets nothing, leaving RoadStyle's own default, and an unknown kind
    // is logged and does the same. "double" works this way for the centre line below.
    const std::string kind = json.value("shoulderKind", "gravel");
    if (kind == "kerb")
        style.shoulderKind = RoadStyle::Shoulder::Kerb;
    else if (kind != "gravel")
        Engine::Log::Error(where + ": shoulderKind \"" + kind + "\" is neither \"gravel\" nor \"kerb\"");
    const std::string centre = json.value("centre", "double");
    if (centre == "solid")
        style.centre = RoadStyle::CentreLine::Solid;
    else if (centre == "dashed")
        style.centre = RoadStyle::CentreLine::Dashed;
    else if (centre != "double")
        Engine::Log::Error(where + ": centre \"" + centre + "\" is not \"double\", \"solid\" or \"dashed\"");
    return style;
}

// The size test comes first so that socket[1] exists. The cast is needed because isdigit is
// undefined for negative char values.
bool ValidSocket(const std::string& socket) {
    return socket.size() >= 2 && SameDirectionLanes(socket) > 0 && std::isdigit(static_cast<unsigned char>(socket[1]));
}

// The road generator needs every end socket to start a group that holds a plain piece, and the road to start
// with "22n"; a set that breaks this would stall or cut the road short.
void CheckSet(const std::string& road, const std::set<std::string>& plainSockets, const std::set<std::string>& endSockets) {
    // These checks report problems and change nothing; the set is still used as it is.
    if (!plainSockets.contains("22n"))
        Engine::Log::Error("segments.json: set \"" + road + "\" has no plain \"22n\" piece; every road starts with \"22n\"");
    // A lane change from "22n" to "32n" makes "32n" an end socket, so the set also needs a plain
    // "32n" piece for the road to go on.
    for (const std::string& socket : endSockets)
        if (!plainSockets.contains(socket))
            Engine::Log::Error("segments.json: set \"" + road + "\" ends a piece with \"" + socket +
                               "\" but has no plain piece for it; add \"" + socket + "\" to its sockets");
}

// Makes one plain piece for every pair of socket and variant, so two sockets and three variants
// give six, then one piece per lane change. Invalid entries are logged and left out. The order of
// the result is the order in which templates join the set.
std::vector<RoadPiece> PiecesOf(const Json& set, const Json& variants, const std::string& road) {
    const std::string where = "segments.json: set \"" + road + "\"";
    std::vector<RoadPiece> pieces;
    for (const Json& socketJson : set.value("sockets", Json::array())) {
        // Anything but a string becomes an empty socket, which ValidSocket turns down, so a single
        // check covers both mistakes.
        const std::string socket = socketJson.is_string() ? socketJson.get<std::string>() : std::string();
        if (!ValidSocket(socket)) {
            Engine::Log::Error(where + ": socket \"" + socket + "\" must be two lane digits and a letter, such as \"22n\"");
            continue;
        }
        for (const Json& variant : variants) {
            RoadPiece piece;
            // Gives names such as "Highway 22n Straight". The name becomes part of the template's
            // resource path, so two variants with the same name would share one path.
            piece.name = road + " " + socket + " " + variant.value("name", "Straight");
            // Equal start and end sockets are what marks a piece as plain; BuildSegmentSets tests
            // for exactly this.
            piece.startSocket = piece.endSocket = socket;
            piece.length = NumberOf(variant, "length", piece.length, "segments.json: plainVariants");
            piece.patched = variant.value("patched", false);
            pieces.push_back(piece);
        }
    }
    for (const Json& change : set.value("laneChanges", Json::array())) {
        RoadPiece piece;
        piece.startSocket = change.value("from", "");
        piece.endSocket = change.value("to", "");
        // A change between equal sockets is refused because it would later be counted as a plain
        // piece.
        if (!ValidSocket(piece.startSocket) || !ValidSocket(piece.endSocket) || piece.startSocket == piece.endSocket) {
            Engine::Log::Error(where + ": lane change \"" + piece.startSocket + "\" to \"" + piece.endSocket +
                               "\" needs two different sockets such as \"22n\" and \"32n\"");
            continue;
        }
        piece.name = road + " " + piece.startSocket + " to " + piece.endSocket;
        piece.length = NumberOf(change, "length", 40.0f, where);
        pieces.push_back(piece);
    }
    // Runs last so that it covers plain pieces and lane changes alike. A variant with a bad length
    // is reported once for each socket that uses it.
    for (RoadPiece& piece : pieces)
        if (piece.length <= 0.0f) {
            Engine::Log::Error(where + ": \"" + piece.name + "\" needs a length above 0 m; it is made 25 m long");
            piece.length = 25.0f;
        }
    return pieces;
}

// Builds and registers the templates of each set; returns the segment set of each road.
std::map<RoadType, std::shared_ptr<RoadScriptableConfig>> BuildSegmentSets() {
    std::map<RoadType, std::shared_ptr<RoadScriptableConfig>> configs;
    Json data;
    // Without the file the map is empty, and each valid road in roads.json then reports that it
    // has no segment set.
    if (!LoadAssetJson("segments.json", data)) return configs;
    // With no variants listed, each socket still gets one straight piece 25 m long.
    const Json variants = data.value("plainVariants", Json::array({Json{{"name", "Straight"}, {"length", 25}}}));
    for (const Json& set : data.value("sets", Json::array())) {
        const std::string road = set.value("road", "");
        const auto id = ParseRoadType(road);
        if (!id) {
            Engine::Log::Error("segments.json: set for \"" + road + "\" names no road; use a RoadType name such as Highway");
            continue;
        }
        const RoadStyle style = ReadStyle(set.value("style", Json::object()), "segments.json: set \"" + road + "\"");
        // Made once per set and shared by its pieces.
        const RoadMaterials materials = RoadMaterials::From(style, road);
        const std::string folder = set.value("folder", "");

        auto config = std::make_shared<RoadScriptableConfig>();
        std::set<std::string> plainSockets, endSockets;
        for (const RoadPiece& piece : PiecesOf(set, variants, road)) {
            Engine::GameObject* templ = BuildRoadSegmentTemplate(piece, style, materials);
            config->templates.emplace_back(templ);
            Engine::Resources::RegisterTemplate("Road Sets/" + road + "/" + piece.name, templ);
            // A set with a folder has its templates registered a second time under that folder, so
            // the same object can be found by either path.
            if (!folder.empty()) Engine::Resources::RegisterTemplate(folder + "/" + piece.name, templ);
            if (piece.startSocket == piece.endSocket) plainSockets.insert(piece.startSocket);
            // Every piece counts here, plain ones too, while plainSockets takes just those whose
            // sockets match. CheckSet compares the two.
            endSockets.insert(piece.endSocket);
        }
        CheckSet(road, plainSockets, endSockets);
        // If two sets name the same road, the later one replaces the earlier in the map, though
        // the earlier templates stay registered unless a path is reused.
        configs[*id] = config;
    }
    return configs;
}

// Starts from RoadScriptableSetup's defaults and overwrites what the JSON gives. Minimum and
// maximum values are read one by one and not compared with each other.
std::shared_ptr<RoadScriptableSetup> ReadSetup(const Json& json, const std::string& where) {
    auto setup = std::make_shared<RoadScriptableSetup>();
    RoadScriptableSetup& s = *setup;
    // Pairs each JSON key with the address of its field, so one loop reads them all. The addresses
    // point into the object `setup` owns, which stays in place. A new number needs a field and a
    // row here.
    const std::pair<const char*, float*> values[] = {
        {"minCarSameLaneSpawnDelay", &s.minCarSameLaneSpawnDelay},
        {"maxCarSameLaneSpawnDelay", &s.maxCarSameLaneSpawnDelay},
        {"minCarSameLaneTargetSpawnDelay", &s.minCarSameLaneTargetSpawnDelay},
        {"maxCarSameLaneTargetSpawnDelay", &s.maxCarSameLaneTargetSpawnDelay},
        {"minCarOppositeLaneSpawnDelay", &s.minCarOppositeLaneSpawnDelay},
        {"maxCarOppositeLaneSpawnDelay", &s.maxCarOppositeLaneSpawnDelay},
        {"minCarOppositeLaneTargetSpawnDelay", &s.minCarOppositeLaneTargetSpawnDelay},
        {"maxCarOppositeLaneTargetSpawnDelay", &s.maxCarOppositeLaneTargetSpawnDelay},
        {"staticSpawnDuration", &s.staticSpawnDuration},
        {"spawnChangingDuration", &s.spawnChangingDuration},
        {"spawnZPositionOffset", &s.spawnZPositionOffset},
        {"minZOffset", &s.minZOffset},
        {"maxZOffset", &s.maxZOffset},
        {"minAutoChangeLaneDelay", &s.minAutoChangeLaneDelay},
        {"maxAutoChangeLaneDelay", &s.maxAutoChangeLaneDelay},
        {"speedMultiplier", &s.speedMultiplier},
        {"fogStart", &s.fogStart},
        {"fogEnd", &s.fogEnd},
    };
    if (!json.is_object()) return setup;
    for (const auto& [key, field] : values) *field = NumberOf(json, key, *field, where);
    s.fogColor = ColorOf(json, "fogColor", s.fogColor, where);
    return setup;
}

}  // namespace

void BuildRoadContent() {
    auto configs = BuildSegmentSets();
    Json data;
    if (!LoadAssetJson("roads.json", data)) return;
    for (const Json& item : data.value("roads", Json::array())) {
        const std::string idName = item.value("id", "");
        const auto id = ParseRoadType(idName);
        if (!id) {
            Engine::Log::Error("roads.json: \"" + idName + "\" is not a road id; use a RoadType name such as Highway");
            continue;
        }
        const std::string where = "roads.json: road \"" + idName + "\"";
        auto road = std::make_shared<RoadScriptable>();
        road->id = *id;
        road->name = item.value("name", idName);
        road->icon = item.value("icon", "");
        road->price = item.value("price", 0);
        road->isOpenByDefault = item.value("openByDefault", false);
        // A road that names no terrain is a desert. An unknown name is logged and leaves
        // terrainType at its default.
        const std::string terrain = item.value("terrain", "desert");
        if (auto t = ParseTerrain(terrain))
            road->terrainType = *t;
        else
            Engine::Log::Error(where + ": terrain \"" + terrain + "\" is not desert, cityNight, farm or cityDay");
        road->setup = ReadSetup(item.value("setup", Json::object()), where);
        // A road without a segment set is reported but still registered, with its config left as
        // it was created. Users of a road must allow for that.
        if (auto config = configs.find(*id); config != configs.end())
            road->config = config->second;
        else
            Engine::Log::Error(where + " has no segment set in segments.json");
        // Registered last, once the fields are filled in, under the path FindRoad uses.
        Engine::Resources::RegisterAsset(RoadPath(*id), road);
    }
}

// Returns null for a road that was never registered; the Exists check comes first so that
// LoadAsset is not asked for a missing path.
std::shared_ptr<RoadScriptable> FindRoad(RoadType id) {
    const std::string path = RoadPath(id);
    if (!Engine::Resources::Exists(path)) return nullptr;
    return Engine::Resources::LoadAsset<RoadScriptable>(path);
}

// Roads that were not registered are passed over, so the list may be shorter than kRoadTypes and
// holds no null entries.
std::vector<std::shared_ptr<RoadScriptable>> AllRoads() {
    std::vector<std::shared_ptr<RoadScriptable>> roads;
    for (RoadType id : kRoadTypes)
        if (auto road = FindRoad(id)) roads.push_back(std::move(road));
    return roads;
}

// Switches on linear fog with the neutral values above, then creates the generator's object in the
// given scene. The generator is returned so the caller can set it up further.
RoadGenerator* AddRoadToGameScene(Engine::Scene& scene) {
    Engine::RenderSettings::SetFog(true);
    Engine::RenderSettings::SetFogMode(Engine::FogMode::Linear);
    Engine::RenderSettings::SetFogColor(kSceneFogColor);
    Engine::RenderSettings::SetFogStartDistance(kSceneFogStart);
    Engine::RenderSettings::SetFogEndDistance(kSceneFogEnd);

    Engine::GameObject* go = Engine::GameObject::Create("RoadGenerator", &scene);
    auto* generator = go->AddComponent<RoadGenerator>();
    generator->drawDistance = 20;
    generator->guardRailsCoverage = 0.5f;
    generator->laneChanging = 5;
    return generator;
}

}  // namespace Korvane
