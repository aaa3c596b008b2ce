// The game's music list: our own songs as note data in assets/music/, made into samples on first use
// and kept as PCM in the user's cache folder; a song plays from its cache file, a block at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "game/content/music_score.h"
#include "game/audio/music_clip.h"

namespace Korvane {

// Every song in assets/music/*.json, in file-name order; nothing is rendered yet.
std::vector<MusicClip> MusicList();

// $XDG_CACHE_HOME/korvane-drive, else ~/.cache/korvane-drive; empty without a home folder.
std::string MusicCacheFolder();

// The song streamed from its cache file, rendered into the file first when the file is missing, damaged
// or of another format. `key` names the song's note data: a changed song never reads an old cache file.
// Where no file can be written, the song is rendered whole into memory and the warning says so.
SongSamples LoadOrRenderSong(const Score& score, const std::string& key, const std::string& cacheFolder);

}  // namespace Korvane
