// Compiling and linking a program, with the driver's log kept when it fails.
#pragma once

#include <string>

#include "core/render/gl_functions.h"
#include "core/render/shaders.h"

namespace cw {

enum class RenderFailure {
  None,
  MissingFunction,  // the loader did not give an entry point the renderer calls
  Compile,          // a shader did not compile
  Link,             // a program did not link
};

struct RenderError {
  RenderFailure kind = RenderFailure::None;
  std::string program;  // "faces", "lines", "grid", "decorations"
  std::string stage;    // "vertex" or "fragment" for a compile failure
  std::string log;      // the driver's log, or the missing entry points

  explicit operator bool() const { return kind != RenderFailure::None; }
  // One text for the diagnostic log: what failed, then the driver's words.
  std::string text() const;
};

struct BuiltProgram {
  GLuint id = 0;
  RenderError error;
};

BuiltProgram buildProgram(const GlFunctions& gl, ShaderDialect dialect, const ProgramSource& source,
                          const std::string& name);

}  // namespace cw
