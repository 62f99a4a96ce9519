#pragma once
// The OpenGL entry points: desktop GL 3.3 core, or OpenGL ES 3.0 / WebGL2 when built for the web.
// Shaders are written once in the subset both accept (see GlProgram.h).
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#define QT_GLES 1
#else
#include <GL/glcorearb.h>
#endif
