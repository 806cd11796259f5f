#pragma once

// GLSL 3.30 core sources of the renderer's programs; render-internal.
namespace pz::ShaderSources {
extern const char* const kLitVertex;
extern const char* const kContactDefine; // put before kLitFragment: its contact-shadow variant
extern const char* const kLitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kUIVertex;
extern const char* const kUIFragment;
} // namespace pz::ShaderSources
