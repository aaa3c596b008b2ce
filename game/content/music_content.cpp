/*
 * Finds the songs and turns each into a clip on demand, preferably streamed from a PCM cache file.
 * MusicList parses the scores and leaves in each entry a load function that calls
 * LoadOrRenderSong. That tries the cache file, then renders the file anew, and last renders in
 * memory, so a failing disk costs memory rather than music. CheckCache has to pass before
 * StreamFromCache, as it also fills the header the stream is opened with.
 */
#include "game/content/music_content.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/audio/synth.h"
#include "engine/core/log.h"
#include "engine/storage/cache_file.h"
#include "engine/storage/data_folder.h"
#include "game/content/assets_folder.h"
#include "game/content/music_synth.h"

namespace Korvane {
namespace {

namespace fs = std::filesystem;

// Raised whenever the instruments change, so caches of the old sound are not reused.
constexpr const char* kSynthVersion = "korvane-music-synth-2";
constexpr char kMagic[8] = {'K', 'D', 'P', 'C', 'M', '2', '\0', '\0'};

// The data's checksum makes a file damaged in the middle, not just cut short, show itself before it plays.
struct Header {
    // Written and read as raw bytes, so the order and sizes of these fields are the file format.
    char magic[8];
    int32_t sampleRate;
    int32_t channels;
    // Counts single 16-bit values over all channels, not frames: one second of stereo at 44100 Hz
    // is 88200.
    uint64_t samples;
    // Covers the PCM data only, not the header.
    uint64_t checksum;
};
// 8 + 4 + 4 + 8 + 8 leaves no padding, so the PCM data starts at byte 32.
static_assert(sizeof(Header) == 32);

// Why the file cannot be played as it is, or empty when it can.
std::string CheckCache(const fs::path& file, Header& h) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot be read";
    in.read(reinterpret_cast<char*>(&h), sizeof h);
    if (!in) return "is too short";
    if (!std::equal(std::begin(kMagic), std::end(kMagic), h.magic)) return "has another format";
    // The sample limit comes before the size sum below, so a corrupt count cannot overflow it.
    // 2^28 samples are 512 MiB, about 50 minutes of stereo at 44100 Hz.
    if (h.sampleRate <= 0 || h.channels <= 0 || h.samples > (1ull << 28)) return "has a bad header";
    std::error_code ec;
    // Finds a cut file cheaply, before all of it is read for the checksum.
    if (fs::file_size(file, ec) != sizeof h + h.samples * sizeof(int16_t) || ec) return "has the wrong size";
    std::vector<char> block(1 << 16);
    uint64_t sum = Engine::kFnvOffset;
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        // gcount() gives the true length of a short last block; that read also fails the stream,
        // which ends the loop.
        sum = Engine::Fnv1a64(block.data(), static_cast<size_t>(in.gcount()), sum);
    }
    return sum == h.checksum ? "" : "is damaged";
}

SongSamples StreamFromCache(const fs::path& file, const Header& h, const std::string& title) {
    auto clip = std::make_shared<Engine::AudioClip>();
    clip->name = title;
    clip->sampleRate = h.sampleRate;
    clip->channels = h.channels;
    clip->stream = Engine::PcmFileStream::Open(file.string(), sizeof h, static_cast<size_t>(h.samples));
    // LoadOrRenderSong puts the file's name in front of this text.
    if (!clip->stream) return {nullptr, "cannot be opened"};
    return {clip};
}

// A spill file beside the cache file, gone when the render is done.
class FileSpill final : public RenderSpill {
public:
    // The mode allows writing and reading, and empties a file left there by an earlier run.
    explicit FileSpill(fs::path path) : path_(std::move(path)), file_(std::fopen(path_.string().c_str(), "w+b")) {}
    ~FileSpill() override {
        // Closed before it is removed, since some systems refuse to delete an open file.
        if (file_) std::fclose(file_);
        std::error_code ec;
        fs::remove(path_, ec);
    }
    bool open() const { return file_ != nullptr; }
    bool Write(const float* data, size_t count) override { return std::fwrite(data, sizeof(float), count, file_) == count; }
    // stdio itself also requires a reposition between writing to a stream and reading from it.
    bool Rewind() override { return std::fseek(file_, 0, SEEK_SET) == 0; }
    bool Read(float* data, size_t count) override { return std::fread(data, sizeof(float), count, file_) == count; }

private:
    fs::path path_;
    std::FILE* file_;
};

// Renders the song straight into its cache file, a block at a time, written beside its final name and
// renamed over it so a crash never leaves half a song to be read. False when the folder takes no files.
bool RenderToCache(const Score& score, const fs::path& file) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const fs::path temp = file.string() + ".tmp";
    FileSpill spill(file.string() + ".spill");
    if (!spill.open()) return false;
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    Header h{};
    std::copy(std::begin(kMagic), std::end(kMagic), h.magic);
    h.sampleRate = 44100;
    h.channels = 2;
    h.checksum = Engine::kFnvOffset;
    // Holds the place: the sample count and checksum are known only after the last block, and the
    // header is then written again over this one.
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    std::vector<int16_t> pcm;
    // `out` is tested first, so nothing is rendered when the header could not be written. A block
    // holds `count` stereo frames, that is 2 * count floats, and the callback returns whether its
    // write worked.
    const bool rendered = out && RenderScoreBlocks(score, spill, [&](const float* frames, size_t count) {
        pcm.resize(2 * count);
        for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = Engine::Synth::ToPcm16(frames[i]);
        h.samples += pcm.size();
        h.checksum = Engine::Fnv1a64(pcm.data(), pcm.size() * sizeof(int16_t), h.checksum);
        out.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(pcm.size() * sizeof(int16_t)));
        return static_cast<bool>(out);
    });
    if (rendered) {
        out.seekp(0);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        // Pushes out the buffered bytes, so that a full disk shows in `out` before the rename.
        out.flush();
    }
    const bool written = rendered && out;
    out.close();
    if (written) fs::rename(temp, file, ec);
    if (!written || ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

// The song whole in memory, in the 16 bits it is played from: only when no cache file can be written.
SongSamples RenderInMemory(const Score& score) {
    return {Engine::Synth::MakeClip16(score.title, RenderScore(score)->samples, 44100, 2)};
}

}  // namespace

std::string MusicCacheFolder() { return Engine::CacheFolderPath(); }

SongSamples LoadOrRenderSong(const Score& score, const std::string& key, const std::string& cacheFolder) {
    if (cacheFolder.empty()) return RenderInMemory(score);
    // The name carries a hash of the synth version and the key, so changed notes or a raised
    // version lead to a new file name.
    const fs::path file = fs::path(cacheFolder) / "music" / (Engine::CacheFileStem(score.title, "song") + "-" + Engine::HexKey(Engine::Fnv1a64(std::string(kSynthVersion) + key)) + ".pcm");
    std::error_code ec;
    const bool existed = fs::exists(file, ec);
    Header h{};
    std::string problem = existed ? CheckCache(file, h) : "is missing";
    if (problem.empty()) {
        SongSamples cached = StreamFromCache(file, h, score.title);
        if (cached.clip) return cached;
        problem = cached.warning;
    }
    const std::string where = "music cache " + file.string();
    // A file that was never there is the normal first run and gives no warning.
    std::string warning = existed ? where + " " + problem + "; the song is made again" : "";
    // The new file is read back, which checks it and loads `h` for the stream.
    if (RenderToCache(score, file) && CheckCache(file, h).empty()) {
        SongSamples made = StreamFromCache(file, h, score.title);
        if (made.clip) return {made.clip, warning};
    }
    SongSamples whole = RenderInMemory(score);
    // A damaged file in a read-only folder yields both parts: "... is damaged; the song is made
    // again; ... cannot be written; the song is held in memory".
    whole.warning = (warning.empty() ? "" : warning + "; ") + where + " cannot be written; the song is held in memory";
    return whole;
}

std::vector<MusicClip> MusicList() {
    std::vector<MusicClip> list;
    const fs::path folder = fs::path(AssetsFolder()) / "music";
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // With a missing folder the loop above runs zero times and `ec` is set.
    if (ec) {
        Engine::Log::Error("assets/music: cannot list the songs (" + ec.message() + "); the game plays without music");
        return list;
    }
    std::sort(files.begin(), files.end());
    const std::string cacheFolder = MusicCacheFolder();
    for (const fs::path& file : files) {
        const std::string name = "music/" + file.filename().string();
        nlohmann::json data;
        // A song that fails to load or parse is left out, and the others stay in the list.
        if (!LoadAssetJson(name, data)) continue;
        Score score;
        if (!ParseScore(data, "assets/" + name, score)) continue;
        MusicClip clip;
        clip.clip = score.title;
        clip.length = static_cast<float>(score.length);
        clip.playInGarage = score.garage;
        clip.playInGameplay = score.race;
        // Dumped from the parsed data, so new spacing in the file keeps the cache while a changed
        // value does not.
        const std::string key = data.dump();
        // Captured by value, because the function outlives this loop and its locals.
        clip.load = [score, key, cacheFolder] { return LoadOrRenderSong(score, key, cacheFolder); };
        list.push_back(std::move(clip));
    }
    return list;
}

}  // namespace Korvane
