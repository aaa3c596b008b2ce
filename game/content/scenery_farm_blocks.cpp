/*
 * Builds farm block templates: stretches of countryside running along z, with fences, fields,
 * barns, trees, hay and an optional river. BuildFarmBlocks first settles one layout and one river
 * for all blocks, because the fields must know where the river begins. Each block then gets its
 * parts from its own JSON and is registered under "Farm/". The helpers collect shapes in mesh
 * builders and attach one part per material to the block's root. A side is a sign of -1 or 1
 * multiplied into x, so distances are given as positive numbers from the road's centre line.
 */
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/scenery_meshes.h"
#include "game/content/scenery_parts.h"
#include "game/content/surface_textures.h"
#include "game/world/offset_scroller.h"
#include "game/world/water_simulator.h"

namespace Korvane::Scenery {
namespace {

using Engine::Vector3;

constexpr const char* kVerge = "#6E9A48";
constexpr const char* kFenceWood = "#8A6B48";
constexpr const char* kBarnRed = "#9E2F27";
constexpr const char* kBarnRoof = "#4A3B36";
constexpr const char* kTrim = "#E9E4D8";
constexpr const char* kSilo = "#A9ADB0";
constexpr const char* kSiloRoof = "#7C8286";
constexpr const char* kTrunk = "#5C4330";
constexpr const char* kLeaves = "#4F7F3A";
constexpr const char* kPine = "#3C6634";
constexpr const char* kHay = "#D2B25C";

// One layout serves all blocks. Without a river its values stay 0, and since a side of 0 equals
// neither -1 nor 1, Fields lets both sides run to fieldsEnd.
struct FarmLayout {
    float blockLength = 100.0f;
    // From the road's centre line: the fence, and how far the fields reach.
    float fence = 14.0f;
    float fieldsEnd = 110.0f;
    float rowSpacing = 2.5f;
    // The river's side (-1 left, 1 right, 0 none) and its banks' distances from the centre line.
    float riverSide = 0.0f;
    float riverInner = 0.0f;
    float riverOuter = 0.0f;
};

// Read once and reused for each block. The JSON and its message path are kept as well, because
// SetUpWater reads the wave keys from them later.
struct River {
    float side = -1.0f;
    float distance = 48.0f;
    float width = 18.0f;
    float level = 0.25f;
    std::string colour = "#3E7FA6";
    std::string bank = "#5E6B3A";
    float scrollSpeed = 0.15f;
    int meshWidth = 10;
    int meshHeight = 10;
    Json json;
    std::string where;
};

// The farm's river: one water surface per block, running the block's length beside the fields.
std::optional<River> ReadRiver(const Json& farm, const std::string& where) {
    if (!farm.contains("river")) return std::nullopt;
    River r;
    r.json = farm["river"];
    r.where = where + ".river";
    const Json& json = r.json;
    // Reduced to exactly -1 or 1, because Fields compares it with its own sign by equality. A
    // value of 0 counts as right, a missing key as left.
    r.side = ReadFloat(json, "side", r.side, r.where) < 0.0f ? -1.0f : 1.0f;
    r.distance = ReadFloat(json, "distance", r.distance, r.where);
    r.width = ReadFloat(json, "width", r.width, r.where);
    r.level = ReadFloat(json, "level", r.level, r.where);
    r.colour = json.value("colour", r.colour);
    r.bank = json.value("bank", r.bank);
    r.scrollSpeed = ReadFloat(json, "scrollSpeed", r.scrollSpeed, r.where);
    r.meshWidth = ReadInt(json, "meshWidth", r.meshWidth, r.where);
    r.meshHeight = ReadInt(json, "meshHeight", r.meshHeight, r.where);
    // Protects the divisions by vertices minus one in AddRiver. One failure resets both grid
    // sizes, but a usable width is kept: a river 18 wide with a single column becomes 10 x 10 and
    // stays 18 wide, while a width of 0 becomes 1.
    if (r.meshWidth < 2 || r.meshHeight < 2 || r.width <= 0.0f) {
        Engine::Log::Error(r.where + ": the river needs a width above 0 and at least 2 x 2 vertices; using 10 x 10");
        r.meshWidth = r.meshHeight = 10;
        r.width = std::max(r.width, 1.0f);
    }
    return r;
}

// The grid size comes from the checked River fields rather than from the JSON again, so it agrees
// with the scale AddRiver works out from them. Wave keys that are absent keep the component's own
// values.
void SetUpWater(WaterSimulator& w, const River& river) {
    const Json& json = river.json;
    const std::string& at = river.where;
    w.mesh_width = river.meshWidth;
    w.mesh_height = river.meshHeight;
    w.scale = ReadFloat(json, "scale", w.scale, at);
    w.octaves = ReadInt(json, "octaves", w.octaves, at);
    w.persistance = ReadFloat(json, "persistance", w.persistance, at);
    w.lacunarity = ReadFloat(json, "lacunarity", w.lacunarity, at);
    w.seed = ReadInt(json, "seed", w.seed, at);
    if (json.contains("noiseDirection")) {
        const Json& d = json["noiseDirection"];
        if (d.is_array() && d.size() == 2 && d[0].is_number() && d[1].is_number())
            w.noise_direction = {d[0].get<float>(), d[1].get<float>()};
        else
            Engine::Log::Error(at + ": \"noiseDirection\" must be two numbers [x, y]; the waves stand still");
    }
    w.noise_effect_scale = ReadFloat(json, "noiseEffectScale", w.noise_effect_scale, at);
    w.applyNoiseEffect = json.value("applyNoiseEffect", w.applyNoiseEffect);
}

void AddRiver(Engine::GameObject* root, const River& river, const FarmLayout& layout, MaterialSet& m,
              const std::shared_ptr<Engine::Material>& water) {
    SceneryMeshBuilder bed;
    // The bank is 2 m wider than the water, and its top lies at y = 0. With the default distance
    // of 48 and width of 18 it covers 38 to 58. The fields on that side stop at 39 - 1 = 38, so
    // the two meet without a gap.
    bed.Box({river.side * river.distance, -0.03f, layout.blockLength * 0.5f}, {river.width + 2.0f, 0.06f, layout.blockLength});
    AddMeshPart(root, "River Bank", bed.Build("River Bank"), m.Lit(river.bank, 0.05f));

    // Placed at the block's midpoint and raised to the water level. For the scale below, ten
    // vertices make nine steps, so the defaults give 18 / 9 = 2 across and 100 / 9 = 11.11 along.
    Engine::GameObject* surface = TemplateParts::Child(root, "River", {river.side * river.distance, river.level, layout.blockLength * 0.5f});
    // The grid is one unit per vertex step; stretched here to the river's width and the block's length.
    surface->transform()->SetLocalScale({river.width / static_cast<float>(river.meshWidth - 1), 1.0f,
                                         layout.blockLength / static_cast<float>(river.meshHeight - 1)});
    auto* w = surface->AddComponent<WaterSimulator>();
    SetUpWater(*w, river);
    // The simulator and the renderer are handed the same material, and so is the river of each
    // other block.
    w->mesh_material = water;
    surface->AddComponent<Engine::MeshRenderer>()->SetMaterial(water);
    surface->AddComponent<OffsetScroller>()->scrollSpeed = river.scrollSpeed;
}

std::shared_ptr<Engine::Material> WaterMaterial(const River& river, const std::string& where) {
    auto material = std::make_shared<Engine::Material>();
    material->name = "River Water";
    material->color = ParseColor(river.colour, where + ".river.colour");
    material->smoothness = 0.85f;
    material->mainTexture = SurfaceTextures::Water();
    // The grid's uv spans the river once; ripples every few metres across and along.
    material->mainTextureScale = {3.0f, 12.0f};
    return material;
}

std::string Darker(const std::string& hex, const std::string& where) {
    const Engine::Color c = ParseColor(hex, where);
    // Room for "#", six digits and the terminator, which is enough while channels lie between 0
    // and 1.
    char text[8];
    auto channel = [](float v) { return static_cast<int>(v * 0.72f * 255.0f + 0.5f); };
    std::snprintf(text, sizeof text, "#%02X%02X%02X", channel(c.r), channel(c.g), channel(c.b));
    return text;
}

// Lays each side's colours out as strips one after another along z, the first at the block's
// start. A side that is absent stays empty without a message.
void Fields(Engine::GameObject* root, const Json& block, const FarmLayout& layout, MaterialSet& m, const std::string& where) {
    if (!block.contains("fields")) return;
    const Json& fields = block["fields"];
    for (const auto& [side, sign] : {std::pair<const char*, float>{"left", -1.0f}, {"right", 1.0f}}) {
        if (!fields.contains(side)) continue;
        const Json& colours = fields[side];
        if (!colours.is_array() || colours.empty()) {
            Engine::Log::Error(where + ": \"fields." + side + "\" must list field colours");
            continue;
        }
        // The colours share the block's length equally: four of them on 100 give fields 25 long,
        // starting at 0, 25, 50 and 75.
        const float length = layout.blockLength / static_cast<float>(colours.size());
        const float inner = layout.fence + 1.0f;
        // Fields on the river's side stop at its bank.
        const float end = layout.riverSide == sign ? layout.riverInner - 1.0f : layout.fieldsEnd;
        const float width = end - inner;
        // A river near the road can leave no room. At distance 20 and width 18 its inner edge is
        // 11 and the fields would end at 10, short of their start at 15, so this side gets none.
        if (width <= 0.0f) continue;
        for (size_t f = 0; f < colours.size(); ++f) {
            // A skipped entry leaves its strip bare. The others keep their places, because z0
            // comes from the index and not from a running total.
            if (!colours[f].is_string()) continue;
            const std::string colour = colours[f].get<std::string>();
            const float z0 = length * static_cast<float>(f);
            SceneryMeshBuilder soil, crops;
            soil.Box({sign * (inner + width * 0.5f), -0.05f, z0 + length * 0.5f}, {width, 0.1f, length});
            // Rows begin half a spacing in from the inner edge: 16.25, 18.75 and so on. With the
            // default river the end is 38, so nine rows fit, the last at 36.25. Each row is a
            // metre shorter than its field, which leaves half a metre bare at both ends.
            for (float x = inner + layout.rowSpacing * 0.5f; x < end; x += layout.rowSpacing)
                crops.Box({sign * x, 0.15f, z0 + length * 0.5f}, {0.7f, 0.3f, length - 1.0f});
            const std::string name = std::string(side) + " Field " + std::to_string(f + 1);
            // The soil gets the darkened colour and the crops the listed one, so the rows stand
            // out although both use the same texture.
            AddMeshPart(root, name, soil.Build(name), m.Textured(Darker(colour, where), SurfaceTextures::Field(), 4.0f, 0.05f));
            AddMeshPart(root, name + " Crops", crops.Build(name + " Crops"), m.Textured(colour, SurfaceTextures::Field(), 4.0f, 0.05f));
        }
    }
}

void FencesAndVerge(Engine::GameObject* root, const FarmLayout& layout, MaterialSet& m) {
    SceneryMeshBuilder fence, verge;
    for (float sign : {-1.0f, 1.0f}) {
        const float x = sign * layout.fence;
        // On a block of 100 the posts stand at 0, 5 and so on to 95. The far end gets none, since
        // the next block's first post stands there and two would overlap.
        for (float z = 0.0f; z < layout.blockLength; z += 5.0f) fence.Box({x, 0.6f, z}, {0.16f, 1.2f, 0.16f});
        fence.Beam({x, 0.95f, 0}, {x, 0.95f, layout.blockLength}, 0.08f).Beam({x, 0.5f, 0}, {x, 0.5f, layout.blockLength}, 0.08f);
        const float vergeInner = layout.fence - 2.0f;
        // The strip is 3 m wide and lies under the fence: with the fence at 14 it covers 12 to 15,
        // which is where the fields begin.
        verge.Box({sign * (vergeInner + 1.5f), -0.04f, layout.blockLength * 0.5f}, {3.0f, 0.08f, layout.blockLength});
    }
    AddMeshPart(root, "Fences", fence.Build("Farm Fences"), m.Lit(kFenceWood));
    AddMeshPart(root, "Verge", verge.Build("Farm Verge"), m.Lit(kVerge, 0.05f));
}

void Barn(Engine::GameObject* root, const Json& barn, MaterialSet& m, const std::string& where) {
    // A negative side puts the barn on the left; 0, a positive number or a missing key puts it on
    // the right. The same sign later turns the doors towards the road and the silo away from it.
    const float sign = ReadFloat(barn, "side", 1.0f, where) < 0.0f ? -1.0f : 1.0f;
    const float z = ReadFloat(barn, "z", 50.0f, where);
    const float x = sign * ReadFloat(barn, "distance", 32.0f, where);
    SceneryMeshBuilder walls, roof, trim;
    // The roof and doors are sized from these walls. The road-side wall is 5 from the centre, so a
    // door slab 0.1 thick centred at 5.05 rests against its outside. The roof is 1 m larger both
    // ways, for an overhang of half a metre. Resizing the walls means updating both.
    walls.Box({x, 3.0f, z}, {10.0f, 6.0f, 14.0f});
    roof.GableRoof({x, 6.0f, z}, 11.0f, 15.0f, 3.6f);
    // The doors face the road.
    trim.Box({x - sign * 5.05f, 2.2f, z}, {0.1f, 4.4f, 4.4f});
    AddMeshPart(root, "Barn", walls.Build("Barn Walls"), m.Lit(kBarnRed));
    AddMeshPart(root, "Barn Roof", roof.Build("Barn Roof"), m.Lit(kBarnRoof));
    AddMeshPart(root, "Barn Doors", trim.Build("Barn Doors"), m.Lit(kTrim));
    if (barn.value("silo", false)) {
        SceneryMeshBuilder silo, siloRoof;
        // Stands behind the barn as seen from the road. Its centre is 8 out and its radius 2.4,
        // which leaves about 0.6 between it and the wall at 5. The roof starts at the cylinder's
        // height of 12.
        silo.Prism({x + sign * 8.0f, 0, z + 4.0f}, 2.4f, 2.4f, 12.0f, 10);
        siloRoof.Prism({x + sign * 8.0f, 12.0f, z + 4.0f}, 2.6f, 0.0f, 2.0f, 10);
        AddMeshPart(root, "Silo", silo.Build("Silo"), m.Lit(kSilo, 0.4f));
        AddMeshPart(root, "Silo Roof", siloRoof.Build("Silo Roof"), m.Lit(kSiloRoof, 0.5f));
    }
}

// Gathers a block's trees into at most three meshes, one per material, instead of one object per
// tree.
void Trees(Engine::GameObject* root, const Json& block, MaterialSet& m, const std::string& where) {
    if (!block.contains("trees")) return;
    SceneryMeshBuilder trunks, leaves, pines;
    // Starts at 7 in each call, so a block's crowns do not depend on the blocks built before it.
    // Only leafy trees use up a number, so adding a pine leaves the other crowns as they were.
    unsigned seed = 7;
    for (const Json& tree : block["trees"]) {
        if (!tree.is_array() || tree.size() < 2 || !tree[0].is_number() || !tree[1].is_number()) {
            Engine::Log::Error(where + ": every tree is [x, z] or [x, z, \"pine\"]");
            continue;
        }
        const Vector3 at{tree[0].get<float>(), 0, tree[1].get<float>()};
        // Anything but "pine" in third place, or nothing there, gives a leafy tree.
        const bool pine = tree.size() > 2 && tree[2].is_string() && tree[2].get<std::string>() == "pine";
        trunks.Prism(at, 0.32f, 0.24f, pine ? 2.0f : 3.0f, 6);
        if (pine) {
            // The cones overlap what is beneath them so no gap shows: the lower starts at 1.6 on a
            // trunk 2.0 high and ends at 5.6, and the upper starts at 3.8.
            pines.Prism(at + Vector3{0, 1.6f, 0}, 2.4f, 0.0f, 4.0f, 7).Prism(at + Vector3{0, 3.8f, 0}, 1.8f, 0.0f, 3.6f, 7);
        } else {
            leaves.Rock(at + Vector3{0, 4.4f, 0}, {4.6f, 4.2f, 4.6f}, seed++);
        }
    }
    // A block may have one kind of tree or no valid entry, so parts are added only for builders
    // that received a shape.
    if (!trunks.Empty()) AddMeshPart(root, "Trunks", trunks.Build("Tree Trunks"), m.Lit(kTrunk));
    if (!leaves.Empty()) AddMeshPart(root, "Leaves", leaves.Build("Tree Leaves"), m.Lit(kLeaves, 0.05f));
    if (!pines.Empty()) AddMeshPart(root, "Pines", pines.Build("Pine Needles"), m.Lit(kPine, 0.05f));
}

void HayBales(Engine::GameObject* root, const Json& block, MaterialSet& m, const std::string& where) {
    if (!block.contains("hayBales")) return;
    SceneryMeshBuilder bales;
    for (const Json& bale : block["hayBales"]) {
        // Exactly two numbers here, whereas a tree may carry a third element.
        if (!bale.is_array() || bale.size() != 2 || !bale[0].is_number() || !bale[1].is_number()) {
            Engine::Log::Error(where + ": every hay bale is [x, z]");
            continue;
        }
        bales.Prism({bale[0].get<float>(), 0, bale[1].get<float>()}, 0.8f, 0.8f, 1.2f, 8);
    }
    if (!bales.Empty()) AddMeshPart(root, "Hay Bales", bales.Build("Hay Bales"), m.Lit(kHay, 0.05f));
}

}  // namespace

// Registers one template per entry in "blocks", or none when the list is missing or empty. The
// block length is read from the spacing key that also places the copies in the race scene, so the
// pieces join.
void BuildFarmBlocks(const Json& farm, MaterialSet& materials) {
    const std::string where = "terrain.json farm";
    FarmLayout layout;
    layout.blockLength = ReadFloat(farm, "patchOffset", layout.blockLength, where);
    layout.fence = ReadFloat(farm, "fence", layout.fence, where);
    if (!farm.contains("blocks") || !farm["blocks"].is_array() || farm["blocks"].empty()) {
        Engine::Log::Error(where + ": \"blocks\" must list the farm blocks");
        return;
    }
    const std::optional<River> river = ReadRiver(farm, where);
    std::shared_ptr<Engine::Material> water;
    if (river) {
        // Must come before the loop, because Fields takes the river's side and inner edge from the
        // layout. A distance of 48 and a width of 18 put the edges at 39 and 57.
        layout.riverSide = river->side;
        layout.riverInner = river->distance - river->width * 0.5f;
        layout.riverOuter = river->distance + river->width * 0.5f;
        water = WaterMaterial(*river, where);
    }
    const Json& blocks = farm["blocks"];
    for (size_t i = 0; i < blocks.size(); ++i) {
        const std::string name = BlockName(static_cast<int>(i));
        const std::string blockWhere = where + ".blocks[" + std::to_string(i) + "]";
        const Json& block = blocks[i];
        Engine::GameObject* root = Engine::GameObject::CreateTemplate(name);
        // Fences, verge and river come from the shared layout and are alike in each block; the
        // other parts appear only where the block's JSON has them. Registration waits until the
        // root is complete.
        FencesAndVerge(root, layout, materials);
        Fields(root, block, layout, materials, blockWhere);
        if (block.contains("barn")) Barn(root, block["barn"], materials, blockWhere);
        Trees(root, block, materials, blockWhere);
        HayBales(root, block, materials, blockWhere);
        if (river) AddRiver(root, *river, layout, materials, water);
        RegisterProp("Farm/" + name, root);
    }
}

}  // namespace Korvane::Scenery
