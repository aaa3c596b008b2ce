/*
 * Fits an orthographic depth map to the ground around the camera, seen along the sun's direction,
 * and draws the casters into it. Plan decides whether the frame has a map, sizes it and computes
 * the matrix; Render fills the texture with that matrix, and Sampling hands both on for the
 * surface shaders. Render and Sampling rely on what Plan stored, so Plan has to run first.
 */
#include "engine/render/shadow_map.h"

#include <cmath>

#include "engine/camera/camera.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/renderer.h"

namespace Engine {
namespace {

// Metres behind the covered square, towards the sun, so tall buildings beside it still cast into it.
constexpr float kCasterReach = 120.0f;

}  // namespace

// One texel is enough for a real depth texture to exist before any map is drawn; Sampling hands it
// out even in frames without shadows.
void ShadowMap::Build() { Resize(1); }

bool ShadowMap::WarmProgram() {
    if (program_.Built()) return false;
    program_.Build(GlShaders::kShadowVertex, GlShaders::kShadowFragment);
    localToClip_ = program_.Uniform("uLocalToClip");
    return true;
}

void ShadowMap::Release() {
    program_.Release();
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (depth_) glDeleteTextures(1, &depth_);
    framebuffer_ = depth_ = 0;
    // Zero makes the next Resize allocate again instead of returning early.
    size_ = 0;
}

void ShadowMap::Resize(int size) {
    if (size == size_) return;
    if (!depth_) glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a shadow sampler returns the result of testing a reference depth against
    // the stored one, not the depth itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (!framebuffer_) glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so colour drawing and reading are turned off; some GL
    // versions call the framebuffer incomplete otherwise.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    size_ = size;
}

const Frustum* ShadowMap::Plan(const FrameContext& frame, Vector3 sunDirection) {
    // A sun direction of almost no length cannot be turned into a view, so it counts as no shadow.
    active_ = frame.quality.shadowMapSize > 0 && frame.camera && sunDirection.SqrMagnitude() > 1e-8f;
    if (!active_) return nullptr;
    Resize(frame.quality.shadowMapSize);
    soft_ = frame.quality.softShadows;
    const Vector3 toward = sunDirection.Normalized();
    Vector3 forward = frame.cameraForward;
    forward.y = 0.0f;
    // A camera looking straight up or down has no heading left once flattened, so world forward
    // stands in.
    forward = forward.SqrMagnitude() > 1e-6f ? forward.Normalized() : Vector3::forward();
    // Most of the square lies ahead, where the player looks; a little stays behind for the car itself.
    radius_ = frame.quality.shadowDistance * 0.5f;
    // A shadow distance of 100 gives radius 50 and a centre 40 ahead. With the sun overhead and
    // the camera facing along an axis, the square runs from 10 behind to 90 ahead.
    centre_ = frame.cameraPosition + forward * (radius_ * 0.8f);
    centre_.y = 0.0f;
    // The up vector must not be parallel to the view direction, as world up would be under an
    // overhead sun.
    const Vector3 up = std::fabs(toward.y) > 0.99f ? Vector3::forward() : Vector3::up();
    const Quaternion rotation = Quaternion::LookRotation(toward, up);
    // Moving the square in whole texels keeps its edges from crawling as the camera drives.
    Matrix4x4 view = Matrix4x4::View(Vector3::zero(), rotation);
    // This view sits at the world's origin, so the texel grid is fixed to the world and does not
    // move with the camera.
    Vector3 c = view.MultiplyPoint3x4(centre_);
    // Metres per texel: radius 50 on a 2048 map gives 100 / 2048, about 0.049.
    const float texel = 2.0f * radius_ / static_cast<float>(frame.quality.shadowMapSize);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    const Vector3 snapped = view.Inverse().MultiplyPoint3x4(c);
    view = Matrix4x4::View(snapped - toward * kCasterReach, rotation);
    // Depth starts at the pulled-back eye and ends two radii past the centre: with radius 50 it
    // covers 0 to 220.
    const Matrix4x4 projection = Matrix4x4::Ortho(-radius_, radius_, -radius_, radius_, 0.0f, kCasterReach + radius_ * 2.0f);
    worldToShadow_ = projection * view;
    volume_ = Frustum::FromViewProjection(worldToShadow_);
    return &volume_;
}

void ShadowMap::Render(const std::vector<DrawItem>& casters, GlMeshCache& meshes, RenderStats& stats) {
    if (!active_) return;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    // glClear obeys the depth mask, so writing must be on first or the old depths would stay.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Open meshes (rails, signs, thin roofs) cast from both sides.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths away from the sun, more so on steep slopes, so lit surfaces do not
    // shadow themselves.
    glPolygonOffset(1.5f, 3.0f);
    WarmProgram();
    program_.Use();
    for (const DrawItem& item : casters) {
        const GlMesh& mesh = meshes.Get(*item.mesh);
        const Matrix4x4 localToClip = worldToShadow_ * item.localToWorld;
        glUniformMatrix4fv(localToClip_, 1, GL_FALSE, localToClip.Data());
        glBindVertexArray(mesh.vertexArray);
        glDrawElements(GL_TRIANGLES, item.indexCount, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<uintptr_t>(item.indexStart) * sizeof(int)));
        ++stats.drawCalls;
        ++stats.shadowDrawCalls;
        stats.triangles += item.indexCount / 3;
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

ShadowSampling ShadowMap::Sampling() const {
    ShadowSampling s;
    s.depthTexture = depth_;
    if (!active_) return s;
    s.worldToShadow = worldToShadow_;
    s.strength = 0.75f;
    // In texture coordinates, unlike the metres in Plan.
    s.texel = 1.0f / static_cast<float>(size_);
    s.centre = centre_;
    s.radius = radius_;
    s.soft = soft_;
    return s;
}

}  // namespace Engine
