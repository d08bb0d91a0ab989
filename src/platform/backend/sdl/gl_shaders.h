#pragma once
// GLSL 3.30 sources of the renderer's programs.
#include <string>

namespace mech::gl::shaders {

// How much of a colour survives the fog at a distance from the camera (1: all, 0: none); shared
// by the programs that fog, so that meshes and particles fade alike.
inline constexpr const char* kFog = R"(
uniform int uFogMode;  // -1 off, 0 linear, 1 exp, 2 exp2
uniform vec3 uFogParams;  // start, end, density
float FogFactor(float dist) {
  if (uFogMode == 0) return clamp((uFogParams.y - dist) / max(uFogParams.y - uFogParams.x, 1e-3), 0.0, 1.0);
  if (uFogMode == 1) return exp(-uFogParams.z * dist);
  if (uFogMode == 2) return exp(-pow(uFogParams.z * dist, 2.0));
  return 1.0;
}
)";

// What both stages of the lit mesh program share, specialised by the #defines of a MeshVariant:
// the light and fog uniforms, the diffuse light at a point and the fog formula. Near batches call
// them per pixel; far ones (VERTEX_LIGHTING) per vertex.
inline constexpr const char* kMeshLighting = R"(
uniform vec3 uCameraPos;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uAmbient;
#if DIR_LIGHTS > 0
uniform vec3 uDirDirection[DIR_LIGHTS];  // towards the light
uniform vec3 uDirColor[DIR_LIGHTS];
#endif
#if POINT_LIGHTS > 0
uniform vec4 uPointPosInvRange[POINT_LIGHTS];  // position, one over the reach
uniform vec3 uPointColor[POINT_LIGHTS];
#endif

// The hemisphere ambient, the directional lights and the point lights on a surface (no highlight).
vec3 DiffuseLight(vec3 n, vec3 worldPos) {
  vec3 light = uAmbient * mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5) * 1.6;
#if DIR_LIGHTS > 0
  for (int i = 0; i < DIR_LIGHTS; i++) light += uDirColor[i] * max(dot(n, uDirDirection[i]), 0.0);
#endif
#if POINT_LIGHTS > 0
  // Every light of the variant, one inverse square root and no division each. The count is fixed
  // when the variant is compiled: a loop to a count given per draw costs more on a CPU rasteriser
  // than the turns it saves.
  for (int i = 0; i < POINT_LIGHTS; i++) {
    vec3 toLight = uPointPosInvRange[i].xyz - worldPos;
    float d2 = max(dot(toLight, toLight), 1e-8);
    float inv = inversesqrt(d2);
    float fall = clamp(1.0 - d2 * inv * uPointPosInvRange[i].w, 0.0, 1.0);
    light += uPointColor[i] * (max(dot(n, toLight), 0.0) * inv * fall * fall);
  }
#endif
  return light;
}

#if FOG_MODE >= 0
uniform vec3 uFogColor;
uniform vec3 uFogParams;  // start, end, density
float FogFactor(float dist) {
#if FOG_MODE == 0
  return clamp((uFogParams.y - dist) / max(uFogParams.y - uFogParams.x, 1e-3), 0.0, 1.0);
#elif FOG_MODE == 1
  return exp(-uFogParams.z * dist);
#else
  return exp(-pow(uFogParams.z * dist, 2.0));
#endif
}
#endif
)";

// The lit mesh vertex program. An instanced batch (INSTANCED) takes the model and normal
// matrices, the colour, the pattern scale and the pattern's two colours per instance (locations 3
// to 13) instead of as uniforms (then uColor is white); the pattern's colours go on to the
// fragment program unchanged across the triangle. A far batch (VERTEX_LIGHTING) is lit and fogged here. The
// rasteriser sets up every output of every triangle, so each variant passes on only what its
// fragment program reads: a pattern on a face gets its two coordinates across the face, worked out
// here, not the position and the normal to find them from.
inline constexpr const char* kMeshVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
#if INSTANCED
layout(location = 3) in mat4 iModel;
layout(location = 7) in mat3 iNormalMatrix;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iPattern;  // object scale, pattern repeats per unit
#if PATTERN != 0
layout(location = 12) in vec4 iPatternA;
layout(location = 13) in vec4 iPatternB;
flat out vec4 vPatternA;
flat out vec4 vPatternB;
#endif
#else
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec3 uObjectScale;
uniform float uTexScale;
#endif
uniform mat4 uViewProj;
#if VERTEX_LIGHTING
out vec3 vShade;  // the vertex's colour times its light
#if FOG_MODE >= 0
out float vFog;
#endif
#else
out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vColor;
#endif
#if PATTERN != 0
out vec2 vFaceUV;
#endif
#if PATTERN == 4
flat out vec2 vFace;  // 1 on a roof, else 0; which way the wall faces
#endif

#if PATTERN != 0
// The two coordinates across the face: the axes other than the one the normal leans on most.
vec2 FaceCoords(vec3 p, vec3 n) {
  vec3 a = abs(n);
  if (a.y >= a.x && a.y >= a.z) return p.xz;
  if (a.x >= a.z) return p.zy;
  return p.xy;
}
#endif

void main() {
#if INSTANCED
  vec4 world = iModel * vec4(aPosition, 1.0);
  vec3 normal = normalize(iNormalMatrix * aNormal);
  vec3 patternPos = aPosition * iPattern.xyz * iPattern.w;
  vec4 color = aColor * iColor;
#if PATTERN != 0
  vPatternA = iPatternA;
  vPatternB = iPatternB;
#endif
#else
  vec4 world = uModel * vec4(aPosition, 1.0);
  vec3 normal = normalize(uNormalMatrix * aNormal);
  vec3 patternPos = aPosition * uObjectScale * uTexScale;
  vec4 color = aColor;
#endif
#if VERTEX_LIGHTING
  vShade = color.rgb * DiffuseLight(normal, world.xyz);
#if FOG_MODE >= 0
  vFog = FogFactor(length(uCameraPos - world.xyz));
#endif
#else
  vWorldPos = world.xyz;
  vNormal = normal;
  vColor = color;
#endif
#if PATTERN != 0
  vFaceUV = FaceCoords(patternPos, aNormal);
#endif
#if PATTERN == 4
  vFace = vec2(abs(aNormal.y) > 0.6 ? 1.0 : 0.0, floor(dot(aNormal, vec3(1.0, 3.0, 5.0)) + 0.5));
#endif
  gl_Position = uViewProj * world;
}
)";

// The lit mesh fragment program: per-pixel light (near batches) or the vertices' light (far ones),
// a little specular near, procedural patterns in object units, emission, then fog. Each variant
// compiles only the pattern, the lights and the fog it uses, with loops of a fixed length.
inline constexpr const char* kMeshFragmentBody = R"(
#if VERTEX_LIGHTING
in vec3 vShade;
#if FOG_MODE >= 0
in float vFog;
#endif
#else
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vColor;
#endif
#if PATTERN != 0
in vec2 vFaceUV;
#endif
#if PATTERN == 4
flat in vec2 vFace;
#endif
out vec4 fragColor;

uniform vec4 uColor;
uniform vec3 uEmission;
// The pattern's two colours: per instance in a batch, else per draw.
#if INSTANCED && PATTERN != 0
flat in vec4 vPatternA;
flat in vec4 vPatternB;
#define PATTERN_A vPatternA
#define PATTERN_B vPatternB
#else
uniform vec4 uTexA;
uniform vec4 uTexB;
#define PATTERN_A uTexA
#define PATTERN_B uTexB
#endif

vec3 glowOut = vec3(0.0);

#if PATTERN == 4
float Hash(vec3 p) {
  p = fract(p * 0.3183099 + 0.1);
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
#endif
#if PATTERN == 3
float Hash(vec2 p) {
  p = 50.0 * fract(p * 0.3183099 + vec2(0.71, 0.113));
  return fract(p.x * p.y * (p.x + p.y));
}
// Value noise across the face: four corners of a cell to blend instead of the eight of a noise
// through space, and the face's two coordinates to pass on instead of three.
float Noise(vec2 x) {
  vec2 i = floor(x);
  vec2 f = x - i;
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(Hash(i), Hash(i + vec2(1, 0)), f.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), f.x), f.y);
}
#endif

#if PATTERN != 0
// The patterns are filtered over the pixel's footprint (a box filter, worked out in closed form),
// so distant windows, checks and stripes fade to their average instead of shimmering into moire.
// How much of [0, x] a pulse covering [a, b) of every unit period lies over.
float PulseRun(float x, float a, float b) { return floor(x) * (b - a) + clamp(fract(x), a, b) - a; }
// Coverage of that pulse over a footprint of width w centred on x.
float FilteredPulse(float x, float w, float a, float b) {
  w = max(w, 1e-4);
  return (PulseRun(x + 0.5 * w, a, b) - PulseRun(x - 0.5 * w, a, b)) / w;
}

vec4 Pattern() {
#if PATTERN == 3
  // One octave of value noise plus a per-cell speckle: most of the look at a fraction of the cost.
  // The speckle gives way to its mean once its cells shrink below a pixel.
  vec2 p = vFaceUV;
  vec2 dp = fwidth(p);
  float speckleFade = smoothstep(0.4, 1.0, max(dp.x, dp.y) * 9.0);
  float v = Noise(p * 2.0) * 0.75 + mix(Hash(floor(p * 9.0)), 0.5, speckleFade) * 0.25;
  return mix(PATTERN_B, PATTERN_A, v);
#else
  // Derivatives first, while every pixel of the quad still runs the same code.
  vec2 uv = vFaceUV;
  vec2 fw = fwidth(uv);
#if PATTERN == 1
  float sx = FilteredPulse(uv.x + 1e-3, fw.x, 0.0, 0.5);
  float sy = FilteredPulse(uv.y + 1e-3, fw.y, 0.0, 0.5);
  return mix(PATTERN_B, PATTERN_A, sx * sy + (1.0 - sx) * (1.0 - sy));
#elif PATTERN == 2
  return mix(PATTERN_B, PATTERN_A, FilteredPulse(uv.x, fw.x, 0.0, 0.5));
#else
  if (vFace.x > 0.5) return PATTERN_A * vec4(0.75, 0.75, 0.75, 1.0);
  vec2 id = floor(uv);
  float glassShare = FilteredPulse(uv.x, fw.x, 0.22, 0.78) * FilteredPulse(uv.y, fw.y, 0.28, 0.82);
  // Lit and dark panes average out when a whole cell is about a pixel.
  float far = smoothstep(0.3, 0.9, max(fw.x, fw.y));
  // The face's number is rounded where the vertices work it out: flooring an interpolated
  // normal there would land a hair either side of the whole number and relight single pixels.
  float cellLit = Hash(vec3(id, vFace.y));
  vec4 glass = PATTERN_B * (0.75 + 0.5 * mix(cellLit, 0.5, far));
  // About one pane in five glows; far off, each pane glows that share.
  glowOut = PATTERN_B.rgb * 0.35 * glassShare * mix(step(0.82, cellLit), 0.18, far);
  return vec4(mix(PATTERN_A.rgb, glass.rgb, glassShare), 1.0);
#endif
#endif
}
#endif

void main() {
#if PATTERN != 0
  vec4 look = Pattern();
#else
  vec4 look = vec4(1.0);
#endif
#if VERTEX_LIGHTING
  // Only opaque batches are lit per vertex, so the vertices' alpha is not passed on.
  vec4 base = uColor * look;
  vec3 color = base.rgb * vShade;
#if FOG_MODE >= 0
  float fog = vFog;
#endif
#elif UNLIT
  vec4 base = uColor * vColor * look;
  vec3 color = base.rgb;
#if FOG_MODE >= 0
  float fog = FogFactor(length(uCameraPos - vWorldPos));
#endif
#else
  vec4 base = uColor * vColor * look;
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 toCamera = uCameraPos - vWorldPos;
  float cameraDist = length(toCamera);
  vec3 color = base.rgb * DiffuseLight(n, vWorldPos);
#if DIR_LIGHTS > 0
  // The highlight fades out before the distance from which batches are lit per vertex.
  float specFade = clamp((SPEC_FADE_END - cameraDist) / (SPEC_FADE_END - SPEC_FADE_START), 0.0, 1.0);
  // Only the strongest directional light (the sun) casts a highlight: a fill light's would be a
  // twentieth of white at its peak, at the cost of a normalisation and a power in every pixel.
  vec3 view = toCamera / max(cameraDist, 1e-4);
  // No highlight on a face turned away from the light.
  float facing = step(0.0, dot(n, uDirDirection[0]));
  vec3 h = normalize(uDirDirection[0] + view);
  // The 32nd power by five squarings: what pow() gives, without its logarithm and exponential.
  float s = max(dot(n, h), 0.0);
  s *= s;
  s *= s;
  s *= s;
  s *= s;
  s *= s;
  color += uDirColor[0] * (s * 0.18 * facing * specFade);
#endif
#if FOG_MODE >= 0
  float fog = FogFactor(cameraDist);
#endif
#endif
  color += uEmission + glowOut;
#if FOG_MODE >= 0
  color = mix(uFogColor, color, fog);
#endif
  fragColor = vec4(color, base.a);
}
)";

// The gradient sky: a full-screen triangle whose pixels look up their view direction. The points
// under a pixel on the near and far planes are interpolated in homogeneous form (exact, since the
// inverse projection is linear there), so each pixel only divides and subtracts.
inline constexpr const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInvViewProj;
out vec4 vNearPoint;
out vec4 vFarPoint;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vNearPoint = uInvViewProj * vec4(p, -1.0, 1.0);
  vFarPoint = uInvViewProj * vec4(p, 1.0, 1.0);
  gl_Position = vec4(p, 0.9999, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec4 vNearPoint;
in vec4 vFarPoint;
out vec4 fragColor;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;  // towards the sun
uniform vec3 uSunColor;
void main() {
  vec3 dir = normalize(vFarPoint.xyz / vFarPoint.w - vNearPoint.xyz / vNearPoint.w);
  float y = dir.y;
  vec3 sky = y > 0.0 ? mix(uHorizon, uTop, pow(clamp(y, 0.0, 1.0), 0.55)) : mix(uHorizon, uGround, clamp(-y * 4.0, 0.0, 1.0));
  float sun = max(dot(dir, uSunDirection), 0.0);
  // The glow's 12th power by multiplying; the disc's 600th stays a pow().
  float sun2 = sun * sun;
  float sun4 = sun2 * sun2;
  float sun12 = sun4 * sun4 * sun4;
  sky += uSunColor * (pow(sun, 600.0) * 2.0 + sun12 * 0.25);
  fragColor = vec4(sky, 1.0);
}
)";

// Blob shadows: a darkened rounded rectangle on the ground under a model.
inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in float aFade;
uniform mat4 uViewProj;
out vec2 vLocal;
out float vFade;
void main() {
  vLocal = aLocal;
  vFade = aFade;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kShadowFragment = R"(#version 330 core
in vec2 vLocal;
in float vFade;
out vec4 fragColor;
uniform float uStrength;
void main() {
  float d = length(max(abs(vLocal) - vec2(0.45), 0.0)) / 0.55;
  float a = (1.0 - smoothstep(0.0, 1.0, d)) * uStrength * vFade;
  if (a <= 0.004) discard;  // the blob's rounded-off corners: no blend to pay for
  fragColor = vec4(0.0, 0.0, 0.0, a);
}
)";

// Particles: camera-facing quads expanded on the CPU; a soft round spot.
inline const std::string kParticleVertex = std::string(R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
)") + kFog + R"(
out vec2 vCorner;
out vec4 vColor;
out float vFog;
void main() {
  vCorner = aCorner;
  vColor = aColor;
  vFog = FogFactor(length(uCameraPos - aPosition));
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
in float vFog;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  float a = (1.0 - smoothstep(0.35, 1.0, r)) * vColor.a * vFog;
  if (a <= 0.002) discard;
  fragColor = vec4(vColor.rgb * mix(1.25, 0.85, r), a);
}
)";

// The UI: Dear ImGui's draw data, in pixels with the origin at the top left.
inline constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

}  // namespace mech::gl::shaders
