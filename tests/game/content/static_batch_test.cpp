// Templates merged into one mesh per material: what is merged and what is left alone, and the picture a
// copy draws, batched or not, also after the copy is moved on like a recycled segment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "game/content/car_meshes.h"
#include "game/content/static_batch.h"
#include "game/content/template_parts.h"
#include "game/world/city_building.h"
#include "tests/engine/render/offscreen_window.h"
#include "tests/game/game_test.h"


namespace Korvane {
namespace {

using Engine::Vector3;
using TemplateParts::AddMeshPart;
using TemplateParts::Child;
using TemplateParts::MakeMaterial;

// The material pointers are kept beside the root so that the tests can pick out renderers by
// material identity rather than by name.
struct Block {
    Engine::GameObject* root;
    TemplateParts::MaterialPtr stone, roof, glass;
};

// A small street block: stone boxes under a turned and stretched parent, roofs of a second material, one
// scripted window, one hidden awning, one glass pane and a bollard with a collider.
Block MakeBlock() {
    Block b;
    b.root = Engine::GameObject::CreateTemplate("Test Block");
    b.stone = MakeMaterial("Stone", {0.8f, 0.5f, 0.3f, 1}, 0.1f);
    b.roof = MakeMaterial("Roof", {0.2f, 0.5f, 0.8f, 1}, 0.1f);
    b.glass = MakeMaterial("Glass", {0.6f, 0.8f, 1.0f, 0.5f}, 0.9f);
    // The transparent shader sets the pane apart from the stone and roof parts; the merge test
    // expects it to keep its own renderer.
    b.glass->shader = Engine::ShaderKind::Transparent;
    Engine::GameObject* row = Child(b.root, "Row", {1, 0, 2});
    // The turn and the uneven stretch sit on the parent, not on the houses. A merge that used only
    // a part's own local transform would put the bodies and roofs in the wrong place, and the
    // picture test would show it.
    row->transform()->SetLocalRotation(Engine::Quaternion::AngleAxis(30, {0, 1, 0}));
    row->transform()->SetLocalScale({1.5f, 1, 1});
    for (int i = 0; i < 3; ++i) {
        // The houses stand at x = -2.5, 0 and 2.5 in the row's space, before its stretch and turn.
        Engine::GameObject* house = Child(row, "House " + std::to_string(i), {static_cast<float>(i) * 2.5f - 2.5f, 0, 0});
        // Height and centre grow together so that each body stands on y = 0: for i = 2 the height
        // is 4 and the centre 2, which spans 0 to 4.
        AddMeshPart(house, "Body", CarMeshes::Box("body", {1.5f, 2.0f + static_cast<float>(i), 1.5f}, {0, 1.0f + 0.5f * static_cast<float>(i), 0}),
                    b.stone);
        // A roof's underside lies at 2.05 + i, just above the body's top at 2 + i, so the two
        // materials never share a plane.
        AddMeshPart(house, "Roof", CarMeshes::Box("roof", {1.7f, 0.3f, 1.7f}, {0, 2.2f + static_cast<float>(i), 0}), b.roof);
    }
    AddMeshPart(b.root, "Low Wall", CarMeshes::Box("wall", {6, 0.5f, 0.3f}, {0, 0.25f, -1.5f}), b.stone);
    Engine::GameObject* window = AddMeshPart(b.root, "Window", CarMeshes::Box("window", {1, 1, 0.05f}, {-3, 1.5f, -1.7f}), b.roof);
    // The window uses the roof material, so it is this component and not its material that must
    // keep it out of the roof batch.
    window->AddComponent<CityBuilding>();
    // Stone like the bodies and hidden by its own active flag; merging it would make it visible in
    // the batch.
    AddMeshPart(b.root, "Awning", CarMeshes::Box("awning", {2, 0.1f, 1}, {3, 2, -2}), b.stone)->SetActive(false);
    AddMeshPart(b.root, "Pane", CarMeshes::Box("pane", {1, 1, 0.05f}, {2, 1.5f, -1.7f}), b.glass);
    // Also stone, and left out for its collider, which has to stay on an object of its own.
    AddMeshPart(b.root, "Bollard", CarMeshes::Box("bollard", {0.3f, 0.8f, 0.3f}, {-2, 0.4f, -2.2f}), b.stone)
        ->AddComponent<Engine::BoxCollider>();
    return b;
}

// Compares material pointers and also counts renderers on inactive objects, so the hidden awning
// is part of the result.
int RenderersOf(const Engine::GameObject* root, const Engine::Material* material) {
    int n = 0;
    for (auto* r : root->GetComponentsInChildren<Engine::MeshRenderer>(true))
        if (r->material().get() == material) ++n;
    return n;
}

class StaticBatchTest : public Testing::GameTest {};

// Batch returns how many renderers the merge saves: four stone parts become one, which saves 3,
// and three roofs become one, which saves 2.
TEST_F(StaticBatchTest, MergesStillPartsPerMaterialAndLeavesTheRestAlone) {
    const Block b = MakeBlock();
    // Counted before batching, while the parts still have their own meshes. The filter drops the
    // awning by its active flag and the bollard by its collider, which leaves the three bodies and
    // the low wall.
    size_t stoneVertices = 0;
    for (auto* f : b.root->GetComponentsInChildren<Engine::MeshFilter>(true))
        if (f->GetComponent<Engine::MeshRenderer>()->material() == b.stone && f->gameObject()->activeSelf() &&
            !f->GetComponent<Engine::BoxCollider>())
            stoneVertices += f->mesh->vertices.size();

    // Stone: three bodies and the wall become one; roofs: three become one.
    EXPECT_EQ(StaticBatch::Batch(b.root), 3 + 2);

    const Engine::Transform* stone = b.root->transform()->Find("Static Batch Stone");
    ASSERT_NE(stone, nullptr);
    // An equal count shows that the merge neither drops, welds nor repeats vertices.
    EXPECT_EQ(stone->GetComponent<Engine::MeshFilter>()->mesh->vertices.size(), stoneVertices);
    ASSERT_NE(b.root->transform()->Find("Static Batch Roof"), nullptr);
    // Left alone: the scripted window, the hidden awning, the glass, the bollard with its collider.
    EXPECT_EQ(RenderersOf(b.root, b.stone.get()), 1 + 2);
    // The merged roof and the scripted window.
    EXPECT_EQ(RenderersOf(b.root, b.roof.get()), 1 + 1);
    EXPECT_EQ(RenderersOf(b.root, b.glass.get()), 1);
    EXPECT_TRUE(b.root->transform()->Find("Window")->GetComponent<Engine::MeshRenderer>());
    EXPECT_TRUE(b.root->transform()->Find("Bollard")->GetComponent<Engine::BoxCollider>());
    // A part whose geometry went into a batch must not stay behind as a filter without a mesh.
    for (auto* f : b.root->GetComponentsInChildren<Engine::MeshFilter>(true)) EXPECT_TRUE(f->mesh) << f->gameObject()->name();
    // Nothing left to merge the second time.
    EXPECT_EQ(StaticBatch::Batch(b.root), 0);
}

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Renders the block in a real window and compares frames. The window is opened once for the whole
// suite, while camera, sun and render settings are set up anew for each test.
class StaticBatchLookTest : public Testing::GameTest {
public:
    static constexpr int kWidth = 320, kHeight = 240;

    static void SetUpTestSuite() { EngineTest::OffscreenWindow::Open("static batch test", kWidth, kHeight); }
    static void TearDownTestSuite() { EngineTest::OffscreenWindow::Close(); }

protected:
    void SetUp() override {
        // The skip comes before the base SetUp. GoogleTest still calls TearDown after a skipped
        // SetUp, which is why TearDown makes the same window check and returns before undoing
        // anything.
        if (!Engine::Window::IsOpen()) GTEST_SKIP() << "no GL context on this machine: " << EngineTest::OffscreenWindow::Error();
        GameTest::SetUp();
        Engine::RenderSettings::ResetForTests();
        Engine::Renderer::Install();
        Engine::GameObject* eye = Engine::GameObject::Create("Main Camera");
        eye->SetTag(std::string(Engine::Camera::kMainCameraTag));
        camera = eye->AddComponent<Engine::Camera>();
        // A plain dark background lets Lit tell the block's pixels from empty ones.
        camera->clearFlags = Engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = {0.05f, 0.05f, 0.08f, 1};
        Engine::GameObject* sun = Engine::GameObject::Create("Sun");
        sun->AddComponent<Engine::Light>();
        sun->transform()->SetEulerAngles({50.0f, -30.0f, 0});
        Engine::RenderSettings::SetAmbientLight({0.4f, 0.4f, 0.45f, 1});
    }
    void TearDown() override {
        if (!Engine::Window::IsOpen()) return;
        Engine::RenderSettings::ResetForTests();
        GameTest::TearDown();
    }

    // Places the camera, lets frames run and reads the window back. Whatever should be in the
    // picture has to be set up before the call, because the frames are drawn inside it.
    std::vector<Rgb> Shoot(Vector3 eye, Vector3 target, const std::string& file) {
        camera->transform()->SetPosition(eye);
        camera->transform()->LookAt(target);
        Frames(2);
        const EngineTest::Image image = EngineTest::ReadWindowFrame("static-batch-" + file);
        std::vector<Rgb> out;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // Pixels are stored row by row, so in a frame 320 wide the pixel at x = 5, y = 2
                // has index 645. Differing relies on both frames having this order.
                const EngineTest::Rgb p = image.At(x, y);
                out.push_back({p.r, p.g, p.b});
            }
        return out;
    }

    Engine::Camera* camera = nullptr;
};

// Pixels more than a rounding step apart; shadow edges may step by a texel where the camera moved.
int Differing(const std::vector<Rgb>& a, const std::vector<Rgb>& b) {
    int n = 0;
    // A pixel counts once however many channels differ: 100 against 102 is equal, 100 against 103
    // is not. Only the length both frames share is compared.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        n += std::abs(a[i].r - b[i].r) > 2 || std::abs(a[i].g - b[i].g) > 2 || std::abs(a[i].b - b[i].b) > 2;
    return n;
}

// The camera's clear colour adds up to about 46 of 765 if written unconverted, so the threshold of
// 60 leaves the background out.
int Lit(const std::vector<Rgb>& frame) {
    int n = 0;
    for (const Rgb& p : frame) n += p.r + p.g + p.b > 60;
    return n;
}

TEST_F(StaticBatchLookTest, ABatchedCopyDrawsTheSamePictureAlsoWhenMovedOn) {
    const Block b = MakeBlock();
    // This copy must be made before Batch changes the template, or there would be no unbatched
    // picture to compare with.
    Engine::GameObject* plain = Engine::Instantiate(b.root);
    const Vector3 eye{4, 6, -12}, target{0, 1, 0};
    const auto before = Shoot(eye, target, "plain");
    // At least a twentieth of the frame, 3840 of 76800 pixels, must be lit; otherwise two empty
    // pictures would count as equal.
    ASSERT_GT(Lit(before), kWidth * kHeight / 20) << "the block is in view";

    ASSERT_GT(StaticBatch::Batch(b.root), 0);
    // Both copies stand in the same place, so the plain one has to be hidden or it would cover up
    // faults in the batched one.
    plain->SetActive(false);
    Engine::GameObject* batched = Engine::Instantiate(b.root);
    const auto after = Shoot(eye, target, "batched");
    // Up to one pixel in a hundred may differ, 768 in this frame.
    EXPECT_LE(Differing(before, after), kWidth * kHeight / 100);

    // Recycled: the copy is moved on ahead, as a pool moves a segment by its root; the camera follows.
    const Vector3 moved{0, 0, 60};
    // Block, eye and target all shift by the same 60 units, so the picture should match the first
    // one. Geometry baked at world positions would stay behind and leave the view empty.
    batched->transform()->SetPosition(moved);
    const auto recycled = Shoot(moved + eye, moved + target, "recycled");
    EXPECT_LE(Differing(before, recycled), kWidth * kHeight / 100);
}

}  // namespace
}  // namespace Korvane
