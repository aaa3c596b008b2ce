// GLSL sources without their #version line: GlProgram puts "330 core" on desktop or "300 es" on phones in
// front, so everything here stays inside what both languages accept.
#pragma once

namespace Engine::GlShaders {

// Must match the uniform arrays below.
inline constexpr int kMaxPointLights = 4;

inline constexpr const char* kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;

uniform mat4 uLocalToWorld;
uniform mat3 uNormalToWorld;
uniform mat4 uWorldToClip;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec4 vColor;

void main() {
    vec4 world = uLocalToWorld * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = uNormalToWorld * aNormal;
    vColor = aColor;
    gl_Position = uWorldToClip * world;
}
)";

// LIT is defined for every shader kind but Unlit.
inline constexpr const char* kSurfaceFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec4 vColor;

uniform vec4 uColor;
// Opaque surfaces write alpha 1 whatever their colour says, so screenshots come out solid.
uniform bool uBlended;
uniform vec3 uEmission;
uniform float uSmoothness;
uniform float uMetallic;
uniform vec3 uCameraPosition;

uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform int uPointCount;
uniform vec3 uPointPosition[4];
uniform vec3 uPointColor[4];
uniform float uPointRange[4];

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

#ifdef LIT
vec3 Specular(vec3 n, vec3 toLight, vec3 toEye, vec3 tint) {
    float shininess = exp2(10.0 * uSmoothness + 1.0);
    vec3 h = normalize(toLight + toEye);
    return tint * (uSmoothness * uSmoothness) * pow(max(dot(n, h), 0.0), shininess);
}
#endif

void main() {
    vec4 albedo = vColor * uColor;
    vec3 toEye = uCameraPosition - vWorldPosition;
    float eyeDistance = length(toEye);
#ifdef LIT
    // A mesh without normals shades as if it faced the light.
    vec3 n = dot(vNormal, vNormal) > 1e-12 ? normalize(vNormal) : uToSun;
    vec3 eye = toEye / max(eyeDistance, 1e-4);
    vec3 tint = mix(vec3(1.0), albedo.rgb, uMetallic);
    vec3 diffuse = uAmbient;
    vec3 specular = vec3(0.0);
    float sunFacing = dot(n, uToSun);
    if (sunFacing > 0.0) {
        diffuse += uSunColor * sunFacing;
        specular += uSunColor * Specular(n, uToSun, eye, tint);
    }
    for (int i = 0; i < 4; ++i) {
        if (i >= uPointCount) break;
        vec3 toLight = uPointPosition[i] - vWorldPosition;
        float d = length(toLight);
        float falloff = clamp(1.0 - (d * d) / (uPointRange[i] * uPointRange[i]), 0.0, 1.0);
        falloff *= falloff;
        vec3 l = toLight / max(d, 1e-4);
        float facing = dot(n, l);
        if (facing > 0.0) {
            diffuse += uPointColor[i] * (facing * falloff);
            specular += uPointColor[i] * (falloff * Specular(n, l, eye, tint));
        }
    }
    vec3 rgb = albedo.rgb * diffuse * (1.0 - 0.4 * uMetallic) + specular;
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

inline constexpr const char* kSkyFragment = R"(
in vec2 vClip;

uniform mat4 uClipToWorldDirection;
uniform vec3 uHorizon;
uniform vec3 uZenith;

layout(location = 0) out vec4 fragColor;

void main() {
    vec4 far = uClipToWorldDirection * vec4(vClip, 1.0, 1.0);
    vec3 direction = normalize(far.xyz / far.w);
    fragColor = vec4(mix(uHorizon, uZenith, smoothstep(0.0, 0.45, direction.y)), 1.0);
}
)";

}  // namespace Engine::GlShaders
