/*
 * Checks the designer JSON files against a table of rules and returns one readable line per
 * problem, changing nothing in the data. For each file the JSON is loaded, then every rule's path
 * is split into steps and walked down the tree, and the value at the end is tested for type and
 * range. Rules run in table order and only the first problem at a given place is kept, so a rule
 * for a container belongs before the rules for what it holds. Keys that no rule names are ignored.
 */
#include "game/content/designer_data_check.h"

#include <cmath>
#include <set>
#include <sstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/format.h"
#include "engine/math/color.h"
#include "game/content/assets_folder.h"
#include "engine/storage/json_file.h"

namespace Korvane {
namespace {

using Json = nlohmann::json;

// Selects the test made in Problem. Object and List judge only the container itself; what is
// inside needs rules of its own.
enum class Kind { Object, List, Number, Whole, Flag, Text, Colour, Numbers };

// One checked field. A path is dot-separated keys; "[]" after a key visits every element of that list and
// "*" every member of an object. Number and Whole check [lo, hi]; List checks its length in [lo, hi];
// Numbers is a list whose first `count` elements are numbers in [lo, hi] (a vector or a curve key).
struct Rule {
    // A view, not a copy: the text has to outlive the rule, which holds because the table is
    // written with string literals.
    std::string_view path;
    Kind kind;
    // Both ends are allowed values. For a List they are lengths, so lo = 0 accepts an empty list.
    double lo = 0, hi = 0;
    // Matters only when the path's last key is absent and has no "[]" after it. An optional field
    // may be left out, but if it is present it must still fit.
    bool required = false;
    int count = 0;
};

// The largest signed 32-bit integer, which a double holds exactly.
constexpr double kMaxPrice32 = 2147483647.0;
// Below 2^53 (about 9.007e15), so every whole number up to this limit is exact in a double and the
// whole-number test stays meaningful.
constexpr double kMaxPrice64 = 1e15;

// These helpers fill Rule by position, so its field order and theirs must change together. Kinds
// whose helper has no `required` parameter are always optional.
constexpr Rule Obj(std::string_view p, bool required = false) { return {p, Kind::Object, 0, 0, required}; }
constexpr Rule List(std::string_view p, double minLen, double maxLen, bool required = false) { return {p, Kind::List, minLen, maxLen, required}; }
constexpr Rule Num(std::string_view p, double lo, double hi) { return {p, Kind::Number, lo, hi}; }
constexpr Rule Whole(std::string_view p, double lo, double hi) { return {p, Kind::Whole, lo, hi}; }
constexpr Rule Flag(std::string_view p) { return {p, Kind::Flag}; }
constexpr Rule Text(std::string_view p, bool required = false) { return {p, Kind::Text, 0, 0, required}; }
constexpr Rule Colour(std::string_view p) { return {p, Kind::Colour}; }
// `false` is passed for `required` only to reach `count`, which comes after it in Rule.
constexpr Rule Numbers(std::string_view p, int count, double lo, double hi) { return {p, Kind::Numbers, lo, hi, false, count}; }

// The file name is relative to the assets folder and also starts each problem line for that file.
struct FileRules {
    std::string_view file;
    std::vector<Rule> rules;
};

// Ranges are wide enough for any sensible design and narrow enough that nothing built from them can hang,
// exhaust memory or overflow.
const std::vector<FileRules>& AllRules() {
    // Built on the first call and kept for the whole run, so the returned reference and the
    // pointers to its rules stay valid. Parents stand before children: if "cars" is a text,
    // List("cars") reports it with the list message, and the later "cars[]..." rules stop at the
    // same place without adding a line. If "cars" is absent, only the required List rule speaks.
    static const std::vector<FileRules> all = {
        {"cars.json",
         {List("cars", 1, 64, true), Text("cars[].id", true), Text("cars[].name"), Whole("cars[].price", 0, kMaxPrice64),
          Whole("cars[].gearbox", 1, 10), Num("cars[].acceleration", 0.1, 200), Num("cars[].secondsTo100", 0.5, 60),
          Num("cars[].topSpeed", 10, 600), Num("cars[].handling", 0, 100), Num("cars[].brakingPower", 0, 1000),
          Obj("cars[].fullyUpgraded"), Num("cars[].fullyUpgraded.acceleration", 0.1, 200),
          Num("cars[].fullyUpgraded.secondsTo100", 0.5, 60), Num("cars[].fullyUpgraded.topSpeed", 10, 600),
          Num("cars[].fullyUpgraded.handling", 0, 100), Num("cars[].fullyUpgraded.brakingPower", 0, 1000),
          Obj("cars[].body"), Num("cars[].body.length", 1, 20), Num("cars[].body.width", 0.5, 5), Num("cars[].body.height", 0.3, 6),
          Num("cars[].distanceToFrontWheels", 0, 10), Num("cars[].distanceToBackWheels", 0, 10), Num("cars[].bodyWidth", 0.5, 5),
          Colour("cars[].defaultColor"), Text("cars[].defaultWheels"), Num("cars[].wheelScale", 0.1, 5),
          List("cars[].paints", 0, 256), Text("cars[].paints[]", true), List("cars[].uniquePaints", 0, 256),
          Text("cars[].uniquePaints[]", true), List("cars[].wheels", 0, 256), Text("cars[].wheels[]", true), Flag("cars[].useForAI"),
          Num("cars[].bodyAIExtraWidth", 0, 5),
          List("cars[].engineUpgrades", 0, 50), Whole("cars[].engineUpgrades[].price", 0, kMaxPrice32),
          Num("cars[].engineUpgrades[].acceleration", 0, 200), Num("cars[].engineUpgrades[].topSpeed", 0, 600),
          Num("cars[].engineUpgrades[].secondsTo100Bonus", -60, 60),
          List("cars[].handlingUpgrades", 0, 50), Whole("cars[].handlingUpgrades[].price", 0, kMaxPrice32),
          Num("cars[].handlingUpgrades[].bonus", -100, 100),
          List("cars[].brakingPowerUpgrades", 0, 50), Whole("cars[].brakingPowerUpgrades[].price", 0, kMaxPrice32),
          Num("cars[].brakingPowerUpgrades[].bonus", -1000, 1000)}},
        {"curves.json",
         {List("speedTorque", 1, 256, true), Numbers("speedTorque[]", 2, -1e6, 1e6), List("gearsDistribution", 1, 256, true),
          Numbers("gearsDistribution[]", 2, -1e6, 1e6), List("steerDistribution", 1, 256, true),
          Numbers("steerDistribution[]", 2, -1e6, 1e6)}},
        {"environments.json",
         {Numbers("environmentLengthMinMax", 2, 1, 10000), Obj("terrains", true), List("terrains.*", 0, 64),
          Text("terrains.*[].environmentName", true), Text("terrains.*[].particleSistem"),
          List("terrains.*[].randomProps", 0, 256), Text("terrains.*[].randomProps[].templateName", true),
          Num("terrains.*[].randomProps[].spawnProbability", 0, 100), Num("terrains.*[].randomProps[].distanceFromRoad", -1000, 1000),
          Num("terrains.*[].randomProps[].maxScale", 0, 100), Numbers("terrains.*[].randomProps[].offset", 3, -1000, 1000),
          Flag("terrains.*[].randomProps[].randomRotation"), Flag("terrains.*[].randomProps[].randomScale"),
          List("terrains.*[].groupProps", 0, 256), Text("terrains.*[].groupProps[].templateName", true),
          Num("terrains.*[].groupProps[].spawnProbability", 0, 100), Num("terrains.*[].groupProps[].distanceFromRoad", -1000, 1000),
          Whole("terrains.*[].groupProps[].groupMinSize", 0, 100), Whole("terrains.*[].groupProps[].groupMaxSize", 0, 100),
          Num("terrains.*[].groupProps[].maxScale", 0, 100), List("terrains.*[].groupProps[].supportingTemplates", 0, 64),
          Text("terrains.*[].groupProps[].supportingTemplates[]", true), List("terrains.*[].linearProps", 0, 256),
          Text("terrains.*[].linearProps[].templateName", true), Whole("terrains.*[].linearProps[].lineIndex", -64, 64),
          Numbers("terrains.*[].linearProps[].offset", 3, -1000, 1000)}},
        {"materials.json",
         {List("materials", 1, 256, true), Text("materials[].name", true), Colour("materials[].color"),
          Num("materials[].smoothness", 0, 1), Num("materials[].metallic", 0, 1), Text("paintMaterial", true)}},
        {"roads.json",
         {List("roads", 1, 64, true), Text("roads[].id", true), Text("roads[].name"), Text("roads[].icon"),
          Whole("roads[].price", 0, kMaxPrice32), Flag("roads[].openByDefault"), Text("roads[].terrain"), Obj("roads[].setup"),
          Colour("roads[].setup.fogColor"), Num("roads[].setup.fogStart", 0, 100000), Num("roads[].setup.fogEnd", 0, 100000),
          Num("roads[].setup.minAutoChangeLaneDelay", 0, 3600), Num("roads[].setup.maxAutoChangeLaneDelay", 0, 3600),
          Num("roads[].setup.minCarSameLaneSpawnDelay", 0, 3600), Num("roads[].setup.maxCarSameLaneSpawnDelay", 0, 3600),
          Num("roads[].setup.minCarSameLaneTargetSpawnDelay", 0, 3600), Num("roads[].setup.maxCarSameLaneTargetSpawnDelay", 0, 3600),
          Num("roads[].setup.minCarOppositeLaneSpawnDelay", 0, 3600), Num("roads[].setup.maxCarOppositeLaneSpawnDelay", 0, 3600),
          Num("roads[].setup.minCarOppositeLaneTargetSpawnDelay", 0, 3600),
          Num("roads[].setup.maxCarOppositeLaneTargetSpawnDelay", 0, 3600), Num("roads[].setup.minZOffset", -10000, 10000),
          Num("roads[].setup.maxZOffset", -10000, 10000), Num("roads[].setup.spawnZPositionOffset", -10000, 10000),
          Num("roads[].setup.spawnChangingDuration", 0, 100000), Num("roads[].setup.staticSpawnDuration", 0, 100000),
          Num("roads[].setup.speedMultiplier", 0, 100)}},
        {"screen_effects.json",
         {Num("maxShake", 0, 100), Num("maxFrequency", 0, 1000), Num("maxWarp", 0, 1000), Obj("shakeAmplitudeCurve"),
          List("shakeAmplitudeCurve.keys", 1, 256), Num("shakeAmplitudeCurve.keys[].t", -1e6, 1e6),
          Num("shakeAmplitudeCurve.keys[].v", -1e6, 1e6), Num("shakeAmplitudeCurve.keys[].in", -1e6, 1e6),
          Num("shakeAmplitudeCurve.keys[].out", -1e6, 1e6), Obj("warpCurve"), List("warpCurve.keys", 1, 256),
          Num("warpCurve.keys[].t", -1e6, 1e6), Num("warpCurve.keys[].v", -1e6, 1e6), Num("warpCurve.keys[].in", -1e6, 1e6),
          Num("warpCurve.keys[].out", -1e6, 1e6), List("screenFovCurve", 1, 256), Numbers("screenFovCurve[]", 2, -1e6, 1e6),
          List("screenShakeCurve", 1, 256), Numbers("screenShakeCurve[]", 2, -1e6, 1e6), Obj("noiseProfile"),
          List("noiseProfile.position", 0, 3), List("noiseProfile.position[]", 0, 16),
          Numbers("noiseProfile.position[][]", 2, -1e6, 1e6), List("noiseProfile.orientation", 0, 3),
          List("noiseProfile.orientation[]", 0, 16), Numbers("noiseProfile.orientation[][]", 2, -1e6, 1e6)}},
        {"segments.json",
         {List("plainVariants", 1, 64), Text("plainVariants[].name"), Whole("plainVariants[].length", 1, 1000),
          Flag("plainVariants[].patched"), List("sets", 1, 64, true), Text("sets[].road", true), Text("sets[].folder"),
          List("sets[].sockets", 1, 64), Text("sets[].sockets[]", true), List("sets[].laneChanges", 0, 64),
          Text("sets[].laneChanges[].from", true), Text("sets[].laneChanges[].to", true),
          Whole("sets[].laneChanges[].length", 1, 1000), Obj("sets[].style"), Colour("sets[].style.asphalt"),
          Colour("sets[].style.marking"), Colour("sets[].style.centreLine"), Colour("sets[].style.patch"),
          Colour("sets[].style.rail"), Colour("sets[].style.railPost"), Colour("sets[].style.shoulder"),
          Text("sets[].style.centre"), Text("sets[].style.shoulderKind"), Num("sets[].style.shoulderWidth", 0, 50),
          Flag("sets[].style.glowingMarkings")}},
        {"terrain.json",
         {Obj("generator", true), Numbers("generator.position", 3, -10000, 10000), Numbers("generator.scale", 3, 0.01, 100),
          Whole("generator.meshWidth", 1, 256), Whole("generator.meshLength", 1, 256), Whole("generator.drawDistance", 1, 64),
          Whole("generator.heightMultiplyer", 0, 1000), Colour("generator.sand"), Obj("generator.noise"),
          Num("generator.noise.scale", 0.0001, 100000), Whole("generator.noise.octaves", 1, 16),
          Num("generator.noise.persistance", 0, 1), Num("generator.noise.lacunarity", 1, 16),
          Whole("generator.noise.seed", -2147483648.0, 2147483647.0), Numbers("generator.noise.offset", 3, -1e6, 1e6),
          Obj("city"), Num("city.patchOffset", 1, 10000), Numbers("city.parentPosition", 3, -10000, 10000),
          Num("city.kerb", 0, 1000), Num("city.buildingLine", 0, 1000), Obj("city.day"), Obj("city.night"),
          List("city.day.facades", 1, 64), Colour("city.day.facades[]"), Colour("city.day.glass"), Colour("city.day.pavement"),
          Colour("city.day.ground"), Colour("city.day.lampPole"), Colour("city.day.lamp"), Colour("city.day.roofTop"),
          List("city.night.facades", 1, 64), Colour("city.night.facades[]"), Colour("city.night.pavement"),
          Colour("city.night.ground"), Colour("city.night.lampPole"), Colour("city.night.roofTop"),
          Colour("city.night.litWindow"), Colour("city.night.darkWindow"), List("city.blocks", 1, 64), List("city.blocks[].left", 0, 64),
          Numbers("city.blocks[].left[]", 3, 0.1, 1000), List("city.blocks[].right", 0, 64),
          Numbers("city.blocks[].right[]", 3, 0.1, 1000), Obj("farm"), Num("farm.patchOffset", 1, 10000),
          Numbers("farm.parentPosition", 3, -10000, 10000), Num("farm.fence", 0, 1000), List("farm.blocks", 1, 64),
          Obj("farm.blocks[].barn"), Num("farm.blocks[].barn.side", -1, 1), Num("farm.blocks[].barn.z", -10000, 10000),
          Num("farm.blocks[].barn.distance", 0, 1000), Flag("farm.blocks[].barn.silo"), Obj("farm.blocks[].fields"),
          List("farm.blocks[].fields.left", 0, 64), Colour("farm.blocks[].fields.left[]"), List("farm.blocks[].fields.right", 0, 64),
          Colour("farm.blocks[].fields.right[]"), List("farm.blocks[].trees", 0, 256), Numbers("farm.blocks[].trees[]", 2, -10000, 10000),
          List("farm.blocks[].hayBales", 0, 256), Numbers("farm.blocks[].hayBales[]", 2, -10000, 10000), Obj("farm.river"),
          Num("farm.river.side", -1, 1), Num("farm.river.distance", 0, 1000), Num("farm.river.width", 0.1, 1000),
          Num("farm.river.level", -10, 10), Colour("farm.river.colour"), Colour("farm.river.bank"),
          Whole("farm.river.meshWidth", 2, 256), Whole("farm.river.meshHeight", 2, 256), Num("farm.river.scale", 0.0001, 100000),
          Whole("farm.river.octaves", 1, 16), Num("farm.river.persistance", 0, 1), Num("farm.river.lacunarity", 1, 16),
          Whole("farm.river.seed", -2147483648.0, 2147483647.0), Numbers("farm.river.noiseDirection", 2, -1000, 1000),
          Num("farm.river.noiseEffectScale", 0, 100), Flag("farm.river.applyNoiseEffect"), Num("farm.river.scrollSpeed", -100, 100),
          Obj("sky"), Num("sky.rotation", -360, 360), List("lights", 0, 16), Colour("lights[].directionalLight"),
          Colour("lights[].skybox")}},
        {"traffic.json",
         {List("trafficCars", 1, 64, true), Text("trafficCars[].name", true), Text("trafficCars[].kind", true),
          Num("trafficCars[].length", 1, 30), Num("trafficCars[].width", 0.5, 5), Num("trafficCars[].height", 0.5, 6),
          Num("trafficCars[].wheelRadius", 0.1, 2), Num("trafficCars[].wheelWidth", 0.05, 1),
          Num("trafficCars[].distanceToFrontWheels", 0, 15), Num("trafficCars[].distanceToBackWheels", 0, 15),
          Num("trafficCars[].bodyAIExtraWidth", 0, 5), List("trafficCars[].colors", 0, 64), Colour("trafficCars[].colors[]")}},
        {"tunings.json",
         {List("paints", 0, 256), Text("paints[].id", true), Text("paints[].name"), Whole("paints[].price", 0, kMaxPrice32),
          Colour("paints[].color"), List("palettePaints", 0, 256), Text("palettePaints[].id", true),
          Whole("palettePaints[].price", 0, kMaxPrice32), List("uniquePaints", 0, 256), Text("uniquePaints[].id", true),
          Whole("uniquePaints[].price", 0, kMaxPrice32), Obj("uniquePaints[].material"), Colour("uniquePaints[].material.color"),
          List("wheels", 0, 256), Text("wheels[].id", true), Whole("wheels[].price", 0, kMaxPrice32), Flag("wheels[].openByDefault"),
          Num("wheels[].radius", 0.05, 2), Whole("wheels[].spokes", 0, 64), Colour("wheels[].rim")}},
        {"tutorial.json",
         {Obj("steps", true), Obj("steps.*"), Text("steps.*.title"), Text("steps.*.text"), Text("steps.*.button")}},
    };
    return all;
}

// Gives the offending value as a single line of at most 40 bytes: anything longer is cut to 37
// plus three dots. The `replace` handler matters because dump would otherwise throw on text that
// is not valid UTF-8, and a bad value must not stop the check.
std::string Shown(const Json& value) {
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// Worded to fit after both "must hold" for list lengths and "must be a number" for values.
std::string RangeText(double lo, double hi) { return "from " + Engine::Format(lo, "G") + " to " + Engine::Format(hi, "G"); }

// What the rule allows, or empty when the value fits.
std::string Problem(const Rule& rule, const Json& v) {
    switch (rule.kind) {
        case Kind::Object:
            return v.is_object() ? "" : "must be an object {...}";
        case Kind::List:
            if (!v.is_array()) return "must be a list [...]";
            // The length is compared as a double; the limits are small enough for that to be
            // exact.
            if (v.size() < rule.lo || v.size() > rule.hi) return "must hold " + RangeText(rule.lo, rule.hi) + " entries";
            return "";
        case Kind::Number:
        case Kind::Whole: {
            // The type test has to come first, since get<double> throws on a value that is not a
            // number. Infinity and NaN are turned away here too.
            const bool number = v.is_number() && std::isfinite(v.get<double>());
            const double x = number ? v.get<double>() : 0.0;
            // For a Whole from 1 to 10, both 5 and 5.0 fit, 5.5 fails the floor test and 11 fails
            // the range. The 0.0 put in for a non-number is never accepted, because `number` is
            // tested first.
            const bool fits = number && x >= rule.lo && x <= rule.hi && (rule.kind == Kind::Number || std::floor(x) == x);
            if (fits) return "";
            return std::string(rule.kind == Kind::Whole ? "must be a whole number " : "must be a number ") + RangeText(rule.lo, rule.hi);
        }
        case Kind::Flag:
            return v.is_boolean() ? "" : "must be true or false";
        case Kind::Text:
            // An empty text is a problem even in an optional field; to leave such a field unset,
            // omit its key. get_ref throws on another type, so is_string must be asked first.
            return v.is_string() && !v.get_ref<const std::string&>().empty() ? "" : "must be a non-empty text \"...\"";
        case Kind::Colour: {
            // Only the success of the parse counts; the parsed colour is dropped.
            Engine::Color c;
            return v.is_string() && Engine::TryParseHexColor(v.get_ref<const std::string&>(), c) ? "" : "must be a colour \"#RRGGBB\"";
        }
        case Kind::Numbers: {
            std::string want = "must be a list of " + std::to_string(rule.count) + " numbers each " + RangeText(rule.lo, rule.hi);
            // A shorter list fails, while extra entries are not looked at: with count 3, [1, 2] is
            // refused and [1, 2, 3, 4] is judged by its first three.
            if (!v.is_array() || v.size() < static_cast<size_t>(rule.count)) return want;
            for (int i = 0; i < rule.count; ++i) {
                const Json& e = v[static_cast<size_t>(i)];
                // One bad element fails the list as a whole, so the report names the list and
                // shows its contents rather than the element's index.
                if (!e.is_number() || !std::isfinite(e.get<double>()) || e.get<double>() < rule.lo || e.get<double>() > rule.hi)
                    return want;
            }
            return "";
        }
    }
    // Reached only by a kind without a case above. Empty means "fits", so a new Kind needs its own
    // case or its rules would accept everything.
    return "";
}

// One key of a split path. "cars[].body.length" becomes cars with 1 list, then body and length
// with 0.
struct Step {
    std::string key;  // "*" is every member
    int lists = 0;    // how many "[]" follow the key
};

// Splits at the dots, then strips the list marks from each part. A key that itself contains a dot
// therefore cannot be named in a path, though "*" still visits it.
std::vector<Step> Steps(std::string_view path) {
    std::vector<Step> steps;
    std::istringstream in{std::string(path)};
    std::string part;
    while (std::getline(in, part, '.')) {
        Step s;
        // Loops because lists can be nested: "position[][]" leaves the key "position" with lists =
        // 2.
        while (part.size() >= 2 && part.ends_with("[]")) {
            ++s.lists;
            part.resize(part.size() - 2);
        }
        s.key = part;
        steps.push_back(s);
    }
    return steps;
}

// Applies the rules of one file. Apply sets the current rule and its steps, then Walk and Descend
// call each other down the tree, reading both from the fields. The output vector is borrowed and
// must outlive the checker.
class Checker {
public:
    Checker(std::string_view file, std::vector<std::string>& out) : file_(file), out_(out) {}

    // Starts at the root with an empty place name; each call replaces the rule and steps, while
    // the places already reported carry over to the next rule.
    void Apply(const Json& root, const Rule& rule) {
        rule_ = &rule;
        steps_ = Steps(rule.path);
        Walk(root, 0, "");
    }

private:
    // `found` is null when there is no value worth showing, as for a missing key.
    void Report(const std::string& where, const std::string& what, const Json* found) {
        std::string line = std::string(file_) + ": " + where + ": " + what;
        if (found) line += " (found " + Shown(*found) + ")";
        // Keyed by place alone, not by message, so the first problem at a place hides later ones
        // there. "cars[0].price" and "cars[1].price" are different places and are both reported.
        if (seen_.insert(where).second) out_.push_back(line);
    }

    // `i` is the next step to take, `node` the value reached so far and `at` its place as shown to
    // the designer. One path can end at many values, each checked on its own.
    void Walk(const Json& node, size_t i, const std::string& at) {
        // All steps are used up, so this is the value the rule is about.
        if (i == steps_.size()) {
            if (std::string why = Problem(*rule_, node); !why.empty()) Report(at, why, &node);
            return;
        }
        // A further key can only be looked up in an object. This also catches list elements, which
        // may have no Obj rule: a bare 5 in "cars" is reported as "cars[0]". At the root the value
        // is not shown, as it would be the whole file.
        if (!node.is_object()) {
            Report(at.empty() ? "the file" : at, "must be an object {...}", at.empty() ? nullptr : &node);
            return;
        }
        const Step& step = steps_[i];
        if (step.key == "*") {
            // An object without members gives nothing to visit and so passes.
            for (const auto& [key, child] : node.items()) Descend(child, i, Join(at, key), step.lists);
            return;
        }
        const std::string here = Join(at, step.key);
        if (!node.contains(step.key)) {
            // A car without "id" gets "cars[0].id: is missing". A car without "body" passes
            // "cars[].body.length" silently, because the walk ends at "body", before the last
            // step; a missing parent is left to its own rule. A key holding null counts as present
            // and fails the type test instead.
            if (i + 1 == steps_.size() && step.lists == 0 && rule_->required) Report(here, "is missing", nullptr);
            return;
        }
        // Reading an absent key through a const Json is undefined behaviour, so this must stay
        // below the contains test.
        Descend(node[step.key], i, here, step.lists);
    }

    // Walks the "[]" levels of one step, then the next step.
    void Descend(const Json& node, size_t i, const std::string& at, int lists) {
        // Only here does the walk move on to the next step; while list levels remain, `i` stays
        // the same.
        if (lists == 0) {
            Walk(node, i + 1, at);
            return;
        }
        if (!node.is_array()) {
            Report(at, "must be a list [...]", &node);
            return;
        }
        // For "noiseProfile.position[][]" the count goes 2, 1, 0 and the places read like
        // "noiseProfile.position[0][1]". An empty list passes here; a minimum length is the List
        // rule's concern.
        for (size_t k = 0; k < node.size(); ++k) Descend(node[k], i, at + "[" + std::to_string(k) + "]", lists - 1);
    }

    // The root's place is empty, so the first key gets no leading dot.
    static std::string Join(const std::string& at, const std::string& key) { return at.empty() ? key : at + "." + key; }

    std::string_view file_;
    std::vector<std::string>& out_;
    // Places already reported in this file, across all its rules.
    std::set<std::string> seen_;
    // Borrowed from the caller and set by Apply before any walk reads it.
    const Rule* rule_ = nullptr;
    std::vector<Step> steps_;
};

}  // namespace

// An empty result means that every file loaded and no rule was broken. Problems come in table
// order: by file, then by rule.
std::vector<std::string> CheckDesignerData() {
    std::vector<std::string> problems;
    for (const FileRules& file : AllRules()) {
        Json root;
        std::string error;
        const std::string path = AssetsFolder() + "/" + std::string(file.file);
        // An unreadable file costs one line and its rules are skipped, but the remaining files are
        // still checked.
        if (!Engine::LoadJsonFile(path, root, &error)) {
            problems.push_back(std::string(file.file) + ": could not be read: " + error);
            continue;
        }
        // A new checker per file, because the reported places do not include the file name: the
        // same path in two files must be able to give two lines.
        Checker checker(file.file, problems);
        for (const Rule& rule : file.rules) checker.Apply(root, rule);
    }
    return problems;
}

}  // namespace Korvane
