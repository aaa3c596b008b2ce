/*
 * Draws surfaces singly or as instanced copies, through six program variants split by lighting,
 * instancing and per-vertex lighting. BeginFrame sends the frame's uniforms to the programs
 * already built and keeps the frame's data, from which Pick fills in a program built later. Draw
 * and DrawInstanced share Pick and SetMaterial, and remember the program in use and the front-face
 * order so that unchanged state is not set again. Finish drops that memory and has to run before
 * other code binds programs or relies on the usual winding.
 */
#include "engine/render/surface_drawer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/gl_shaders.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace Engine {
namespace {

void SetColor3(GLint location, Color c) { glUniform3f(location, c.r, c.g, c.b); }
void SetVector3(GLint location, Vector3 v) { glUniform3f(location, v.x, v.y, v.z); }

// The inverse transpose of the upper 3x3, from the cross products of its columns.
void NormalMatrix(const Matrix4x4& m, float out[9]) {
    // For columns a, b and c the inverse transpose has the columns b x c, c x a and a x b, each
    // over the determinant. A scale of (2, 1, 1) gives (0.5, 1, 1), which keeps normals
    // perpendicular to the stretched surface.
    const Vector3 a = m.GetColumn(0).xyz(), b = m.GetColumn(1).xyz(), c = m.GetColumn(2).xyz();
    const Vector3 bc = Vector3::Cross(b, c), ca = Vector3::Cross(c, a), ab = Vector3::Cross(a, b);
    const float det = Vector3::Dot(a, bc);
    // An object flattened to no volume has determinant 0 and gets zero normals instead of a
    // division by zero.
    const float inv = det != 0.0f ? 1.0f / det : 0.0f;
    const Vector3 cols[3] = {bc * inv, ca * inv, ab * inv};
    for (int i = 0; i < 3; ++i) {
        out[i * 3 + 0] = cols[i].x;
        out[i * 3 + 1] = cols[i].y;
        out[i * 3 + 2] = cols[i].z;
    }
}

void BuildSurface(Surface& s) {
    std::string defines = s.lit ? "#define LIT\n" : "";
    if (s.instanced) defines += "#define INSTANCED\n";
    if (s.perVertex) defines += "#define PER_VERTEX\n";
    // The lighting source follows the switches, so it is compiled under them too.
    defines += GlShaders::kSurfaceLighting;
    s.program.Build(GlShaders::kSurfaceVertex, GlShaders::kSurfaceFragment, defines);
    s.u.Find(s.program);
    // Sampler units stay with the program, so they are set once per build, and glUniform only
    // reaches the program in use.
    s.program.Use();
    glUniform1i(s.u.mainTex, kMainTextureUnit);
    glUniform1i(s.u.shadowMap, kShadowMapUnit);
}


void SetFrameUniforms(Surface& s, const FrameContext& frame, const SceneLighting& l, const ShadowSampling& shadows) {
    // Changes the program in use without updating `current_`, so callers must set or clear that
    // themselves.
    s.program.Use();
    const SurfaceUniforms& u = s.u;
    glUniformMatrix4fv(u.worldToClip, 1, GL_FALSE, frame.worldToClip.Data());
    SetVector3(u.cameraPosition, frame.cameraPosition);
    // The scene stores the way the light travels; the shader wants the way towards the sun, hence
    // the sign.
    SetVector3(u.toSun, -l.sunDirection.Normalized());
    SetColor3(u.sunColor, l.sunColor);
    SetColor3(u.ambient, l.ambient);
    glUniform1i(u.fogMode, FogShaderMode());
    SetColor3(u.fogColor, RenderSettings::fogColor());
    glUniform3f(u.fogParams, RenderSettings::fogStartDistance(), RenderSettings::fogEndDistance(),
                RenderSettings::fogDensity());
    if (!s.lit) return;
    glUniformMatrix4fv(u.worldToShadow, 1, GL_FALSE, shadows.worldToShadow.Data());
    glUniform1f(u.shadowStrength, shadows.strength);
    glUniform2f(u.shadowTexel, shadows.texel, shadows.texel);
    SetVector3(u.shadowCentre, shadows.centre);
    glUniform1f(u.shadowRadius, shadows.radius);
    glUniform1i(u.shadowSoft, shadows.soft ? 1 : 0);
}

}  // namespace

// The numbers are an agreement with the shader source, so both must change together. The last
// return covers a value outside the enum.
int FogShaderMode() {
    if (!RenderSettings::fog()) return 0;
    switch (RenderSettings::fogMode()) {
        case FogMode::Linear: return 1;
        case FogMode::Exponential: return 2;
        case FogMode::ExponentialSquared: return 3;
    }
    return 0;
}

// The strings must match the names in the shader source. Locations belong to one linked program,
// so each variant needs its own lookup after it is built.
void SurfaceUniforms::Find(const GlProgram& p) {
    localToWorld = p.Uniform("uLocalToWorld");
    normalToWorld = p.Uniform("uNormalToWorld");
    worldToClip = p.Uniform("uWorldToClip");
    color = p.Uniform("uColor");
    blended = p.Uniform("uBlended");
    emission = p.Uniform("uEmission");
    shininess = p.Uniform("uShininess");
    specular = p.Uniform("uSpecular");
    metallic = p.Uniform("uMetallic");
    cameraPosition = p.Uniform("uCameraPosition");
    toSun = p.Uniform("uToSun");
    sunColor = p.Uniform("uSunColor");
    ambient = p.Uniform("uAmbient");
    pointCount = p.Uniform("uPointCount");
    pointPosition = p.Uniform("uPointPosition");
    pointColor = p.Uniform("uPointColor");
    pointRange = p.Uniform("uPointRange");
    fogMode = p.Uniform("uFogMode");
    fogColor = p.Uniform("uFogColor");
    fogParams = p.Uniform("uFogParams");
    mainTex = p.Uniform("uMainTex");
    mainTexST = p.Uniform("uMainTexST");
    shadowMap = p.Uniform("uShadowMap");
    worldToShadow = p.Uniform("uWorldToShadow");
    shadowStrength = p.Uniform("uShadowStrength");
    shadowTexel = p.Uniform("uShadowTexel");
    shadowCentre = p.Uniform("uShadowCentre");
    shadowRadius = p.Uniform("uShadowRadius");
    shadowSoft = p.Uniform("uShadowSoft");
}

// Sets only the switches of each variant; compiling waits for Pick or WarmProgram. Unlit has no
// per-vertex variant, and Pick ignores that setting for it.
void SurfaceDrawer::Build() {
    auto kind = [](Surface& s, bool lit, bool instanced, bool perVertex) {
        s.lit = lit;
        s.instanced = instanced;
        s.perVertex = perVertex;
    };
    kind(lit_, true, false, false);
    kind(unlit_, false, false, false);
    kind(litInstanced_, true, true, false);
    kind(unlitInstanced_, false, true, false);
    kind(litPerVertex_, true, false, true);
    kind(litPerVertexInstanced_, true, true, true);
    glGenBuffers(1, &instanceBuffer_);
}

// Builds at most one variant per call. It gets no frame uniforms here, and Pick sends them only to
// programs it builds itself, so call this between frames, before BeginFrame.
bool SurfaceDrawer::WarmProgram() {
    for (Surface* s : {&lit_, &unlit_, &litInstanced_, &unlitInstanced_, &litPerVertex_, &litPerVertexInstanced_}) {
        if (s->program.Built()) continue;
        BuildSurface(*s);
        // The build left another program in use, so the next Pick has to bind again.
        current_ = nullptr;
        return true;
    }
    return false;
}

void SurfaceDrawer::Release() {
    for (Surface* s : {&lit_, &unlit_, &litInstanced_, &unlitInstanced_, &litPerVertex_, &litPerVertexInstanced_}) s->program.Release();
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    instanceBuffer_ = 0;
}

void SurfaceDrawer::BeginFrame(const FrameContext& frame, const SceneLighting& lighting, const ShadowSampling& shadows) {
    // Held by address, unlike the frame and shadows, so the lighting must stay alive until the
    // last draw.
    lighting_ = &lighting;
    frame_ = frame;
    shadows_ = shadows;
    perVertex_ = frame.quality.vertexLighting;
    for (Surface* s : {&lit_, &unlit_, &litInstanced_, &unlitInstanced_, &litPerVertex_, &litPerVertexInstanced_})
        if (s->program.Built()) SetFrameUniforms(*s, frame, lighting, shadows);
    glActiveTexture(GL_TEXTURE0 + kShadowMapUnit);
    glBindTexture(GL_TEXTURE_2D, shadows.depthTexture);
    // The main texture unit has to be the active one from here on, because SetMaterial binds to
    // whichever unit is active. The shadow map stays on its own unit throughout.
    glActiveTexture(GL_TEXTURE0 + kMainTextureUnit);
    current_ = nullptr;
    mirrored_ = false;
}

// Chooses the variant for a material and leaves its program in use, so the caller can set uniforms
// straight away.
Surface& SurfaceDrawer::Pick(const Material& material, bool instanced) {
    const bool unlit = material.shader == ShaderKind::Unlit;
    Surface& litSurface = perVertex_ ? (instanced ? litPerVertexInstanced_ : litPerVertex_) : (instanced ? litInstanced_ : lit_);
    Surface& surface = unlit ? (instanced ? unlitInstanced_ : unlit_) : litSurface;
    if (!surface.program.Built()) {
        BuildSurface(surface);
        // This program did not exist at BeginFrame, so it is given the frame's values now.
        // Building already put it in use, so `current_` can be set without another bind.
        SetFrameUniforms(surface, frame_, *lighting_, shadows_);
        current_ = &surface;
    }
    if (&surface != current_) {
        surface.program.Use();
        current_ = &surface;
    }
    return surface;
}

void SurfaceDrawer::SetMaterial(const Surface& surface, const Material& material, GlTextureCache& textures) {
    const SurfaceUniforms& u = surface.u;
    const Color c = material.color;
    glUniform4f(u.color, c.r, c.g, c.b, c.a);
    // This only informs the shader; GL's own blend state is left to the caller.
    glUniform1i(u.blended, material.shader == ShaderKind::Transparent ? 1 : 0);
    SetColor3(u.emission, material.emission);
    glBindTexture(GL_TEXTURE_2D, textures.Get(material.mainTexture));
    const Vector2 scale = material.mainTextureScale, offset = material.mainTextureOffset;
    glUniform4f(u.mainTexST, scale.x, scale.y, offset.x, offset.y);
    if (surface.lit) {
        const float smoothness = material.smoothness;
        // Turns smoothness into a specular exponent on a doubling scale: 0 gives 2, 0.5 gives 64
        // and 1 gives 2048.
        glUniform1f(u.shininess, std::exp2(10.0f * smoothness + 1.0f));
        glUniform1f(u.specular, smoothness * smoothness);
        glUniform1f(u.metallic, material.metallic);
    }
}

void SurfaceDrawer::Draw(const DrawItem& item, GlMeshCache& meshes, GlTextureCache& textures, RenderStats& stats) {
    const Material& material = *item.material;
    Surface& surface = Pick(material, false);
    // A mirroring transform reverses the winding of its triangles, so the front-face order flips
    // with it; otherwise culling would remove the wrong side.
    if (item.mirrored != mirrored_) {
        glFrontFace(item.mirrored ? GL_CCW : GL_CW);
        mirrored_ = item.mirrored;
    }
    const GlMesh& mesh = meshes.Get(*item.mesh);
    const SurfaceUniforms& u = surface.u;
    glUniformMatrix4fv(u.localToWorld, 1, GL_FALSE, item.localToWorld.Data());
    float normal[9];
    NormalMatrix(item.localToWorld, normal);
    glUniformMatrix3fv(u.normalToWorld, 1, GL_FALSE, normal);
    SetMaterial(surface, material, textures);
    // Lights depend on where the item stands, so they are picked again for each draw even when the
    // material repeats.
    if (surface.lit) SetPointLights(surface, item);
    glBindVertexArray(mesh.vertexArray);
    // indexStart counts indices while GL takes a byte offset: with four-byte ints, index 300
    // becomes byte 1200.
    glDrawElements(GL_TRIANGLES, item.indexCount, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(item.indexStart) * sizeof(int)));
    ++stats.drawCalls;
    ++stats.surfaces;
    stats.triangles += item.indexCount / 3;
}

// Says whether an item can share a draw in which only the matrix differs per copy. Such a draw has
// one front-face order, no point lights and no normal matrix, so the axes must be perpendicular
// and equally long for the model matrix to turn normals correctly.
bool SurfaceDrawer::CanInstance(const DrawItem& item) const {
    if (item.mirrored || (lighting_ && !lighting_->points.empty() && item.material->shader != ShaderKind::Unlit))
        return false;
    const Matrix4x4& m = item.localToWorld;
    const Vector3 a = m.GetColumn(0).xyz(), b = m.GetColumn(1).xyz(), c = m.GetColumn(2).xyz();
    const float la = a.SqrMagnitude(), lb = b.SqrMagnitude(), lc = c.SqrMagnitude();
    // Relative to the squared scale: a uniform scale of 2 gives 4 and a tolerance of 0.004, while
    // a scale of (2, 2, 3) fails because 4 and 9 differ by 5.
    const float tolerance = 1e-3f * la;
    return std::fabs(la - lb) <= tolerance && std::fabs(la - lc) <= tolerance && std::fabs(Vector3::Dot(a, b)) <= tolerance &&
           std::fabs(Vector3::Dot(b, c)) <= tolerance && std::fabs(Vector3::Dot(a, c)) <= tolerance;
}

// The copies must share mesh, index range and material, and have passed CanInstance, since all but
// the matrix is taken from the first.
void SurfaceDrawer::DrawInstanced(const std::vector<const DrawItem*>& copies, GlMeshCache& meshes,
                                  GlTextureCache& textures, RenderStats& stats) {
    if (copies.empty()) return;
    const DrawItem& first = *copies.front();
    Surface& surface = Pick(*first.material, true);
    // Instanced copies are not mirrored, so a flip left by an earlier Draw is undone first.
    if (mirrored_) {
        glFrontFace(GL_CW);
        mirrored_ = false;
    }
    instanceMatrices_.resize(copies.size() * 16);
    for (size_t i = 0; i < copies.size(); ++i)
        std::copy_n(copies[i]->localToWorld.Data(), 16, &instanceMatrices_[i * 16]);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Specifying the whole buffer anew lets the driver hand out fresh storage instead of waiting
    // for an earlier draw that still reads the old.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceMatrices_.size() * sizeof(float)),
                 instanceMatrices_.data(), GL_STREAM_DRAW);
    SetMaterial(surface, *first.material, textures);
    // CanInstance accepts lit copies only when the scene has no point lights, so zero is right for
    // the whole batch.
    if (surface.lit) glUniform1i(surface.u.pointCount, 0);
    const GlMesh& mesh = meshes.Get(*first.mesh);
    glBindVertexArray(mesh.vertexArray);
    glDrawElementsInstanced(GL_TRIANGLES, first.indexCount, GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(static_cast<uintptr_t>(first.indexStart) * sizeof(int)),
                            static_cast<GLsizei>(copies.size()));
    // Ten copies of a 36-index box count as one draw call, ten surfaces and 120 triangles.
    ++stats.drawCalls;
    stats.surfaces += static_cast<int>(copies.size());
    stats.triangles += static_cast<int>(copies.size()) * (first.indexCount / 3);
}

void SurfaceDrawer::Finish() {
    glBindVertexArray(0);
    // Clockwise is the usual front here, so a flip must not leak into later passes.
    if (mirrored_) glFrontFace(GL_CW);
    mirrored_ = false;
    // Passes between this one and the next (the sky, blob shadows) bind programs of their own.
    current_ = nullptr;
}

// Picks by the item's world bounding sphere and sends the chosen lights to the program, which must
// already be in use.
void SurfaceDrawer::SetPointLights(const Surface& surface, const DrawItem& item) {
    const SurfaceUniforms& u = surface.u;
    int picked[GlShaders::kMaxPointLights];
    const SceneLighting& l = *lighting_;
    const int count = PickPointLights(l, item.world.center, item.world.radius, GlShaders::kMaxPointLights, picked);
    // Sent even when zero, because the program still holds the previous item's count.
    glUniform1i(u.pointCount, count);
    if (count == 0) return;
    float position[3 * GlShaders::kMaxPointLights], color[3 * GlShaders::kMaxPointLights],
        range[GlShaders::kMaxPointLights];
    for (int i = 0; i < count; ++i) {
        const PointLightData& p = l.points[static_cast<size_t>(picked[i])];
        // Packed three floats per light without padding, as glUniform3fv reads them: light 2 fills
        // elements 6 to 8.
        position[i * 3] = p.position.x;
        position[i * 3 + 1] = p.position.y;
        position[i * 3 + 2] = p.position.z;
        color[i * 3] = p.color.r;
        color[i * 3 + 1] = p.color.g;
        color[i * 3 + 2] = p.color.b;
        range[i] = p.range;
    }
    glUniform3fv(u.pointPosition, count, position);
    glUniform3fv(u.pointColor, count, color);
    glUniform1fv(u.pointRange, count, range);
}

}  // namespace Engine
