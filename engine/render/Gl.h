#pragma once

// The one place that knows which OpenGL the build draws with: OpenGL 3.3 core through libepoxy
// on a desktop, OpenGL ES 3.0 (WebGL 2) in a browser. Render code includes this, never a GL
// header of its own.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace pz::gl {

#if defined(__EMSCRIPTEN__)
inline constexpr bool kEs = true;
// Put before every shader's source: the language version and, as ES requires, the default
// precisions (a shadow sampler has none of its own).
inline constexpr const char* kShaderPrelude = "#version 300 es\n"
                                              "precision highp float;\n"
                                              "precision highp int;\n"
                                              "precision highp sampler2D;\n"
                                              "precision highp sampler2DShadow;\n";
// ES renders into depth textures only in sized formats with a matching type.
inline constexpr GLenum kShadowDepthFormat = GL_DEPTH_COMPONENT32F;
#else
inline constexpr bool kEs = false;
inline constexpr const char* kShaderPrelude = "#version 330 core\n";
inline constexpr GLenum kShadowDepthFormat = GL_DEPTH_COMPONENT24;
#endif

} // namespace pz::gl
