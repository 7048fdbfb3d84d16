// Filling the GL entry point table by name.
#include "core/render/gl_functions.h"

namespace cw {

std::vector<std::string> GlFunctions::missing() const {
  std::vector<std::string> names;
#define CW_GL_CHECK(name, type) \
  if (!name) names.push_back(#name);
  CW_GL_FUNCTIONS(CW_GL_CHECK)
#undef CW_GL_CHECK
  return names;
}

GlFunctions loadGlFunctions(const GlLoader& loader) {
  GlFunctions gl;
  if (!loader) return gl;
    // A function pointer converts to another function pointer type and back unchanged, which
    // is all a loader's generic pointer asks of us.
#define CW_GL_LOAD(name, type) gl.name = reinterpret_cast<type>(loader(#name));
  CW_GL_FUNCTIONS(CW_GL_LOAD)
#undef CW_GL_LOAD
  return gl;
}

}  // namespace cw
