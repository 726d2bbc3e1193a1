#pragma once
// The GL entry points: libepoxy on the desktop (GL 3.3 core or GLES 3.0, whichever
// the window got), the browser's WebGL 2, which is GLES 3.0, on the web.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
