// The drive model's reading of the shared curves. Without the curves holder the car still drives on
// plain stand-ins (linear gears, flat torque and steering), and the missing holder is logged once.
#pragma once

namespace Korvane::DriveCurves {

// Fraction of the top speed where gear fraction x lies.
float GearsDistribution(float x);
float SpeedTorque(float t);
float SteerDistribution(float s);

}  // namespace Korvane::DriveCurves
