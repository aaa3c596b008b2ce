// The record kept in "data.json": members in the order they are written.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "game/profile/user_car_data.h"

namespace Korvane {

struct SaveState {
    // Not written to the file.
    std::chrono::system_clock::time_point lastSaveTime{};
    int saveCount = 1;
    int steering = static_cast<int>(SteeringType::Tilt);
    std::string funds = "MA==";
    bool autoGears = false;
    std::vector<std::shared_ptr<UserCarData>> carData;
    // Absent (null) in a new record; shared with UserData::RoadsUnlocked after the first save.
    std::shared_ptr<std::vector<int>> RoadsUnlocked;
    std::shared_ptr<std::vector<int>> SpinCarsUnlocked;
};

}  // namespace Korvane
