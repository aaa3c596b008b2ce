#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"

namespace Engine {
namespace {

struct Ears {
    Vector3 position{};
    Vector3 right = Vector3::right();
    Vector3 velocity{};
    Vector3 lastPosition{};
    bool hasLastPosition = false;
};

std::vector<AudioSource*>& Registry() {
    static std::vector<AudioSource*> sources;
    return sources;
}

Ears& ListenerState() {
    static Ears ears;
    return ears;
}

// The listener component wins; otherwise the main camera hears; with neither, the world origin.
bool ListenerPose(Vector3& position, Vector3& right) {
    if (AudioListener* l = AudioListener::active(); l && l->transform()) {
        position = l->transform()->position();
        right = l->transform()->right();
        return true;
    }
    if (Camera* c = Camera::main()) {
        position = c->transform()->position();
        right = c->transform()->right();
        return true;
    }
    return false;
}

float Distance3D(const AudioSource& s, float distance) {
    const float minD = std::max(0.01f, s.minDistance);
    const float maxD = std::max(minD, s.maxDistance);
    return minD / std::clamp(distance, minD, maxD);
}

float ClipSample(const AudioClip& clip, long frame, int channel, long frames, bool loop) {
    if (frame >= frames) {
        if (!loop) return 0.0f;
        frame %= frames;
    }
    const int ch = std::min(channel, clip.channels - 1);
    return clip.Sample(static_cast<size_t>(frame * clip.channels + ch));
}

// Starts and stops ramp over this many frames.
constexpr int kEdgeFadeFrames = 64;

// Loud moments bend instead of clipping.
float SoftLimit(float x) {
    constexpr float knee = 0.8f;
    const float a = std::fabs(x);
    if (a <= knee) return x;
    const float over = (a - knee) / (1.0f - knee);
    return std::copysign(knee + (1.0f - knee) * std::tanh(over), x);
}

}  // namespace

void AudioMixer::Register(AudioSource* source) {
    auto& all = Registry();
    if (std::find(all.begin(), all.end(), source) == all.end()) all.push_back(source);
}

void AudioMixer::Unregister(AudioSource* source) { std::erase(Registry(), source); }

const std::vector<AudioSource*>& AudioMixer::Sources() { return Registry(); }

void AudioMixer::UpdateMotion(float dt) {
    Ears& ears = ListenerState();
    Vector3 position, right;
    if (ListenerPose(position, right)) {
        ears.velocity = ears.hasLastPosition && dt > 0.0f ? (position - ears.lastPosition) / dt : Vector3::zero();
        ears.lastPosition = position;
        ears.hasLastPosition = true;
    }
    for (AudioSource* s : Registry()) {
        const Vector3 p = s->transform()->position();
        s->velocity = s->hasLastPosition && dt > 0.0f ? (p - s->lastPosition) / dt : Vector3::zero();
        s->lastPosition = p;
        s->hasLastPosition = true;
    }
}

namespace {

// One source's part of a block: how much of it plays, how loud on each side, how fast through the clip.
struct Voice {
    int count = 0;
    long clipFrames = 0;
    bool fading = false;
    float gainL = 0.0f, gainR = 0.0f;
    double step = 0.0;
};

struct Hearing {
    bool heard = false;
    Vector3 earPosition, earRight;
    const Ears* ears = nullptr;
    float master = 1.0f;
};

Hearing Listen() {
    Hearing h;
    h.heard = ListenerPose(h.earPosition, h.earRight);
    h.ears = &ListenerState();
    h.master = AudioListener::volume();
    return h;
}

// False when the source has nothing to play this block (it is finished where it must be).
bool PrepareVoice(AudioSource& s, const Hearing& h, int frames, Voice& v) {
    if (!s.isPlaying() && !s.fadingOut()) return false;
    if (!s.clip || s.clip->channels <= 0 || s.clip->sampleRate <= 0) {
        s.FinishPlaying();
        return false;
    }
    const AudioClip& clip = *s.clip;
    v.fading = s.fadingOut();
    v.count = v.fading ? std::min(frames, kEdgeFadeFrames) : frames;
    v.clipFrames = static_cast<long>(clip.sampleCount() / static_cast<size_t>(clip.channels));
    if (v.clipFrames == 0) {
        s.FinishPlaying();
        return false;
    }
    const float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
    float gain = std::max(0.0f, s.volume) * h.master;
    s.framesSincePlay += v.count;
    if (s.fadeInTime > 0.0f) gain *= std::min(1.0f, static_cast<float>(s.framesSincePlay) / (s.fadeInTime * AudioMixer::kSampleRate));
    float pan = 0.0f;
    float doppler = 1.0f;
    if (h.heard && blend > 0.0f) {
        const Vector3 toSource = s.transform()->position() - h.earPosition;
        const float distance = toSource.Magnitude();
        gain *= 1.0f - blend + blend * Distance3D(s, distance);
        if (distance > 1e-3f) {
            const Vector3 dir = toSource / distance;
            pan = blend * Vector3::Dot(dir, h.earRight);
            // Approach speeds along the line between them: positive when closing in.
            const float listenerSpeed = Vector3::Dot(h.ears->velocity, dir);
            const float sourceSpeed = -Vector3::Dot(s.velocity, dir);
            const float raw = (AudioMixer::kSpeedOfSound + listenerSpeed) / std::max(1.0f, AudioMixer::kSpeedOfSound - sourceSpeed);
            doppler = std::clamp(1.0f + std::max(0.0f, s.dopplerLevel) * blend * (raw - 1.0f), 0.5f, 2.0f);
        }
    }
    v.gainL = v.fading ? 0.0f : gain * std::min(1.0f, 1.0f - pan);
    v.gainR = v.fading ? 0.0f : gain * std::min(1.0f, 1.0f + pan);
    v.step = std::max(0.0f, s.pitch) * doppler * clip.sampleRate / AudioMixer::kSampleRate;
    return true;
}

// After the block: a fading or finished source stops, a playing one keeps its place in the clip.
void FinishVoice(AudioSource& s, const Voice& v, double pos) {
    s.lastGainLeft = v.gainL;
    s.lastGainRight = v.gainR;
    if (v.fading || !s.isPlaying()) {
        s.FinishPlaying();
        return;
    }
    s.position = pos;
}

}  // namespace

void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    const Hearing hearing = Listen();
    // A source that stops or unregisters during the mix must not break the loop: iterate over a copy.
    const std::vector<AudioSource*> sources = Registry();
    for (AudioSource* s : sources) {
        Voice v;
        if (!PrepareVoice(*s, hearing, frames, v)) continue;
        const AudioClip& clip = *s->clip;
        const long clipFrames = v.clipFrames;
        // Gains glide across the block from where the last one ended, so volume changes made once a frame
        // do not zip. A sound starting at its beginning fades in, and a stopped one out, over a millisecond
        // and a half: enough to keep a click out, short enough to keep a tick's attack.
        const float fromL = s->lastGainLeft;
        const float fromR = s->lastGainRight;
        const int glideFrames = s->position == 0.0 ? std::min(frames, kEdgeFadeFrames) : v.count;
        const float glide = 1.0f / static_cast<float>(std::max(1, glideFrames));
        double pos = s->position;
        for (int i = 0; i < v.count; ++i) {
            if (pos >= clipFrames) {
                if (!s->loop) {
                    s->FinishPlaying();
                    break;
                }
                pos = std::fmod(pos, static_cast<double>(clipFrames));
            }
            const long index = static_cast<long>(pos);
            const float frac = static_cast<float>(pos - index);
            const float l0 = ClipSample(clip, index, 0, clipFrames, s->loop);
            const float l1 = ClipSample(clip, index + 1, 0, clipFrames, s->loop);
            const float r0 = clip.channels > 1 ? ClipSample(clip, index, 1, clipFrames, s->loop) : l0;
            const float r1 = clip.channels > 1 ? ClipSample(clip, index + 1, 1, clipFrames, s->loop) : l1;
            const float k = std::min(1.0f, static_cast<float>(i + 1) * glide);
            out[2 * i] += (fromL + (v.gainL - fromL) * k) * (l0 + (l1 - l0) * frac);
            out[2 * i + 1] += (fromR + (v.gainR - fromR) * k) * (r0 + (r1 - r0) * frac);
            pos += v.step;
        }
        FinishVoice(*s, v, pos);
    }
    for (int i = 0; i < 2 * frames; ++i) out[i] = SoftLimit(out[i]);
}

void AudioMixer::Advance(int frames) {
    const Hearing hearing = Listen();
    const std::vector<AudioSource*> sources = Registry();
    for (AudioSource* s : sources) {
        Voice v;
        if (!PrepareVoice(*s, hearing, frames, v) || v.count <= 0) continue;
        const double clipFrames = static_cast<double>(v.clipFrames);
        // The mix looks at the clip's end before each frame it reads, the last read count − 1 steps on, and
        // wraps a loop there; the step after the last read is not wrapped until the next block.
        const double lastRead = s->position + (v.count - 1) * v.step;
        double pos = lastRead + v.step;
        if (lastRead >= clipFrames) {
            if (!s->loop) {
                s->FinishPlaying();
                FinishVoice(*s, v, s->position);
                continue;
            }
            pos = std::fmod(lastRead, clipFrames) + v.step;
        }
        FinishVoice(*s, v, pos);
    }
}

std::vector<float> AudioMixer::Render(float seconds) {
    const int frames = std::max(0, static_cast<int>(std::lround(seconds * kSampleRate)));
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    constexpr int kBlock = 512;
    for (int done = 0; done < frames; done += kBlock) Mix(out.data() + 2 * done, std::min(kBlock, frames - done));
    return out;
}

void AudioMixer::ResetForTests() {
    Registry().clear();
    ListenerState() = Ears{};
    AudioListener::SetVolume(1.0f);
}

}  // namespace Engine
