/*
 * Evaluates the shared curves, looking the holder up anew on each call, so one that is created
 * late takes effect from the next call on.
 */
#include "game/vehicle/drive_curves.h"

#include "engine/core/log.h"
#include "game/shared/mono_static_data.h"

namespace Korvane::DriveCurves {

namespace {
const MonoStaticData* Holder() {
    const MonoStaticData* holder = MonoStaticData::Instance();
    static bool reported = false;
    if (!holder && !reported) {
        reported = true;
        Engine::Log::Error("MonoStaticData is missing: the car drives on stand-in curves; create it before the race");
    }
    // Arms the message again, so a holder that disappears later is logged once more.
    if (holder) reported = false;
    return holder;
}
}  // namespace

float GearsDistribution(float x) {
    const MonoStaticData* holder = Holder();
    return holder ? holder->GearsDistribution().Evaluate(x) : (x < 0 ? 0 : (x > 1 ? 1 : x));
}

float SpeedTorque(float t) {
    const MonoStaticData* holder = Holder();
    return holder ? holder->SpeedTorque().Evaluate(t) : 1.0f;
}

float SteerDistribution(float s) {
    const MonoStaticData* holder = Holder();
    return holder ? holder->SteerDistribution().Evaluate(s) : 1.0f;
}

}  // namespace Korvane::DriveCurves
