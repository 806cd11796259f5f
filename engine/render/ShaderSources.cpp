#include "engine/render/ShaderSources.h"

namespace pz::ShaderSources {

// The height comes from a_Position before u_Model is applied, so a palette gradient stays fixed to
// the mesh when it moves or turns. With a lowest y of -1 and a height of 2, a vertex at y 0 gets
// (0 + 1) / 2 = 0.5. The 1e-6 floor keeps a flat mesh from dividing by zero. v_LightPos stays
// undivided because ShadowTerm does the division by w, and the fragment shader normalises v_Normal
// again because interpolation shortens it.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_Uv;
uniform mat4 u_Model;
uniform mat3 u_NormalMatrix;
uniform mat4 u_ViewProjection;
uniform mat4 u_LightViewProjection;
uniform vec2 u_HeightRange; // the mesh's lowest y and its height
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec2 v_Uv;
out vec4 v_LightPos;
out float v_Height;
void main() {
    vec4 world = u_Model * vec4(a_Position, 1.0);
    v_Height = (a_Position.y - u_HeightRange.x) / max(u_HeightRange.y, 1e-6);
    v_WorldPos = world.xyz;
    v_Normal = normalize(u_NormalMatrix * a_Normal);
    v_Uv = a_Uv;
    v_LightPos = u_LightViewProjection * world;
    gl_Position = u_ViewProjection * world;
}
)";

// Base colour: the tint, times the palette when one is set. A palette is a gradient along the
// mesh's local height, 0 at its bottom to 1 at its top (shifted by the texture offset's y), across its
// colours; bias i is the exponent that shapes the blend from colour i to i+1 (1 = linear, larger = later and
// sharper). A palette index picks one flat colour instead. Lighting: hemisphere ambient plus a wrapped (soft)
// directional term with PCF shadows, a little specular and rim for a toy-like look, darkened where contact
// shadows (spheres around bodies) cover it: that part is built only into the variant drawn on surfaces
// that take contact shadows (kContactDefine first), so every other surface pays nothing for it.
const char* const kContactDefine = "#define CONTACT_SHADOWS 1\n";
const char* const kNoHighlightsDefine = "#define NO_HIGHLIGHTS 1\n";
const char* const kLitFragment = R"(
#ifndef SHADOW_TAPS
#define SHADOW_TAPS 9
#endif
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_Uv;
in vec4 v_LightPos;
in float v_Height;
uniform vec4 u_Color;
uniform vec4 u_Palette[16];
uniform int u_PaletteCount;
uniform float u_Biases[8];
uniform int u_BiasCount;
uniform float u_PaletteIndex;
uniform vec2 u_TexOffset;
uniform int u_Pattern;
uniform vec4 u_PatternColor;
uniform float u_PatternScale;
uniform float u_Glossiness;
uniform float u_Emission;
uniform vec3 u_CameraPos;
uniform vec3 u_LightDir;
uniform vec3 u_LightColor;
uniform vec3 u_SkyColor;
uniform vec3 u_GroundColor;
uniform int u_ShadowsOn;
uniform float u_ShadowStrength;
uniform float u_ShadowSoftness;
uniform float u_ShadowTexel;
uniform sampler2DShadow u_ShadowMap;
#ifdef CONTACT_SHADOWS
uniform vec4 u_Occluders[4]; // contact shadows: world centre and radius
uniform float u_OccluderStrength[4];
#endif
out vec4 o_Color;

vec4 PaletteColor(float t) {
    if (u_PaletteIndex >= 0.0) return u_Palette[clamp(int(u_PaletteIndex), 0, 15)];
    if (u_PaletteCount <= 1) return u_Palette[0];
    float p = clamp(t, 0.0, 1.0) * float(u_PaletteCount - 1);
    int i = min(int(floor(p)), u_PaletteCount - 2);
    float f = p - float(i);
    float bias = u_BiasCount > 0 ? u_Biases[min(i, u_BiasCount - 1)] : 1.0;
    f = pow(f, max(bias, 0.001));
    return mix(u_Palette[i], u_Palette[i + 1], f);
}

float ShadowTerm(vec3 n) {
    if (u_ShadowsOn == 0) return 1.0;
    vec3 p = v_LightPos.xyz / v_LightPos.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    float slope = 1.0 - abs(dot(n, u_LightDir));
    float bias = u_ShadowTexel * (1.5 + 3.0 * slope);
    float radius = mix(0.5, 2.5, u_ShadowSoftness);
    float lit = 0.0;
    // Each lookup already compares a 2x2 texel patch; fewer lookups cost less on slow drawing.
    // The count is built into the program: a software rasteriser runs every side of a branch.
#if SHADOW_TAPS <= 1
    lit = texture(u_ShadowMap, vec3(p.xy, p.z - bias));
#elif SHADOW_TAPS <= 4
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            lit += texture(u_ShadowMap, vec3(p.xy + (vec2(x, y) - 0.5) * u_ShadowTexel * radius, p.z - bias));
    lit /= 4.0;
#else
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            lit += texture(u_ShadowMap, vec3(p.xy + vec2(x, y) * u_ShadowTexel * radius, p.z - bias));
    lit /= 9.0;
#endif
    return mix(1.0 - u_ShadowStrength, 1.0, lit);
}

#ifdef CONTACT_SHADOWS
// How much light the contact shadows leave: each occluding sphere darkens what faces it by about
// the solid angle it covers (r^2 / d^2, less its value four radii away, times a soft cosine).
float ContactLight(vec3 n) {
    float light = 1.0;
    // A constant bound with no early exit unrolls and addresses the arrays directly; unused
    // slots hold radius 0 and cover nothing.
    for (int i = 0; i < 4; ++i) {
        vec3 d = u_Occluders[i].xyz - v_WorldPos;
        float r = u_Occluders[i].w;
        float d2 = max(dot(d, d), 1e-6);
        float cover = clamp(r * r / d2 - 0.0625, 0.0, 1.0);
        float cosine = clamp(dot(n, d) * inversesqrt(d2) * 0.7 + 0.3, 0.0, 1.0);
        light *= 1.0 - u_OccluderStrength[i] * cover * cosine;
    }
    return light;
}
#endif

void main() {
    vec2 uv = v_Uv + u_TexOffset;
    vec4 base = u_Color;
    if (u_PaletteCount > 0) base *= PaletteColor(v_Height + u_TexOffset.y);
    if (u_Pattern == 1) {
        float s = step(0.5, fract(uv.x * u_PatternScale));
        base.rgb = mix(base.rgb, u_PatternColor.rgb, s * u_PatternColor.a);
    } else if (u_Pattern == 2) {
        vec2 c = floor(uv * u_PatternScale);
        float s = mod(c.x + c.y, 2.0);
        base.rgb = mix(base.rgb, u_PatternColor.rgb, s * u_PatternColor.a);
    } else if (u_Pattern == 3) {
        vec2 cell = fract(uv * u_PatternScale) - 0.5;
        float s = 1.0 - smoothstep(0.18, 0.22, length(cell));
        base.rgb = mix(base.rgb, u_PatternColor.rgb, s * u_PatternColor.a);
    }

    vec3 n = normalize(v_Normal);
    if (!gl_FrontFacing) n = -n;
    vec3 toLight = -u_LightDir;
    vec3 ambient = mix(u_GroundColor, u_SkyColor, n.y * 0.5 + 0.5);
    float wrap = 0.35;
    float diffuse = max((dot(n, toLight) + wrap) / (1.0 + wrap), 0.0);
    float shadow = ShadowTerm(n);
#ifdef NO_HIGHLIGHTS
    float specular = 0.0;
    float rim = 0.0;
#else
    vec3 toEye = normalize(u_CameraPos - v_WorldPos);
    vec3 h = normalize(toLight + toEye);
    float shininess = mix(8.0, 96.0, u_Glossiness);
    float specular = pow(max(dot(n, h), 0.0), shininess) * u_Glossiness * 0.5 * step(0.0, dot(n, toLight));
    float facing = 1.0 - max(dot(n, toEye), 0.0);
    float rim = facing * facing * facing * 0.15;
#endif

#ifdef CONTACT_SHADOWS
    float contact = ContactLight(n);
#else
    float contact = 1.0;
#endif
    vec3 lit = (base.rgb * (ambient + u_LightColor * diffuse * shadow) + u_LightColor * specular * shadow
             + ambient * rim) * contact + base.rgb * u_Emission;
    o_Color = vec4(lit, base.a);
}
)";

// Places vertices with the same two matrices that give the lit program its v_LightPos, so the
// stored depth and the depth compared later describe the same surface. Change one transform and
// the other must follow. Small differences are covered by the bias in ShadowTerm, which runs from
// 1.5 to 4.5 times u_ShadowTexel as the surface turns edge-on to a unit light direction.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 a_Position;
uniform mat4 u_Model;
uniform mat4 u_LightViewProjection;
void main() { gl_Position = u_LightViewProjection * u_Model * vec4(a_Position, 1.0); }
)";

// The empty main is enough because the rasteriser writes depth by itself and no colour is needed.
// Nothing is discarded here, so a mesh with a transparent colour still casts a full shadow.
const char* const kShadowFragment = R"(
void main() {}
)";

// Camera-facing quads, one instance per particle.
const char* const kParticleVertex = R"(
layout(location = 0) in vec2 a_Corner;
layout(location = 1) in vec4 a_PositionSize;
layout(location = 2) in vec4 a_Color;
uniform mat4 u_ViewProjection;
uniform vec3 u_CameraRight;
uniform vec3 u_CameraUp;
out vec2 v_Corner;
out vec4 v_Color;
void main() {
    vec3 world = a_PositionSize.xyz + (u_CameraRight * a_Corner.x + u_CameraUp * a_Corner.y) * a_PositionSize.w;
    v_Corner = a_Corner;
    v_Color = a_Color;
    gl_Position = u_ViewProjection * vec4(world, 1.0);
}
)";

const char* const kParticleFragment = R"(
in vec2 v_Corner;
in vec4 v_Color;
out vec4 o_Color;
void main() {
    float r = length(v_Corner) * 2.0;
    float a = 1.0 - smoothstep(0.55, 1.0, r);
    if (a <= 0.0) discard;
    o_Color = vec4(v_Color.rgb * (1.15 - 0.3 * r), v_Color.a * a);
}
)";

// The UI's primitives, one program each (a software rasteriser runs every side of a branch, so
// each is built with only its own path): UI_TEXT draws text from the signed-distance glyph atlas;
// otherwise a rounded rect, or UI_SPRITE a sprite from the atlas, clipped by the horizontal
// fill, or UI_RADIAL by the radial one.
const char* const kUIVertex = R"(
layout(location = 0) in vec2 a_Position;
layout(location = 1) in vec2 a_Uv;
uniform vec2 u_ScreenSize;
out vec2 v_Pixel;
out vec2 v_Uv;
void main() {
    v_Pixel = a_Position;
    v_Uv = a_Uv;
    gl_Position = vec4(a_Position / u_ScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kUITextDefine = "#define UI_TEXT 1\n";
const char* const kUISpriteDefine = "#define UI_SPRITE 1\n";
const char* const kUIRadialDefine = "#define UI_RADIAL 1\n";
const char* const kUIFragment = R"(
in vec2 v_Pixel;
in vec2 v_Uv;
uniform vec4 u_Color;
uniform vec4 u_Rect;
uniform float u_Radius;
uniform float u_Fill;
uniform vec4 u_SpriteUv;
uniform sampler2D u_Atlas;
uniform sampler2D u_Glyphs;
out vec4 o_Color;

float RoundedBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void main() {
#ifdef UI_TEXT
    float d = texture(u_Glyphs, v_Uv).r;
    float w = max(fwidth(d), 1e-4) * 0.7;
    float a = smoothstep(0.5 - w, 0.5 + w, d);
    o_Color = vec4(u_Color.rgb, u_Color.a * a);
    if (o_Color.a <= 0.0) discard;
#else
    vec2 local = (v_Pixel - u_Rect.xy) / max(u_Rect.zw, vec2(1e-4));
#ifdef UI_RADIAL
    vec2 d = local - 0.5;
    float angle = atan(d.x, d.y);
    if (angle < 0.0) angle += 6.2831853;
    if (angle / 6.2831853 > u_Fill) discard;
#else
    if (local.x > u_Fill) discard;
#endif
    vec4 color = u_Color;
#ifdef UI_SPRITE
    color *= texture(u_Atlas, mix(u_SpriteUv.xy, u_SpriteUv.zw, local));
#else
    vec2 halfSize = u_Rect.zw * 0.5;
    float r = min(u_Radius, min(halfSize.x, halfSize.y));
    float dist = RoundedBox(v_Pixel - (u_Rect.xy + halfSize), halfSize, r);
    color.a *= clamp(0.5 - dist, 0.0, 1.0);
#endif
    if (color.a <= 0.0) discard;
    o_Color = color;
#endif
}
)";

} // namespace pz::ShaderSources
