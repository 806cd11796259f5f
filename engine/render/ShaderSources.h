#pragma once

// GLSL 3.30 core sources of the renderer's programs; render-internal.
namespace pz::ShaderSources {
extern const char* const kLitVertex;
// Put before kLitFragment: its contact-shadow variant; "#define SHADOW_TAPS n" (1, 4 or 9, by
// default 9) before it sets its shadow-map lookups.
// kNoHighlightsDefine leaves the specular and rim light out.
extern const char* const kContactDefine;
extern const char* const kNoHighlightsDefine;
extern const char* const kLitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kUIVertex;
// Put before kUIFragment, alone or sprite and radial together: its variants.
extern const char* const kUITextDefine;
extern const char* const kUISpriteDefine;
extern const char* const kUIRadialDefine;
extern const char* const kUIFragment;
} // namespace pz::ShaderSources
