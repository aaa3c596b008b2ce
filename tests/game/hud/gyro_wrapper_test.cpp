/*
 * Checks that without a gyroscope no wrapper is made, and that with one the lean at calibration
 * becomes the zero point for later readings.
 */
#include "game/hud/gyro_wrapper.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/input/motion_sensors.h"
#include "tests/game/game_test.h"

namespace Korvane {
namespace {

class GyroWrapperTest : public Testing::GameTest {};

TEST_F(GyroWrapperTest, NothingWithoutAGyroscope) {
    EXPECT_EQ(GyroWrapper::Create(), nullptr);
    EXPECT_EQ(Engine::GameObject::Find(GyroWrapper::kObjectName), nullptr);
}

TEST_F(GyroWrapperTest, TheLeanAtCalibrationIsStraightAheadAndCalibratingAgainDoesNotStack) {
    Engine::Gyroscope::SetDevice(true);
    // Turning 30 degrees about y gives x = -sin 30 = -0.5 and z = -cos 30 = -0.866.
    Engine::Gyroscope::SetAttitude(Engine::Quaternion::Euler(0.0f, 30.0f, 0.0f));
    GyroWrapper* gyro = GyroWrapper::Create();
    ASSERT_NE(gyro, nullptr);
    EXPECT_TRUE(Engine::Gyroscope::enabled());
    EXPECT_NEAR(gyro->Value().x, -0.5f, 1e-5f);
    EXPECT_NEAR(gyro->Value().z, -0.8660254f, 1e-5f);
    gyro->SoftCalibration();
    EXPECT_NEAR(gyro->Value().x, 0.0f, 1e-6f);
    gyro->Read();
    // Calibrating again at the same lean must leave the offset at -0.5 instead of doubling it.
    gyro->SoftCalibration();
    gyro->Read();
    EXPECT_NEAR(gyro->Value().x, 0.0f, 1e-5f);
    EXPECT_NEAR(gyro->xCalibration, -0.5f, 1e-5f);
    Engine::Gyroscope::SetAttitude(Engine::Quaternion::identity());
    // Held level, the raw x is 0, and 0 - (-0.5) gives 0.5.
    gyro->Read();
    EXPECT_NEAR(gyro->Value().x, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace Korvane
