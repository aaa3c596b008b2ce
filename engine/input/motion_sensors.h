// The phone's motion sensors, in landscape axes. Where the device has an accelerometer its readings are
// used; elsewhere an emulated phone is held upright and leaned by the steering keys (Left/Right, A/D) and a
// pad's left stick, so tilt steering works on a desktop. The gyroscope exists only where a device reports
// one.
#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace Engine {

class Accelerometer {
public:
    // How far the emulated phone leans with a key held or the stick at its end, and how fast it gets there.
    static inline float maxLeanDegrees = 28.0f;
    static inline float leanDegreesPerSecond = 140.0f;

    // In g: upright and level reads (0, -1, 0); leaning right by a degrees reads (sin a, -cos a, 0).
    static Vector3 acceleration();
    static bool IsEmulated();
    static float EmulatedLean();

    // A real sensor's reading (the window feeds it).
    static void SetReading(Vector3 g);
    // Holds the emulated phone at a lean until the keys or the stick move it (the autopilot, tests).
    static void SetLean(float degrees);
    // Once a frame, after the keys and pads are read: the keys and stick lean the emulated phone on real
    // time, since it is the player's hand and moves while the game is frozen too.
    static void Update(float realDelta);
    static void Reset();
};

class Gyroscope {
public:
    static bool supported();
    static bool enabled();
    static void SetEnabled(bool on);
    // The device's attitude.
    static Quaternion attitude();

    // A device that has one reports it here (tests stand in for one).
    static void SetDevice(bool present);
    static void SetAttitude(Quaternion q);
    static void Reset();
};

}  // namespace Engine
