// The renderer's four programs in GLSL ES 3.00, written without their version line so one
// text serves an ES 3.0 context, WebGL 2 and a desktop 3.3 core context.
#pragma once

#include <string>

namespace cw {

enum class ShaderDialect {
  Es300,       // OpenGL ES 3.0 and WebGL 2: "#version 300 es"
  Desktop330,  // a desktop core context: "#version 330 core"
};

struct ProgramSource {
  std::string vertex;
  std::string fragment;
};

// Attribute locations, fixed in the shaders' layout qualifiers.
inline constexpr unsigned kPositionAttribute = 0;  // every program
inline constexpr unsigned kNormalAttribute = 1;    // faces
inline constexpr unsigned kCornerAttribute = 0;    // grid: the quad's corner in [−1, 1]²
inline constexpr unsigned kLengthAttribute = 1;    // decorations: length along the line

struct ShaderSources {
  ProgramSource faces;
  ProgramSource lines;
  ProgramSource grid;
  ProgramSource decorations;
};

const ShaderSources& builtinShaders();

// The shader text for a context of the given dialect: its version line, then the body.
std::string versionedSource(ShaderDialect dialect, const std::string& body);

}  // namespace cw
