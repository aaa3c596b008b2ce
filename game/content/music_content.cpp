#include "game/content/music_content.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/log.h"
#include "game/content/assets_folder.h"
#include "game/content/music_synth.h"

namespace Korvane {
namespace {

namespace fs = std::filesystem;

// Raised whenever the instruments change, so caches of the old sound are not reused.
constexpr const char* kSynthVersion = "korvane-music-synth-2";
constexpr char kMagic[8] = {'K', 'D', 'P', 'C', 'M', '1', '\0', '\0'};

uint64_t Fnv1a(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

std::string Hex(uint64_t v) {
    static const char* digits = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, v >>= 4) out[static_cast<size_t>(i)] = digits[v & 15];
    return out;
}

std::string SafeName(const std::string& title) {
    std::string out;
    for (char c : title) out += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(static_cast<unsigned char>(c))) : '-';
    return out.empty() ? "song" : out;
}

struct Header {
    char magic[8];
    int32_t sampleRate;
    int32_t channels;
    uint64_t samples;
};

std::shared_ptr<const Engine::AudioClip> ReadCache(const fs::path& file, const std::string& title) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    Header h{};
    in.read(reinterpret_cast<char*>(&h), sizeof h);
    if (!in || !std::equal(std::begin(kMagic), std::end(kMagic), h.magic) || h.sampleRate <= 0 || h.channels <= 0 ||
        h.samples > (1ull << 28))
        return nullptr;
    auto clip = std::make_shared<Engine::AudioClip>();
    clip->samples16.resize(static_cast<size_t>(h.samples));
    in.read(reinterpret_cast<char*>(clip->samples16.data()), static_cast<std::streamsize>(clip->samples16.size() * sizeof(int16_t)));
    if (!in) return nullptr;
    clip->name = title;
    clip->sampleRate = h.sampleRate;
    clip->channels = h.channels;
    return clip;
}

// A rendered song in the 16 bits it is played from.
void To16Bit(Engine::AudioClip& clip) {
    clip.samples16.resize(clip.samples.size());
    for (size_t i = 0; i < clip.samples.size(); ++i)
        clip.samples16[i] = static_cast<int16_t>(std::lround(std::clamp(clip.samples[i], -1.0f, 1.0f) * 32767.0f));
    std::vector<float>().swap(clip.samples);
}

// Written beside its final name and renamed over it, so a crash never leaves half a song to be read.
void WriteCache(const fs::path& file, const Engine::AudioClip& clip) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const fs::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        Header h{};
        std::copy(std::begin(kMagic), std::end(kMagic), h.magic);
        h.sampleRate = clip.sampleRate;
        h.channels = clip.channels;
        h.samples = clip.samples16.size();
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(clip.samples16.data()),
                  static_cast<std::streamsize>(clip.samples16.size() * sizeof(int16_t)));
        out.flush();
        if (!out) {
            // Logging is the main thread's; a cache that cannot be written just means rendering again next time.
            fs::remove(temp, ec);
            return;
        }
    }
    fs::rename(temp, file, ec);
    if (ec) fs::remove(temp, ec);
}

}  // namespace

std::string MusicCacheFolder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + "/korvane-drive";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.cache/korvane-drive";
}

std::shared_ptr<const Engine::AudioClip> LoadOrRenderSong(const Score& score, const std::string& key, const std::string& cacheFolder) {
    const fs::path file = fs::path(cacheFolder) / "music" / (SafeName(score.title) + "-" + Hex(Fnv1a(std::string(kSynthVersion) + key)) + ".pcm");
    if (auto cached = ReadCache(file, score.title)) return cached;
    std::shared_ptr<Engine::AudioClip> clip = RenderScore(score);
    To16Bit(*clip);
    WriteCache(file, *clip);
    return clip;
}

std::vector<MusicClip> MusicList() {
    std::vector<MusicClip> list;
    const fs::path folder = fs::path(AssetsFolder()) / "music";
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    if (ec) {
        Engine::Log::Error("assets/music: cannot list the songs (" + ec.message() + "); the game plays without music");
        return list;
    }
    std::sort(files.begin(), files.end());
    const std::string cacheFolder = MusicCacheFolder();
    for (const fs::path& file : files) {
        const std::string name = "music/" + file.filename().string();
        nlohmann::json data;
        if (!LoadAssetJson(name, data)) continue;
        Score score;
        if (!ParseScore(data, "assets/" + name, score)) continue;
        MusicClip clip;
        clip.clip = score.title;
        clip.length = static_cast<float>(score.length);
        clip.playInGarage = score.garage;
        clip.playInGameplay = score.race;
        const std::string key = data.dump();
        clip.load = [score, key, cacheFolder] { return LoadOrRenderSong(score, key, cacheFolder); };
        list.push_back(std::move(clip));
    }
    return list;
}

}  // namespace Korvane
