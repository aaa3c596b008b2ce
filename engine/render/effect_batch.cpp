/*
 * Collects coloured, textured triangles on the CPU and draws them in batches with one shader
 * program. Build needs a current GL context and comes first; after that each user calls Begin,
 * queues shapes, calls Flush for each texture and blend mode, and finishes with End. Every shape
 * ends up as loose triangles in one shared vertex list, which Flush uploads, draws and empties.
 * Begin and End also switch the GL state that effects need, so other drawing should not be mixed
 * in between.
 */
#include "engine/render/effect_batch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/gl_mipmaps.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/surface_drawer.h"

namespace Engine {
namespace {

constexpr int kDotSize = 32;

// `core` is the share of the radius that stays fully opaque before the edge fades out.
GLuint MakeDot(float core) {
    // Builds a white square whose alpha alone carries the round shape, so filtering at the rim
    // brings in no dark colour. The core must stay below 1, or the fade divides by zero.
    std::vector<unsigned char> pixels(kDotSize * kDotSize * 4);
    for (int y = 0; y < kDotSize; ++y)
        for (int x = 0; x < kDotSize; ++x) {
            // Samples at texel centres: x = 0 gives -0.96875 and x = 31 gives 0.96875, so the dot
            // is symmetric.
            const float dx = (static_cast<float>(x) + 0.5f) / kDotSize * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kDotSize * 2.0f - 1.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            // With a core of 0.55, radius 0.775 gives 0.225 / 0.45 = 0.5; anything inside the core
            // exceeds 1 and is clamped.
            const float a = std::clamp((1.0f - r) / (1.0f - core), 0.0f, 1.0f);
            unsigned char* p = &pixels[static_cast<size_t>((y * kDotSize + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            // The smoothstep curve flattens both ends of the fade, so no visible ring marks where
            // it starts or stops.
            p[3] = static_cast<unsigned char>(std::lround(a * a * (3.0f - 2.0f * a) * 255.0f));
        }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    UploadMipmapped(GL_RGBA8, GL_RGBA, kDotSize, kDotSize, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}


}  // namespace

void CameraAxes(const FrameContext& frame, Vector3& right, Vector3& up) {
    // The rows of the view's rotation are the camera's axes in the world.
    const Matrix4x4& v = frame.worldToCamera;
    // The matrix is stored column by column, so a row's elements lie four apart.
    right = Vector3{v.m[0], v.m[4], v.m[8]};
    up = Vector3{v.m[1], v.m[5], v.m[9]};
}

void EffectBatch::Build() {
    program_.Build(GlShaders::kBillboardVertex, GlShaders::kBillboardFragment);
    worldToClip_ = program_.Uniform("uWorldToClip");
    mainTex_ = program_.Uniform("uMainTex");
    coverageInRed_ = program_.Uniform("uCoverageInRed");
    cameraPosition_ = program_.Uniform("uCameraPosition");
    fogMode_ = program_.Uniform("uFogMode");
    fogParams_ = program_.Uniform("uFogParams");
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glEnableVertexAttribArray(0);
    // The vertex array remembers this layout together with the buffer bound now, so the buffer
    // must be bound before these calls.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                          reinterpret_cast<const void*>(offsetof(EffectVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                          reinterpret_cast<const void*>(offsetof(EffectVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                          reinterpret_cast<const void*>(offsetof(EffectVertex, color)));
    glBindVertexArray(0);
    // The first dot fades from its very centre; the second stays solid over the inner 55 percent
    // of its radius.
    softDot_ = MakeDot(0.0f);
    shadowDot_ = MakeDot(0.55f);
}

void EffectBatch::Release() {
    program_.Release();
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (softDot_) glDeleteTextures(1, &softDot_);
    if (shadowDot_) glDeleteTextures(1, &shadowDot_);
    // Zeroed names make the checks above skip the deletes if Release runs again.
    vertexArray_ = vertexBuffer_ = softDot_ = shadowDot_ = 0;
}

void EffectBatch::Begin(const FrameContext& frame, bool fog) {
    // Flush counts into these stats later, so they must live until the drawing is done.
    stats_ = frame.stats;
    program_.Use();
    glUniformMatrix4fv(worldToClip_, 1, GL_FALSE, frame.worldToClip.Data());
    glUniform1i(mainTex_, 0);
    glUniform3f(cameraPosition_, frame.cameraPosition.x, frame.cameraPosition.y, frame.cameraPosition.z);
    glUniform1i(fogMode_, fog ? FogShaderMode() : 0);
    glUniform3f(fogParams_, RenderSettings::fogStartDistance(), RenderSettings::fogEndDistance(),
                RenderSettings::fogDensity());
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    // Effects leave the depth buffer unwritten, so overlapping ones do not cut holes in each
    // other.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vertexArray_);
    // The array buffer binding is not part of the vertex array's state, and Flush uploads to
    // whatever is bound there.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
}

void EffectBatch::Triangle(Vector3 a, Vector3 b, Vector3 c, Vector2 uvA, Vector2 uvB, Vector2 uvC, Color color) {
    for (const auto& [p, uv] : {std::pair{a, uvA}, std::pair{b, uvB}, std::pair{c, uvC}})
        vertices_.push_back({{p.x, p.y, p.z}, {uv.x, uv.y}, {color.r, color.g, color.b, color.a}});
}

void EffectBatch::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color, Vector2 uv0, Vector2 uv1) {
    auto v = [&](Vector3 p, float u, float t) {
        vertices_.push_back({{p.x, p.y, p.z}, {u, t}, {color.r, color.g, color.b, color.a}});
    };
    // Two triangles, a-b-c and a-c-d, share the diagonal from a to c. The corners must therefore
    // run around the outline, or the quad folds over itself.
    v(a, uv0.x, uv0.y);
    v(b, uv0.x, uv1.y);
    v(c, uv1.x, uv1.y);
    v(a, uv0.x, uv0.y);
    v(c, uv1.x, uv1.y);
    v(d, uv1.x, uv0.y);
}

void EffectBatch::Billboard(Vector3 centre, Vector3 right, Vector3 up, Color color) {
    // Right and up are half extents: a right vector of length 0.5 makes a billboard 1 wide.
    Quad(centre - right - up, centre - right + up, centre + right + up, centre + right - up, color);
}

void EffectBatch::Flush(GLuint texture, EffectBlend blend, bool coverageInRed) {
    if (vertices_.empty()) return;
    switch (blend) {
        // In all three modes the last two factors, zero and one, leave the target's own alpha as
        // it was.
        case EffectBlend::Alpha: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE); break;
        case EffectBlend::Additive: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE); break;
        // Darkens by the colour as far as alpha reaches: shadows under cars.
        case EffectBlend::Multiply: glBlendFuncSeparate(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE); break;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    // This sets the program in use, so Flush relies on Begin having selected it.
    glUniform1i(coverageInRed_, coverageInRed ? 1 : 0);
    // Allocating fresh storage for every flush lets the driver keep the old data for draws still
    // pending instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(EffectVertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    if (stats_) {
        ++stats_->drawCalls;
        stats_->triangles += static_cast<int>(vertices_.size() / 3);
    }
    // Emptied so the next Flush, perhaps with another texture, does not draw these triangles
    // again.
    vertices_.clear();
}

void EffectBatch::End() {
    // Shapes queued but never flushed are dropped here rather than leaking into the next user's
    // batch.
    vertices_.clear();
    glBindVertexArray(0);
    // Sets fixed values instead of restoring saved ones: blending ends up off, depth writes and
    // culling on, whatever they were before Begin. The blend function stays as the last Flush set
    // it.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

}  // namespace Engine
