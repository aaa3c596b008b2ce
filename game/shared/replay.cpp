/*
 * Turns a Replay into one byte string and back. EncodeReplay writes a magic, the version, the
 * header, the frames, the car track, the figures and last a checksum; DecodeReplay must read the
 * same fields in the same order, since nothing in the bytes names a field. The reader stays bad
 * after its first failure, so most checks can wait for the end of a section, while counts are
 * checked before they size memory. When decoding fails, `out` may be left partly filled.
 */
#include "game/shared/replay.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "game/shared/byte_stream.h"

namespace Korvane {
namespace {

constexpr std::string_view kMagic = "KVRP";
constexpr size_t kMaxText = 64;
constexpr size_t kMaxTunings = 1024;
// About nine hours at 60 frames a second: more is damage, and would only exhaust memory.
constexpr uint64_t kMaxFrames = uint64_t{1} << 21;
constexpr double kMaxStep = 10.0;

uint64_t Fnv1a(std::string_view bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (char c : bytes) {
        // Without the cast a byte above 0x7f would be sign-extended where char is signed, and the
        // sum would differ between platforms.
        h ^= static_cast<uint8_t>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

// These two decide which payload follows an input's tag. Writer and reader both ask them, so a
// change here changes the format on both sides.
bool HasValue(ReplayInput input) { return input == ReplayInput::Steer || input == ReplayInput::Gear; }
bool HasAmount(ReplayInput input) { return input == ReplayInput::Tilt || input == ReplayInput::TimeScale; }

// Each record starts with a head. An odd head is a run of idle frames, its length in the bits
// above: five frames with no inputs and an unchanged step become 5 << 1 | 1 = 11, a single byte.
// An even head is one frame, with bit 1 set when a new step follows and the input count from bit 2
// up: three inputs and a new step give 3 << 2 | 2 = 14.
void WriteFrames(ByteWriter& w, const std::vector<ReplayFrame>& frames) {
    w.Varint(frames.size());
    // ReadFrames starts from the same 0, so a first frame with any other step stores it.
    double lastStep = 0;
    uint64_t idle = 0;
    auto flushIdle = [&] {
        if (idle) w.Varint(idle << 1 | 1);
        idle = 0;
    };
    for (const ReplayFrame& f : frames) {
        // Compares bits, not values, so steps come back exactly: 0.0 and -0.0 are equal as numbers
        // but count as a change here.
        const bool newStep = std::memcmp(&f.step, &lastStep, sizeof lastStep) != 0;
        if (!newStep && f.events.empty()) {
            ++idle;
            continue;
        }
        // The waiting idle frames come before this one and must be written first to keep the
        // order.
        flushIdle();
        w.Varint(static_cast<uint64_t>(f.events.size()) << 2 | (newStep ? 2u : 0u));
        if (newStep) w.F64(f.step);
        lastStep = f.step;
        for (const ReplayEvent& e : f.events) {
            // The input takes the low four bits and the slot the rest: input 2 in slot 1 gives 18.
            // An input numbered above 15 would run into the slot.
            w.Varint(static_cast<uint64_t>(e.slot) << 4 | static_cast<uint8_t>(e.input));
            if (HasValue(e.input)) w.Signed(e.value);
            if (HasAmount(e.input)) w.F32(e.degrees);
        }
    }
    flushIdle();
}

bool ReadInt32(ByteReader& r, int32_t& out) {
    const int64_t v = r.Signed();
    // The reader is failed but `out` is still assigned a cut-down value, so callers must go by the
    // result or by Good.
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) r.Fail();
    out = static_cast<int32_t>(v);
    return r.Good();
}

bool ReadFrames(ByteReader& r, std::vector<ReplayFrame>& frames, std::string& error) {
    const uint64_t count = r.Varint();
    if (!r.Good() || count > kMaxFrames) {
        error = "frame count out of range";
        return false;
    }
    frames.clear();
    // Idle runs may make many frames of few bytes, but the count alone is no reason to allocate.
    frames.reserve(static_cast<size_t>(std::min<uint64_t>(count, r.Remaining())));
    double lastStep = 0;
    while (frames.size() < count) {
        const uint64_t head = r.Varint();
        if (!r.Good()) break;
        if (head & 1) {
            const uint64_t idle = head >> 1;
            // Compared with the frames left, so no sum can overflow: with 7 of 10 frames read, a
            // run of 4 is refused.
            if (idle == 0 || idle > count - frames.size()) {
                error = "frame run longer than the frames left";
                return false;
            }
            frames.resize(frames.size() + static_cast<size_t>(idle), ReplayFrame{lastStep, {}});
            continue;
        }
        ReplayFrame f;
        f.step = lastStep;
        const uint64_t events = head >> 2;
        if (head & 2) {
            f.step = r.F64();
            // A read past the end gives 0 and passes this test; the Good check after the inputs
            // catches it.
            if (!std::isfinite(f.step) || f.step < 0 || f.step > kMaxStep) {
                error = "frame " + std::to_string(frames.size()) + ": time step out of range";
                return false;
            }
        }
        // Each input takes at least one byte, so a larger count is damage, found here before the
        // resize allocates for it.
        if (events > r.Remaining()) {
            error = "frame " + std::to_string(frames.size()) + ": more inputs than bytes";
            return false;
        }
        f.events.resize(static_cast<size_t>(events));
        for (ReplayEvent& e : f.events) {
            const uint64_t tag = r.Varint();
            const uint64_t kind = tag & 15;
            const uint64_t slot = tag >> 4;
            if (!r.Good() || kind >= kReplayInputCount || slot > 255) {
                error = "frame " + std::to_string(frames.size()) + ": unknown input";
                return false;
            }
            e.input = static_cast<ReplayInput>(kind);
            e.slot = static_cast<uint8_t>(slot);
            // This leaves only the input loop; the Good check below then ends the frame loop, and
            // the half-read frame is not added.
            if (HasValue(e.input) && !ReadInt32(r, e.value)) break;
            if (HasAmount(e.input)) {
                e.degrees = r.F32();
                if (!std::isfinite(e.degrees) || (e.input == ReplayInput::TimeScale && e.degrees < 0)) r.Fail();
            }
        }
        if (!r.Good()) break;
        lastStep = f.step;
        frames.push_back(std::move(f));
    }
    if (!r.Good()) {
        // Frames are added only when complete, so the size is the zero-based number of the one
        // that broke off.
        error = "truncated in frame " + std::to_string(frames.size());
        return false;
    }
    return true;
}

template <class Enum>
bool ReadEnum(ByteReader& r, Enum& out, int count) {
    const uint8_t v = r.U8();
    // `count` is one more than the highest enumerator, so the numbers given by DecodeReplay must
    // grow with the enums.
    if (v >= count) r.Fail();
    out = static_cast<Enum>(v);
    return r.Good();
}

}  // namespace

std::string EncodeReplay(const Replay& replay) {
    ByteWriter w;
    w.Raw(kMagic);
    w.Varint(kReplayFormatVersion);
    w.Text(replay.buildId);
    w.U64(replay.seed);
    w.U8(static_cast<uint8_t>(replay.mode));
    w.U8(static_cast<uint8_t>(replay.road));
    w.Text(replay.car.id);
    w.U8(replay.car.owned ? 1 : 0);
    // No count is written: the reader fills as many levels as a fresh Replay holds, so that number
    // is part of the format.
    for (int32_t level : replay.car.upgradeLevels) w.Signed(level);
    w.Varint(replay.car.tunings.size());
    for (uint16_t t : replay.car.tunings) w.Varint(t);
    w.Varint(replay.car.paint);
    w.Varint(replay.car.wheels);
    w.U8(static_cast<uint8_t>(replay.steering));
    w.U8(replay.autoGears ? 1 : 0);
    w.U8(replay.tutorialDone ? 1 : 0);
    w.Signed(replay.startFunds);
    w.Signed(replay.startRecord);

    WriteFrames(w, replay.frames);

    w.F64(replay.poseStart);
    w.F64(replay.poseInterval);
    w.Varint(replay.poses.size());
    ReplayPose last;
    for (const ReplayPose& p : replay.poses) {
        // Each pose is stored as its difference from the one before, the first from a default
        // pose, which keeps small movements short. The subtraction is done in 64 bits because from
        // -2,000,000,000 to 2,000,000,000 is more than an int32_t holds.
        w.Signed(static_cast<int64_t>(p.x) - last.x);
        w.Signed(static_cast<int64_t>(p.y) - last.y);
        w.Signed(static_cast<int64_t>(p.z) - last.z);
        w.Signed(static_cast<int64_t>(p.heading) - last.heading);
        last = p;
    }

    const ReplayFigures& f = replay.figures;
    w.Signed(f.score);
    w.F32(f.distance);
    for (int32_t v : {f.crashes, f.respawns, f.closeCalls, f.doubleCloseCalls, f.closePasses, f.perfectShifts, f.comboBest})
        w.Signed(v);
    w.Signed(f.earnedFunds);
    w.Signed(f.speedPoints);
    w.Signed(f.frames);

    ByteWriter sum;
    // Taken before the sum is appended, so it covers everything except itself.
    sum.U64(Fnv1a(w.Bytes()));
    w.Raw(sum.Bytes());
    return w.Bytes();
}

bool DecodeReplay(std::string_view bytes, Replay& out, std::string& error) {
    out = Replay{};
    if (bytes.empty()) {
        error = "the file is empty";
        return false;
    }
    ByteReader r(bytes);
    if (r.Raw(kMagic.size()) != kMagic) {
        error = "not a replay file";
        return false;
    }
    const uint64_t version = r.Varint();
    if (!r.Good()) {
        error = "truncated in its header";
        return false;
    }
    // Tested before any other field, so a file of another version is reported as such and not as
    // damaged.
    if (version != kReplayFormatVersion) {
        error = "replay format version " + std::to_string(version) + ", this game reads version " +
                std::to_string(kReplayFormatVersion);
        return false;
    }
    auto fail = [&](const char* where) {
        error = std::string("truncated or damaged in its ") + where;
        return false;
    };
    out.buildId = r.Text(kMaxText);
    out.seed = r.U64();
    ReadEnum(r, out.mode, 3);
    ReadEnum(r, out.road, 4);
    out.car.id = r.Text(kMaxText);
    const uint8_t owned = r.U8();
    if (owned > 1) r.Fail();
    out.car.owned = owned == 1;
    for (int32_t& level : out.car.upgradeLevels) ReadInt32(r, level);
    const uint64_t tunings = r.Varint();
    if (tunings > kMaxTunings) r.Fail();
    // Testing Good on each turn stops the loop as soon as the input runs out or the count was
    // refused.
    for (uint64_t i = 0; r.Good() && i < tunings; ++i) {
        const uint64_t t = r.Varint();
        if (t > 0xffff) r.Fail();
        out.car.tunings.push_back(static_cast<uint16_t>(t));
    }
    for (uint16_t* slot : {&out.car.paint, &out.car.wheels}) {
        const uint64_t t = r.Varint();
        if (t > 0xffff) r.Fail();
        *slot = static_cast<uint16_t>(t);
    }
    ReadEnum(r, out.steering, 2);
    const uint8_t autoGears = r.U8(), tutorialDone = r.U8();
    if (autoGears > 1 || tutorialDone > 1) r.Fail();
    out.autoGears = autoGears == 1;
    out.tutorialDone = tutorialDone == 1;
    out.startFunds = r.Signed();
    ReadInt32(r, out.startRecord);
    if (!r.Good()) return fail("header");

    if (!ReadFrames(r, out.frames, error)) return false;

    out.poseStart = r.F64();
    out.poseInterval = r.F64();
    // Written as !(x > 0), the test refuses NaN as well as zero and negative intervals.
    if (!std::isfinite(out.poseStart) || !(out.poseInterval > 0) || !std::isfinite(out.poseInterval)) r.Fail();
    const uint64_t poses = r.Varint();
    // Each pose takes at least four bytes.
    if (poses > r.Remaining() / 4) r.Fail();
    // Must stay ahead of the reserve, which would otherwise allocate for a damaged count.
    if (!r.Good()) return fail("car track");
    out.poses.reserve(static_cast<size_t>(poses));
    ReplayPose last;
    for (uint64_t i = 0; r.Good() && i < poses; ++i) {
        ReplayPose p;
        int32_t* fields[] = {&p.x, &p.y, &p.z, &p.heading};
        const int32_t* previous[] = {&last.x, &last.y, &last.z, &last.heading};
        for (int k = 0; k < 4; ++k) {
            const int64_t delta = r.Signed();
            // Two int32_t values differ by less than 2^32, so a larger step is damage; the limit
            // also keeps the addition below from overflowing.
            if (delta < -(int64_t{1} << 32) || delta > (int64_t{1} << 32)) r.Fail();
            const int64_t v = r.Good() ? *previous[k] + delta : 0;
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) r.Fail();
            *fields[k] = static_cast<int32_t>(v);
        }
        out.poses.push_back(p);
        last = p;
    }
    if (!r.Good()) return fail("car track");

    ReplayFigures& f = out.figures;
    f.score = r.Signed();
    f.distance = r.F32();
    for (int32_t* v : {&f.crashes, &f.respawns, &f.closeCalls, &f.doubleCloseCalls, &f.closePasses, &f.perfectShifts,
                       &f.comboBest})
        ReadInt32(r, *v);
    f.earnedFunds = r.Signed();
    f.speedPoints = r.Signed();
    f.frames = r.Signed();
    if (!std::isfinite(f.distance)) r.Fail();
    if (!r.Good()) return fail("figures");

    // Taken before the checksum is read, so it counts just the bytes the writer summed: with 500
    // bytes and 8 remaining, the body is 492.
    const size_t body = bytes.size() - r.Remaining();
    const uint64_t stored = r.U64();
    if (!r.Good()) return fail("checksum");
    // Tested before the sum is compared, so extra bytes get their own message.
    if (!r.AtEnd()) {
        error = "damaged: bytes after its end";
        return false;
    }
    if (stored != Fnv1a(bytes.substr(0, body))) {
        error = "damaged: its checksum does not match";
        return false;
    }
    return true;
}

}  // namespace Korvane
