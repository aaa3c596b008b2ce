/*
 * Gives back a painted texture from its cache file when that file decodes, and otherwise runs the
 * painter and stores the result under the same key. Encode and Decode are the two halves of one
 * layout: a fixed header, the name, then the raw pixels. Trouble with the cache is logged and does
 * not fail the request: a bad read leads to painting, and after a failed write the painted texture
 * is still returned.
 */
#include "game/shared/cached_texture.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/storage/cache_file.h"
#include "engine/storage/data_folder.h"
#include "korvane_build_id.h"

namespace Korvane {
namespace {

namespace fs = std::filesystem;

// Raised whenever a painter changes what it paints; the build id in the key catches what is forgotten.
constexpr uint32_t kContentVersion = 1;

// Copied to and from the file as raw memory, so the order and width of these fields are the file
// format.
struct Layout {
    int32_t width;
    int32_t height;
    uint8_t wrap;
    uint8_t filter;
    uint8_t mipmaps;
    uint8_t nameLength;
};
// Two fields of four bytes and four of one byte leave no padding, so no undefined bytes reach the
// file.
static_assert(sizeof(Layout) == 12);

std::string Encode(const Engine::Texture& t) {
    // The length is stored in one byte, so a longer name is cut to keep the length and the bytes
    // written in step.
    const std::string name = t.name.substr(0, 255);
    Layout l{t.width(), t.height(), static_cast<uint8_t>(t.wrapMode), static_cast<uint8_t>(t.filterMode), static_cast<uint8_t>(t.mipmaps),
             static_cast<uint8_t>(name.size())};
    std::string out(reinterpret_cast<const char*>(&l), sizeof l);
    out += name;
    out.append(reinterpret_cast<const char*>(t.pixels().data()), t.pixels().size() * sizeof(Engine::Color32));
    return out;
}

std::shared_ptr<Engine::Texture> Decode(const std::string& data) {
    Layout l{};
    if (data.size() < sizeof l) return nullptr;
    std::memcpy(&l, data.data(), sizeof l);
    // Checked before the casts to enums and before the size is multiplied out, which these limits
    // hold to 8192 * 8192 = 67,108,864 pixels.
    if (l.width <= 0 || l.height <= 0 || l.width > 8192 || l.height > 8192 || l.wrap > 1 || l.filter > 2 || l.mipmaps > 1) return nullptr;
    const size_t pixels = static_cast<size_t>(l.width) * static_cast<size_t>(l.height);
    // The size must match exactly: a 2x2 texture named "ab" is 12 + 2 bytes and four colours. The
    // pixel loop below relies on this and checks no bounds itself.
    if (data.size() != sizeof l + l.nameLength + pixels * sizeof(Engine::Color32)) return nullptr;
    auto t = std::make_shared<Engine::Texture>(l.width, l.height);
    t->name = data.substr(sizeof l, l.nameLength);
    t->wrapMode = static_cast<Engine::TextureWrapMode>(l.wrap);
    t->filterMode = static_cast<Engine::FilterMode>(l.filter);
    t->mipmaps = l.mipmaps != 0;
    const char* at = data.data() + sizeof l + l.nameLength;
    for (int y = 0; y < l.height; ++y)
        for (int x = 0; x < l.width; ++x, at += sizeof(Engine::Color32)) {
            Engine::Color32 c;
            std::memcpy(&c, at, sizeof c);
            t->SetPixel(x, y, c);
        }
    return t;
}

// Files of this texture made by other builds are only in the way now.
void RemoveOlder(const fs::path& folder, const std::string& stem, const fs::path& keep) {
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception, and a file that cannot be removed just stays.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string file = entry.path().filename().string();
        if (entry.path() != keep && file.starts_with(stem + "-") && entry.path().extension() == ".tex") fs::remove(entry.path(), ec);
    }
}

}  // namespace

std::shared_ptr<Engine::Texture> CachedTextureIn(const std::string& folder, const std::string& name, std::string_view inputs,
                                                 const TexturePainter& paint) {
    if (folder.empty()) return paint();
    const uint64_t key = Engine::Fnv1a64(inputs, Engine::Fnv1a64(std::string_view(KORVANE_BUILD_ID), Engine::Fnv1a64(name)));
    const std::string stem = Engine::CacheFileStem(name, "texture");
    const fs::path file = fs::path(folder) / (stem + "-" + Engine::HexKey(key) + ".tex");
    std::string data, problem;
    const Engine::CacheRead read = Engine::ReadCacheFile(file.string(), kContentVersion, key, data, &problem);
    if (read == Engine::CacheRead::Read) {
        // A file that reads well but does not decode falls through with `problem` set, so it is
        // reported, painted again and overwritten.
        if (auto texture = Decode(data)) return texture;
        problem = file.string() + " holds no texture";
    }
    // A missing file with no problem text is the normal first start and stays silent.
    if (read != Engine::CacheRead::Missing || !problem.empty()) Engine::Log::Warning("Texture cache: " + problem + "; painted again");
    std::shared_ptr<Engine::Texture> texture = paint();
    if (!texture) return texture;
    std::string error;
    if (!Engine::WriteCacheFile(file.string(), kContentVersion, key, Encode(*texture), &error)) {
        // Said once a run: every texture after it would say the same.
        static bool said = false;
        if (!said) Engine::Log::Message("Texture cache: cannot keep painted textures (" + error + "); they are painted at every start");
        said = true;
        return texture;
    }
    // Reached only once the new file is written, so a failed write leaves the older files alone.
    RemoveOlder(file.parent_path(), stem, file);
    return texture;
}

std::shared_ptr<Engine::Texture> CachedTexture(const std::string& name, std::string_view inputs, const TexturePainter& paint) {
    if (Engine::Application::isHeadless()) return paint();
    const std::string folder = Engine::CacheFolderPath();
    // An empty folder is passed on as it is: with "/textures" added it would no longer read as "no
    // cache".
    return CachedTextureIn(folder.empty() ? folder : folder + "/textures", name, inputs, paint);
}

}  // namespace Korvane
