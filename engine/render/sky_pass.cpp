// The sky behind everything, drawn where no opaque surface is: a gradient from the fog's colour at the horizon to the camera's background
// overhead, with a cloud deck that turns with RenderSettings::skyboxRotation.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/math/mathf.h"
#include "engine/render/gl_mipmaps.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer_state.h"

namespace Engine {
namespace {

// Divides evenly by the cell counts of the three octaves (8, 16 and 32), so their cells span 16, 8
// and 4 whole texels.
constexpr int kNoiseSize = 128;

// Value noise on a lattice that wraps, so the texture tiles; three octaves, smoothstep between lattice points.
GLuint MakeCloudNoise() {
    // Gives a lattice point a fixed pseudo-random value. Neighbouring cells ask for their shared
    // corners separately and must get the same answer, or seams would show.
    auto lattice = [](int x, int y, int cells, uint32_t salt) {
        // At the right edge ix + 1 equals `cells` and wraps to 0, which joins the two edges.
        // Adding `cells` before the second remainder also brings negative coordinates into range.
        x = (x % cells + cells) % cells;
        y = (y % cells + cells) % cells;
        // Unsigned arithmetic wraps on overflow by definition, which the mixing relies on. The
        // salt gives each octave its own pattern.
        uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + salt * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
    };
    std::vector<unsigned char> texels(static_cast<size_t>(kNoiseSize) * kNoiseSize);
    for (int y = 0; y < kNoiseSize; ++y)
        for (int x = 0; x < kNoiseSize; ++x) {
            float sum = 0.0f, weight = 0.5f;
            // Each octave doubles the cells and halves the weight: 0.5, 0.25 and 0.125, which add
            // up to 0.875.
            for (int octave = 0, cells = 8; octave < 3; ++octave, cells *= 2, weight *= 0.5f) {
                // At x = 20 in the first octave fx is 20 * 8 / 128 = 1.25, so ix is 1 and tx is
                // 0.25, which the smoothstep below turns into 0.15625.
                const float fx = static_cast<float>(x) * cells / kNoiseSize, fy = static_cast<float>(y) * cells / kNoiseSize;
                const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
                float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
                tx = tx * tx * (3.0f - 2.0f * tx);
                ty = ty * ty * (3.0f - 2.0f * ty);
                const auto salt = static_cast<uint32_t>(octave);
                const float a = lattice(ix, iy, cells, salt), b = lattice(ix + 1, iy, cells, salt);
                const float c = lattice(ix, iy + 1, cells, salt), d = lattice(ix + 1, iy + 1, cells, salt);
                // Blends along x on the upper and lower lattice rows, then along y between the two
                // results.
                sum += weight * ((a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty);
            }
            // Dividing by the total weight maps the largest possible sum to 255, so the value fits
            // a byte.
            texels[static_cast<size_t>(y * kNoiseSize + x)] = static_cast<unsigned char>(std::lround(sum / 0.875f * 255.0f));
        }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    UploadMipmapped(GL_R8, GL_RED, kNoiseSize, kNoiseSize, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return texture;
}

// Owns the sky's program, noise texture and vertex array. They are made together by whichever
// comes first, WarmProgram or an Execute that draws, and Release needs the GL context still
// current.
class SkyPass final : public RenderPass {
public:
    const char* Name() const override { return "Sky"; }

    void Execute(FrameContext& frame) override {
        if (!frame.camera || frame.camera->clearFlags != CameraClearFlags::Skybox) return;
        if (!program_.Built()) Build();
        Matrix4x4 rotationOnly = frame.worldToCamera;
        // Elements 12 to 14 hold the translation. Without them only the camera's turn is left, so
        // the inverse yields directions and the sky stays put however far the camera travels.
        rotationOnly.m[12] = rotationOnly.m[13] = rotationOnly.m[14] = 0.0f;
        const Matrix4x4 clipToDirection = (frame.projection * rotationOnly).Inverse();
        // The horizon takes the fog's colour so distant road melts into the sky instead of ending at a line.
        const Color zenith = frame.camera->backgroundColor;
        const Color horizon =
            RenderSettings::fog() ? RenderSettings::fogColor() : Color::Lerp(zenith, Color::white(), 0.4f);
        // Drawn at the far plane after the opaque surfaces: the depth test leaves only the uncovered pixels.
        glEnable(GL_DEPTH_TEST);
        // Less-or-equal matters: uncovered pixels still hold the far plane's depth, which a strict
        // test would reject.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        program_.Use();
        glUniformMatrix4fv(clipToWorld_, 1, GL_FALSE, clipToDirection.Data());
        glUniform3f(horizon_, horizon.r, horizon.g, horizon.b);
        glUniform3f(zenith_, zenith.r, zenith.g, zenith.b);
        glUniform1f(rotation_, RenderSettings::skyboxRotation() * Mathf::Deg2Rad);
        glUniform1f(clouds_, RenderSettings::skyClouds());
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, noise_);
        glBindVertexArray(emptyVertexArray_);
        // No vertex data is bound, so the vertex shader has to work out the three corners by
        // itself.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        ++frame.stats->drawCalls;
        ++frame.stats->triangles;
        // Depth writes must come back on, since later depth clears obey the mask as well as draws.
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
    }

    bool WarmProgram() override {
        // Building here also bakes the noise texture, so warming takes that cost out of the first
        // sky frame too.
        if (program_.Built()) return false;
        Build();
        return true;
    }

    void Release() override {
        program_.Release();
        if (noise_) glDeleteTextures(1, &noise_);
        // Zeroed handles keep a second call from deleting these objects twice.
        noise_ = 0;
        if (emptyVertexArray_) glDeleteVertexArrays(1, &emptyVertexArray_);
        emptyVertexArray_ = 0;
    }

private:
    void Build() {
        program_.Build(GlShaders::kSkyVertex, GlShaders::kSkyFragment);
        clipToWorld_ = program_.Uniform("uClipToWorldDirection");
        horizon_ = program_.Uniform("uHorizon");
        zenith_ = program_.Uniform("uZenith");
        rotation_ = program_.Uniform("uRotation");
        clouds_ = program_.Uniform("uClouds");
        program_.Use();
        // A sampler's unit is stored in the program, so setting it once is enough; Execute binds
        // the noise to the same unit 0. The program must be in use for the call to reach it.
        glUniform1i(program_.Uniform("uNoise"), 0);
        noise_ = MakeCloudNoise();
        // Core profiles draw nothing without a bound vertex array, even one with no attributes.
        glGenVertexArrays(1, &emptyVertexArray_);
    }

    GlProgram program_;
    // GL ignores uniform calls to location -1, so these starting values are harmless until Build
    // fills them in.
    GLint clipToWorld_ = -1, horizon_ = -1, zenith_ = -1, rotation_ = -1, clouds_ = -1;
    GLuint emptyVertexArray_ = 0;
    GLuint noise_ = 0;
};

}  // namespace

std::shared_ptr<RenderPass> MakeSkyPass() { return std::make_shared<SkyPass>(); }

}  // namespace Engine
