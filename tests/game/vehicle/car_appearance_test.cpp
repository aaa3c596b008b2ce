// The car's look: paint kinds restored from the record, tints that never leak into shared materials,
// the picked base material, wheel sets and the garage or race meshes.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "game/shared/scriptable_tuning.h"
#include "tests/game/vehicle/car_test_support.h"

namespace Korvane::CarTest {
namespace {

// Each call makes a separate material. Painting can put a copy into the renderer, so the tests
// recognise a material by its name and not by its pointer.
std::shared_ptr<Engine::Material> Material(const std::string& name, Engine::Color color = Engine::Color::white()) {
    auto material = std::make_shared<Engine::Material>();
    material->name = name;
    material->color = color;
    return material;
}

// Gives the tests a car with one paintable slot and three kinds of paint: a fixed colour, a free
// colour taken from the record, and a paint that brings its own material.
class CarAppearanceTest : public CarFixture {
protected:
    CarController* PaintableCar() {
        CarController* car = MakeCar();
        body = Child(car->gameObject(), "body")->AddComponent<Engine::MeshRenderer>();
        body->materials = {Material("Factory")};
        // Pairs a renderer with the index of the material slot that takes the paint. Slot() reads
        // the same index 0.
        car->baseMaterialCorelations = {{body, 0}};
        car->paintMaterial = paint;

        red = std::make_shared<PaintScriptableTuning>();
        red->id = TuningId::RedPaint;
        red->color = Engine::Color(0.8f, 0.1f, 0.1f, 1.0f);
        palette = std::make_shared<PalettePaintScriptableTuning>();
        palette->id = TuningId::PalettePaint;
        stripes = std::make_shared<UniquePaintScriptableTuning>();
        stripes->id = TuningId::RacingStripes;
        stripes->material = Material("Stripes");
        // The record names a paint by its id alone, so these lists must be filled before
        // SetUserData is called.
        stats->paintTuning = {red, palette};
        stats->uniquePaintTuning = {stripes};
        return car;
    }
    std::shared_ptr<UserCarData> Record(uint16_t paintId) {
        auto record = std::make_shared<UserCarData>("test-car");
        record->CurrentPaintTuning = paintId;
        // Three channels without alpha. The palette case expects the car to add an alpha of 1.
        record->Color = {0.1f, 0.2f, 0.3f};
        return record;
    }
    // Looks the slot up afresh on each call, because painting may have put another material there.
    // Don't hold the reference across a repaint.
    const Engine::Material& Slot() const { return *body->materials.at(0); }

    std::shared_ptr<Engine::Material> paint = Material("Gloss Paint");
    Engine::MeshRenderer* body = nullptr;
    std::shared_ptr<PaintScriptableTuning> red;
    std::shared_ptr<PalettePaintScriptableTuning> palette;
    std::shared_ptr<UniquePaintScriptableTuning> stripes;
};

// One row per kind of paint. The colour seen on the slot and the colour the car reports are listed
// separately because they differ for a unique paint.
struct PaintCase {
    uint16_t paintId;
    const char* material;
    Engine::Color slotColor;
    Engine::Color savedColor;
};

class PaintKindTest : public CarAppearanceTest, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(PaintKindTest, RecordPaintIsRestored) {
    const PaintCase& c = GetParam();
    CarController* car = PaintableCar();
    // Gives the car a saved grey before the record arrives. The unique paint must leave that grey
    // alone, while the other kinds must replace it.
    car->SetColor(Engine::Color(0.5f, 0.5f, 0.5f, 1.0f), true);
    car->SetUserData(Record(c.paintId));
    EXPECT_EQ(Slot().name, c.material);
    EXPECT_EQ(Slot().color, c.slotColor);
    EXPECT_EQ(car->Color(), c.savedColor);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PaintKindTest,
    ::testing::Values(
        // Never chosen: the car's default colour on the paint material.
        PaintCase{kTuningNeverChosen, "Gloss Paint", {0.2f, 0.4f, 0.6f, 1.0f}, {0.2f, 0.4f, 0.6f, 1.0f}},
        PaintCase{static_cast<uint16_t>(TuningId::RedPaint), "Gloss Paint", {0.8f, 0.1f, 0.1f, 1.0f}, {0.8f, 0.1f, 0.1f, 1.0f}},
        // The free colour comes from the record, opaque.
        PaintCase{static_cast<uint16_t>(TuningId::PalettePaint), "Gloss Paint", {0.1f, 0.2f, 0.3f, 1.0f}, {0.1f, 0.2f, 0.3f, 1.0f}},
        // A unique paint is its own material and keeps the colour the car had.
        PaintCase{static_cast<uint16_t>(TuningId::RacingStripes), "Stripes", Engine::Color::white(), {0.5f, 0.5f, 0.5f, 1.0f}}));

TEST_F(CarAppearanceTest, TintsLandOnACopyAndPreviewsAreNotSaved) {
    CarController* car = PaintableCar();
    car->SetUserData(Record(kTuningNeverChosen));
    const Engine::Color saved = car->Color();
    // Without the second argument the colour goes to the slot but is not kept as the car's own.
    car->SetColor(Engine::Color::green());
    EXPECT_EQ(Slot().color, Engine::Color::green());
    EXPECT_EQ(car->Color(), saved) << "a preview only";
    EXPECT_EQ(paint->color, Engine::Color::white()) << "the shared paint material is never tinted";
}

TEST_F(CarAppearanceTest, PickedBaseMaterialSurvivesThePaintReload) {
    // Registered under a folder path, while the record holds just the last part of it, so the car
    // has to add the folder when it loads the material.
    Engine::Resources::RegisterAsset<Engine::Material>("Materials Collection/Matte Paint", Material("Matte Paint"));
    CarController* car = PaintableCar();
    auto record = Record(static_cast<uint16_t>(TuningId::RedPaint));
    record->baseMaterial = "Matte Paint";
    car->SetUserData(record);
    EXPECT_EQ(Slot().name, "Matte Paint");
    // The red tint has to land on the picked material, so restoring the paint must not put the
    // gloss one back.
    EXPECT_EQ(Slot().color, red->color);

    record->baseMaterial = "No Such Material";
    // The same record object is handed over again with one field changed, so the car must read it
    // anew and not skip a record it already has.
    car->SetUserData(record);
    EXPECT_EQ(Slot().name, "Gloss Paint") << "a missing material falls back to the car's paint material";
}

TEST_F(CarAppearanceTest, WheelSetsReplaceAndRestoreTheBuiltInWheels) {
    Engine::GameObject* lq = Engine::GameObject::CreateTemplate("Spoked LQ");
    // Only the LQ template carries a WheelController. The car's HQ wheels are held as plain game
    // objects.
    lq->AddComponent<WheelController>();
    Engine::GameObject* hq = Engine::GameObject::CreateTemplate("Spoked HQ");
    auto spoked = std::make_shared<WheelScriptableTuning>();
    spoked->id = TuningId::Wheel3;
    spoked->lqTemplate = lq;
    spoked->hqTemplate = hq;
    CarController* car = MakeCar();
    stats->wheelsTuning = {spoked};
    stats->wheelScale = 0.5f;
    // Copies of the references, taken before the swap, since SetWheels overwrites the car's own
    // lists.
    const auto builtIn = car->wheels;
    const auto builtInHq = car->hqWheels;
    const Engine::Vector3 rearRight = builtIn[3]->transform()->position();

    car->SetWheels(spoked, true);
    EXPECT_EQ(car->CurrentWheelTuning(), spoked);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NE(car->wheels[i].Get(), builtIn[i].Get());
        // The built-in wheels are switched off and not destroyed, which is what lets
        // SetWheels(nullptr) bring them back.
        EXPECT_FALSE(builtIn[i]->gameObject()->activeSelf());
        EXPECT_FALSE(builtInHq[i]->activeSelf());
        EXPECT_EQ(car->wheels[i]->transform()->parent(), car->lqWheelsParent.Get());
        // The size comes from wheelScale in the stats, not from the template.
        EXPECT_EQ(car->wheels[i]->transform()->localScale(), Engine::Vector3(0.5f, 0.5f, 0.5f));
    }
    // A fitted wheel takes over the place of the one it replaces. Index 3 is the rear right wheel
    // and index 2 the one opposite, so the pair shows the half turn on one side alone.
    EXPECT_EQ(car->wheels[3]->transform()->position(), rearRight);
    EXPECT_NEAR(car->wheels[3]->transform()->eulerAngles().y, 180.0f, 1e-3f) << "right-hand wheels face out";
    EXPECT_NEAR(car->wheels[2]->transform()->eulerAngles().y, 0.0f, 1e-3f);

    // These references turn false once their wheels are destroyed, which makes the removal visible
    // after the car has dropped them.
    const auto fitted = car->wheels;
    car->SetWheels(nullptr);
    Frames(1);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(car->wheels[i].Get(), builtIn[i].Get());
        EXPECT_TRUE(builtIn[i]->gameObject()->activeSelf());
        EXPECT_FALSE(fitted[i]) << "the fitted set is destroyed";
        EXPECT_EQ(car->hqWheels[i].Get(), builtInHq[i].Get());
    }

    // Already the built-in wheels: nothing changes.
    car->SetWheels(nullptr);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(car->wheels[i].Get(), builtIn[i].Get());
}

TEST_F(CarAppearanceTest, RecordNamingAPaintAsWheelsLeavesTheWheels) {
    CarController* car = PaintableCar();
    const auto before = car->wheels;
    auto record = Record(kTuningNeverChosen);
    // A real tuning id of the wrong kind: it exists among the paints but names no wheel set, so it
    // must not disturb the wheels.
    record->CurrentWheels = static_cast<uint16_t>(TuningId::RedPaint);
    car->SetUserData(record);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(car->wheels[i].Get(), before[i].Get());
}

TEST_F(CarAppearanceTest, PreparedForTrafficTheCarLosesItsPlayerParts) {
    CarController* car = MakeCar();
    // Taken before the call, because the object can't be looked up once it is gone.
    Engine::Ref<Engine::GameObject> smoke = car->transform()->Find("Smoke")->gameObject();
    car->PrepareForAI();
    // The removals are checked after a frame has passed, so that destroyed objects and components
    // have really gone.
    Frames(1);
    EXPECT_FALSE(car->hqWheelsMesh);
    EXPECT_FALSE(smoke) << "the smoke emitter goes";
    EXPECT_FALSE(car->GetComponent<CarAudio>());
    ASSERT_EQ(car->Wheels().size(), 4u);
    EXPECT_TRUE(car->lqWheelsParent->gameObject()->activeSelf()) << "the plain wheels stay visible";
    // The entries stay in the list but are empty, so code that walks the wheels of a traffic car
    // has to test each one before using it.
    for (const auto& wheel : car->wheels) EXPECT_FALSE(wheel);
}

}  // namespace
}  // namespace Korvane::CarTest
