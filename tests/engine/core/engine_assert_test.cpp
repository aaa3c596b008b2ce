// Programmer errors stop the program with their message in every build, the release build included.
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/render_settings.h"
#include "engine/tween/tween.h"

namespace Engine {
namespace {

// A row holds the misuse as a function, so building the table does nothing wrong yet; the test
// body makes the call. PrintTo lets a failure report show the name in place of raw bytes.
struct MisuseCase {
    const char* name;
    std::function<void()> misuse;
    const char* message;
    friend void PrintTo(const MisuseCase& c, std::ostream* os) { *os << c.name; }
};

class EngineAssertTest : public ::testing::TestWithParam<MisuseCase> {};

TEST_P(EngineAssertTest, AMisuseStopsWithItsMessage) {
    // The threadsafe style starts the test program anew for the child process in which the misuse
    // runs, so the stop ends that child and the table continues.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(GetParam().misuse(), GetParam().message);
}

// Messages are matched as regular expressions, hence the escaped brackets in the capsule row. The
// values lie just or well outside their ranges: axis 3 of 0 to 2, layer 40 of 0 to 31, index 3
// with three vertices. Names become part of the test names, so they must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, EngineAssertTest,
    ::testing::Values(
        MisuseCase{"EmptyTweenHandle", [] { Tween().SetDelay(1.0f); }, "the handle is empty"},
        MisuseCase{"NegativeTweenDuration", [] { Tweens::Value(0.0f, 1.0f, -1.0f, [](float) {}); }, "the duration is negative"},
        MisuseCase{"KillWithoutATarget", [] { Tweens::Kill(nullptr); }, "use KillAll"},
        MisuseCase{"LayerOutOfRange", [] { Physics::IgnoreLayerCollision(3, 40, true); }, "layers are 0..31"},
        MisuseCase{"NegativeFogDensity", [] { RenderSettings::SetFogDensity(-0.5f); }, "a density is never negative"},
        MisuseCase{"CapsuleAxis", [] { GameObject::CreateTemplate("c")->AddComponent<CapsuleCollider>()->SetDirection(3); },
                   "use 0 \\(x\\), 1 \\(y\\) or 2 \\(z\\)"},
        MisuseCase{"MeshIndexOutsideTheVertices",
                   [] { GameObject::CreateTemplate("m")->AddComponent<MeshCollider>()->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}); },
                   "an index is outside the vertices"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Engine
