// GLSL sources without their #version line: GlProgram puts "330 core" on desktop or "300 es" on phones in
// front, so everything here stays inside what both languages accept.
#pragma once

namespace Engine::GlShaders {

// Must match the uniform arrays below.
inline constexpr int kMaxPointLights = 4;

// Put in front of both surface stages: the light a surface gets, per pixel or (PER_VERTEX) per vertex.
inline constexpr const char* kSurfaceLighting = R"(
uniform vec3 uCameraPosition;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform int uPointCount;
uniform vec3 uPointPosition[4];
uniform vec3 uPointColor[4];
uniform float uPointRange[4];
// The material's highlight: its exponent and its strength (0 for none), from its smoothness.
uniform float uShininess;
uniform float uSpecular;

#ifdef LIT
vec3 Specular(vec3 n, vec3 toLight, vec3 toEye) {
    if (uSpecular <= 0.0) return vec3(0.0);
    vec3 h = normalize(toLight + toEye);
    return vec3(uSpecular * pow(max(dot(n, h), 0.0), uShininess));
}

// Ambient, the sun (times how much of it reaches the point) and the point lights; the highlight is left
// untinted for the caller to tint with the surface.
void Lighting(vec3 p, vec3 n, float sun, out vec3 diffuse, out vec3 specular) {
    vec3 toEye = uCameraPosition - p;
    vec3 eye = toEye / max(length(toEye), 1e-4);
    diffuse = uAmbient;
    specular = vec3(0.0);
    float sunFacing = dot(n, uToSun);
    if (sunFacing > 0.0) {
        diffuse += uSunColor * (sunFacing * sun);
        specular += uSunColor * (sun * Specular(n, uToSun, eye));
    }
    // Copies are instanced only where no lamp reaches them; leaving the loop out of those programs also keeps
    // Mesa's software rasteriser on 128-bit vectors from writing past its vertex buffers.
#ifndef INSTANCED
    for (int i = 0; i < 4; ++i) {
        if (i >= uPointCount) break;
        vec3 toLight = uPointPosition[i] - p;
        float d = length(toLight);
        float falloff = clamp(1.0 - (d * d) / (uPointRange[i] * uPointRange[i]), 0.0, 1.0);
        falloff *= falloff;
        vec3 l = toLight / max(d, 1e-4);
        float facing = dot(n, l);
        if (facing > 0.0) {
            diffuse += uPointColor[i] * (facing * falloff);
            specular += uPointColor[i] * (falloff * Specular(n, l, eye));
        }
    }
#endif
}
#endif
)";

// Works out the world position once and uses it for lighting, the shadow lookup and the clip
// position. It needs kSurfaceLighting in front, which declares uToSun and Lighting. The instance
// matrix fills attribute locations 4 to 7, one per column. PER_VERTEX passes 1.0 as the sun's
// share, so that path has no shadows. Otherwise the lookup is pushed 0.04 along the normal on a
// surface squarely facing the sun and 0.12 on one edge-on or turned away; the last line then maps
// clip space's -1..1 to the 0..1 the shadow map is read with. Each varying must match
// kSurfaceFragment under the same defines.
inline constexpr const char* kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;

uniform mat4 uLocalToWorld;
uniform mat3 uNormalToWorld;
#ifdef INSTANCED
// One matrix per copy; only copies without shear or mirroring are drawn this way, so its upper 3x3 turns
// normals right once the fragment stage normalises them.
layout(location = 4) in mat4 aLocalToWorld;
#endif
uniform mat4 uWorldToClip;
// xy scale, zw offset of the main texture
uniform vec4 uMainTexST;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
#ifdef PER_VERTEX
// The lower qualities light the vertices and let the triangles blend between them.
out vec3 vDiffuse;
out vec3 vSpecular;
#elif defined(LIT)
uniform mat4 uWorldToShadow;
// The sun's projection is affine, so the lookup's position interpolates exactly and need not be worked
// out per pixel.
out vec3 vShadowCoord;
#endif

void main() {
#ifdef INSTANCED
    vec4 world = aLocalToWorld * vec4(aPosition, 1.0);
    vNormal = mat3(aLocalToWorld) * aNormal;
#else
    vec4 world = uLocalToWorld * vec4(aPosition, 1.0);
    vNormal = uNormalToWorld * aNormal;
#endif
    vWorldPosition = world.xyz;
    vColor = aColor;
    vUv = aUv * uMainTexST.xy + uMainTexST.zw;
#ifdef LIT
    // A mesh without normals shades as if it faced the light.
    vec3 n = dot(vNormal, vNormal) > 1e-12 ? normalize(vNormal) : uToSun;
#ifdef PER_VERTEX
    Lighting(world.xyz, n, 1.0, vDiffuse, vSpecular);
#else
    // Pushing the lookup off the surface along its normal keeps it from shadowing itself.
    float sunFacing = max(dot(n, uToSun), 0.0);
    vec4 s = uWorldToShadow * vec4(world.xyz + n * (0.04 + 0.08 * (1.0 - sunFacing)), 1.0);
    vShadowCoord = s.xyz / s.w * 0.5 + 0.5;
#endif
#endif
    gl_Position = uWorldToClip * world;
}
)";

// LIT is defined for every shader kind but Unlit.
inline constexpr const char* kSurfaceFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;

uniform sampler2D uMainTex;
uniform vec4 uColor;
// Opaque surfaces write alpha 1 whatever their colour says, so screenshots come out solid.
uniform bool uBlended;
uniform vec3 uEmission;
uniform float uMetallic;
#ifdef PER_VERTEX
in vec3 vDiffuse;
in vec3 vSpecular;
#elif defined(LIT)
uniform highp sampler2DShadow uShadowMap;
in vec3 vShadowCoord;
// 0 turns the sun's shadows off; the fade runs to 0 at the shadow map's far edge.
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform vec3 uShadowCentre;
uniform float uShadowRadius;
uniform bool uShadowSoft;
#endif

// 0 none, 1 linear, 2 exponential, 3 exponential squared
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;  // start, end, density

layout(location = 0) out vec4 fragColor;

float FogVisibility(float distance) {
    if (uFogMode == 1) {
        float range = uFogParams.y - uFogParams.x;
        if (range <= 0.0) return distance < uFogParams.x ? 1.0 : 0.0;
        return clamp((uFogParams.y - distance) / range, 0.0, 1.0);
    }
    if (uFogMode == 2) return exp(-uFogParams.z * distance);
    if (uFogMode == 3) {
        float d = uFogParams.z * distance;
        return exp(-d * d);
    }
    return 1.0;
}

#if defined(LIT) && !defined(PER_VERTEX)
// 1 in the sun, 0 in full shadow. Each lookup is a hardware-filtered 2x2 comparison; the higher qualities
// add three more a texel apart to soften the edge further.
float SunVisibility() {
    if (uShadowStrength <= 0.0) return 1.0;
    vec3 c = vShadowCoord;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    float lit = texture(uShadowMap, c);
    if (uShadowSoft) {
        lit += texture(uShadowMap, vec3(c.xy + vec2(1.0, 0.0) * uShadowTexel, c.z));
        lit += texture(uShadowMap, vec3(c.xy + vec2(0.0, 1.0) * uShadowTexel, c.z));
        lit += texture(uShadowMap, vec3(c.xy + vec2(1.0, 1.0) * uShadowTexel, c.z));
        lit *= 0.25;
    }
    float edge = smoothstep(0.8, 1.0, length(vWorldPosition.xz - uShadowCentre.xz) / uShadowRadius);
    return mix(1.0, lit, uShadowStrength * (1.0 - edge));
}
#endif

void main() {
    vec4 albedo = vColor * uColor * texture(uMainTex, vUv);
    float eyeDistance = length(uCameraPosition - vWorldPosition);
#ifdef LIT
    vec3 diffuse, specular;
#ifdef PER_VERTEX
    diffuse = vDiffuse;
    specular = vSpecular;
#else
    vec3 n = dot(vNormal, vNormal) > 1e-12 ? normalize(vNormal) : uToSun;
    // The shadow map is read only where the sun reaches the surface at all.
    Lighting(vWorldPosition, n, dot(n, uToSun) > 0.0 ? SunVisibility() : 1.0, diffuse, specular);
#endif
    vec3 tint = mix(vec3(1.0), albedo.rgb, uMetallic);
    vec3 rgb = albedo.rgb * diffuse * (1.0 - 0.4 * uMetallic) + specular * tint;
#else
    vec3 rgb = albedo.rgb;
#endif
    rgb += uEmission;
    rgb = mix(uFogColor, rgb, FogVisibility(eyeDistance));
    fragColor = vec4(rgb, uBlended ? albedo.a : 1.0);
}
)";

// One triangle that covers the screen; no vertex buffer needed.
inline constexpr const char* kSkyVertex = R"(
out vec2 vClip;

void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vClip = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Turns a pixel's far-plane position into a view direction; dividing by w has to come before
// normalising. The gradient reaches the zenith colour at direction.y 0.45 and depends on height
// alone, so uRotation moves just the clouds. The 0.08 bounds the perspective divide near the
// horizon. The noise weights add up to 1, so n stays within 0..1, and with uClouds at 0.5 cover
// rises from none at n = 0.5 to full at 0.85. The cap against the sky's own colours keeps clouds
// dim under a dark sky: with both colours black they reach 0.05 at the most.
inline constexpr const char* kSkyFragment = R"(
in vec2 vClip;

uniform mat4 uClipToWorldDirection;
uniform vec3 uHorizon;
uniform vec3 uZenith;
// Radians the sky is turned about the vertical axis, and how much of it the clouds cover (0 none).
uniform float uRotation;
uniform float uClouds;

layout(location = 0) out vec4 fragColor;

// Tiling cloud noise baked once on the CPU: two lookups a pixel instead of hashing on the fly.
uniform sampler2D uNoise;

void main() {
    vec4 far = uClipToWorldDirection * vec4(vClip, 1.0, 1.0);
    vec3 direction = normalize(far.xyz / far.w);
    vec3 sky = mix(uHorizon, uZenith, smoothstep(0.0, 0.45, direction.y));
    if (uClouds > 0.0 && direction.y > 0.01) {
        float c = cos(uRotation), s = sin(uRotation);
        vec2 d = vec2(c * direction.x - s * direction.z, s * direction.x + c * direction.z);
        // A cloud deck overhead, seen in perspective: flat and thin towards the horizon.
        vec2 p = d / (direction.y + 0.08) * 1.6;
        float n = texture(uNoise, p * 0.12).r * 0.7 + texture(uNoise, p * 0.31 + 0.37).r * 0.3;
        float cover = smoothstep(1.0 - uClouds, 1.15 - uClouds * 0.6, n) * smoothstep(0.01, 0.25, direction.y);
        vec3 cloud = mix(uHorizon, vec3(1.0), 0.55) * (0.75 + 0.25 * n);
        cloud = min(cloud, max(uHorizon, uZenith) * 1.6 + 0.05);
        sky = mix(sky, cloud, cover * 0.85);
    }
    fragColor = vec4(sky, 1.0);
}
)";

// Depth only, from the sun: what casts a shadow.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;

uniform mat4 uLocalToClip;

void main() {
    gl_Position = uLocalToClip * vec4(aPosition, 1.0);
}
)";

// The depth the rasteriser writes is the whole result, so there is nothing to compute, but OpenGL
// ES links a program only with a fragment stage and GlProgram::Build takes both sources. No
// texture or alpha is read here, so a triangle casts its full shape, see-through texels included.
// With no output declared, a colour attachment would receive undefined values, so the target
// should carry depth alone.
inline constexpr const char* kShadowFragment = R"(
void main() {}
)";

// Camera-facing quads and strips built on the CPU each frame: particles, trails, text, sprites, blob shadows.
inline constexpr const char* kBillboardVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;

uniform mat4 uWorldToClip;

out vec2 vUv;
out vec4 vColor;
out vec3 vWorldPosition;

void main() {
    vUv = aUv;
    vColor = aColor;
    vWorldPosition = aPosition;
    gl_Position = uWorldToClip * vec4(aPosition, 1.0);
}
)";

// The fog modes are those of FogVisibility in kSurfaceFragment, worked out again here, so a change
// to one belongs in both. They differ where linear fog has its end at or before its start:
// surfaces then switch to full fog at the start distance, while billboards stay fully visible.
// With start 50 and end 150, a quad 100 away gets visibility 0.5, and an alpha of 0.8 becomes 0.4.
// Font texels become white with the red channel as alpha, so glyphs take their colour from the
// vertices. The discard comes before fog, so a fully fogged pixel is still written, with alpha 0.
inline constexpr const char* kBillboardFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorldPosition;

uniform sampler2D uMainTex;
// 1 for font atlases, whose coverage sits in the red channel.
uniform bool uCoverageInRed;
uniform vec3 uCameraPosition;
uniform int uFogMode;
uniform vec3 uFogParams;

layout(location = 0) out vec4 fragColor;

void main() {
    vec4 t = texture(uMainTex, vUv);
    if (uCoverageInRed) t = vec4(1.0, 1.0, 1.0, t.r);
    vec4 c = vColor * t;
    // Every blend here leaves the pixel as it was at zero alpha; a software rasteriser skips the blend and
    // the write of a block whose pixels all drop out (the clear parts of glyphs, discs and rounded corners).
    if (c.a <= 0.0) discard;
    float visibility = 1.0;
    // Screen drawing has no fog: it skips the distance.
    if (uFogMode != 0) {
        float d = length(uCameraPosition - vWorldPosition);
        if (uFogMode == 1 && uFogParams.y > uFogParams.x) visibility = clamp((uFogParams.y - d) / (uFogParams.y - uFogParams.x), 0.0, 1.0);
        if (uFogMode == 2) visibility = exp(-uFogParams.z * d);
        if (uFogMode == 3) visibility = exp(-(uFogParams.z * d) * (uFogParams.z * d));
    }
    // Effects fade into the fog instead of taking its colour: most of them blend or add.
    fragColor = vec4(c.rgb, c.a * visibility);
}
)";

// Full-screen passes of post-processing.
inline constexpr const char* kScreenVertex = R"(
out vec2 vUv;

void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// What glows: the bright part of the frame, at a quarter of its size, blurred in one direction per run.
inline constexpr const char* kBloomFragment = R"(
in vec2 vUv;

uniform sampler2D uSource;
uniform vec2 uStep;
uniform float uThreshold;

layout(location = 0) out vec4 fragColor;

vec3 Bright(vec3 c) { return max(c - vec3(uThreshold), vec3(0.0)); }

void main() {
    const float w0 = 0.227, w1 = 0.316, w2 = 0.070;
    vec3 sum = Bright(texture(uSource, vUv).rgb) * w0;
    sum += (Bright(texture(uSource, vUv + uStep * 1.38).rgb) + Bright(texture(uSource, vUv - uStep * 1.38).rgb)) * w1;
    sum += (Bright(texture(uSource, vUv + uStep * 3.23).rgb) + Bright(texture(uSource, vUv - uStep * 3.23).rgb)) * w2;
    fragColor = vec4(sum, 1.0);
}
)";

// The scene stretched over the window on a grid whose corners carry the vignette: a software rasteriser
// pays per window pixel here, so the pixels only fetch and multiply.
inline constexpr const char* kCompositeVertex = R"(
uniform float uVignette;

out vec2 vUv;
out float vShade;

const int kColumns = 32, kRows = 18;
const ivec2 kCorners[6] = ivec2[6](ivec2(0, 0), ivec2(1, 0), ivec2(0, 1), ivec2(0, 1), ivec2(1, 0), ivec2(1, 1));

void main() {
    int cell = gl_VertexID / 6;
    vec2 p = vec2(ivec2(cell % kColumns, cell / kColumns) + kCorners[gl_VertexID % 6]) / vec2(kColumns, kRows);
    vUv = p;
    vec2 d = p - 0.5;
    vShade = 1.0 - uVignette * smoothstep(0.2, 0.75, dot(d, d) * 2.0);
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
// The vertex count to draw kCompositeVertex with, 3456: two triangles for each cell of the grid.
// It repeats kColumns and kRows from that shader, so all three change together; too small a count
// leaves the top rows of the window undrawn, because cells are numbered row by row from the
// bottom. Vertex 200, for example, lies in cell 33, which is column 1 of row 1, and is its corner
// 2, (0, 1), so it lands on grid point (1, 2), at (1/32, 2/18) of the window. No vertex buffer is
// read: gl_VertexID alone gives the position.
inline constexpr int kCompositeGridVertices = 32 * 18 * 6;

// BLOOM adds the blurred glow; without it the scene is read once.
inline constexpr const char* kCompositeFragment = R"(
in vec2 vUv;
in float vShade;

uniform sampler2D uScene;
#ifdef BLOOM
uniform sampler2D uBloom;
uniform float uBloomIntensity;
#endif

layout(location = 0) out vec4 fragColor;

void main() {
    vec3 c = texture(uScene, vUv).rgb;
#ifdef BLOOM
    c += texture(uBloom, vUv).rgb * uBloomIntensity;
#endif
    fragColor = vec4(c * vShade, 1.0);
}
)";

}  // namespace Engine::GlShaders
