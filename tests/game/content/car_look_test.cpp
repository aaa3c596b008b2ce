// The player's cars drawn through a real GL context (SDL's offscreen driver on Mesa), the way the garage and
// the chase camera see them: wheels that show, silhouettes that differ, paints and wheel sets that change the
// picture. With KORVANE_SHOTS set to a folder, every frame is kept there as art-<car>-<view>.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/physics/box_collider.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "game/content/car_content.h"
#include "game/content/car_meshes.h"
#include "game/content/traffic_content.h"
#include "game/content/template_parts.h"
#include "game/content/tuning_content.h"
#include "game/shared/tuning_interfaces.h"
#include "tests/engine/render/offscreen_window.h"
#include "tests/game/vehicle/car_test_support.h"


namespace Korvane::CarTest {
namespace {

using Engine::Vector3;

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr Engine::Color kBackdrop{0.06f, 0.07f, 0.1f, 1};

struct Rgb {
    int r = 0, g = 0, b = 0;
    // Each channel is compared by itself. With a tolerance of 8, a channel at 100 matches 108 but
    // not 109, and one channel out of range is enough to make the pixels differ.
    bool Near(const Rgb& o, int tolerance) const {
        return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance && std::abs(b - o.b) <= tolerance;
    }
};

struct Frame {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    // Pixels lie row by row from y = 0, the order in which Shoot appends them.
    const Rgb& At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// Pixels that differ between two frames of the same view.
int Changed(const Frame& a, const Frame& b) {
    int n = 0;
    // Compares up to the end of the shorter frame, so frames of unequal size do not read out of
    // bounds.
    for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) n += a.pixels[i].Near(b.pixels[i], 8) ? 0 : 1;
    return n;
}

std::string Slug(std::string name) {
    // The casts matter: isalnum and tolower are undefined for negative values, which a plain char
    // can hold. "Odd Extra" becomes "odd-extra".
    for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(static_cast<unsigned char>(c))) : '-';
    return name;
}

struct View {
    const char* name;
    Vector3 eye;
    Vector3 target;
};

// The garage's three-quarter view, and the chase camera's view from behind.
const View kThreeQuarter{"front", {3.9f, 1.5f, 4.9f}, {0, 0.55f, 0.1f}};
// The noses point towards positive z, so the eye stands at negative z to see the back of the car.
const View kBehind{"rear", {0, 1.6f, -7.0f}, {0, 0.65f, 0}};

// Opens one window for the whole suite and builds a fresh scene for each test: the car templates,
// a camera, a sun and a floor. Tests put a car in with Show, photograph it with Shoot and compare
// the frames by counting pixels.
class CarLookTest : public CarFixture {
public:
    static void SetUpTestSuite() { EngineTest::OffscreenWindow::Open("car look test", kWidth, kHeight); }
    static void TearDownTestSuite() { EngineTest::OffscreenWindow::Close(); }

protected:
    void SetUp() override {
        // Returns before anything is set up; TearDown tests the same condition, as it runs for
        // skipped tests too.
        if (!Engine::Window::IsOpen()) GTEST_SKIP() << "no GL context on this machine: " << EngineTest::OffscreenWindow::Error();
        CarFixture::SetUp();
        Engine::RenderSettings::ResetForTests();
        Engine::Renderer::Install();
        Engine::Object::Destroy(curves->gameObject());
        Frames(1);
        BuildCarContent();

        Engine::GameObject* eye = Engine::GameObject::Create("Main Camera");
        eye->SetTag(std::string(Engine::Camera::kMainCameraTag));
        camera = eye->AddComponent<Engine::Camera>();
        camera->clearFlags = Engine::CameraClearFlags::SolidColor;
        // A fixed plain backdrop, so two shots from one view differ only by what was changed in
        // the scene.
        camera->backgroundColor = kBackdrop;
        camera->fieldOfView = 32.0f;
        Engine::GameObject* sun = Engine::GameObject::Create("Sun");
        sun->AddComponent<Engine::Light>();
        sun->transform()->SetEulerAngles({48.0f, -35.0f, 0});
        Engine::RenderSettings::SetAmbientLight({0.42f, 0.44f, 0.5f, 1});
        // The turntable floor, so the tyres stand on something.
        TemplateParts::AddMesh(Engine::GameObject::Create("Floor"), CarMeshes::Box("floor", {9, 0.02f, 9}, {0, -0.01f, 0}),
                               TemplateParts::MakeMaterial("Floor", {0.32f, 0.33f, 0.36f, 1}, 0.0f));
    }
    void TearDown() override {
        if (!Engine::Window::IsOpen()) return;
        Engine::RenderSettings::ResetForTests();
        CarFixture::TearDown();
    }

    static std::vector<Engine::GameObject*> Cars() { return Engine::Resources::LoadAll("Cars Collection"); }

    // A garage copy of the car in its own colour on its default wheels.
    CarController* Show(Engine::GameObject* templ) {
        CarController* car = Engine::Instantiate(templ)->GetComponent<CarController>();
        // A new record with just the car's id, so no upgrade or tuning chosen elsewhere shows up
        // in the picture.
        car->SetUserData(std::make_shared<UserCarData>(templ->GetComponent<CarStats>()->id));
        Frames(1);
        return car;
    }

    Frame Shoot(const View& view, const std::string& file) {
        // The camera is placed before the frame runs, so the picture read back below is drawn from
        // this view.
        camera->transform()->SetPosition(view.eye);
        camera->transform()->LookAt(view.target);
        Frames(1);
        // Frames kept for looking at go to KORVANE_SHOTS.
        const char* folder = std::getenv("KORVANE_SHOTS");
        // Names beginning with "scratch-" are working shots for comparison and are not kept, even
        // when a folder is set.
        const bool keep = folder && file.find("scratch-") != 0;
        // An empty path stands for a frame that is not to be kept.
        const EngineTest::Image image = EngineTest::ReadWindowFrame("car-look-" + file, keep ? std::string(folder) + "/art-" + file + ".png" : "");
        Frame frame{image.width(), image.height(), {}};
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const EngineTest::Rgb p = image.At(x, y);
                frame.pixels.push_back({p.r, p.g, p.b});
            }
        return frame;
    }

    // Switches both the low-detail and the high-detail wheels, as leaving one set on would still
    // show wheels in the picture. Empty entries are passed over.
    static void ShowWheels(CarController* car, bool shown) {
        for (const auto& wheel : car->wheels)
            if (wheel) wheel->gameObject()->SetActive(shown);
        for (const auto& wheel : car->hqWheels)
            if (wheel) wheel->SetActive(shown);
    }

    // Where the car differs from the empty turntable: its silhouette in this view.
    std::vector<bool> Silhouette(const Frame& frame, const Frame& empty) const {
        std::vector<bool> mask(frame.pixels.size());
        // True where the pixel differs from the empty scene by more than 6 in some channel, a
        // little stricter than the 8 used by Changed.
        for (size_t i = 0; i < mask.size() && i < empty.pixels.size(); ++i) mask[i] = !frame.pixels[i].Near(empty.pixels[i], 6);
        return mask;
    }

    Engine::Camera* camera = nullptr;
};

TEST_F(CarLookTest, EveryCarShowsItsWheelsAndItsOwnSilhouette) {
    // Taken before any car is in the scene, as the reference for all the silhouettes.
    const Frame empty = Shoot(kThreeQuarter, "scratch-turntable");
    std::map<std::string, std::vector<bool>> silhouettes;
    for (Engine::GameObject* templ : Cars()) {
        SCOPED_TRACE(templ->name());
        CarController* car = Show(templ);
        const std::string slug = Slug(templ->name());
        const Frame front = Shoot(kThreeQuarter, slug + "-front");
        const Frame rear = Shoot(kBehind, slug + "-rear");
        // Both views with wheels are taken before this. The wheels are not switched back on,
        // because the car is destroyed at the end of the round.
        ShowWheels(car, false);
        const Frame frontBare = Shoot(kThreeQuarter, "scratch-bare");
        const Frame rearBare = Shoot(kBehind, "scratch-bare");
        // Tyres and rims stand out of the body: hiding them changes a clear patch of each view.
        EXPECT_GT(Changed(front, frontBare), kWidth * kHeight / 100) << "three-quarter view";
        // Out of 230400 pixels, 192 must change here against 2304 in the three-quarter view, as
        // much less of the wheels is seen from behind.
        EXPECT_GT(Changed(rear, rearBare), kWidth * kHeight / 1200) << "from behind";
        silhouettes[templ->name()] = Silhouette(front, empty);
        Engine::Object::Destroy(car->gameObject());
        Frames(1);
    }
    ASSERT_GE(silhouettes.size(), 10u);
    // Starting the inner loop after a compares each pair of cars once and no car with itself.
    for (auto a = silhouettes.begin(); a != silhouettes.end(); ++a)
        for (auto b = std::next(a); b != silhouettes.end(); ++b) {
            // Shared outline divided by combined outline. With 17000 pixels in both and 20000 in
            // either, the share is 0.85 and the cars count as different; 18000 gives 0.9 and
            // fails. The max keeps the division from being by zero.
            int both = 0, either = 0;
            for (size_t i = 0; i < std::min(a->second.size(), b->second.size()); ++i) {
                both += a->second[i] && b->second[i];
                either += a->second[i] || b->second[i];
            }
            // Two cars that share more than nine tenths of their outline read as the same car.
            EXPECT_LT(static_cast<double>(both) / std::max(either, 1), 0.9) << a->first << " and " << b->first;
        }
}

TEST_F(CarLookTest, TrafficModelsShowTheirWheels) {
    // SetUp builds the player's cars alone, so the traffic models have to be built before they can
    // be loaded.
    BuildTrafficContent();
    const auto models = Engine::Resources::LoadAll("AI Cars Collection");
    ASSERT_GE(models.size(), 9u);
    for (Engine::GameObject* templ : models) {
        SCOPED_TRACE(templ->name());
        // Framed by size, so a coach fits the picture as a hatchback does.
        const float scale = std::max(1.0f, templ->GetComponent<Engine::BoxCollider>()->size().z / 4.6f);
        // The eye moves away in proportion to the length: a model 11.5 m long gives a scale of 2.5
        // and an eye 27.5 m behind. Models up to 4.6 m long keep the basic distance.
        const View behind{"rear", Vector3{0, 2.2f, -11.0f} * scale, {0, 1.0f * scale, 0}};
        const View threeQuarter{"front", Vector3{6.0f, 2.4f, 7.5f} * scale, {0, 0.9f * scale, 0}};
        Engine::GameObject* model = Engine::Instantiate(templ);
        Frames(1);
        const std::string slug = "traffic-" + Slug(templ->name());
        const Frame front = Shoot(threeQuarter, slug + "-front");
        // Not compared with anything; the shot is taken for the kept pictures.
        Shoot(behind, slug + "-rear");
        // Both detail levels are hidden, so neither can stand in for the other.
        for (const char* wheels : {"LQ_Wheels", "HQ Wheels"}) model->transform()->Find(wheels)->gameObject()->SetActive(false);
        // 576 of the 230400 pixels must change.
        EXPECT_GT(Changed(front, Shoot(threeQuarter, "scratch-bare")), kWidth * kHeight / 400);
        Engine::Object::Destroy(model);
        Frames(1);
    }
}

TEST_F(CarLookTest, PaintsUniquePaintsAndWheelSetsChangeThePicture) {
    for (Engine::GameObject* templ : Cars()) {
        const auto* stats = templ->GetComponent<CarStats>();
        // The test needs a unique paint and a second set of wheels to switch to, and cars without
        // them are passed over. The check also makes the front() on the unique paints below valid.
        if (stats->uniquePaintTuning.empty() || stats->wheelsTuning.size() < 2) continue;
        SCOPED_TRACE(templ->name());
        CarController* car = Show(templ);
        const std::string slug = Slug(templ->name());
        const Frame plain = Shoot(kThreeQuarter, slug + "-paint-default");

        auto paint = std::dynamic_pointer_cast<IPaintTuning>(stats->paintTuning.front());
        ASSERT_TRUE(paint);
        // The car's paint material goes on first and the colour is then set on top of it.
        car->SetBaseMaterial(car->paintMaterial);
        car->SetColor(paint->Color());
        const Frame painted = Shoot(kThreeQuarter, slug + "-paint-" + Slug(paint->Name()));
        // A twentieth of the frame, 11520 pixels, so a change confined to small trim does not
        // count as a new paint.
        EXPECT_GT(Changed(plain, painted), kWidth * kHeight / 20) << paint->Name();

        // As the race shows a unique paint: its own material, its colour unchanged.
        auto unique = std::dynamic_pointer_cast<IUniquePaintTuning>(stats->uniquePaintTuning.front());
        ASSERT_TRUE(unique);
        car->SetBaseMaterial(unique->Material());
        const Frame livery = Shoot(kThreeQuarter, slug + "-unique-" + Slug(unique->Name()));
        // Compared with the painted car and not the default one, so the livery must differ from
        // the ordinary paint it replaces.
        EXPECT_GT(Changed(painted, livery), kWidth * kHeight / 20) << unique->Name();

        // The livery stays on in this frame and the next one, so the wheels are the one thing that
        // changes between them.
        const Frame firstWheels = Shoot(kThreeQuarter, "scratch-wheels-before");
        auto other = std::find_if(stats->wheelsTuning.begin(), stats->wheelsTuning.end(),
                                  [&](const auto& w) { return w->Id() != stats->defaultWheels; });
        // Two sets do not by themselves guarantee an id other than the default, and the iterator
        // is dereferenced next.
        ASSERT_NE(other, stats->wheelsTuning.end());
        car->SetWheels(*other);
        Frames(1);
        const Frame otherWheels = Shoot(kThreeQuarter, slug + "-wheels-" + Slug((*other)->Name()));
        // A fixed count, far lower than for paint, because wheels cover a small part of the view.
        EXPECT_GT(Changed(firstWheels, otherWheels), 400) << (*other)->Name();
        Engine::Object::Destroy(car->gameObject());
        Frames(1);
    }
}

}  // namespace
}  // namespace Korvane::CarTest
