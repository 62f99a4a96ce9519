#pragma once
// GLSL of the client's drawers, without the #version line (GlProgram adds it): the same text
// compiles as GLSL 3.30 core and GLSL ES 3.00.
namespace client::shaders {

// The world bend: the farther ahead of the camera, the more a vertex is pushed sideways, by the
// material's "_Turn" (the curved-world look; 0 keeps the world straight).
#define QT_BEND_GLSL                            \
    "uniform vec3 uEye;\n"                      \
    "uniform float uBendScale;\n"               \
    "vec3 Bend(vec3 w, float turn) {\n"         \
    "    float dz = max(w.z - uEye.z, 0.0);\n"  \
    "    w.x += turn * dz * dz * uBendScale;\n" \
    "    return w;\n"                           \
    "}\n"

#define QT_FOG_GLSL                                                                                  \
    "uniform vec4 uFog;\n"                                                                           \
    "uniform vec2 uFogRange;\n"                                                                      \
    "vec3 Fog(vec3 c, float dist) {\n"                                                               \
    "    float f = clamp((dist - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);\n" \
    "    return mix(c, uFog.rgb, f * uFog.a);\n"                                                     \
    "}\n"

inline constexpr const char* kShapeVertex =
    "layout(location = 0) in vec3 aPos;\n"
    "layout(location = 1) in vec3 aNormal;\n"
    "layout(location = 2) in vec4 iM0;\n"
    "layout(location = 3) in vec4 iM1;\n"
    "layout(location = 4) in vec4 iM2;\n"
    "layout(location = 5) in vec4 iM3;\n"
    "layout(location = 6) in vec4 iColor;\n"
    "layout(location = 7) in float iTurn;\n"
    "uniform mat4 uViewProj;\n" QT_BEND_GLSL
    "out vec3 vNormal;\n"
    "out vec4 vColor;\n"
    "out float vDist;\n"
    "void main() {\n"
    "    mat4 model = mat4(iM0, iM1, iM2, iM3);\n"
    "    vec3 w = Bend((model * vec4(aPos, 1.0)).xyz, iTurn);\n"
    "    mat3 m3 = mat3(model);\n"
    // The inverse transpose of rotation * scale, without inverting: divide by the squared scales.
    "    vec3 s2 = max(vec3(dot(m3[0], m3[0]), dot(m3[1], m3[1]), dot(m3[2], m3[2])), vec3(1e-10));\n"
    "    vNormal = m3 * (aNormal / s2);\n"
    "    vColor = iColor;\n"
    "    vDist = length(w - uEye);\n"
    "    gl_Position = uViewProj * vec4(w, 1.0);\n"
    "}\n";

inline constexpr const char* kShapeFragment =
    "in vec3 vNormal;\n"
    "in vec4 vColor;\n"
    "in float vDist;\n"
    "uniform vec3 uLightDir;\n"  // towards the light
    "uniform vec3 uLightColor;\n"
    "uniform vec3 uAmbient;\n"
    "uniform float uUnlit;\n" QT_FOG_GLSL
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    float diffuse = max(dot(normalize(vNormal), uLightDir), 0.0);\n"
    "    vec3 lit = vColor.rgb * (uAmbient + uLightColor * diffuse);\n"
    "    vec3 c = mix(lit, vColor.rgb, uUnlit);\n"
    "    fragColor = vec4(Fog(c, vDist), vColor.a);\n"
    "}\n";

// A unit quad in the ground plane per shadow: (centre, radius) and its bend.
inline constexpr const char* kShadowVertex =
    "layout(location = 0) in vec3 aPos;\n"
    "layout(location = 2) in vec4 iSpot;\n"
    "layout(location = 3) in float iTurn;\n"
    "uniform mat4 uViewProj;\n" QT_BEND_GLSL
    "out vec2 vLocal;\n"
    "void main() {\n"
    "    vLocal = aPos.xz * 2.0;\n"
    "    vec3 w = Bend(iSpot.xyz + vec3(aPos.x, 0.0, aPos.z) * 2.0 * iSpot.w, iTurn);\n"
    "    gl_Position = uViewProj * vec4(w, 1.0);\n"
    "}\n";

inline constexpr const char* kShadowFragment =
    "in vec2 vLocal;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    float r = length(vLocal);\n"
    "    float a = 0.38 * (1.0 - smoothstep(0.55, 1.0, r));\n"
    "    fragColor = vec4(0.0, 0.0, 0.0, a);\n"
    "}\n";

// Camera-facing quads: (centre, size) and colour per particle.
inline constexpr const char* kParticleVertex =
    "layout(location = 0) in vec3 aPos;\n"
    "layout(location = 2) in vec4 iSpot;\n"
    "layout(location = 3) in vec4 iColor;\n"
    "uniform mat4 uViewProj;\n"
    "uniform vec3 uCamRight;\n"
    "uniform vec3 uCamUp;\n"
    "out vec2 vLocal;\n"
    "out vec4 vColor;\n"
    "void main() {\n"
    "    vLocal = aPos.xy * 2.0;\n"
    "    vColor = iColor;\n"
    "    vec3 w = iSpot.xyz + (uCamRight * aPos.x + uCamUp * aPos.y) * iSpot.w;\n"
    "    gl_Position = uViewProj * vec4(w, 1.0);\n"
    "}\n";

inline constexpr const char* kParticleFragment =
    "in vec2 vLocal;\n"
    "in vec4 vColor;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    float r = length(vLocal);\n"
    "    if (r > 1.0) discard;\n"
    "    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - r * r));\n"
    "}\n";

// Flat rectangles in reference-screen pixels: (x, y, width, height) and colour.
inline constexpr const char* kRectVertex =
    "layout(location = 0) in vec3 aPos;\n"
    "layout(location = 2) in vec4 iRect;\n"
    "layout(location = 3) in vec4 iColor;\n"
    "uniform mat4 uProj;\n"
    "out vec4 vColor;\n"
    "void main() {\n"
    "    vColor = iColor;\n"
    "    vec2 p = iRect.xy + (aPos.xy + 0.5) * iRect.zw;\n"
    "    gl_Position = uProj * vec4(p, 0.0, 1.0);\n"
    "}\n";

inline constexpr const char* kRectFragment =
    "in vec4 vColor;\n"
    "out vec4 fragColor;\n"
    "void main() { fragColor = vColor; }\n";

#undef QT_BEND_GLSL
#undef QT_FOG_GLSL

}  // namespace client::shaders
