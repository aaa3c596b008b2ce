/*
 * Holds the common tools for making scenery templates: a material cache, readers for JSON values,
 * and the naming and registering of finished templates. Bad input is logged with the caller's
 * `where` text and replaced by a fallback, so one wrong value does not stop the rest from being
 * built.
 */
#include "game/content/scenery_parts.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/resources.h"
#include "game/content/static_batch.h"
#include "game/world/environment_prop.h"

namespace Korvane::Scenery {

Engine::Color ParseColor(const std::string& hex, const std::string& where) {
    Engine::Color color = Engine::Color::gray();
    if (!Engine::TryParseHexColor(hex, color)) {
        Engine::Log::Error(where + ": \"" + hex + "\" is not a colour written #RRGGBB");
        // Returns a fresh grey, so nothing a failed parse may have left in `color` gets out.
        return Engine::Color::gray();
    }
    return color;
}

MaterialPtr MaterialSet::Lit(const std::string& hex, float smoothness) {
    // Indexing the map adds a null entry for a new key, which the block below fills through the
    // reference. The prefix keeps the kinds apart, and `smoothness` counts only on the request
    // that creates the material.
    auto& slot = cache["lit " + hex];
    if (!slot) {
        slot = std::make_shared<Engine::Material>();
        slot->name = "Scenery " + hex;
        slot->color = ParseColor(hex, "scenery material");
        slot->smoothness = smoothness;
    }
    return slot;
}

// `texture` must not be null, as its name is part of the key; different textures therefore need
// different names.
MaterialPtr MaterialSet::Textured(const std::string& hex, const std::shared_ptr<Engine::Texture>& texture, float metres,
                                  float smoothness) {
    auto& slot = cache["textured " + hex + " " + texture->name];
    if (!slot) {
        slot = std::make_shared<Engine::Material>();
        slot->name = "Scenery " + hex + " " + texture->name;
        slot->color = ParseColor(hex, "scenery material");
        slot->smoothness = smoothness;
        slot->mainTexture = texture;
        // The mesh's texture space is in metres, so a picture 4 m wide needs a scale of 0.25. Zero
        // or less falls back to one repeat per metre.
        const float repeat = metres > 0.0f ? 1.0f / metres : 1.0f;
        slot->mainTextureScale = {repeat, repeat};
    }
    return slot;
}

MaterialPtr MaterialSet::Glowing(const std::string& hex) {
    auto& slot = cache["glow " + hex];
    if (!slot) {
        slot = std::make_shared<Engine::Material>();
        slot->name = "Scenery Glow " + hex;
        slot->shader = Engine::ShaderKind::Emissive;
        slot->color = ParseColor(hex, "scenery material");
        slot->emission = slot->color;
    }
    return slot;
}

Engine::Vector3 ReadVector3(const Json& json, const char* key, Engine::Vector3 fallback, const std::string& where) {
    // A missing key is normal and gives the fallback silently. The test must come before the
    // lookup, because indexing a const object needs an existing key.
    if (!json.is_object() || !json.contains(key)) return fallback;
    const Json& v = json[key];
    // The size is checked before the elements, so v[0] to v[2] exist when they are read.
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
        Engine::Log::Error(where + ": \"" + key + "\" must be three numbers [x, y, z]");
        return fallback;
    }
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

float ReadFloat(const Json& json, const char* key, float fallback, const std::string& where) {
    if (!json.is_object() || !json.contains(key)) return fallback;
    if (!json[key].is_number()) {
        Engine::Log::Error(where + ": \"" + key + "\" must be a number");
        return fallback;
    }
    return json[key].get<float>();
}

int ReadInt(const Json& json, const char* key, int fallback, const std::string& where) {
    if (!json.is_object() || !json.contains(key)) return fallback;
    // A value written 3.0 counts as a float here and is refused.
    if (!json[key].is_number_integer()) {
        Engine::Log::Error(where + ": \"" + key + "\" must be a whole number");
        return fallback;
    }
    return json[key].get<int>();
}


std::string BlockName(int index) {
    // Two digits keep the folder's name order equal to the block order.
    const std::string number = std::to_string(index + 1);
    // Index 0 gives "Block 01" and 9 gives "Block 10". Name order holds up to 99 blocks, since
    // "Block 100" would sort before "Block 11".
    return "Block " + (number.size() < 2 ? "0" + number : number);
}

// Batches first, so the template is registered in its batched form.
void RegisterProp(const std::string& path, Engine::GameObject* templ) {
    StaticBatch::Batch(templ);
    Engine::Resources::RegisterTemplate(kEnvironmentPropsFolder + path, templ);
}

}  // namespace Korvane::Scenery
