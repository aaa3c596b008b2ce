// The game's music list: our own songs as note data in assets/music/, made into samples on first use
// and kept as PCM in the user's cache folder so later starts only read them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "game/content/music_score.h"
#include "game/vehicle/music_clip.h"

namespace Korvane {

// Every song in assets/music/*.json, in file-name order; nothing is rendered yet.
std::vector<MusicClip> MusicList();

// $XDG_CACHE_HOME/korvane-drive, else ~/.cache/korvane-drive.
std::string MusicCacheFolder();

// The cached samples when the cache holds this exact song, else renders them and writes the cache.
// `key` names the song's note data: a changed song never reads an old cache file.
std::shared_ptr<const Engine::AudioClip> LoadOrRenderSong(const Score& score, const std::string& key, const std::string& cacheFolder);

}  // namespace Korvane
