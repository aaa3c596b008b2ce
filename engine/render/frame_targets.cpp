/*
 * Picks where a frame is drawn and brings an offscreen scene back to the window. Begin decides
 * between window and offscreen and records it in offscreen_ and multisampling_, which EndScene
 * reads and Composite relies on, so the three run in that order within a frame. Samples are
 * resolved from multisampled_ into scene_; Composite then samples scene_, after blurring its
 * bright parts through bloomA_ and bloomB_ when bloom is wanted. Targets are kept between frames,
 * and programs are compiled on first use or ahead of time by WarmProgram.
 */
#include "engine/render/frame_targets.h"

#include <algorithm>

#include "engine/render/gl_shaders.h"
#include "engine/render/renderer.h"

namespace Engine {
namespace {

// Bloom gathers what is brighter than this, at a quarter of the scene's size.
constexpr float kBloomThreshold = 0.7f;
constexpr int kBloomDivisor = 4;

// Without mipmaps the default minifying filter would leave the texture incomplete, so it is set
// here; clamping keeps blur samples at the border from wrapping to the far side. Leaves the
// texture bound.
void Filtering(GLuint texture) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

constexpr std::string_view kBloomDefine = "#define BLOOM\n";

}  // namespace

// A core context refuses to draw with no vertex array bound, even when the vertices come from the
// shader alone.
void FrameTargets::Build() { glGenVertexArrays(1, &emptyVertexArray_); }

void FrameTargets::BuildBloom() {
    // GlProgram::Build asserts on a program that is already built.
    if (bloom_.Built()) return;
    bloom_.Build(GlShaders::kScreenVertex, GlShaders::kBloomFragment);
    bloomSource_ = bloom_.Uniform("uSource");
    bloomStep_ = bloom_.Uniform("uStep");
    bloomThreshold_ = bloom_.Uniform("uThreshold");
}

// One program per call lets the caller spread compiling over several frames; from a fresh start it
// returns true three times, then false.
bool FrameTargets::WarmProgram() {
    if (!composite_.program.Built()) {
        composite_.Build({});
        return true;
    }
    if (!compositeBloom_.program.Built()) {
        compositeBloom_.Build(kBloomDefine);
        return true;
    }
    if (bloom_.Built()) return false;
    BuildBloom();
    return true;
}

void FrameTargets::CompositeProgram::Build(std::string_view defines) {
    program.Build(GlShaders::kCompositeVertex, GlShaders::kCompositeFragment, defines);
    scene = program.Uniform("uScene");
    bloom = program.Uniform("uBloom");
    bloomIntensity = program.Uniform("uBloomIntensity");
    vignette = program.Uniform("uVignette");
}

void FrameTargets::Release() {
    Free(scene_);
    Free(multisampled_);
    Free(bloomA_);
    Free(bloomB_);
    bloom_.Release();
    composite_.program.Release();
    compositeBloom_.program.Release();
    if (emptyVertexArray_) glDeleteVertexArrays(1, &emptyVertexArray_);
    emptyVertexArray_ = 0;
}

// Begin asks for its targets again each offscreen frame, so a match returns at once. After a
// rebuild t's framebuffer stays bound, and callers bind the one they want afterwards.
void FrameTargets::Make(Target& t, int width, int height, int samples, bool withDepth) {
    if (t.framebuffer && t.width == width && t.height == height && t.samples == samples) return;
    // Free must run while t.samples still describes the old colour object.
    Free(t);
    t.width = width;
    t.height = height;
    t.samples = samples;
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    if (samples > 1) {
        glGenRenderbuffers(1, &t.color);
        glBindRenderbuffer(GL_RENDERBUFFER, t.color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    } else {
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        Filtering(t.color);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    }
    if (withDepth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        if (samples > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// The colour name is a renderbuffer or a texture depending on samples, and the two kinds are
// numbered separately, so the wrong delete could hit an unrelated object. The reset makes a second
// call harmless and has Make build afresh.
void FrameTargets::Free(Target& t) {
    if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
    if (t.color) {
        if (t.samples > 1)
            glDeleteRenderbuffers(1, &t.color);
        else
            glDeleteTextures(1, &t.color);
    }
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = {};
}

bool FrameTargets::Begin(const FrameContext& frame, bool postProcessing) {
    // A setting of 0 or 1 becomes 0, plain rendering; 4 stays 4.
    const int samples = frame.quality.msaaSamples > 1 ? frame.quality.msaaSamples : 0;
    const bool scaled = frame.sceneWidth != frame.screenWidth || frame.sceneHeight != frame.screenHeight;
    offscreen_ = scaled || samples > 0 || postProcessing;
    multisampling_ = samples > 0;
    if (!offscreen_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, frame.screenWidth, frame.screenHeight);
        return false;
    }
    // Needed with multisampling too: it receives the resolved samples, and Composite reads it as a
    // texture.
    Make(scene_, frame.sceneWidth, frame.sceneHeight, 0, !multisampling_);
    if (multisampling_) Make(multisampled_, frame.sceneWidth, frame.sceneHeight, samples, true);
    glBindFramebuffer(GL_FRAMEBUFFER, multisampling_ ? multisampled_.framebuffer : scene_.framebuffer);
    glViewport(0, 0, frame.sceneWidth, frame.sceneHeight);
    return true;
}

void FrameTargets::EndScene() {
    if (offscreen_ && multisampling_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene_.framebuffer);
        // A multisample resolve needs source and destination rectangles of equal size; scaling to
        // the window is left to Composite.
        glBlitFramebuffer(0, 0, scene_.width, scene_.height, 0, 0, scene_.width, scene_.height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Relies on Composite having bound the empty vertex array and turned depth testing, blending and
// culling off. Ends with the result in bloomB_ and the viewport at bloom size.
void FrameTargets::Bloom(const FrameContext& frame) {
    // 1920x1080 gives 480x270, with steps of 1/480 and 1/270; the max keeps a scene under 4 pixels
    // from asking for a zero-sized target.
    const int w = std::max(1, frame.sceneWidth / kBloomDivisor), h = std::max(1, frame.sceneHeight / kBloomDivisor);
    Make(bloomA_, w, h, 0, false);
    Make(bloomB_, w, h, 0, false);
    BuildBloom();
    bloom_.Use();
    glUniform1i(bloomSource_, 0);
    glActiveTexture(GL_TEXTURE0);
    glViewport(0, 0, w, h);
    // Across, from the scene's bright parts; then down, from the first run as it is.
    glBindFramebuffer(GL_FRAMEBUFFER, bloomA_.framebuffer);
    glBindTexture(GL_TEXTURE_2D, scene_.color);
    glUniform2f(bloomStep_, 1.0f / static_cast<float>(w), 0.0f);
    glUniform1f(bloomThreshold_, kBloomThreshold);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindFramebuffer(GL_FRAMEBUFFER, bloomB_.framebuffer);
    glBindTexture(GL_TEXTURE_2D, bloomA_.color);
    glUniform2f(bloomStep_, 0.0f, 1.0f / static_cast<float>(h));
    glUniform1f(bloomThreshold_, 0.0f);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    if (frame.stats) frame.stats->drawCalls += 2;
}

void FrameTargets::Composite(const FrameContext& frame, const PostSettings& post) {
    if (!offscreen_) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVertexArray_);
    const bool bloom = post.enabled && frame.quality.bloom && post.bloomIntensity > 0.0f;
    if (bloom) Bloom(frame);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, frame.screenWidth, frame.screenHeight);
    CompositeProgram& composite = bloom ? compositeBloom_ : composite_;
    if (!composite.program.Built()) composite.Build(bloom ? kBloomDefine : "");
    composite.program.Use();
    glUniform1i(composite.scene, 0);
    glUniform1i(composite.bloom, 1);
    glUniform1f(composite.bloomIntensity, post.bloomIntensity);
    // Scaling or multisampling alone also leads here, and then the vignette must be off.
    glUniform1f(composite.vignette, post.enabled ? post.vignette : 0.0f);
    if (bloom) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, bloomB_.color);
    }
    // Unit 0 has to be active again before scene_ is bound, or it would replace the bloom texture
    // on unit 1.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene_.color);
    glDrawArrays(GL_TRIANGLES, 0, GlShaders::kCompositeGridVertices);
    glBindVertexArray(0);
    // Depth writes must be back on before the next depth clear, which obeys the mask; blending
    // stays off.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    if (frame.stats) ++frame.stats->drawCalls;
}

}  // namespace Engine
