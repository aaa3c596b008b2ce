/*
 * Hands out a GL texture name for a Texture, uploading its pixels only when the entry for that
 * address is new, belonged to a dead texture or holds an older version. A re-upload refills the
 * same GL name, so a texture keeps its name while its entry lives. Names are deleted only in Sweep
 * and Clear, so a dead texture's GPU memory stays in use until one of them runs. Uploading and
 * deleting both need the GL context current.
 */
#include "engine/render/gl_texture_cache.h"

#include "engine/render/gl_mipmaps.h"

namespace Engine {
namespace {

GLint MinFilter(const Texture& t) {
    // Only minification reads smaller mip levels. Without mipmaps a mipmapped filter would leave
    // the texture incomplete, so Trilinear falls back to plain linear.
    switch (t.filterMode) {
        case FilterMode::Point: return t.mipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
        case FilterMode::Bilinear: return t.mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
        case FilterMode::Trilinear: return t.mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
    }
    return GL_LINEAR;
}

}  // namespace

GLuint GlTextureCache::Get(const std::shared_ptr<Texture>& texture) {
    if (!texture) {
        if (!white_) {
            const unsigned char texel[4] = {255, 255, 255, 255};
            glGenTextures(1, &white_);
            glBindTexture(GL_TEXTURE_2D, white_);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
        return white_;
    }
    Entry& entry = entries_[texture.get()];
    // A new Texture can be allocated at a dead one's address and carry the same version number, so
    // the owner is compared as well. A fresh entry has an empty owner, counts as expired and gets
    // uploaded.
    const bool same = !entry.owner.expired() && entry.owner.lock() == texture;
    if (!same || entry.version != texture->version()) {
        entry.owner = texture;
        entry.version = texture->version();
        Upload(*texture, entry);
    }
    // Nothing is bound when the entry was up to date, while an upload leaves the texture bound to
    // the active unit, so callers should bind the name themselves.
    return entry.name;
}

void GlTextureCache::Upload(const Texture& texture, Entry& entry) {
    if (!entry.name) glGenTextures(1, &entry.name);
    glBindTexture(GL_TEXTURE_2D, entry.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    static_assert(sizeof(Color32) == 4, "Color32 must be four bytes to upload as RGBA8");
    const auto* texels = reinterpret_cast<const unsigned char*>(texture.pixels().data());
    if (texture.mipmaps)
        UploadMipmapped(GL_RGBA8, GL_RGBA, texture.width(), texture.height(), texels);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    // Wrap and filter modes are set only during an upload, so changing one on a Texture shows once
    // its version moves on.
    const GLint wrap = texture.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinFilter(texture));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texture.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
    ++uploads_;
}

void GlTextureCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            if (it->second.name) glDeleteTextures(1, &it->second.name);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlTextureCache::Clear() {
    for (auto& [texture, entry] : entries_)
        if (entry.name) glDeleteTextures(1, &entry.name);
    entries_.clear();
    if (white_) glDeleteTextures(1, &white_);
    // Zero makes the next Get for null create the white texel again.
    white_ = 0;
}

}  // namespace Engine
