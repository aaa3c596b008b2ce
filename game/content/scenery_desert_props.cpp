/*
 * Shapes desert roadside props and dust effects in code and registers them as templates under
 * "Desert/" and "Effects/" names. A prop starts as primitives collected in a mesh builder, which
 * Prop turns into a template with one mesh in one material; a second colour is attached as a
 * further part, and registration comes last. Effects take a shorter path, with a particle system
 * on a bare root. Templates are looked up by these names, so renaming one means changing the data
 * that refers to it.
 */
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "game/content/scenery_meshes.h"
#include "game/content/scenery_parts.h"

namespace Korvane::Scenery {
namespace {

using Engine::Vector3;

constexpr const char* kCactusGreen = "#5E8C4A";
constexpr const char* kCactusDark = "#4B7540";
constexpr const char* kBloom = "#E9C54B";
constexpr const char* kRedRock = "#9C6148";
constexpr const char* kSandRock = "#A88B6B";
constexpr const char* kDryBush = "#8C7B4C";
constexpr const char* kDuneSand = "#D9B47C";
constexpr const char* kWood = "#7A5A3C";
constexpr const char* kGreyWood = "#8D8172";
constexpr const char* kWhitePaint = "#E8E6E0";
constexpr const char* kReflector = "#D8392B";
constexpr const char* kSignYellow = "#E4B530";
constexpr const char* kSteel = "#8A8F94";

// Makes a template root with one mesh child built from everything collected in the shape. One call
// covers one material, so a prop with a second colour adds another part to the returned root
// before registering it.
Engine::GameObject* Prop(const std::string& name, SceneryMeshBuilder& shape, MaterialPtr material) {
    Engine::GameObject* root = Engine::GameObject::CreateTemplate(name);
    AddMeshPart(root, name + " Mesh", shape.Build(name), std::move(material));
    return root;
}

void Saguaro(MaterialSet& m) {
    SceneryMeshBuilder body;
    body.Prism({0, 0, 0}, 0.38f, 0.3f, 4.6f, 7);
    // Each arm is a horizontal beam that starts inside the trunk, then an upright at the beam's
    // outer end. This beam is 0.4 thick around y = 1.8, so its underside is at 1.6, just where the
    // upright begins. Changing one without the other leaves a step at the elbow.
    body.Beam({0.2f, 1.8f, 0}, {1.1f, 1.8f, 0}, 0.4f).Prism({1.1f, 1.6f, 0}, 0.26f, 0.2f, 1.8f, 6);
    body.Beam({-0.2f, 2.5f, 0}, {-0.9f, 2.5f, 0}, 0.36f).Prism({-0.9f, 2.3f, 0}, 0.24f, 0.18f, 1.3f, 6);
    Engine::GameObject* root = Prop("Saguaro", body, m.Lit(kCactusGreen));
    SceneryMeshBuilder blooms;
    // The cones sit on the tips below them: the trunk ends at 4.6 and this arm at 1.6 + 1.8 = 3.4.
    // If a height above changes, its bloom has to move too.
    blooms.Prism({0, 4.6f, 0}, 0.2f, 0.0f, 0.25f, 5).Prism({1.1f, 3.4f, 0}, 0.14f, 0.0f, 0.2f, 5);
    AddMeshPart(root, "Blooms", blooms.Build("Saguaro Blooms"), m.Lit(kBloom));
    RegisterProp("Desert/Saguaro", root);
}

void BarrelCactus(MaterialSet& m) {
    SceneryMeshBuilder body;
    // The cap starts at the body's height of 0.9 with the body's top radius of 0.38, which closes
    // the shape without a ledge.
    body.Prism({0, 0, 0}, 0.5f, 0.38f, 0.9f, 8).Prism({0, 0.9f, 0}, 0.38f, 0.0f, 0.2f, 8);
    RegisterProp("Desert/Barrel Cactus", Prop("Barrel Cactus", body, m.Lit(kCactusDark)));
}

void Rocks(MaterialSet& m) {
    SceneryMeshBuilder large;
    // The final argument is a seed, fixed in code and different for each rock in this function, so
    // neighbouring rocks need not share a shape.
    large.Rock({0, 1.0f, 0}, {4.2f, 2.8f, 3.6f}, 11).Rock({1.6f, 0.5f, 1.2f}, {1.8f, 1.2f, 1.6f}, 12);
    RegisterProp("Desert/Rock Large", Prop("Rock Large", large, m.Lit(kRedRock)));

    SceneryMeshBuilder mesa;
    mesa.Prism({0, 0, 0}, 6.0f, 4.5f, 7.0f, 7).Rock({3.5f, 0.8f, 3.0f}, {3.0f, 2.0f, 2.6f}, 21);
    RegisterProp("Desert/Butte", Prop("Butte", mesa, m.Lit(kRedRock)));

    SceneryMeshBuilder small;
    small.Rock({0, 0.35f, 0}, {1.4f, 0.9f, 1.2f}, 31);
    RegisterProp("Desert/Rock Small", Prop("Rock Small", small, m.Lit(kSandRock)));

    SceneryMeshBuilder pebbles;
    pebbles.Rock({0, 0.15f, 0}, {0.5f, 0.35f, 0.45f}, 41)
        .Rock({0.6f, 0.12f, 0.3f}, {0.4f, 0.3f, 0.35f}, 42)
        .Rock({-0.4f, 0.1f, 0.5f}, {0.35f, 0.25f, 0.3f}, 43);
    RegisterProp("Desert/Pebbles", Prop("Pebbles", pebbles, m.Lit(kSandRock)));
}

void Scrub(MaterialSet& m) {
    SceneryMeshBuilder bush;
    bush.Prism({0, 0, 0}, 0.8f, 0.0f, 0.9f, 5).Prism({0.5f, 0, 0.3f}, 0.5f, 0.0f, 0.7f, 5).Prism({-0.4f, 0, -0.3f}, 0.45f, 0.0f, 0.6f, 5);
    RegisterProp("Desert/Dry Bush", Prop("Dry Bush", bush, m.Lit(kDryBush)));

    SceneryMeshBuilder dune;
    // The base is 0.2 below the origin, so on level ground 1.6 of the 1.8 height shows and the rim
    // is buried.
    dune.Prism({0, -0.2f, 0}, 9.0f, 3.5f, 1.8f, 7);
    RegisterProp("Desert/Dune", Prop("Dune", dune, m.Lit(kDuneSand, 0.05f)));
}

// Lines along the road: each piece spans one tile row (5 m) from its own origin towards -z.
void RoadsideLines(MaterialSet& m) {
    constexpr float kRow = 5.0f;
    SceneryMeshBuilder fence;
    fence.Box({0, 0.65f, 0}, {0.18f, 1.3f, 0.18f});
    // The piece has a post at its near end only. The rails run to z = -5, where the next piece in
    // the line supplies the post that carries them.
    fence.Beam({0, 0.9f, 0}, {0, 0.9f, -kRow}, 0.09f).Beam({0, 0.45f, 0}, {0, 0.45f, -kRow}, 0.09f);
    RegisterProp("Desert/Ranch Fence", Prop("Ranch Fence", fence, m.Lit(kWood)));

    SceneryMeshBuilder sandFence;
    sandFence.Box({0, 0.6f, 0}, {0.14f, 1.2f, 0.14f});
    // Ten slats 0.5 apart run from z = -0.25 to -4.75. The quarter-metre margin at both ends keeps
    // the step at 0.5 across the joint between two pieces, so the seam does not show.
    for (int i = 0; i < 10; ++i) sandFence.Box({0, 0.55f, -0.25f - 0.5f * static_cast<float>(i)}, {0.04f, 1.0f, 0.2f});
    sandFence.Beam({0, 0.85f, 0}, {0, 0.85f, -kRow}, 0.05f);
    RegisterProp("Desert/Sand Fence", Prop("Sand Fence", sandFence, m.Lit(kGreyWood)));

    SceneryMeshBuilder post;
    post.Box({0, 0.55f, 0}, {0.12f, 1.1f, 0.12f});
    Engine::GameObject* reflectorPost = Prop("Reflector Post", post, m.Lit(kWhitePaint));
    SceneryMeshBuilder reflector;
    // The post's front face is at z = 0.06 and the reflector spans 0.055 to 0.075, so it is set
    // slightly into the post and stands out by 0.015.
    reflector.Box({0, 0.95f, 0.065f}, {0.08f, 0.14f, 0.02f});
    AddMeshPart(reflectorPost, "Reflector", reflector.Build("Reflector"), m.Glowing(kReflector));
    RegisterProp("Desert/Reflector Post", reflectorPost);
}

void Landmarks(MaterialSet& m) {
    SceneryMeshBuilder pole;
    pole.Prism({0, 0, 0}, 0.16f, 0.12f, 8.0f, 6).Beam({-1.2f, 7.4f, 0}, {1.2f, 7.4f, 0}, 0.14f);
    RegisterProp("Desert/Telegraph Pole", Prop("Telegraph Pole", pole, m.Lit(kWood)));

    SceneryMeshBuilder signPost;
    signPost.Box({0, 1.1f, 0}, {0.1f, 2.2f, 0.1f});
    Engine::GameObject* sign = Prop("Road Sign", signPost, m.Lit(kSteel, 0.5f));
    SceneryMeshBuilder board;
    // The board spans z = 0.06 to 0.10, ahead of the post's face at 0.05, so the two surfaces do
    // not share a plane and flicker.
    board.Box({0, 2.3f, 0.08f}, {1.1f, 0.8f, 0.04f});
    AddMeshPart(sign, "Board", board.Build("Sign Board"), m.Lit(kSignYellow, 0.4f));
    RegisterProp("Desert/Road Sign", sign);
}

Engine::GameObject* Effect(const std::string& name, const std::string& hex, float speed, float rate, float size) {
    Engine::GameObject* root = Engine::GameObject::CreateTemplate(name);
    auto* ps = root->AddComponent<Engine::ParticleSystem>();
    ps->startColor = ParseColor(hex, "scenery effect " + name);
    // Set after parsing, because the assignment above replaces the whole colour, alpha included.
    ps->startColor.a = 0.45f;
    ps->startSpeed = speed;
    ps->rateOverTime = rate;
    ps->startSize = size;
    return root;
}

}  // namespace

void BuildDesertProps(MaterialSet& materials) {
    Saguaro(materials);
    BarrelCactus(materials);
    Rocks(materials);
    Scrub(materials);
    RoadsideLines(materials);
    Landmarks(materials);
}

void BuildEffects() {
    // The numbers are speed, emission rate and size, in that order. Blowing Sand is fast and dense
    // with 10, 12 and 1.5, while Chaff drifts as small flecks with 4, 4 and 0.4.
    RegisterProp("Effects/Dust", Effect("Dust", "#CDB083", 6.0f, 6.0f, 3.0f));
    RegisterProp("Effects/Red Dust", Effect("Red Dust", "#B57A5C", 7.0f, 5.0f, 3.5f));
    RegisterProp("Effects/Blowing Sand", Effect("Blowing Sand", "#E2C896", 10.0f, 12.0f, 1.5f));
    RegisterProp("Effects/Chaff", Effect("Chaff", "#D6C27A", 4.0f, 4.0f, 0.4f));
}

}  // namespace Korvane::Scenery
