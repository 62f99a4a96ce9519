#pragma once
// The GL entry points the UI renderer uses: OpenGL 3.3 core on the desktop, OpenGL ES 3.0 in a
// web build. The renderer keeps to what both accept.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif
