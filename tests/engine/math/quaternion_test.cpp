#include "engine/math/quaternion.h"

#include <gtest/gtest.h>

#include <vector>

namespace Engine {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct EulerCase {
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
};

class QuaternionEulerOrderTest : public ::testing::TestWithParam<EulerCase> {};

// Each two-axis case gives a different answer if the axes are applied in another order.
TEST_P(QuaternionEulerOrderTest, AppliesZThenXThenY) {
    const EulerCase& c = GetParam();
    ExpectNear(Quaternion::Euler(c.euler) * c.input, c.expected);
}

INSTANTIATE_TEST_SUITE_P(HandWorked, QuaternionEulerOrderTest,
                         ::testing::Values(
                             // Single axes fix the sign of each rotation: yaw right, pitch nose-down, roll left.
                             EulerCase{{0, 90, 0}, Vector3::forward(), Vector3::right()},
                             EulerCase{{90, 0, 0}, Vector3::forward(), Vector3::down()},
                             EulerCase{{0, 0, 90}, Vector3::right(), Vector3::up()},
                             // x before y: forward pitches down, and yaw leaves down alone (y first would give right).
                             EulerCase{{90, 90, 0}, Vector3::forward(), Vector3::down()},
                             EulerCase{{90, 90, 0}, Vector3::up(), Vector3::right()},
                             // z before y: right rolls to up, yaw leaves it (y first would give back).
                             EulerCase{{0, 90, 90}, Vector3::right(), Vector3::up()},
                             // z before x: right rolls to up, then pitches to forward.
                             EulerCase{{90, 0, 90}, Vector3::right(), Vector3::forward()}));

TEST(QuaternionEuler, RoundTripRotatesVectorsTheSame) {
    std::vector<float> angles = {-270, -135, -90, -45, -10, 0, 30, 89, 90, 91, 180, 270, 400};
    const Vector3 probes[] = {Vector3::forward(), Vector3::up(), Vector3::right(), Vector3(0.3f, -0.5f, 0.8f)};
    for (float x : angles) {
        for (float y : angles) {
            for (float z : angles) {
                Quaternion q = Quaternion::Euler(x, y, z);
                Vector3 e = q.EulerAngles();
                for (float a : {e.x, e.y, e.z}) {
                    ASSERT_GE(a, 0.0f);
                    ASSERT_LT(a, 360.0f);
                }
                Quaternion back = Quaternion::Euler(e);
                for (Vector3 p : probes) {
                    Vector3 d = back * p - q * p;
                    ASSERT_LT(d.Magnitude(), 2e-3f) << x << " " << y << " " << z;
                }
            }
        }
    }
}

TEST(QuaternionEuler, AnglesInsideTheRangeComeBackAsGiven) {
    Vector3 e = Quaternion::Euler(30, 200, 350).EulerAngles();
    ExpectNear(e, {30, 200, 350}, 1e-2f);
    e = Quaternion::Euler(-30, -45, 10).EulerAngles();
    ExpectNear(e, {330, 315, 10}, 1e-2f);
}

TEST(QuaternionLookRotation, PointsForwardAlongTheDirection) {
    const Vector3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 2, 3}, {-0.5f, -0.2f, 0.1f}};
    for (Vector3 d : dirs) {
        Quaternion q = Quaternion::LookRotation(d);
        ExpectNear(q * Vector3::forward(), d.Normalized());
        Vector3 up = q * Vector3::up();
        EXPECT_NEAR(Vector3::Dot(up, d.Normalized()), 0.0f, 1e-4f);
        // Up stays on the upper side: no roll.
        EXPECT_GT(up.y, 0.0f);
        EXPECT_NEAR((q * Vector3::right()).y, 0.0f, 1e-4f);
    }
}

TEST(QuaternionLookRotation, HandCasesAndDegenerateInput) {
    ExpectNear(Quaternion::LookRotation(Vector3::right()) * Vector3::right(), Vector3::back());
    // Up parallel to forward still gives a rotation that looks the right way.
    ExpectNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    // A custom up rolls the camera.
    Quaternion rolled = Quaternion::LookRotation(Vector3::forward(), Vector3::right());
    ExpectNear(rolled * Vector3::up(), Vector3::right());
}

TEST(QuaternionSlerp, MidpointAndShortestPath) {
    Quaternion a = Quaternion::Euler(0, 0, 0), b = Quaternion::Euler(0, 90, 0);
    ExpectNear(Quaternion::Slerp(a, b, 0.5f) * Vector3::forward(), Quaternion::Euler(0, 45, 0) * Vector3::forward());
    // -b is the same rotation; slerp must not take the long way round.
    Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)), 0.0f, 0.1f);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-2f);
}

}  // namespace
}  // namespace Engine
