/*
 * Turns the city section of terrain.json into street block templates, one set in day style and one
 * in night style. The layout and both styles are read first; then each block gets its street, its
 * left buildings and its right buildings under one root, which is registered as a prop once
 * complete. The two sides share one mesh builder for lit windows, so that mesh can only be built
 * after both have run. Bad values are logged and replaced or skipped, but without a list of blocks
 * nothing is built.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/light_pool.h"
#include "game/content/scenery_meshes.h"
#include "game/content/scenery_parts.h"
#include "game/content/surface_textures.h"
#include "game/world/city_building.h"

namespace Korvane::Scenery {
namespace {

using Engine::Vector3;

constexpr float kFloorHeight = 3.2f;
constexpr float kFirstWindowSill = 2.4f;
constexpr float kWindowHeight = 1.3f;
// The pane length aimed for; the real one stretches to fill the facade.
constexpr float kPaneLength = 2.2f;

// Colours stay as text until a material or mesh needs them. `facades` must never be empty, because
// BuildSide takes a remainder by its size; ReadColours keeps to that as long as its fallback has
// entries.
struct CityStyle {
    std::string name;  // "City Day" / "City Night"
    bool night = false;
    std::vector<std::string> facades;
    std::string glass, litWindow, darkWindow, pavement, ground, lampPole, lamp, roofTop;
};

// Metres, measured for one side and mirrored by sign. With the defaults the pavement runs from 13
// to 16 and the ground from 16 to 76. `groundWidth` has no key in the data.
struct CityLayout {
    float blockLength = 20.0f;
    // Distance from the road's centre line to the kerb and to the building line.
    float kerb = 13.0f;
    float buildingLine = 16.0f;
    float groundWidth = 60.0f;
};

// Entries that are not strings are dropped silently; the fallback and the log line come only when
// nothing usable is left, which also covers a value that is no list. The text of a colour is not
// checked here.
std::vector<std::string> ReadColours(const Json& json, const char* key, std::vector<std::string> fallback, const std::string& where) {
    if (!json.contains(key)) return fallback;
    std::vector<std::string> out;
    if (json[key].is_array())
        for (const Json& c : json[key])
            if (c.is_string()) out.push_back(c.get<std::string>());
    if (out.empty()) {
        Engine::Log::Error(where + ": \"" + key + "\" must be a list of colours written #RRGGBB");
        return fallback;
    }
    return out;
}

std::string ReadColour(const Json& json, const char* key, const std::string& fallback, const std::string& where) {
    if (!json.contains(key)) return fallback;
    if (!json[key].is_string()) {
        Engine::Log::Error(where + ": \"" + key + "\" must be a colour written #RRGGBB");
        return fallback;
    }
    return json[key].get<std::string>();
}

// Every field has a default, so an empty object still gives a complete style. `name` becomes the
// first part of the registered prop path, while `where` only serves the log.
CityStyle ReadStyle(const Json& json, const std::string& name, bool night) {
    const std::string where = "terrain.json city." + std::string(night ? "night" : "day");
    CityStyle s;
    s.name = name;
    s.night = night;
    s.facades = ReadColours(json, "facades", {"#B9B2A6", "#9AA3AB", "#C7B08E"}, where);
    s.glass = ReadColour(json, "glass", "#6F8FA8", where);
    s.litWindow = ReadColour(json, "litWindow", "#FFD684", where);
    s.darkWindow = ReadColour(json, "darkWindow", "#23272E", where);
    s.pavement = ReadColour(json, "pavement", "#9C9A95", where);
    s.ground = ReadColour(json, "ground", "#5B5D60", where);
    s.lampPole = ReadColour(json, "lampPole", "#4A4E53", where);
    s.lamp = ReadColour(json, "lamp", "#F2EAD0", where);
    s.roofTop = ReadColour(json, "roofTop", "#6B6B6B", where);
    return s;
}

// A stable pseudo-random choice per pane, so a template looks the same on every run.
bool PaneLit(int block, int building, int floor, int pane) {
    unsigned h = static_cast<unsigned>(block * 73856093) ^ static_cast<unsigned>(building * 19349663) ^
                 static_cast<unsigned>(floor * 83492791) ^ static_cast<unsigned>(pane * 2654435761u);
    // Folds the high bits into the low ones, since the remainder below would otherwise lean on the
    // low bits of the products.
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // Remainders 0 to 6 light the pane, so about seven in ten are lit.
    return h % 10 < 7;
}

// Length runs along the road and depth away from it. The member order matches the [length, height,
// depth] lists, which ReadBuildings relies on when it fills this by position.
struct Building {
    float length, height, depth;
};

// A side that is absent is simply empty. A malformed building is skipped and the later ones move
// up, which changes their numbers, positions and facade colours.
std::vector<Building> ReadBuildings(const Json& block, const char* side, const std::string& where) {
    std::vector<Building> out;
    if (!block.contains(side)) return out;
    const Json& list = block[side];
    if (!list.is_array()) {
        Engine::Log::Error(where + ": \"" + side + "\" must be a list of [length, height, depth]");
        return out;
    }
    for (const Json& b : list) {
        if (!b.is_array() || b.size() != 3 || !b[0].is_number() || !b[1].is_number() || !b[2].is_number()) {
            Engine::Log::Error(where + ": every building in \"" + side + "\" is [length, height, depth] in metres");
            continue;
        }
        out.push_back({b[0].get<float>(), b[1].get<float>(), b[2].get<float>()});
    }
    return out;
}

// One side of the street; `sign` is +1 on the right, -1 on the left.
void BuildSide(Engine::GameObject* root, const std::vector<Building>& buildings, float sign, int blockIndex, int firstBuilding,
               const CityStyle& style, const CityLayout& layout, MaterialSet& m, SceneryMeshBuilder& lit, const std::string& where) {
    float z = 0.0f;
    int index = firstBuilding;
    for (const Building& b : buildings) {
        // The centimetre of slack absorbs rounding when lengths add up to exactly the block. The
        // first building that does not fit ends the side, even if a later one would: 8, 8 and 6 m
        // in a 20 m block keeps two.
        if (z + b.length > layout.blockLength + 0.01f) {
            Engine::Log::Error(where + ": the buildings of one side are longer than the block");
            break;
        }
        const float centreX = sign * (layout.buildingLine + b.depth * 0.5f);
        const float centreZ = z + b.length * 0.5f;
        const std::string name = "Building " + std::to_string(index + 1);

        SceneryMeshBuilder body;
        // The body is 0.4 m shorter than its plot, leaving a 0.2 m gap at each end so that the
        // walls of neighbours never coincide.
        body.Box({centreX, b.height * 0.5f, centreZ}, {b.depth, b.height, b.length - 0.4f});
        SceneryMeshBuilder roof;
        roof.Box({centreX, b.height + 0.5f, centreZ}, {b.depth * 0.3f, 1.0f, b.length * 0.25f});
        // Shifts the colours from block to block: with four facades, building 2 of block 1 takes
        // (3 + 2) % 4 = 1.
        const std::string facade = style.facades[static_cast<size_t>(blockIndex * 3 + index) % style.facades.size()];
        Engine::GameObject* building = Engine::GameObject::CreateTemplate(name);
        building->SetParent(root, false);
        // The facade's colour rides on the vertices, so every building of a block shares one material and one draw.
        std::shared_ptr<Engine::Mesh> bodyMesh = body.Build(name + " Body");
        // Needs one entry per vertex, so it has to follow Build.
        bodyMesh->colors.assign(bodyMesh->vertices.size(), ParseColor(facade, where + " facades"));
        AddMeshPart(building, "Body", std::move(bodyMesh), m.Textured("#FFFFFF", SurfaceTextures::Facade(), 3.0f));
        AddMeshPart(building, "Roof Plant", roof.Build(name + " Roof"), m.Lit(style.roofTop));

        // Window strips on the facade that faces the road, split into panes.
        SceneryMeshBuilder dark;
        // The pane boxes are 0.1 m thick, so this centre rests their backs on the facade and lets
        // them stand out towards the road.
        const float facadeX = sign * (layout.buildingLine - 0.05f);
        // Keeps a 0.6 m margin at both ends. A 12 m building has 10.8 m to fill, which gives 4
        // panes of 2.7 m; the minimum of one prevents a division by zero below.
        const int panes = std::max(1, static_cast<int>((b.length - 1.2f) / kPaneLength));
        const float paneLength = (b.length - 1.2f) / static_cast<float>(panes);
        int floor = 0;
        // A row is added only if its top stays more than 0.6 m below the roof. At 12 m high the
        // sills are 2.4, 5.6 and 8.8; a 4 m building gets no windows.
        for (float sill = kFirstWindowSill; sill + kWindowHeight < b.height - 0.6f; sill += kFloorHeight, ++floor) {
            for (int p = 0; p < panes; ++p) {
                const float paneZ = z + 0.6f + paneLength * (static_cast<float>(p) + 0.5f);
                // By day all panes go into the block's shared mesh. At night the unlit ones stay
                // with their own building, out of reach of the lighting switch.
                SceneryMeshBuilder& target = !style.night || PaneLit(blockIndex, index, floor, p) ? lit : dark;
                target.Box({facadeX, sill + kWindowHeight * 0.5f, paneZ}, {0.1f, kWindowHeight, paneLength - 0.3f});
            }
        }
        if (!dark.Empty()) AddMeshPart(building, "Dark Windows", dark.Build(name + " Dark Windows"), m.Lit(style.darkWindow, 0.7f));

        z += b.length;
        ++index;
    }
}

// Warm sodium light on the road under a lamp; the pool is drawn only while the scene is dark.
void StreetLightPool(Engine::GameObject* root, Engine::Vector3 groundUnderLamp) {
    auto* pool = TemplateParts::Child(root, "Street Light Pool", groundUnderLamp)->AddComponent<Engine::LightPool>();
    pool->color = {1.0f, 0.68f, 0.32f, 1.0f};
    pool->intensity = 0.45f;
    pool->size = {13.0f, 13.0f};
    pool->forwardOffset = 0.0f;
    // Over the pavement too, which stands a kerb above the road.
    pool->groundOffset = 0.16f;
    // Just under the lamp head, whose box in BuildStreet reaches down to 6.76; move the two
    // together.
    pool->lamps = {{0.0f, 6.75f, 0.0f}};
    pool->glareSize = 1.4f;
}

// Both sides are gathered into one builder per material, so the street adds four mesh parts rather
// than eight.
void BuildStreet(Engine::GameObject* root, const CityStyle& style, const CityLayout& layout, MaterialSet& m) {
    const float pavementWidth = layout.buildingLine - layout.kerb;
    SceneryMeshBuilder pavement, ground, poles, lamps;
    for (float sign : {-1.0f, 1.0f}) {
        // The top lies at 0.14, where the poles start and just below the light pool's ground
        // offset of 0.16.
        pavement.Box({sign * (layout.kerb + pavementWidth * 0.5f), 0.07f, layout.blockLength * 0.5f}, {pavementWidth, 0.14f, layout.blockLength});
        ground.Box({sign * (layout.buildingLine + layout.groundWidth * 0.5f), -0.03f, layout.blockLength * 0.5f},
                   {layout.groundWidth, 0.06f, layout.blockLength});
        // The pole stands 0.5 m behind the kerb and its arm reaches 1.6 m back, so the lamp hangs
        // 1.1 m inside the kerb, over the road.
        const float poleX = sign * (layout.kerb + 0.5f);
        poles.Prism({poleX, 0.14f, layout.blockLength * 0.5f}, 0.12f, 0.09f, 7.0f, 6);
        poles.Beam({poleX, 7.0f, layout.blockLength * 0.5f}, {poleX - sign * 1.6f, 7.0f, layout.blockLength * 0.5f}, 0.12f);
        lamps.Box({poleX - sign * 1.6f, 6.85f, layout.blockLength * 0.5f}, {0.7f, 0.18f, 0.35f});
        if (style.night) StreetLightPool(root, {poleX - sign * 1.6f, 0.0f, layout.blockLength * 0.5f});
    }
    AddMeshPart(root, "Pavement", pavement.Build("City Pavement"), m.Textured(style.pavement, SurfaceTextures::Asphalt(), 2.0f));
    AddMeshPart(root, "Ground", ground.Build("City Ground"), m.Lit(style.ground));
    AddMeshPart(root, "Lamp Posts", poles.Build("City Lamp Posts"), m.Lit(style.lampPole, 0.4f));
    // Night lamps take the lit window colour, so changing `litWindow` recolours both; `lamp`
    // counts only by day.
    AddMeshPart(root, "Lamps", lamps.Build("City Lamps"), style.night ? m.Glowing(style.litWindow) : m.Lit(style.lamp));
}

}  // namespace

void BuildCityBlocks(const Json& city, MaterialSet& materials) {
    const std::string where = "terrain.json city";
    CityLayout layout;
    // "patchOffset" doubles as the block length, so it also limits how many buildings fit and
    // places the lamps halfway along.
    layout.blockLength = ReadFloat(city, "patchOffset", layout.blockLength, where);
    layout.kerb = ReadFloat(city, "kerb", layout.kerb, where);
    layout.buildingLine = ReadFloat(city, "buildingLine", layout.buildingLine, where);
    const Json empty = Json::object();
    const CityStyle styles[] = {ReadStyle(city.value("day", empty), "City Day", false),
                                ReadStyle(city.value("night", empty), "City Night", true)};
    if (!city.contains("blocks") || !city["blocks"].is_array() || city["blocks"].empty()) {
        Engine::Log::Error(where + ": \"blocks\" must list the city blocks");
        return;
    }
    const Json& blocks = city["blocks"];
    for (const CityStyle& style : styles) {
        for (size_t i = 0; i < blocks.size(); ++i) {
            const std::string name = BlockName(static_cast<int>(i));
            const std::string blockWhere = where + ".blocks[" + std::to_string(i) + "]";
            Engine::GameObject* root = Engine::GameObject::CreateTemplate(name);
            BuildStreet(root, style, layout, materials);
            const auto left = ReadBuildings(blocks[i], "left", blockWhere);
            const auto right = ReadBuildings(blocks[i], "right", blockWhere);
            const int blockIndex = static_cast<int>(i);
            // The lit panes of the whole block switch together, so they are one mesh.
            SceneryMeshBuilder lit;
            BuildSide(root, left, -1.0f, blockIndex, 0, style, layout, materials, lit, blockWhere);
            // Numbering carries on from the left side: after three buildings there, the first on
            // the right is "Building 4". This keeps names distinct and varies the facades and lit
            // panes between the sides.
            BuildSide(root, right, 1.0f, blockIndex, static_cast<int>(left.size()), style, layout, materials, lit, blockWhere);
            if (!lit.Empty()) {
                // Built as glass; the race's terrain lights them when it is the night city.
                Engine::GameObject* windows = AddMeshPart(root, "Windows", lit.Build(name + " Windows"), materials.Lit(style.glass, 0.85f));
                // Both materials are set in either style, so the component can switch the panes
                // without building new ones.
                auto* lighting = windows->AddComponent<CityBuilding>();
                lighting->dayLightMaterial = materials.Lit(style.glass, 0.85f);
                lighting->nightLightMaterial = materials.Glowing(style.litWindow);
            }
            RegisterProp(style.name + "/" + name, root);
        }
    }
}

}  // namespace Korvane::Scenery
