// Building the renderer: a program that does not compile or link leaves no renderer and
// reports the driver's own log; so does a context without every entry point; the shaders
// carry the version line of the context they are built for.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/render/renderer.h"
#include "render_fixtures.h"
#include "render_test_scenes.h"

namespace cw::testing {
namespace {

using RendererPrograms = RendererTest;

// Replaces the first match only. When the text is missing it records a failure and returns the
// source unchanged, so a shader that was reworded shows up as a named edit that no longer applies,
// not just as a program that unexpectedly builds.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST_F(RendererPrograms, AProgramThatFailsReportsTheDriversLog) {
  struct Case {
    const char* name;
    // Edits the sources of a new RendererOptions in place; what it leaves alone keeps its default,
    // so one program is broken at a time.
    std::function<void(ShaderSources&)> breakIt;
    RenderFailure kind;
    const char* program;
    // Empty for a link failure, which belongs to the program as a whole and not to one of its
    // shaders.
    const char* stage;
    const char* inLog;  // words the driver's log must hold
  };
  const Case cases[] = {
      {"undeclared name",
       [](ShaderSources& s) {
         s.faces.fragment = replaced(s.faces.fragment, "uColor.rgb *", "undeclaredShade *");
       },
       RenderFailure::Compile, "faces", "fragment", "undeclaredShade"},
      {"syntax",
       [](ShaderSources& s) {
         s.grid.vertex = replaced(s.grid.vertex, "void main() {", "void main() { vec2 = ;");
       },
       RenderFailure::Compile, "grid", "vertex", "error"},
      {"varyings that do not match",
       [](ShaderSources& s) {
         // Both edits are needed. With the input as a vec2, the division must read one component,
         // or the fragment shader could already fail to compile; here each stage compiles alone
         // and the mismatch with the vertex output appears only at link time.
         s.decorations.fragment =
             replaced(s.decorations.fragment, "in float vLen;", "in vec2 vLen;");
         s.decorations.fragment = replaced(s.decorations.fragment, "vLen / uPx", "vLen.x / uPx");
       },
       RenderFailure::Link, "decorations", "", "vLen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OffscreenSurface surface(*context_, {16, 16, 1});
    // New options for each case keep an earlier case's broken source out of this one.
    RendererOptions options;
    c.breakIt(options.shaders);
    const RendererOrError made = Renderer::create(context_->gl(), surface, options);
    EXPECT_FALSE(made.renderer);
    EXPECT_EQ(made.error.kind, c.kind);
    EXPECT_EQ(made.error.program, c.program);
    EXPECT_EQ(made.error.stage, c.stage);
    EXPECT_NE(made.error.log.find(c.inLog), std::string::npos) << made.error.log;
    // The readable text must carry the whole log and also name the program, since the log alone
    // does not tell which program it came from.
    EXPECT_NE(made.error.text().find(made.error.log), std::string::npos);
    EXPECT_NE(made.error.text().find(c.program), std::string::npos);
  }
}

TEST_F(RendererPrograms, TheDesktopVersionLineIsRefusedByAnEsContext) {
  OffscreenSurface surface(*context_, {16, 16, 1});
  RendererOptions options;
  // The sources stay as they are; only the version line differs from what the fixture's context
  // accepts.
  options.dialect = ShaderDialect::Desktop330;
  const RendererOrError made = Renderer::create(context_->gl(), surface, options);
  EXPECT_FALSE(made.renderer);
  EXPECT_EQ(made.error.kind, RenderFailure::Compile);
  // The driver names the version it refused, as "330" or "3.30".
  EXPECT_TRUE(made.error.log.find("330") != std::string::npos ||
              made.error.log.find("3.30") != std::string::npos)
      << made.error.log;
}

TEST_F(RendererPrograms, AMissingEntryPointLeavesNoRenderer) {
  OffscreenSurface surface(*context_, {16, 16, 1});
  const GlLoader real = context_->loader();
  // Hides one entry point and passes other names on to the real loader. The name is turned into a
  // string so that its characters are compared, not its address.
  const GlFunctions gl = loadGlFunctions([&](const char* name) -> GlProc {
    return std::string(name) == "glPolygonOffset" ? nullptr : real(name);
  });
  const RendererOrError made = Renderer::create(gl, surface);
  EXPECT_FALSE(made.renderer);
  EXPECT_EQ(made.error.kind, RenderFailure::MissingFunction);
  // The missing function must be named, because there is no driver log to explain this failure.
  EXPECT_NE(made.error.text().find("glPolygonOffset"), std::string::npos);
}

// The real glDeleteBuffers behind a counter, to see what dispose gives back to the context.
PFNGLDELETEBUFFERSPROC realDeleteBuffers = nullptr;
// Kept at namespace scope because a GL entry point is a plain function pointer and cannot capture
// a test's locals.
int deletedBuffers = 0;

// Needs the calling convention of the GL pointer type it stands in for. It adds n, so it counts
// buffer names and not calls.
void GL_APIENTRY countingDeleteBuffers(GLsizei n, const GLuint* buffers) {
  deletedBuffers += n;
  realDeleteBuffers(n, buffers);
}

TEST_F(RendererPrograms, AfterTheContextIsLostDisposeOnlyForgets) {
  OffscreenSurface surface(*context_, {16, 16, 1});
  // A copy of the function table, so the replaced entry stays within this test and the fixture's
  // context keeps its own.
  GlFunctions gl = context_->gl();
  // The real pointer must be saved before the entry is overwritten; otherwise the counter would
  // have nothing to forward to, or would call itself.
  realDeleteBuffers = gl.glDeleteBuffers;
  gl.glDeleteBuffers = countingDeleteBuffers;
  RendererOrError made = Renderer::create(gl, surface);
  ASSERT_TRUE(made.renderer) << made.error.text();
  Renderer& renderer = *made.renderer;
  // Creation may delete buffers of its own; counting starts after it.
  deletedBuffers = 0;
  const MeshHandle first = renderer.upload(boxSolid(0, 0, 1, 1, 0, 1));
  renderer.dispose(first);
  EXPECT_EQ(deletedBuffers, 2);  // its faces and its lines
  EXPECT_EQ(renderer.faceVertexCount(first), 0);
  const MeshHandle second = renderer.upload(boxSolid(0, 0, 1, 1, 0, 1));
  // From here the buffer names belong to a context that is gone. Disposing the second mesh must
  // drop its record, so its vertex count reads 0, yet make no delete call, so the count stays at
  // 2.
  renderer.contextLost();
  renderer.dispose(second);
  EXPECT_EQ(deletedBuffers, 2);
  EXPECT_EQ(renderer.faceVertexCount(second), 0);
}

TEST(RendererDialects, TheDesktopDialectDrawsOnADesktopCoreContextAsEsDoes) {
  // The same frame on an ES 3.0 context and on a desktop 3.3 core context, each with the
  // version line it takes.
  Image images[2];
  // Each context is paired with the one version line it takes; the scene and the surface size are
  // the same in both runs.
  const std::pair<GlApi, ShaderDialect> runs[] = {{GlApi::Es3, ShaderDialect::Es300},
                                                  {GlApi::Desktop33, ShaderDialect::Desktop330}};
  for (int k = 0; k < 2; ++k) {
    HeadlessGl& context = HeadlessGl::get(runs[k].first);
    ASSERT_TRUE(context.ok()) << context.problem();
    OffscreenSurface surface(context, {48, 48, 1});
    RendererOptions options;
    options.dialect = runs[k].second;
    RendererOrError made = Renderer::create(context.gl(), surface, options);
    ASSERT_TRUE(made.renderer) << made.error.text();
    RenderFrame frame;
    frame.camera.dist = 60;
    frame.colours = testColours({0.2, 0.6, 0.9, 0.5}, {1, 1, 1, 1});
    frame.meshes = {meshItem(made.renderer->upload(defaultGearSolid()))};
    frame.grid = GridItem{0, 0, 40, -3.5, 5, 2, {1, 0, 0, 1}};
    made.renderer->render(frame);
    images[k] = surface.read();
  }
  // The loop below indexes both images by one counter, so a size mismatch has to end the test
  // first.
  ASSERT_EQ(images[0].rgba.size(), images[1].rgba.size());
  int differ = 0, covered = 0;
  // Walks channel values, not pixels: four per pixel, with alpha at index 3. A pixel that is off
  // in all four adds 4 to differ but at most 1 to covered.
  for (std::size_t i = 0; i < images[0].rgba.size(); ++i) {
    if (std::abs(images[0].rgba[i] - images[1].rgba[i]) > 2) ++differ;
    if (i % 4 == 3 && images[0].rgba[i] > 0) ++covered;
  }
  // Guards against two blank images passing as equal: of the 48 x 48 = 2304 pixels, more than 300
  // must have some alpha.
  EXPECT_GT(covered, 300);
  EXPECT_LT(differ, 20);  // a few edge pixels may round differently
}

}  // namespace
}  // namespace cw::testing
