/*
 * Turns the JSON for one terrain into the environments whose props and effects line the road.
 * LoadEnvironments picks the terrain's list and ReadEnvironment handles one entry of it. ReadProps
 * runs the same loop for the three prop kinds, reading the shared fields first and then the kind's
 * own through a callback. Mistakes are logged with a path to the spot and defaults stay in place,
 * so a mistyped setting does not stop the load. The result holds at least one environment even
 * when the terrain has no usable list.
 */
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "game/content/scenery_parts.h"

namespace Korvane::Scenery {
namespace {

using Keys = std::initializer_list<std::string_view>;

// The keys ReadBase reads, common to the three prop kinds. Being a namespace-scope list, its
// backing array lives as long as the program, which a list returned from a function would not.
const Keys kBasePropKeys = {"templateName", "isGenerating", "offset", "randomRotation", "randomScale", "maxScale"};

bool Contains(Keys keys, const std::string& key) {
    for (std::string_view k : keys)
        if (k == key) return true;
    return false;
}

// A misspelt key would silently fall back to a default: name it instead.
void CheckKeys(const Json& json, Keys known, const std::string& where, Keys alsoKnown = {}) {
    for (const auto& item : json.items())
        if (!Contains(known, item.key()) && !Contains(alsoKnown, item.key()))
            Engine::Log::Error(where + ": unknown key \"" + item.key() + "\"");
}

// Accepts JSON booleans only: 1 or "true" in quotes is logged and the fallback kept.
bool ReadBool(const Json& json, const char* key, bool fallback, const std::string& where) {
    if (!json.contains(key)) return fallback;
    if (!json[key].is_boolean()) {
        Engine::Log::Error(where + ": \"" + key + "\" must be true or false");
        return fallback;
    }
    return json[key].get<bool>();
}

// The empty result is the failure signal: ReadProps drops a prop whose template name is empty. A
// missing key and a wrong type are reported alike.
std::string ReadString(const Json& json, const char* key, const std::string& where) {
    if (json.contains(key) && json[key].is_string()) return json[key].get<std::string>();
    Engine::Log::Error(where + ": \"" + key + "\" must name a template in \"Environment Props/\"");
    return {};
}

void ReadBase(const Json& json, EnvironmentProp& prop, const std::string& where) {
    prop.templateName = ReadString(json, "templateName", where);
    prop.isGenerating = ReadBool(json, "isGenerating", prop.isGenerating, where);
    prop.offset = ReadVector3(json, "offset", prop.offset, where);
    prop.randomRotation = ReadBool(json, "randomRotation", prop.randomRotation, where);
    prop.randomScale = ReadBool(json, "randomScale", prop.randomScale, where);
    prop.maxScale = ReadFloat(json, "maxScale", prop.maxScale, where);
}

// Prop must derive from EnvironmentProp, since ReadBase fills it through that base, and its
// defaults stand for keys the file omits. The callback gets the JSON entry, the prop and the path
// for messages. A missing list is no error and gives an empty result, because a prop kind is
// optional.
template <class Prop, class ReadOwn>
std::vector<Prop> ReadProps(const Json& environment, const char* key, const std::string& where, ReadOwn readOwn) {
    std::vector<Prop> out;
    if (!environment.contains(key)) return out;
    const Json& list = environment[key];
    if (!list.is_array()) {
        Engine::Log::Error(where + ": \"" + key + "\" must be a list");
        return out;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        // The index is the position in the file, not in the result, so messages stay right after a
        // skip: when entry 1 is dropped, the next is still reported as [2].
        const std::string at = where + "." + key + "[" + std::to_string(i) + "]";
        Prop prop;
        if (!list[i].is_object()) {
            Engine::Log::Error(at + " must be an object");
            continue;
        }
        ReadBase(list[i], prop, at);
        readOwn(list[i], prop, at);
        if (!prop.templateName.empty()) out.push_back(std::move(prop));
    }
    return out;
}

// An entry that is not an object yields a default environment, which the caller adds all the same,
// so the count matches the file's list.
RoadEnvironment ReadEnvironment(const Json& json, const std::string& where) {
    RoadEnvironment environment;
    if (!json.is_object()) {
        Engine::Log::Error(where + " must be an object");
        return environment;
    }
    CheckKeys(json, {"environmentName", "particleSistem", "randomProps", "groupProps", "linearProps"}, where);
    if (json.contains("environmentName") && json["environmentName"].is_string())
        environment.environmentName = json["environmentName"].get<std::string>();
    if (json.contains("particleSistem")) {
        // The effect template is looked up here and now, while props keep only their names. The
        // effects therefore have to be registered before environments are loaded. A missing key or
        // an explicit null leaves the default in place without a message.
        if (json["particleSistem"].is_string())
            environment.particleSistem = Engine::Resources::Load(kEnvironmentPropsFolder + json["particleSistem"].get<std::string>());
        else if (!json["particleSistem"].is_null())
            Engine::Log::Error(where + ": \"particleSistem\" must name an effect template or be null");
    }

    environment.randomProps = ReadProps<RandomProp>(json, "randomProps", where, [](const Json& j, RandomProp& p, const std::string& at) {
        CheckKeys(j, {"spawnProbability", "distanceFromRoad"}, at, kBasePropKeys);
        p.spawnProbability = ReadFloat(j, "spawnProbability", p.spawnProbability, at);
        p.distanceFromRoad = ReadFloat(j, "distanceFromRoad", p.distanceFromRoad, at);
    });
    environment.groupProps = ReadProps<GroupProp>(json, "groupProps", where, [](const Json& j, GroupProp& p, const std::string& at) {
        CheckKeys(j, {"spawnProbability", "groupMinSize", "groupMaxSize", "distanceFromRoad", "supportingTemplates"}, at, kBasePropKeys);
        p.spawnProbability = ReadFloat(j, "spawnProbability", p.spawnProbability, at);
        p.groupMinSize = ReadInt(j, "groupMinSize", p.groupMinSize, at);
        p.groupMaxSize = ReadInt(j, "groupMaxSize", p.groupMaxSize, at);
        // Checked once both sizes are read, so it also catches a file that gives only a minimum
        // above the default maximum. With 5 and 3 in the file, both become 5.
        if (p.groupMaxSize < p.groupMinSize) {
            Engine::Log::Error(at + ": \"groupMaxSize\" is below \"groupMinSize\"; using the minimum for both");
            p.groupMaxSize = p.groupMinSize;
        }
        p.distanceFromRoad = ReadFloat(j, "distanceFromRoad", p.distanceFromRoad, at);
        if (j.contains("supportingTemplates")) {
            if (!j["supportingTemplates"].is_array()) Engine::Log::Error(at + ": \"supportingTemplates\" must be a list of names");
            else
                for (const Json& name : j["supportingTemplates"])
                    if (name.is_string()) p.supportingTemplates.push_back(name.get<std::string>());
        }
    });
    environment.linearProps = ReadProps<LinearProp>(json, "linearProps", where, [](const Json& j, LinearProp& p, const std::string& at) {
        CheckKeys(j, {"lineIndex"}, at, kBasePropKeys);
        p.lineIndex = ReadInt(j, "lineIndex", p.lineIndex, at);
    });
    return environment;
}

}  // namespace

EnvironmentSet LoadEnvironments(const Json& data, TerrainType terrain) {
    EnvironmentSet set;
    const std::string where = "environments.json";
    if (data.contains("environmentLengthMinMax")) {
        const Json& range = data["environmentLengthMinMax"];
        // The range is taken whole or not at all: [3, "x"] leaves both defaults.
        if (range.is_array() && range.size() == 2 && range[0].is_number() && range[1].is_number())
            set.lengthMinMax = {range[0].get<float>(), range[1].get<float>()};
        else
            Engine::Log::Error(where + ": \"environmentLengthMinMax\" must be [min, max] in tiles");
    }
    const std::string terrainName(ToString(terrain));
    // Points into the caller's data, which saves copying the list, and stays null if a step of the
    // lookup fails. A missing list, a wrong type and an empty list then share one branch.
    const Json* list = nullptr;
    if (data.contains("terrains") && data["terrains"].is_object() && data["terrains"].contains(terrainName))
        list = &data["terrains"][terrainName];
    if (!list || !list->is_array() || list->empty()) {
        // The road asks the environment for every segment's effect, so there is always one.
        Engine::Log::Error(where + ": \"terrains." + terrainName + "\" must list at least one environment");
        set.environments.emplace_back();
        return set;
    }
    for (size_t i = 0; i < list->size(); ++i)
        set.environments.push_back(ReadEnvironment((*list)[i], where + " terrains." + terrainName + "[" + std::to_string(i) + "]"));
    return set;
}

}  // namespace Korvane::Scenery
