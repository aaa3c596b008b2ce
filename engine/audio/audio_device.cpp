/*
 * Plays the mix through a short queue of buffers on one OpenAL source, or lets playback run on in
 * silence without a device. Open fills and starts the queue; Update refills the buffers the device
 * has finished, pulling the next stretch from AudioMixer; Close tears it all down. One static
 * State holds the mode and the handles. It starts out silent, so an Update before Open just
 * advances playback.
 */
#include "engine/audio/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"

namespace Engine {
namespace {

// Eight blocks of 512 frames keep about 90 ms queued: enough to ride over a slow frame at 30 fps.
constexpr int kBlockFrames = 512;
constexpr int kBlocks = 8;

struct OpenAlOutput {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    ALuint source = 0;
    std::array<ALuint, kBlocks> buffers{};
    std::vector<float> mix = std::vector<float>(kBlockFrames * 2);
    std::vector<int16_t> pcm = std::vector<int16_t>(kBlockFrames * 2);

    // Each call moves playback on by 512 frames, so buffers must be filled in the order they will
    // be heard. The clamp keeps the result within ±32767, which fits 16 bits.
    void Fill(ALuint buffer) {
        AudioMixer::Mix(mix.data(), kBlockFrames);
        for (size_t i = 0; i < mix.size(); ++i)
            pcm[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i], -1.0f, 1.0f) * 32767.0f));
        alBufferData(buffer, AL_FORMAT_STEREO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                     AudioMixer::kSampleRate);
        alSourceQueueBuffers(source, 1, &buffer);
    }
};

struct State {
    bool open = false;
    bool silent = true;
    double silentBacklog = 0.0;
    OpenAlOutput al;
};

State& S() {
    static State state;
    return state;
}

bool OpenOpenAl(OpenAlOutput& al) {
    al.device = alcOpenDevice(nullptr);
    if (!al.device) return false;
    al.context = alcCreateContext(al.device, nullptr);
    if (!al.context || !alcMakeContextCurrent(al.context)) {
        if (al.context) alcDestroyContext(al.context);
        alcCloseDevice(al.device);
        al = OpenAlOutput{};
        return false;
    }
    alGenSources(1, &al.source);
    alGenBuffers(kBlocks, al.buffers.data());
    // The mixer already placed every sound; the device plays one flat stereo stream.
    alSourcei(al.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(al.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    for (ALuint b : al.buffers) al.Fill(b);
    alSourcePlay(al.source);
    return alGetError() == AL_NO_ERROR;
}

void CloseOpenAl(OpenAlOutput& al) {
    // A reset output has no device, so a second close, or one after a failed open, ends here.
    if (!al.device) return;
    alSourceStop(al.source);
    // Detaches the queued buffers; OpenAL refuses to delete a buffer still attached to a source.
    alSourcei(al.source, AL_BUFFER, 0);
    alDeleteSources(1, &al.source);
    alDeleteBuffers(kBlocks, al.buffers.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(al.context);
    alcCloseDevice(al.device);
    al = OpenAlOutput{};
}

}  // namespace

void AudioDevice::Open(bool headless) {
    State& s = S();
    if (s.open) return;
    s.open = true;
    s.silent = true;
    if (headless) {
        Log::Message("Sound: headless run, mixing silently without a device");
        return;
    }
    if (!OpenOpenAl(s.al)) {
        CloseOpenAl(s.al);
        Log::Message("Sound: no audio device could be opened, the game plays silently");
        return;
    }
    s.silent = false;
}

void AudioDevice::Update(double dt) {
    State& s = S();
    AudioMixer::UpdateMotion(static_cast<float>(dt));
    if (s.silent) {
        // Playback still advances so one-shot sounds end when they would have been heard to end.
        s.silentBacklog += std::max(0.0, dt) * AudioMixer::kSampleRate;
        // Whole frames only; the fraction waits for the next update. A dt of 0.0101 s makes 445.41
        // frames: 445 are advanced and 0.41 is kept, so silent playback does not fall behind.
        const int frames = static_cast<int>(s.silentBacklog);
        s.silentBacklog -= frames;
        if (frames > 0) AudioMixer::Advance(frames);
        return;
    }
    OpenAlOutput& al = s.al;
    ALint processed = 0;
    alGetSourcei(al.source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(al.source, 1, &buffer);
        al.Fill(buffer);
    }
    ALint state = 0;
    alGetSourcei(al.source, AL_SOURCE_STATE, &state);
    // A source that ran through its whole queue during a long frame has stopped by itself, so it
    // is started again on the refilled buffers.
    if (state != AL_PLAYING) alSourcePlay(al.source);
}

void AudioDevice::Close() {
    State& s = S();
    CloseOpenAl(s.al);
    s = State{};
}

bool AudioDevice::IsSilent() { return S().silent; }

}  // namespace Engine
