// Program building: every failure carries the driver's own log.
#include "core/render/gl_program.h"

#include <vector>

namespace cw {

std::string RenderError::text() const {
  switch (kind) {
    case RenderFailure::None:
      return {};
    case RenderFailure::MissingFunction:
      return "OpenGL ES 3.0 entry points missing: " + log;
    case RenderFailure::Compile:
      return "The " + program + " " + stage + " shader did not compile: " + log;
    case RenderFailure::Link:
      return "The " + program + " program did not link: " + log;
  }
  // Reached only when kind holds no named enumerator; without it that path would end without a
  // return value.
  return {};
}

namespace {

// A shader's or a program's info log, through the matching pair of GL queries.
template <typename GetParameter, typename GetLog>
std::string infoLog(GetParameter getParameter, GetLog getLog, GLuint object) {
  GLint size = 0;
  getParameter(object, GL_INFO_LOG_LENGTH, &size);
  // GL counts the terminating null in this length, so 1 means an empty log, just as 0 means none.
  if (size <= 1) return "(the driver gave no log)";
  std::vector<char> text(static_cast<std::size_t>(size));
  GLsizei written = 0;
  getLog(object, size, &written, text.data());
  // GL's written count leaves out the terminating null, so the string ends at the last real
  // character.
  return std::string(text.data(), static_cast<std::size_t>(written));
}

// Returns a shader the caller must delete, or 0 with the kind, stage and log filled in; the
// program's name is left to the caller.
GLuint compileStage(const GlFunctions& gl, GLenum type, const std::string& text,
                    RenderError& error) {
  const GLuint shader = gl.glCreateShader(type);
  const char* chars = text.c_str();
  const GLint size = static_cast<GLint>(text.size());
  gl.glShaderSource(shader, 1, &chars, &size);
  gl.glCompileShader(shader);
  GLint ok = GL_FALSE;
  gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  error.kind = RenderFailure::Compile;
  error.stage = type == GL_VERTEX_SHADER ? "vertex" : "fragment";
  // The log belongs to the shader object, so it has to be read before the deletion below.
  error.log = infoLog(gl.glGetShaderiv, gl.glGetShaderInfoLog, shader);
  gl.glDeleteShader(shader);
  return 0;
}

}  // namespace

// On success the caller owns the returned program id; on any failure the id stays 0 and the GL
// objects created here have been deleted.
BuiltProgram buildProgram(const GlFunctions& gl, ShaderDialect dialect, const ProgramSource& source,
                          const std::string& name) {
  BuiltProgram built;
  // Set before compiling because compileStage does not know the name, and the compile and link
  // texts both quote it.
  built.error.program = name;
  const GLuint vertex =
      compileStage(gl, GL_VERTEX_SHADER, versionedSource(dialect, source.vertex), built.error);
  if (!vertex) return built;
  const GLuint fragment =
      compileStage(gl, GL_FRAGMENT_SHADER, versionedSource(dialect, source.fragment), built.error);
  // The vertex shader is already compiled by now and not yet attached to anything, so it must be
  // deleted by hand.
  if (!fragment) {
    gl.glDeleteShader(vertex);
    return built;
  }
  const GLuint program = gl.glCreateProgram();
  gl.glAttachShader(program, vertex);
  gl.glAttachShader(program, fragment);
  gl.glLinkProgram(program);
  // Attached shaders live on with the program; deleting them now frees them with it.
  gl.glDeleteShader(vertex);
  gl.glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  gl.glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    built.error.kind = RenderFailure::Link;
    built.error.log = infoLog(gl.glGetProgramiv, gl.glGetProgramInfoLog, program);
    gl.glDeleteProgram(program);
    return built;
  }
  built.id = program;
  // Drops the name stored at the start, so a successful build returns a default error.
  built.error = {};
  return built;
}

}  // namespace cw
