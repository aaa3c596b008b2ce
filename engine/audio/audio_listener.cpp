/*
 * Keeps the enabled listeners in the order they were enabled: the front one hears, disabling it
 * hands over to the next, and enabling it again puts it last.
 */
#include "engine/audio/audio_listener.h"

#include <algorithm>
#include <vector>

namespace Engine {
namespace {

std::vector<AudioListener*>& Listeners() {
    static std::vector<AudioListener*> listeners;
    return listeners;
}

}  // namespace

AudioListener* AudioListener::active() { return Listeners().empty() ? nullptr : Listeners().front(); }

void AudioListener::OnEnable() {
    auto& all = Listeners();
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

void AudioListener::OnDisable() { std::erase(Listeners(), this); }

AudioListener::~AudioListener() { std::erase(Listeners(), this); }

}  // namespace Engine
