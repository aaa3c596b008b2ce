// Draws small scenes through a real GL context (SDL's offscreen driver on Mesa, no X server), saves the
// frame as a PNG and reads it back. Skips where the machine cannot create a context.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/camera/post_process_layer.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/gl_program.h"
#include "engine/render/light.h"
#include "engine/render/light_pool.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/texture.h"
#include "engine/render/trail_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_quality.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "tests/engine/render/offscreen_window.h"
#include "tests/engine/core/core_test_support.h"
#include "tests/engine/render/test_image.h"

namespace {

using namespace Engine;

// The pixel offsets in the tests follow from this size: at 6 m a 60 degree lens sees 2 * 6 *
// tan(30) = 6.93 m of height, so 240 rows give about 35 pixels a metre. Changing either constant
// moves what the samples hit.
constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr Color kBackground{0.1f, 0.1f, 0.3f, 1.0f};
// The game's default: full resolution, no multisampling, a shadow map.
constexpr int kDefaultQuality = 3;

// Four corners clockwise as seen from the side that should show.
void AddQuad(Mesh& mesh, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    // Taken before the corners go in, so quads can be added one after another: the second quad of
    // a mesh gets indices 4 to 7.
    const int first = static_cast<int>(mesh.vertices.size());
    for (Vector3 v : {a, b, c, d}) mesh.vertices.push_back(v);
    // Both triangles start at the first corner and run in the order given, so the caller's winding
    // decides which side shows.
    mesh.triangles.insert(mesh.triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

// Every face gets four vertices of its own, 24 in all with 36 indices. Neighbouring faces share
// none, so each keeps a flat normal and one even shade, which the colour checks rely on.
std::shared_ptr<Mesh> BoxMesh(float size) {
    auto mesh = std::make_shared<Mesh>();
    // A box of size 1.5 at the origin has its front face at z = -0.75, which is 5.25 m from the
    // fixture's camera and not 6.
    const float h = size * 0.5f;
    auto p = [h](float x, float y, float z) { return Vector3{x * h, y * h, z * h}; };
    AddQuad(*mesh, p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1));
    AddQuad(*mesh, p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), p(-1, -1, 1));
    AddQuad(*mesh, p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), p(-1, -1, -1));
    AddQuad(*mesh, p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1));
    AddQuad(*mesh, p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1));
    AddQuad(*mesh, p(-1, -1, 1), p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1));
    mesh->RecalculateNormals();
    return mesh;
}

// A unit quad in the xy plane; facing the camera (which looks along +z) or turned away from it.
std::shared_ptr<Mesh> QuadMesh(bool facingCamera) {
    auto mesh = std::make_shared<Mesh>();
    // Seen from the camera the first list runs clockwise from the upper left corner, the second
    // counter-clockwise from the lower left. UvQuad depends on the first order.
    if (facingCamera)
        AddQuad(*mesh, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0});
    else
        AddQuad(*mesh, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0});
    mesh->RecalculateNormals();
    return mesh;
}

using EngineTest::Image;
using EngineTest::Rgb;

// Rounds to the nearest step, so 0.5 becomes 128. Nothing is clamped: expected colours have to lie
// within 0 to 1 already.
int Byte(float v) { return static_cast<int>(v * 255.0f + 0.5f); }

// The tolerance is in steps of 0 to 255 and holds for each channel by itself. Alpha is not
// compared; tests that care about it read it separately.
void ExpectNear(Rgb actual, Color expected, int tolerance, const char* where) {
    EXPECT_NEAR(actual.r, Byte(expected.r), tolerance) << where;
    EXPECT_NEAR(actual.g, Byte(expected.g), tolerance) << where;
    EXPECT_NEAR(actual.b, Byte(expected.b), tolerance) << where;
}

// The window is opened once for the suite, while the scene, camera and sun are built anew for each
// test. The camera stands at z = -6 looking along +z, and unless a test moves them the sun shines
// the same way, straight onto front faces.
class RendererTest : public EngineTest::SceneFixture {
public:
    // A failed open is not reported here; SetUp finds no open window and skips each test with the
    // reason.
    static void SetUpTestSuite() { EngineTest::OffscreenWindow::Open("renderer test", kWidth, kHeight); }
    static void TearDownTestSuite() { EngineTest::OffscreenWindow::Close(); }

    void SetUp() override {
        // The skip returns from SetUp before anything is built, so camera and light stay null. The
        // test body does not run then, but TearDown still does.
        if (!Window::IsOpen()) GTEST_SKIP() << "no GL context on this machine: " << EngineTest::OffscreenWindow::Error();
        SceneFixture::SetUp();
        // Render settings and the quality level are process-wide, so they are put to known values
        // before the renderer is installed rather than trusted from the test before.
        RenderSettings::ResetForTests();
        Application::SetQualityLevel(kDefaultQuality);
        Renderer::Install();
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag(std::string(Camera::kMainCameraTag));
        go->transform()->SetPosition({0, 0, -6});
        camera = go->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = kBackground;
        // A white sun from behind the camera lights every face that looks at it fully.
        GameObject* sun = GameObject::Create("Sun");
        light = sun->AddComponent<Light>();
        // With the sun at full strength a front face gets 1.0 + 0.2, which is cut to 1.0 in the
        // frame. That is why a pure red box is expected to read as plain red.
        RenderSettings::SetAmbientLight({0.2f, 0.2f, 0.2f, 1});
    }
    void TearDown() override {
        // Matches the skip in SetUp: without a window the base fixture was never set up, so it
        // must not be torn down.
        if (!Window::IsOpen()) return;
        RenderSettings::ResetForTests();
        Application::SetQualityLevel(0);
        SceneFixture::TearDown();
    }

    // Every call makes a new material, so two objects added here never share one, even with the
    // same mesh and colour. Tests of instanced copies build their objects by hand for that reason.
    GameObject* Add(const char* name, std::shared_ptr<Mesh> mesh, Color color, Vector3 position,
                    ShaderKind shader = ShaderKind::Lit) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
        auto material = std::make_shared<Material>();
        material->shader = shader;
        material->color = color;
        // Without smoothness the expected lit colours can be worked out from material colour,
        // ambient and light alone.
        material->smoothness = 0.0f;
        go->AddComponent<MeshRenderer>()->SetMaterial(material);
        return go;
    }

    // Renders a frame and reads it back through the screenshot path.
    Image Shoot(const std::string& name) {
        // Exactly one frame is stepped before the read, so Renderer::lastFrame() asked right after
        // a shot describes the frame in the picture.
        Frames(1);
        return EngineTest::ReadWindowFrame("renderer_" + name);
    }

    // Set by SetUp for each test; tests change them directly to move the view or dim the sun.
    Camera* camera = nullptr;
    Light* light = nullptr;
};

// The scene differs on every side: green left, blue right, white above and nothing below. A frame
// flipped either way would put a wrong colour under at least one sample.
TEST_F(RendererTest, BoxesShowWhereTheCameraLooksWithNothingMirrored) {
    Add("Red", BoxMesh(1.5f), Color::red(), {0, 0, 0});
    Add("Green", BoxMesh(1.5f), Color::green(), {-2.5f, 0, 0});
    // An opaque material's alpha says nothing about the frame: the screenshot stays solid.
    Add("Blue", BoxMesh(1.5f), {0, 0, 1, 0}, {2.5f, 0, 0});
    Add("Up", BoxMesh(1.0f), Color::white(), {0, 2.3f, 0});
    const Image image = Shoot("boxes");
    ASSERT_EQ(image.width(), kWidth);
    ASSERT_EQ(image.height(), kHeight);
    // Four box colours and the background make five; shaded or blended edge pixels may add more.
    EXPECT_GE(image.DistinctColours(), 5);

    // Front faces see the sun head on: full colour plus ambient.
    ExpectNear(image.At(kWidth / 2, kHeight / 2), Color::red(), 3, "centre: red box");
    // At 6 m with a 60 degree lens the side boxes sit about 27% of the width off centre.
    ExpectNear(image.At(kWidth / 2 - 87, kHeight / 2), Color::green(), 3, "left: green box");
    ExpectNear(image.At(kWidth / 2 + 87, kHeight / 2), Color::blue(), 3, "right: blue box");
    // Rows count down from the top of the image, so 80 rows less is up: 2.3 m at 35 pixels a
    // metre.
    ExpectNear(image.At(kWidth / 2, kHeight / 2 - 80), {1.0f, 1.0f, 1.0f}, 3, "above: white box");
    ExpectNear(image.At(5, 5), kBackground, 1, "corner: background");
    EXPECT_EQ(image.Alpha(kWidth / 2 + 87, kHeight / 2), 255);
}

TEST_F(RendererTest, ProgramsCompileOnFirstUseAndWarmingBuildsTheRest) {
    // Only growth of the count is checked, never a fixed number, so adding a shader program does
    // not break the test.
    const int installed = GlProgram::BuiltCount();
    Add("Lit", BoxMesh(1.5f), Color::red(), {0, 0, 0});
    const Image lazy = Shoot("lazy_programs");
    const int afterFirstFrame = GlProgram::BuiltCount();
    EXPECT_GT(afterFirstFrame, installed) << "the lit box needs its program";

    Renderer::WarmPrograms();
    EXPECT_GT(GlProgram::BuiltCount(), afterFirstFrame) << "a solid-colour frame leaves the sky, bloom and more unbuilt";
    // False means nothing is left to build. The call also shows that WarmPrograms went through to
    // the end and did not stop after one program.
    EXPECT_FALSE(Renderer::WarmNextProgram());
    const int warmed = GlProgram::BuiltCount();

    // Programs built between frames take the next frame's uniforms like the ones built inside one.
    Add("Unlit", BoxMesh(1.0f), Color::green(), {-2.5f, 0, 0}, ShaderKind::Unlit);
    const Image warm = Shoot("warm_programs");
    EXPECT_EQ(GlProgram::BuiltCount(), warmed) << "nothing is left to compile once warmed";
    // The same red pixel from before and after warming has to match exactly, with no tolerance:
    // building the other programs must leave the lit box's own drawing untouched.
    const Rgb a = lazy.At(kWidth / 2, kHeight / 2), b = warm.At(kWidth / 2, kHeight / 2);
    EXPECT_EQ(std::tie(a.r, a.g, a.b), std::tie(b.r, b.g, b.b));
    ExpectNear(warm.At(kWidth / 2 - 87, kHeight / 2), Color::green(), 1, "unlit box drawn by a warmed program");
}

// All quads are unlit, so a missing colour can only mean the face was dropped and not that it was
// dark. The two yellow ones differ in nothing but winding and side.
TEST_F(RendererTest, OnlyClockwiseFacesShow) {
    Add("Facing", QuadMesh(true), Color::yellow(), {-1, 0, 0}, ShaderKind::Unlit);
    Add("Turned away", QuadMesh(false), Color::yellow(), {1, 0, 0}, ShaderKind::Unlit);
    // Mirroring an object turns its winding around; the renderer must turn it back.
    GameObject* mirrored = Add("Mirrored", QuadMesh(true), Color::cyan(), {0, 1.2f, 0}, ShaderKind::Unlit);
    // One negative scale flips the winding; the cyan quad sits 1.2 m up, which is 42 rows above
    // the centre.
    mirrored->transform()->SetLocalScale({-1, 1, 1});
    const Image image = Shoot("winding");
    ExpectNear(image.At(kWidth / 2 - 35, kHeight / 2), Color::yellow(), 1, "quad facing the camera");
    ExpectNear(image.At(kWidth / 2 + 35, kHeight / 2), kBackground, 1, "quad turned away");
    ExpectNear(image.At(kWidth / 2, kHeight / 2 - 42), Color::cyan(), 1, "mirrored quad");
}

TEST_F(RendererTest, LightFromBehindTheBoxLeavesItsFrontToAmbient) {
    struct Case {
        const char* name;
        Vector3 sunEuler;  // the sun shines along its forward axis
        Color expected;    // the box's colour times ambient plus sun
    };
    // The front face looks along -z. Head on it gets 1.2 times the colour, so green is 0.2 * 1.2 =
    // 0.24 and red is cut to 1. From behind or from the side only ambient is left: 0.2 * 0.2 =
    // 0.04. At 30 degrees the sun counts cos(30) = 0.866, so green is 0.2 * 1.066 = 0.213.
    const Case cases[] = {
        {"sun behind the camera", {0, 0, 0}, {1.0f, 0.24f, 0.24f}},
        {"sun behind the box", {0, 180, 0}, {0.2f, 0.04f, 0.04f}},
        {"sun from the right", {0, -90, 0}, {0.2f, 0.04f, 0.04f}},
        {"sun from above at 30 degrees", {30, 0, 0}, {1.0f, 0.213f, 0.213f}},
    };
    Add("Box", BoxMesh(1.5f), {1.0f, 0.2f, 0.2f}, {0, 0, 0});
    // The box stays and only the sun turns, so a wrong colour in a later row points at the light
    // direction.
    for (const Case& c : cases) {
        light->transform()->SetEulerAngles(c.sunEuler);
        const Image image = Shoot("light");
        ExpectNear(image.At(kWidth / 2, kHeight / 2), c.expected, 3, c.name);
    }
}

TEST_F(RendererTest, PointLightsReachOnlyWithinTheirRange) {
    // With the sun at zero and no ambient, the lamp is the only source and any brightness on the
    // wall comes from it.
    light->intensity = 0.0f;
    RenderSettings::SetAmbientLight(Color::black());
    // Stretched to 8 by 8 m but still 1 m thick, so the wall's face is at z = -0.5, half a metre
    // behind the lamp.
    Add("Wall", BoxMesh(1.0f), Color::white(), {0, 0, 0})->transform()->SetLocalScale({8, 8, 1});
    GameObject* lamp = GameObject::Create("Lamp");
    lamp->transform()->SetPosition({-2, 0, -1});
    auto* point = lamp->AddComponent<Light>();
    point->type = LightType::Point;
    point->color = Color::green();
    point->range = 2.0f;
    const Image image = Shoot("point");
    // At 5.5 m the face shows about 38 pixels a metre, so 70 pixels is 1.85 m off centre. The left
    // sample is roughly 0.5 m from the lamp; the right one is 3.9 m away, past the range of 2.
    const Rgb lit = image.At(kWidth / 2 - 70, kHeight / 2);
    EXPECT_GT(lit.g, 100) << "wall in front of the lamp";
    // A green lamp on a white wall has no red to give, so exactly zero also proves that the sun
    // and the ambient light are really off.
    EXPECT_EQ(lit.r, 0);
    ExpectNear(image.At(kWidth / 2 + 70, kHeight / 2), Color::black(), 1, "wall out of the lamp's reach");
}

TEST_F(RendererTest, FogHidesWhatLiesBeyondItsEnd) {
    struct Case {
        const char* name;
        FogMode mode;
        float start, end, density;
        float visibility;  // of the box's front face, 5.25 m from the camera
    };
    // Halfway is (10.5 - 5.25) / 10.5 = 0.5, and the density gives exp(-0.132 * 5.25) =
    // exp(-0.693) = 0.5. Both use the distance to the front face, not to the box's centre.
    const Case cases[] = {
        {"linear, box past the end", FogMode::Linear, 0.0f, 5.0f, 0.0f, 0.0f},
        {"linear, box halfway", FogMode::Linear, 0.0f, 10.5f, 0.0f, 0.5f},
        {"exponential", FogMode::Exponential, 0.0f, 0.0f, 0.132f, 0.5f},
    };
    const Color fogColor{0.6f, 0.7f, 0.8f, 1.0f};
    const Color boxColor{1.0f, 0.2f, 0.2f};
    Add("Box", BoxMesh(1.5f), boxColor, {0, 0, 0}, ShaderKind::Unlit);
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(fogColor);
    for (const Case& c : cases) {
        RenderSettings::SetFogMode(c.mode);
        RenderSettings::SetFogStartDistance(c.start);
        RenderSettings::SetFogEndDistance(c.end);
        RenderSettings::SetFogDensity(c.density);
        const Image image = Shoot("fog");
        // Lerp starts at the fog colour, so a visibility of 0 expects pure fog and 1 would expect
        // the bare box.
        ExpectNear(image.At(kWidth / 2, kHeight / 2), Color::Lerp(fogColor, boxColor, c.visibility), 3, c.name);
    }
}

TEST_F(RendererTest, TheSkyRunsFromTheFogAtTheHorizonToTheBackgroundOverhead) {
    // No object is added, so every sample is the sky itself. The background colour set by the
    // fixture serves as the colour overhead.
    camera->clearFlags = CameraClearFlags::Skybox;
    const Color fogColor{0.8f, 0.7f, 0.5f, 1.0f};
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(fogColor);
    // Level camera with a 60 degree lens: the middle row is the horizon, the top row 30 degrees up.
    const Image image = Shoot("sky");
    ExpectNear(image.At(kWidth / 2, kHeight / 2), fogColor, 2, "horizon");
    ExpectNear(image.At(kWidth / 2, 0), kBackground, 2, "overhead");
    ExpectNear(image.At(kWidth / 2, kHeight - 1), fogColor, 2, "below the horizon");
}

TEST_F(RendererTest, TransparentSurfacesBlendFarToNearOverOpaqueOnes) {
    RenderSettings::SetAmbientLight(Color::black());
    Add("Box", BoxMesh(1.5f), Color::red(), {0, 0, 0}, ShaderKind::Unlit);
    // Made first, so only sorting puts the far one under it.
    Add("Near glass", QuadMesh(true), {1, 1, 1, 0.5f}, {0, 0, -2}, ShaderKind::Transparent)
        ->transform()
        ->SetLocalScale({4, 4, 1});
    // At 9 m its centre falls 35 pixels left and it reaches from about 52 to 17 pixels left. The
    // box ends about 30 pixels out, so the sample at 35 sees both panes and the background but not
    // the box.
    Add("Far glass", QuadMesh(true), {0, 0, 1, 0.5f}, {-1.5f, 0, 3}, ShaderKind::Transparent)
        ->transform()
        ->SetLocalScale({1.5f, 1.5f, 1});
    const Image image = Shoot("transparent");
    const Color white = Color::white();
    ExpectNear(image.At(kWidth / 2, kHeight / 2), Color::Lerp(Color::red(), white, 0.5f), 3, "glass over the box");
    ExpectNear(image.At(kWidth / 2 + 45, kHeight / 2), Color::Lerp(kBackground, white, 0.5f), 3,
               "glass over the background");
    const Color underBlue = Color::Lerp(kBackground, Color::blue(), 0.5f);
    // Far first gives (0.05, 0.05, 0.65), then half white makes (0.525, 0.525, 0.825). Drawn the
    // other way round red would be 0.275, far outside the tolerance.
    ExpectNear(image.At(kWidth / 2 - 35, kHeight / 2), Color::Lerp(underBlue, white, 0.5f), 3, "near glass over far");
    // Two half transparent layers must still leave the frame itself opaque.
    EXPECT_EQ(image.Alpha(kWidth / 2 - 35, kHeight / 2), 255);
}

// The sky draws between the opaque and the transparent surfaces with its own program bound.
TEST_F(RendererTest, GlassOverALitBoxUnderTheSkyDrawsWithItsOwnProgram) {
    camera->clearFlags = CameraClearFlags::Skybox;
    Add("Box", BoxMesh(1.5f), Color::red(), {0, 0, 0});
    Add("Glass", QuadMesh(true), {1, 1, 1, 0.5f}, {0, 0, -2}, ShaderKind::Transparent)->transform()->SetLocalScale({4, 4, 1});
    // Emptied just before the shot, so the list compared below holds only what drawing this frame
    // logged.
    Log::ClearErrors();
    const Image image = Shoot("glass_under_sky");
    EXPECT_EQ(Log::Errors(), std::vector<std::string>{});
    const Rgb centre = image.At(kWidth / 2, kHeight / 2);
    // The lit red box alone has no green at all. Half white over it gives about 128, so 100 leaves
    // room for rounding but fails if the glass is missing.
    EXPECT_GT(centre.g, 100) << "the glass's white is blended over the red box";
}

TEST_F(RendererTest, MeshesUploadOncePerVersionAndFreeWhenTheyDie) {
    auto shared = BoxMesh(1.0f);
    // The test edits a vertex later on, and without this flag the arrays would be emptied after
    // the first upload.
    shared->keepReadable = true;
    Add("A", shared, Color::red(), {-1, 0, 0});
    Add("B", shared, Color::red(), {1, 0, 0});
    GameObject* own = Add("C", BoxMesh(1.0f), Color::red(), {0, 1.5f, 0});
    Frames(1);
    // A copy, kept as the baseline. Three objects draw three surfaces, but A and B share a mesh,
    // so only two meshes are on the GPU.
    const RenderStats first = Renderer::lastFrame();
    EXPECT_EQ(first.surfaces, 3);
    EXPECT_EQ(first.meshesOnGpu, 2);
    Frames(3);
    EXPECT_EQ(Renderer::lastFrame().meshUploads, first.meshUploads) << "unchanged meshes are not sent again";
    shared->vertices[0].x -= 0.1f;
    // Writing to the vertices directly does not go through the mesh, so the change has to be
    // announced to count as a new version.
    shared->MarkChanged();
    // Two frames, because a renderer that forgot it had sent the new version would upload again in
    // the second and give a growth of 2.
    Frames(2);
    EXPECT_EQ(Renderer::lastFrame().meshUploads, first.meshUploads + 1) << "a changed mesh goes up once";
    // Only the object's MeshFilter holds this box mesh, so it dies with the object. The shared one
    // lives on through A, B and the local pointer.
    Object::Destroy(own);
    Frames(2);
    EXPECT_EQ(Renderer::lastFrame().meshesOnGpu, 1) << "the destroyed object's mesh is freed";
}

TEST_F(RendererTest, AnUploadedMeshFreesItsArraysYetDrawsAndGetsThemBackWhenTheRendererGoes) {
    auto box = BoxMesh(1.5f);
    // Copied before the first frame, since that frame empties the originals.
    const std::vector<Vector3> vertices = box->vertices;
    const std::vector<int> triangles = box->triangles;
    Add("Red", box, Color::red(), {0, 0, 0});
    ExpectNear(Shoot("freed_first").At(kWidth / 2, kHeight / 2), Color::red(), 3, "first frame");
    EXPECT_TRUE(box->released());
    EXPECT_TRUE(box->vertices.empty());
    // Counts must outlive the arrays: a released box still answers 24 vertices and 36 indices.
    EXPECT_EQ(box->vertexCount(), static_cast<int>(vertices.size()));
    EXPECT_EQ(box->GetSubMesh(0).indexCount, static_cast<int>(triangles.size()));
    ExpectNear(Shoot("freed_later").At(kWidth / 2, kHeight / 2), Color::red(), 3, "a later frame draws the GPU copy");

    // Shutting down loses the GPU copies, so the mesh must hold its data again afterwards, value
    // for value, or the next renderer would have nothing to upload.
    Renderer::Shutdown();
    EXPECT_FALSE(box->released());
    EXPECT_EQ(box->vertices, vertices);
    EXPECT_EQ(box->triangles, triangles);
    Renderer::Install();
    ExpectNear(Shoot("freed_again").At(kWidth / 2, kHeight / 2), Color::red(), 3, "a new renderer uploads it again");
}

TEST_F(RendererTest, AMeshKeptReadableKeepsItsArrays) {
    auto box = BoxMesh(1.5f);
    // The flag must be set before the first frame; by the end of that frame an unmarked mesh has
    // already been released.
    box->keepReadable = true;
    Add("Red", box, Color::red(), {0, 0, 0});
    Frames(1);
    EXPECT_FALSE(box->released());
    EXPECT_FALSE(box->vertices.empty());
}

TEST_F(RendererTest, ObjectsOutsideTheViewAreNotDrawn) {
    Add("Ahead", BoxMesh(1.0f), Color::red(), {0, 0, 0});
    Add("Behind", BoxMesh(1.0f), Color::red(), {0, 0, -12});
    Add("Far aside", BoxMesh(1.0f), Color::red(), {40, 0, 0});
    // In plain view but inactive. It must count neither as drawn nor as culled, which is why four
    // objects give 1 and 2 below.
    GameObject* hidden = Add("Inactive", BoxMesh(1.0f), Color::red(), {0, 1, 0});
    hidden->SetActive(false);
    Frames(1);
    EXPECT_EQ(Renderer::lastFrame().surfaces, 1);
    EXPECT_EQ(Renderer::lastFrame().culled, 2);
}

}  // namespace

namespace {

// A 2x2 picture: red, green along the bottom row; blue, white along the top.
std::shared_ptr<Texture> Checker() {
    // Point filtering and no mipmaps make each sample one exact texel, so the tests can expect
    // pure colours.
    auto texture = std::make_shared<Texture>(2, 2);
    texture->filterMode = FilterMode::Point;
    texture->mipmaps = false;
    texture->SetPixel(0, 0, {255, 0, 0, 255});
    texture->SetPixel(1, 0, {0, 255, 0, 255});
    texture->SetPixel(0, 1, {0, 0, 255, 255});
    texture->SetPixel(1, 1, {255, 255, 255, 255});
    return texture;
}

// A quad facing the camera with uv 0..1 from its lower left corner.
std::shared_ptr<Mesh> UvQuad() {
    auto mesh = QuadMesh(true);
    // Listed in the corner order of the facing quad, upper left first. A change of order in
    // QuadMesh would turn the picture.
    mesh->uv = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    return mesh;
}

// A wide floor at y = 0, facing up.
std::shared_ptr<Mesh> FloorMesh(float size) {
    auto mesh = std::make_shared<Mesh>();
    const float h = size * 0.5f;
    // Clockwise as seen from above, so the floor shows to a camera that looks down on it.
    AddQuad(*mesh, {-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h});
    mesh->RecalculateNormals();
    return mesh;
}

}  // namespace

TEST_F(RendererTest, TexturesShowTheirTexelsMovedByOffsetAndScale) {
    struct Case {
        const char* name;
        Vector2 offset, scale;
        TextureWrapMode wrap;
        Color lowerLeft, upperRight;
    };
    // The samples sit near u and v of 0.07 and 0.93. Moved by 0.5 across, the left one reads 0.57,
    // the right column, so green; the right one reads 1.43 and repeats to 0.43, the left column,
    // so blue. Clamped, 1.43 stays at the edge and both corners read white.
    const Case cases[] = {
        {"as made", {0, 0}, {1, 1}, TextureWrapMode::Repeat, Color::red(), Color::white()},
        {"half a picture across", {0.5f, 0}, {1, 1}, TextureWrapMode::Repeat, Color::green(), Color::blue()},
        // Twice over: the quarter points of the quad land on texels (0, 0) and (1, 1) of the second repeat.
        {"repeated twice", {0, 0}, {2, 2}, TextureWrapMode::Repeat, Color::red(), Color::white()},
        {"clamped past the edge", {0.5f, 0.5f}, {1, 1}, TextureWrapMode::Clamp, Color::white(), Color::white()},
    };
    auto texture = Checker();
    GameObject* quad = Add("Picture", UvQuad(), Color::white(), {0, 0, 0}, ShaderKind::Unlit);
    quad->transform()->SetLocalScale({4, 4, 1});
    // A reference to the renderer's own material, so the offsets set in the loop reach the next
    // frame without assigning it again.
    Material& material = *quad->GetComponent<MeshRenderer>()->material();
    material.mainTexture = texture;
    for (const Case& c : cases) {
        texture->wrapMode = c.wrap;
        texture->Apply();
        material.mainTextureOffset = c.offset;
        material.mainTextureScale = c.scale;
        const Image image = Shoot("texture");
        // The quad spans about +-70 pixels around the centre at 6 m.
        ExpectNear(image.At(kWidth / 2 - 60, kHeight / 2 + 60), c.lowerLeft, 2, c.name);
        ExpectNear(image.At(kWidth / 2 + 60, kHeight / 2 - 60), c.upperRight, 2, c.name);
    }
}

TEST_F(RendererTest, EachSubMeshIsDrawnWithItsOwnMaterial) {
    auto mesh = std::make_shared<Mesh>();
    AddQuad(*mesh, {-2, 0.5f, 0}, {-1, 0.5f, 0}, {-1, -0.5f, 0}, {-2, -0.5f, 0});
    // Indices into the whole vertex list: the first quad owns 0 to 3, the eight vertices pushed
    // below become 4 to 11. Both lists repeat the winding that AddQuad uses.
    std::vector<int> middle = {4, 5, 6, 4, 6, 7}, right = {8, 9, 10, 8, 10, 11};
    for (Vector3 v : {Vector3{-0.5f, 0.5f, 0}, Vector3{0.5f, 0.5f, 0}, Vector3{0.5f, -0.5f, 0}, Vector3{-0.5f, -0.5f, 0},
                      Vector3{1, 0.5f, 0}, Vector3{2, 0.5f, 0}, Vector3{2, -0.5f, 0}, Vector3{1, -0.5f, 0}})
        mesh->vertices.push_back(v);
    // The triangles AddQuad wrote are sub-mesh 0, so these two calls make sub-meshes 1 and 2.
    mesh->AddSubMesh(middle);
    mesh->AddSubMesh(right);
    GameObject* go = Add("Three parts", mesh, Color::red(), {0, 0, 0}, ShaderKind::Unlit);
    auto green = std::make_shared<Material>();
    green->shader = ShaderKind::Unlit;
    green->color = Color::green();
    // Two materials for three sub-meshes: the last one serves the third as well.
    go->GetComponent<MeshRenderer>()->materials.push_back(green);
    const Image image = Shoot("submeshes");
    // 35 pixels a metre at 6 m.
    ExpectNear(image.At(kWidth / 2 - 52, kHeight / 2), Color::red(), 1, "first sub-mesh");
    ExpectNear(image.At(kWidth / 2, kHeight / 2), Color::green(), 1, "second sub-mesh");
    ExpectNear(image.At(kWidth / 2 + 52, kHeight / 2), Color::green(), 1, "third sub-mesh, past the materials");
    // Surfaces count sub-meshes, not objects: a single object gives three.
    EXPECT_EQ(Renderer::lastFrame().surfaces, 3);
}

TEST_F(RendererTest, ABoxCastsAShadowOnTheFloorAndNothingElseDarkensIt) {
    struct Case {
        const char* name;
        int quality;
        bool box;
        bool blob;
        bool darkUnder;
    };
    // Each quality level has a case that must darken the floor and one that must not, so neither a
    // missing shadow nor a stray one can pass.
    const Case cases[] = {
        {"shadow map", kDefaultQuality, true, false, true},
        {"shadow map, nothing above", kDefaultQuality, false, false, false},
        {"lowest quality, blob shadow", 0, true, true, true},
        {"lowest quality, no blob", 0, true, false, false},
    };
    // Looking down at the floor from above and behind, the sun straight overhead.
    camera->transform()->SetPosition({0, 6, -6});
    camera->transform()->SetEulerAngles({45, 0, 0});
    light->transform()->SetEulerAngles({90, 0, 0});
    Add("Floor", FloorMesh(40), {0.5f, 0.5f, 0.5f}, {0, 0, 0});
    for (const Case& c : cases) {
        Application::SetQualityLevel(c.quality);
        // The box floats with its underside at y = 1. The view line to the floor at z = 0.3 is
        // 0.76 m up where it passes the near side at z = -0.5, so it slips underneath.
        GameObject* box = c.box ? Add("Box", BoxMesh(1.0f), Color::red(), {0, 1.5f, 0}) : nullptr;
        // Counted from the box's centre: 1.5 - 1.48 puts the blob 0.02 m above the floor, so the
        // two do not lie in the same plane.
        if (box && c.blob) box->AddComponent<BlobShadow>()->groundOffset = -1.48f;
        // The floor straight under the box, seen past its near side, against the floor 2.5 m to its right.
        const Vector3 under = camera->WorldToViewportPoint({0, 0, 0.3f});
        const Vector3 beside = camera->WorldToViewportPoint({2.5f, 0, 0.3f});
        const Image image = Shoot("shadow");
        auto grey = [&](Vector3 viewport) {
            // Viewport y grows upward and image rows grow downward, so y = 0.25 is row 180.
            const Rgb p = image.At(static_cast<int>(viewport.x * kWidth), static_cast<int>((1.0f - viewport.y) * kHeight));
            return (p.r + p.g + p.b) / 3;
        };
        if (c.darkUnder)
            EXPECT_LT(grey(under), grey(beside) - 40) << c.name;
        else
            EXPECT_NEAR(grey(under), grey(beside), 3) << c.name;
        // Switched off and not destroyed. The next case adds its own box, and an old one left
        // active would cast a second shadow.
        if (box) box->SetActive(false);
    }
}

TEST_F(RendererTest, ParticlesTextAndSpritesAreDrawnOverTheScene) {
    RenderSettings::SetAmbientLight(Color::black());
    GameObject* emitter = GameObject::Create("Smoke");
    emitter->transform()->SetPosition({-2, -0.5f, 0});
    emitter->transform()->SetEulerAngles({-90, 0, 0});
    auto* smoke = emitter->AddComponent<ParticleSystem>();
    smoke->startColor = Color::white();
    smoke->startSpeed = 0.5f;
    smoke->startSize = 0.8f;
    smoke->Play();
    // Puts 20 particles out at once, so a single frame is enough and the test need not wait for
    // the emission rate.
    smoke->Emit(20);
    GameObject* label = GameObject::Create("Label");
    label->transform()->SetPosition({1.5f, 0, 0});
    auto* text = label->AddComponent<TextMesh>();
    text->text = "1";
    text->characterSize = 2.0f;
    text->color = Color::yellow();
    const Image image = Shoot("effects");
    // The emitter at x = -2, y = -0.5 lands near column 91 and row 137, inside this window. Pixels
    // are counted over an area because the particles' exact places are not fixed by the test.
    EXPECT_GT(image.CountNear({255, 255, 255}, 60, 60, 80, 140, 160), 100) << "smoke puff on the left";
    EXPECT_GT(image.CountNear({255, 255, 0}, 30, 200, 60, 280, 180), 200) << "the digit on the right";

    // Sprites: the higher order covers the lower one even when it stands behind it.
    emitter->SetActive(false);
    text->text.clear();
    auto sprite = [&](const char* name, Color color, float z, int order) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition({0, 0, z});
        auto* s = go->AddComponent<SpriteRenderer>();
        s->color = color;
        s->size = {2, 2};
        s->sortingOrder = order;
    };
    // Red stands 5 m away and blue 7 m, both over the centre. Sorted by depth alone red would win,
    // so blue there proves that the order decides.
    sprite("Near", Color::red(), -1.0f, 0);
    sprite("Far", Color::blue(), 1.0f, 1);
    ExpectNear(Shoot("sprites").At(kWidth / 2, kHeight / 2), Color::blue(), 2, "far sprite of the higher order on top");
}

TEST_F(RendererTest, PostProcessingDarkensTheCornersOnlyWhileItsLayerIsOn) {
    camera->backgroundColor = {0.6f, 0.6f, 0.6f, 1.0f};
    auto* layer = camera->gameObject()->AddComponent<PostProcessLayer>();
    layer->vignette = 0.5f;
    // A corner is sampled since the vignette is strongest there, and one channel is enough on a
    // grey background.
    const int on = Shoot("post on").At(2, 2).r;
    layer->SetEnabled(false);
    const int off = Shoot("post off").At(2, 2).r;
    // Off must mean the plain background again, not merely a weaker effect; the next check then
    // asks for a clear gap of 20 steps.
    EXPECT_NEAR(off, Byte(0.6f), 1);
    EXPECT_LT(on, off - 20);
}

TEST_F(RendererTest, QualityLevelsChangeWhatAFrameCosts) {
    Add("Floor", FloorMesh(40), Color::white(), {0, -1, 0});
    Add("Box", BoxMesh(1.0f), Color::red(), {0, 0, 0});
    light->transform()->SetEulerAngles({60, 20, 0});
    // The scene is the same for both frames and only the level changes, so the difference in
    // shadow draws comes from the quality setting.
    Application::SetQualityLevel(0);
    Frames(1);
    EXPECT_EQ(Renderer::lastFrame().shadowDrawCalls, 0) << "blob shadows only";
    Application::SetQualityLevel(kDefaultQuality);
    Frames(1);
    EXPECT_GT(Renderer::lastFrame().shadowDrawCalls, 0) << "a shadow map of the casters";
}

TEST_F(RendererTest, FogHidesAndSoSkipsWhatLiesPastItsEnd) {
    Add("Near", BoxMesh(1.0f), Color::red(), {0, 0, 0});
    // Straight ahead, so the view's sides cannot be what drops it. It is about 66 m from the
    // camera against a fog end of 40, while the near box at 6 m is not even fogged yet.
    Add("Past the fog", BoxMesh(1.0f), Color::red(), {0, 0, 60});
    RenderSettings::SetFog(true);
    RenderSettings::SetFogMode(FogMode::Linear);
    RenderSettings::SetFogStartDistance(10.0f);
    RenderSettings::SetFogEndDistance(40.0f);
    Frames(1);
    EXPECT_EQ(Renderer::lastFrame().surfaces, 1);
    EXPECT_EQ(Renderer::lastFrame().culled, 1);
}

TEST_F(RendererTest, HeadlightPoolsShowOnlyInTheDark) {
    camera->transform()->SetPosition({0, 6, -6});
    camera->transform()->SetEulerAngles({45, 0, 0});
    RenderSettings::SetAmbientLight({0.1f, 0.1f, 0.1f, 1});
    Add("Floor", FloorMesh(40), {0.5f, 0.5f, 0.5f}, {0, 0, 0});
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPosition({0, 0, -3});
    auto* pool = car->AddComponent<LightPool>();
    pool->size = {3, 6};
    // The car stands at z = -3, so the pool's centre falls on the origin, which is the spot the
    // camera looks at and the one sampled.
    pool->forwardOffset = 3.0f;
    const Vector3 lit = camera->WorldToViewportPoint({0, 0, 0});
    auto grey = [&](const Image& image) {
        const Rgb p = image.At(static_cast<int>(lit.x * kWidth), static_cast<int>((1.0f - lit.y) * kHeight));
        return (p.r + p.g + p.b) / 3;
    };
    // Night and day differ only in the sun's intensity, 0.2 against 1.0; the ambient light stays
    // at 0.1 throughout.
    light->intensity = 0.2f;
    const int night = grey(Shoot("night"));
    pool->enabled = false;
    EXPECT_GT(night, grey(Shoot("night, lamps off")) + 30);
    light->intensity = 1.0f;
    const int dayOff = grey(Shoot("day, lamps off"));
    pool->enabled = true;
    // Exact equality: by day the pool may not change the sample by even one step.
    EXPECT_EQ(grey(Shoot("day")), dayOff) << "by day the pool adds nothing";
}

TEST_F(RendererTest, TheCloudsTurnWithTheSky) {
    camera->clearFlags = CameraClearFlags::Skybox;
    // Tilted up so that the sky fills the middle of the frame. Only the rotation changes between
    // the two shots.
    camera->transform()->SetEulerAngles({-40, 0, 0});
    RenderSettings::SetSkyClouds(0.6f);
    const Image still = Shoot("clouds");
    int changed = 0;
    RenderSettings::SetSkyboxRotation(35.0f);
    const Image turned = Shoot("clouds turned");
    // Every eighth pixel both ways, 40 by 30, gives 1200 samples.
    for (int y = 0; y < kHeight; y += 8)
        for (int x = 0; x < kWidth; x += 8) {
            const Rgb a = still.At(x, y), b = turned.At(x, y);
            // The differences of the three channels are summed, and up to 12 is taken as no
            // change, so slight shifts of shade are not counted as moving clouds.
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 12) ++changed;
        }
    EXPECT_GT(changed, 50) << "of " << (kWidth / 8) * (kHeight / 8) << " samples";
    RenderSettings::SetSkyClouds(0.0f);
    EXPECT_GT(Shoot("no clouds").DistinctColours(), 1) << "still a gradient";
}

TEST_F(RendererTest, CopiesOfOneMeshAndMaterialGoInOneDraw) {
    auto mesh = BoxMesh(0.8f);
    // One pointer handed to every object. Equal but separate materials, as Add would make, would
    // not be the same case.
    auto material = std::make_shared<Material>();
    material->shader = ShaderKind::Unlit;
    material->color = Color::red();
    const float xs[] = {-2.4f, -1.2f, 0.0f, 1.2f, 2.4f};
    for (float x : xs) {
        GameObject* go = GameObject::Create("Copy");
        go->transform()->SetPosition({x, 0, 0});
        // From -72 to 72 degrees: each copy has its own place and turn, which must not keep them
        // out of the shared draw.
        go->transform()->SetEulerAngles({0, 30.0f * x, 0});
        go->AddComponent<MeshFilter>()->mesh = mesh;
        go->AddComponent<MeshRenderer>()->SetMaterial(material);
    }
    // Stretched: its normals need the full inverse transpose, so it is drawn on its own.
    GameObject* stretched = GameObject::Create("Stretched");
    stretched->transform()->SetPosition({0, 1.5f, 0});
    stretched->transform()->SetLocalScale({3, 0.5f, 1});
    stretched->AddComponent<MeshFilter>()->mesh = mesh;
    stretched->AddComponent<MeshRenderer>()->SetMaterial(material);
    const Image image = Shoot("instanced");
    const RenderStats stats = Renderer::lastFrame();
    EXPECT_EQ(stats.surfaces, 6);
    // The total includes shadow draws, so they are taken off before counting.
    EXPECT_EQ(stats.drawCalls - stats.shadowDrawCalls, 2) << "five copies in one draw, the stretched one alone";
    for (float x : xs) {
        const Vector3 at = camera->WorldToViewportPoint({x, 0, 0});
        ExpectNear(image.At(static_cast<int>(at.x * kWidth), kHeight / 2), Color::red(), 1, "a copy");
    }
    // The mesh is 0.8 m wide, so stretched it reaches 1.2 m either way. A sample at x = 1 would
    // miss it if the scale were lost.
    const Vector3 top = camera->WorldToViewportPoint({1.0f, 1.5f, 0});
    ExpectNear(image.At(static_cast<int>(top.x * kWidth), static_cast<int>((1.0f - top.y) * kHeight)), Color::red(), 1,
               "the stretched box");
}

TEST_F(RendererTest, ATrailLeavesAMarkOnTheFloorWhereItWent) {
    camera->transform()->SetPosition({0, 6, -6});
    camera->transform()->SetEulerAngles({45, 0, 0});
    light->transform()->SetEulerAngles({90, 0, 0});
    Add("Floor", FloorMesh(40), {0.7f, 0.7f, 0.7f}, {0, 0, 0});
    GameObject* wheel = GameObject::Create("Wheel");
    auto* trail = wheel->AddComponent<TrailRenderer>();
    // A time of 0 must not make the mark vanish: the wheel is at x = -1 in step 5, and the mark
    // there is still checked after step 10 and one more frame.
    trail->time = 0.0f;
    trail->startWidth = trail->endWidth = 0.5f;
    trail->startColor = trail->endColor = {0, 0, 0, 1};
    for (int i = 0; i <= 10; ++i) {
        // Eleven places from x = -2 to 0, with a frame at each so that the trail can follow the
        // movement. The 0.01 m of height keeps it clear of the floor's plane.
        wheel->transform()->SetPosition({-2.0f + 0.2f * static_cast<float>(i), 0.01f, 0});
        Frames(1);
    }
    const Image image = Shoot("trail");
    auto grey = [&](Vector3 world) {
        const Vector3 v = camera->WorldToViewportPoint(world);
        const Rgb p = image.At(static_cast<int>(v.x * kWidth), static_cast<int>((1.0f - v.y) * kHeight));
        return (p.r + p.g + p.b) / 3;
    };
    // The mark is opaque black on a light grey floor, so the two limits, 40 and 120, are far apart
    // and need no exact shade.
    EXPECT_LT(grey({-1.0f, 0, 0}), 40) << "on the mark";
    EXPECT_GT(grey({1.5f, 0, 0}), 120) << "past where the wheel stopped";
}

// Mesa's software rasteriser on 128-bit vectors (a CPU without AVX, or LP_NATIVE_VECTOR_WIDTH=128) wrote
// past its own vertex buffers when instanced copies ran the point-light loop of per-vertex lighting, and
// the damaged heap aborted the process a few draws later.
class NarrowRasteriserTest : public RendererTest {
public:
    // Hides the base suite's version, so this suite opens a window of its own under the changed
    // variable.
    static void SetUpTestSuite() {
        // Kept so that TearDownTestSuite can put back what the caller had set.
        if (const char* width = std::getenv("LP_NATIVE_VECTOR_WIDTH")) previousWidth() = width;
        // Has to come before the window opens, because the rasteriser picks its vector width when
        // it starts up.
        setenv("LP_NATIVE_VECTOR_WIDTH", "128", 1);
        EngineTest::OffscreenWindow::Open("narrow rasteriser test", kWidth, kHeight);
    }
    static void TearDownTestSuite() {
        EngineTest::OffscreenWindow::Close();
        // Restoring and unsetting are kept apart: a variable that was not there before must not be
        // left behind for later suites.
        if (previousWidth())
            setenv("LP_NATIVE_VECTOR_WIDTH", previousWidth()->c_str(), 1);
        else
            unsetenv("LP_NATIVE_VECTOR_WIDTH");
    }

private:
    // A static inside a function, because the suite's set-up and tear-down are static and have no
    // object to keep it in. Empty means the variable was not set.
    static std::optional<std::string>& previousWidth() {
        static std::optional<std::string> width;
        return width;
    }
};

// A tyre-like drum: two rings of `segments` vertices and their side faces.
std::shared_ptr<Mesh> DrumMesh(int segments, float radius, float width) {
    auto mesh = std::make_shared<Mesh>();
    for (int i = 0; i < segments; ++i) {
        // Starts at +z and turns towards +y. Vertex 2 * i lies on the left ring and 2 * i + 1
        // straight across on the right one.
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
        const float y = std::sin(a) * radius, z = std::cos(a) * radius;
        mesh->vertices.push_back({-width * 0.5f, y, z});
        mesh->vertices.push_back({width * 0.5f, y, z});
    }
    for (int i = 0; i < segments; ++i) {
        // The remainder closes the ring: with 50 segments the last face joins vertices 98 and 99
        // to 0 and 1. Neighbouring faces share vertices, and the ends stay open.
        const int a = 2 * i, b = 2 * ((i + 1) % segments);
        mesh->triangles.insert(mesh->triangles.end(), {a, b, b + 1, a, b + 1, a + 1});
    }
    mesh->RecalculateNormals();
    return mesh;
}

// Copies of one mesh lit per vertex: instanced by sunlight alone, one by one where a lamp shines.
TEST_F(NarrowRasteriserTest, CopiesLitPerVertexAreDrawn) {
    Application::SetQualityLevel(0);
    // Stops the test if the lowest level ever gives up lighting per vertex, since the rest would
    // then pass without running the code it is for.
    ASSERT_TRUE(RenderQuality::ForLevel(0).vertexLighting);
    // Shot before any object exists, so its draws are the fixed cost to take off the counts below.
    Shoot("narrow-empty");
    const int emptyDraws = Renderer::lastFrame().drawCalls;  // the composite onto the window
    for (bool lamp : {false, true})
        for (int segments : {50, 174}) {
            SCOPED_TRACE(std::string(lamp ? "with a lamp, " : "sunlit, ") + std::to_string(segments) + " segments");
            // One mesh and one material for all four drums, without which the sunlit case could
            // not go in a single draw. The two sizes come to 100 and 348 vertices.
            const auto mesh = DrumMesh(segments, 0.4f, 0.3f);
            auto material = std::make_shared<Material>();
            material->color = Color::white();
            std::vector<GameObject*> added;
            for (int i = 0; i < 4; ++i) {
                GameObject* go = GameObject::Create("Drum");
                go->transform()->SetPosition({-1.5f + static_cast<float>(i), 0, 0});
                go->transform()->SetEulerAngles({25.0f, 0, 0});
                go->AddComponent<MeshFilter>()->mesh = mesh;
                go->AddComponent<MeshRenderer>()->SetMaterial(material);
                added.push_back(go);
            }
            if (lamp) {
                GameObject* go = GameObject::Create("Lamp");
                // The farthest drums stand about 2.1 m away, within the range of 4, so the lamp
                // touches all four copies.
                go->transform()->SetPosition({0, 0, -1.5f});
                Light* point = go->AddComponent<Light>();
                point->type = LightType::Point;
                point->range = 4.0f;
                added.push_back(go);
            }
            // Several frames, since damage to the heap may show only some draws after the one that
            // caused it.
            for (int frame = 0; frame < 3; ++frame) {
                const Image image = Shoot("narrow");
                const RenderStats stats = Renderer::lastFrame();
                EXPECT_EQ(stats.surfaces, 4);
                // Sunlit copies go in one instanced draw; under the lamp each of the four is drawn
                // alone.
                EXPECT_EQ(stats.drawCalls - stats.shadowDrawCalls - emptyDraws, lamp ? 4 : 1);
                for (int i = 0; i < 4; ++i) {
                    const Vector3 at = camera->WorldToViewportPoint({-1.5f + static_cast<float>(i), 0, 0});
                    // The background's red is only about 26, so more than 60 at a drum's centre
                    // means that the copy was really drawn.
                    EXPECT_GT(image.At(static_cast<int>(at.x * kWidth), kHeight / 2).r, 60) << "copy " << i;
                }
            }
            // Drums and lamp both go, and a frame runs after it, so the next round again counts
            // exactly four surfaces.
            for (GameObject* go : added) Object::Destroy(go);
            Frames(1);
        }
}
