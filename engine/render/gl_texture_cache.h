// Textures on the GPU: one GL texture per live Texture, uploaded again when its version moves on, freed once
// the last owner lets it go. Materials without a texture sample a white texel, so one shader serves both.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/texture.h"

namespace Engine {

class GlTextureCache {
public:
    GlTextureCache() = default;
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;
    // Leaves GL alone: the context may be gone, and it takes its objects with it.
    ~GlTextureCache() = default;

    // The GL name for `texture`, or the white texel for null.
    GLuint Get(const std::shared_ptr<Texture>& texture);
    void Sweep();
    // Frees everything; the GL context must still be current.
    void Clear();

    int size() const { return static_cast<int>(entries_.size()); }
    uint64_t uploads() const { return uploads_; }

private:
    struct Entry {
        std::weak_ptr<Texture> owner;
        uint64_t version = 0;
        GLuint name = 0;
    };
    void Upload(const Texture& texture, Entry& entry);

    std::unordered_map<const Texture*, Entry> entries_;
    GLuint white_ = 0;
    uint64_t uploads_ = 0;
};

}  // namespace Engine
