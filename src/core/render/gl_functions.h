// The OpenGL ES 3.0 entry points the renderer calls, as a table the host fills through its
// own loader, so the core never links a GL library and runs on whatever context it is given.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Types, enums and function pointer types only: every call goes through the table.
#ifndef GL_GLES_PROTOTYPES
#define GL_GLES_PROTOTYPES 0
#endif
#include <GLES3/gl3.h>

namespace cw {

// Every function the renderer uses, once: the table's members and the names looked up.
#define CW_GL_FUNCTIONS(X)                                       \
  X(glAttachShader, PFNGLATTACHSHADERPROC)                       \
  X(glBindBuffer, PFNGLBINDBUFFERPROC)                           \
  X(glBindVertexArray, PFNGLBINDVERTEXARRAYPROC)                 \
  X(glBlendEquation, PFNGLBLENDEQUATIONPROC)                     \
  X(glBlendFuncSeparate, PFNGLBLENDFUNCSEPARATEPROC)             \
  X(glBufferData, PFNGLBUFFERDATAPROC)                           \
  X(glClear, PFNGLCLEARPROC)                                     \
  X(glClearColor, PFNGLCLEARCOLORPROC)                           \
  X(glClearDepthf, PFNGLCLEARDEPTHFPROC)                         \
  X(glColorMask, PFNGLCOLORMASKPROC)                             \
  X(glCompileShader, PFNGLCOMPILESHADERPROC)                     \
  X(glCreateProgram, PFNGLCREATEPROGRAMPROC)                     \
  X(glCreateShader, PFNGLCREATESHADERPROC)                       \
  X(glDeleteBuffers, PFNGLDELETEBUFFERSPROC)                     \
  X(glDeleteProgram, PFNGLDELETEPROGRAMPROC)                     \
  X(glDeleteShader, PFNGLDELETESHADERPROC)                       \
  X(glDeleteVertexArrays, PFNGLDELETEVERTEXARRAYSPROC)           \
  X(glDepthFunc, PFNGLDEPTHFUNCPROC)                             \
  X(glDepthMask, PFNGLDEPTHMASKPROC)                             \
  X(glDisable, PFNGLDISABLEPROC)                                 \
  X(glDrawArrays, PFNGLDRAWARRAYSPROC)                           \
  X(glEnable, PFNGLENABLEPROC)                                   \
  X(glEnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC) \
  X(glGenBuffers, PFNGLGENBUFFERSPROC)                           \
  X(glGenVertexArrays, PFNGLGENVERTEXARRAYSPROC)                 \
  X(glGetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC)             \
  X(glGetProgramiv, PFNGLGETPROGRAMIVPROC)                       \
  X(glGetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC)               \
  X(glGetShaderiv, PFNGLGETSHADERIVPROC)                         \
  X(glGetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC)           \
  X(glLinkProgram, PFNGLLINKPROGRAMPROC)                         \
  X(glPolygonOffset, PFNGLPOLYGONOFFSETPROC)                     \
  X(glShaderSource, PFNGLSHADERSOURCEPROC)                       \
  X(glUniform1f, PFNGLUNIFORM1FPROC)                             \
  X(glUniform2f, PFNGLUNIFORM2FPROC)                             \
  X(glUniform3f, PFNGLUNIFORM3FPROC)                             \
  X(glUniform4f, PFNGLUNIFORM4FPROC)                             \
  X(glUniformMatrix4fv, PFNGLUNIFORMMATRIX4FVPROC)               \
  X(glUseProgram, PFNGLUSEPROGRAMPROC)                           \
  X(glVertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC)         \
  X(glViewport, PFNGLVIEWPORTPROC)

struct GlFunctions {
#define CW_GL_MEMBER(name, type) type name = nullptr;
  CW_GL_FUNCTIONS(CW_GL_MEMBER)
#undef CW_GL_MEMBER

  // The names of the entry points still missing; empty when the table is complete.
  std::vector<std::string> missing() const;
};

// What a host's loader returns for a name: eglGetProcAddress, QOpenGLContext's
// getProcAddress, or a lookup of the linked functions where there is no loader.
using GlProc = void (*)();
using GlLoader = std::function<GlProc(const char* name)>;

// Fills the table by name; entries the loader does not know stay null.
GlFunctions loadGlFunctions(const GlLoader& loader);

}  // namespace cw
