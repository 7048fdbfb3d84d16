// The renderer's uploads and its frame: a depth pre-pass, then everything blended in a
// fixed order of depth tests so that each pixel shows the nearest surface of the solids,
// the grid through them, and lines faint where something covers them.
#include "core/render/renderer.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace cw {

// Turns meshes and decorations into vertex arrays kept under numeric handles, and draws each frame
// from those handles. Creation builds the four programs and the grid's quad, and hands out a
// renderer only when every program was built. A frame stores its view and projection in the
// renderer, fills the depth buffer with the solids, then runs each blended pass by changing the
// depth test and calling the draw helpers. Those helpers set uniforms on whichever program is in
// use, so the order of glUseProgram, depth state and draw calls matters throughout.
struct Renderer::Program {
  GLuint id = 0;
  GLint uModel = -1, uView = -1, uProj = -1, uColor = -1, uToEye = -1;
  GLint uBend = -1, uB0 = -1, uB1 = -1, uB2 = -1, uS0 = -1;
  GLint uCenter = -1, uRadius = -1, uZ = -1, uMajor = -1, uSub = -1, uDpr = -1;
  GLint uDash = -1, uPx = -1;
};

namespace {

// Hidden edges and decorations are drawn at this share of their alpha.
constexpr double kHiddenAlpha = 0.16;

// GL answers -1 for a name the linked program does not use and ignores uniform calls at -1, so one
// struct can serve all four programs although none of them has every uniform.
void locateUniforms(const GlFunctions& gl, Renderer::Program& p) {
  auto at = [&](const char* name) { return gl.glGetUniformLocation(p.id, name); };
  p.uModel = at("uModel");
  p.uView = at("uView");
  p.uProj = at("uProj");
  p.uColor = at("uColor");
  p.uToEye = at("uToEye");
  p.uBend = at("uBend");
  p.uB0 = at("uB0");
  p.uB1 = at("uB1");
  p.uB2 = at("uB2");
  p.uS0 = at("uS0");
  p.uCenter = at("uCenter");
  p.uRadius = at("uRadius");
  p.uZ = at("uZ");
  p.uMajor = at("uMajor");
  p.uSub = at("uSub");
  p.uDpr = at("uDpr");
  p.uDash = at("uDash");
  p.uPx = at("uPx");
}

// No transpose is asked for because Mat4 is already column-major; only the narrowing from double
// to float is needed.
void setMatrix(const GlFunctions& gl, GLint location, const Mat4& m) {
  std::array<float, 16> f;
  for (std::size_t k = 0; k < 16; ++k) f[k] = static_cast<float>(m[k]);
  gl.glUniformMatrix4fv(location, 1, GL_FALSE, f.data());
}

void setColour(const GlFunctions& gl, GLint location, const Rgba& c, double alphaScale = 1) {
  gl.glUniform4f(location, static_cast<float>(c.r), static_cast<float>(c.g),
                 static_cast<float>(c.b), static_cast<float>(c.a * alphaScale));
}

float f32(double v) { return static_cast<float>(v); }

}  // namespace

Renderer::Renderer(const GlFunctions& gl, RenderSurface& surface) : gl_(gl), surface_(surface) {}

// Checks the function table before the first GL call, so a missing entry point is reported by name
// instead of being called. Any failure returns an error and a null renderer.
RendererOrError Renderer::create(const GlFunctions& gl, RenderSurface& surface,
                                 const RendererOptions& options) {
  RendererOrError out;
  const std::vector<std::string> missing = gl.missing();
  if (!missing.empty()) {
    out.error.kind = RenderFailure::MissingFunction;
    for (const std::string& name : missing)
      out.error.log += (out.error.log.empty() ? "" : ", ") + name;
    return out;
  }
  std::unique_ptr<Renderer> r(new Renderer(gl, surface));
  const std::pair<std::unique_ptr<Program>*, std::pair<const ProgramSource*, const char*>>
      programs[] = {
          {&r->faces_, {&options.shaders.faces, "faces"}},
          {&r->lines_, {&options.shaders.lines, "lines"}},
          {&r->grid_, {&options.shaders.grid, "grid"}},
          {&r->decor_, {&options.shaders.decorations, "decorations"}},
      };
  for (const auto& [slot, source] : programs) {
    BuiltProgram built = buildProgram(gl, options.dialect, *source.first, source.second);
    if (built.error) {
      out.error = std::move(built.error);
      return out;  // the programs built so far go with the renderer
    }
    ++r->counts_.programBuilds;
    *slot = std::make_unique<Program>();
    (*slot)->id = built.id;
    locateUniforms(gl, **slot);
  }
  // Four corners in triangle strip order: 8 floats at 2 per vertex give a count of 4. The upload
  // goes through makeArray, so bufferUploads already stands at 1 when creation succeeds.
  r->quad_ = r->makeArray({-1, -1, 1, -1, -1, 1, 1, 1}, 2, {{kCornerAttribute, 2}});
  out.renderer = std::move(r);
  return out;
}

// With a lost context no GL call is made at all.
Renderer::~Renderer() {
  if (lost_) return;
  for (auto& [id, mesh] : meshes_) {
    release(mesh.faces);
    release(mesh.lines);
  }
  for (auto& [id, decor] : decors_) {
    release(decor.tris);
    release(decor.lines);
  }
  release(quad_);
  // A slot is still null when creation stopped at an earlier program, hence the test before each
  // delete.
  for (const std::unique_ptr<Program>* p : {&faces_, &lines_, &grid_, &decor_})
    if (*p) gl_.glDeleteProgram((*p)->id);
}

// The stride is counted in floats, and the attributes are taken as packed in the order given. For
// faces, position (3) then normal (3) puts the normal at float 3, which is byte 12.
Renderer::VertexArray Renderer::makeArray(const std::vector<float>& data, int stride,
                                          const std::vector<std::pair<unsigned, int>>& attributes) {
  VertexArray a;
  a.count = static_cast<GLsizei>(data.size() / static_cast<std::size_t>(stride));
  // Empty data creates no GL objects; the zero count is what the draw helpers test to skip the
  // array.
  if (a.count == 0) return a;
  gl_.glGenVertexArrays(1, &a.vao);
  gl_.glGenBuffers(1, &a.buffer);
  gl_.glBindVertexArray(a.vao);
  gl_.glBindBuffer(GL_ARRAY_BUFFER, a.buffer);
  gl_.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                   data.data(), GL_STATIC_DRAW);
  ++counts_.bufferUploads;
  const GLsizei bytes = static_cast<GLsizei>(stride * sizeof(float));
  int offset = 0;
  for (const auto& [location, size] : attributes) {
    gl_.glEnableVertexAttribArray(location);
    // GL takes a buffer offset where a pointer is declared.
    gl_.glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, bytes,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
    offset += size;
  }
  // The vertex array has already recorded the buffer for each attribute, so unbinding
  // GL_ARRAY_BUFFER afterwards does not detach it.
  gl_.glBindVertexArray(0);
  gl_.glBindBuffer(GL_ARRAY_BUFFER, 0);
  return a;
}

// Clearing the struct makes a second release harmless, and zero ids from an empty array are
// skipped.
void Renderer::release(VertexArray& array) {
  if (!lost_) {
    if (array.vao) gl_.glDeleteVertexArrays(1, &array.vao);
    if (array.buffer) gl_.glDeleteBuffers(1, &array.buffer);
  }
  array = {};
}

// A mesh without vertices still gets a valid handle; its draws are skipped later. Meshes and
// decorations draw ids from the same counter, which starts at 1 so that 0 stays free for "none".
MeshHandle Renderer::upload(const SolidMesh& mesh) {
  GpuMesh gpu;
  gpu.faces =
      makeArray(faceVertices(mesh), kFaceStride, {{kPositionAttribute, 3}, {kNormalAttribute, 3}});
  gpu.lines = makeArray(lineVertices(mesh), kLineStride, {{kPositionAttribute, 3}});
  const MeshHandle handle{nextId_++};
  meshes_.emplace(handle.id, gpu);
  ++counts_.meshUploads;
  return handle;
}

DecorHandle Renderer::uploadDecor(const DecorGeometry& decor) {
  GpuDecor gpu;
  const std::vector<std::pair<unsigned, int>> layout{{kPositionAttribute, 3},
                                                     {kLengthAttribute, 1}};
  gpu.tris = makeArray(decorTriangleVertices(decor), kDecorStride, layout);
  gpu.lines = makeArray(decorLineVertices(decor), kDecorStride, layout);
  const DecorHandle handle{nextId_++};
  decors_.emplace(handle.id, gpu);
  ++counts_.decorUploads;
  return handle;
}

// An unknown, empty or already disposed handle is ignored.
void Renderer::dispose(MeshHandle mesh) {
  auto it = meshes_.find(mesh.id);
  if (it == meshes_.end()) return;
  release(it->second.faces);
  release(it->second.lines);
  meshes_.erase(it);
}

void Renderer::dispose(DecorHandle decor) {
  auto it = decors_.find(decor.id);
  if (it == decors_.end()) return;
  release(it->second.tris);
  release(it->second.lines);
  decors_.erase(it);
}

int Renderer::faceVertexCount(MeshHandle mesh) const {
  auto it = meshes_.find(mesh.id);
  return it == meshes_.end() ? 0 : it->second.faces.count;
}

int Renderer::lineVertexCount(MeshHandle mesh) const {
  auto it = meshes_.find(mesh.id);
  return it == meshes_.end() ? 0 : it->second.lines.count;
}

namespace {

// Program p must be in use. Uniforms keep their values between draws, so uBend is written for
// every item: without the 0, a straight mesh drawn after a belt would be bent too.
void setBend(const GlFunctions& gl, const Renderer::Program& p,
             const std::optional<BeltBend>& bend) {
  if (!bend || !bend->valid()) {
    gl.glUniform1f(p.uBend, 0);
    return;
  }
  const ChainPath& c = bend->path;
  gl.glUniform1f(p.uBend, 1);
  // The packing order of these three vectors must match the unpacking at the top of bendStrip in
  // the shader text.
  gl.glUniform4f(p.uB0, f32(c.RA), f32(c.RB), f32(c.d), f32(c.p));
  gl.glUniform4f(p.uB1, f32(c.phiT), f32(c.beta), f32(c.uA), f32(c.uB));
  gl.glUniform4f(p.uB2, f32(c.WA), f32(c.L), f32(c.WB), f32(c.total));
  gl.glUniform1f(p.uS0, f32(bend->start()));
}

}  // namespace

// The caller chooses the program and the depth state. The frame calls this twice per mesh, and
// both calls must produce identical depths for the GL_EQUAL pass to match.
void Renderer::drawMeshFaces(const MeshItem& item, const Rgba& colour) {
  auto it = meshes_.find(item.mesh.id);
  if (it == meshes_.end() || !it->second.faces.count) return;
  setMatrix(gl_, faces_->uModel, item.model);
  setBend(gl_, *faces_, item.bend);
  setColour(gl_, faces_->uColor, colour);
  gl_.glBindVertexArray(it->second.faces.vao);
  gl_.glDrawArrays(GL_TRIANGLES, 0, it->second.faces.count);
}

void Renderer::drawMeshLines(const MeshItem& item, const Rgba& colour) {
  auto it = meshes_.find(item.mesh.id);
  if (it == meshes_.end() || !it->second.lines.count) return;
  setMatrix(gl_, lines_->uModel, item.model);
  setBend(gl_, *lines_, item.bend);
  setColour(gl_, lines_->uColor, colour);
  gl_.glBindVertexArray(it->second.lines.vao);
  gl_.glDrawArrays(GL_LINES, 0, it->second.lines.count);
}

// Without a dash both lengths are 0, and an off length of 0 turns dashing off in the shader. With
// on 6, off 4 and 0.5 world units per pixel, a point 4 units along is at pixel 8 of a 10 pixel
// period, past 6, so it is discarded.
void Renderer::drawDecor(const DecorItem& item, double alphaScale, double worldPerPixel) {
  auto it = decors_.find(item.decor.id);
  if (it == decors_.end()) return;
  const Program& p = *decor_;
  setMatrix(gl_, p.uModel, item.model);
  setColour(gl_, p.uColor, item.colour, alphaScale);
  const Dash dash = item.dash.value_or(Dash{});
  gl_.glUniform2f(p.uDash, f32(dash.on), f32(dash.off));
  // The shader divides by this value, so zero or a negative length falls back to 1.
  gl_.glUniform1f(p.uPx, f32(worldPerPixel > 0 ? worldPerPixel : 1));
  for (const VertexArray* a : {&it->second.tris, &it->second.lines}) {
    if (!a->count) continue;
    gl_.glBindVertexArray(a->vao);
    gl_.glDrawArrays(a == &it->second.tris ? GL_TRIANGLES : GL_LINES, 0, a->count);
  }
}

// Sets its own view and projection because the frame's shared uniform loop leaves the grid program
// out. It also leaves that program in use, so the caller must select another before drawing
// meshes.
void Renderer::drawGrid(const GridItem& grid, double ratio) {
  const Program& p = *grid_;
  gl_.glUseProgram(p.id);
  setMatrix(gl_, p.uView, view_);
  setMatrix(gl_, p.uProj, proj_);
  gl_.glUniform2f(p.uCenter, f32(grid.centreX), f32(grid.centreY));
  gl_.glUniform1f(p.uRadius, f32(grid.radius));
  gl_.glUniform1f(p.uZ, f32(grid.z));
  gl_.glUniform1f(p.uMajor, f32(grid.major));
  gl_.glUniform1f(p.uSub, f32(grid.sub));
  gl_.glUniform1f(p.uDpr, f32(ratio));
  setColour(gl_, p.uColor, grid.colour);
  gl_.glBindVertexArray(quad_.vao);
  gl_.glDrawArrays(GL_TRIANGLE_STRIP, 0, quad_.count);
}

FrameSize Renderer::render(const RenderFrame& frame) {
  const FrameSize size = frameSize(surface_.layout(), surface_.backingSize(), frame.fixedSize);
  surface_.useBackingStore(size.backing);
  ++counts_.frames;
  const GlFunctions& gl = gl_;
  gl.glViewport(0, 0, size.draw.width, size.draw.height);
  // glClear obeys the colour and depth masks, so both are opened before clearing.
  gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl.glDepthMask(GL_TRUE);
  // The clear colour is premultiplied here: white at alpha 0.5 clears to 0.5 in all four channels.
  if (const auto& bg = frame.background)
    gl.glClearColor(float(bg->r * bg->a), float(bg->g * bg->a), float(bg->b * bg->a), float(bg->a));
  else
    gl.glClearColor(0, 0, 0, 0);
  gl.glClearDepthf(1);
  gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  gl.glEnable(GL_DEPTH_TEST);
  gl.glDisable(GL_CULL_FACE);
  gl.glDisable(GL_BLEND);

  view_ = viewMatrix(frame.camera);
  proj_ = projectionMatrix(frame.camera, static_cast<double>(size.draw.width) / size.draw.height);
  const Vec3 toEye = cameraBasis(frame.camera).back;
  // Uniforms belong to a program and are set on the one in use, so each program needs its own copy
  // of the matrices.
  for (const Program* p : {faces_.get(), lines_.get(), decor_.get()}) {
    gl.glUseProgram(p->id);
    setMatrix(gl, p->uView, view_);
    setMatrix(gl, p->uProj, proj_);
  }
  gl.glUseProgram(faces_->id);
  gl.glUniform3f(faces_->uToEye, f32(toEye[0]), f32(toEye[1]), f32(toEye[2]));

  const SolidColours& colours = frame.colours;
  auto faceColour = [&](const MeshItem& item) {
    return item.colour ? *item.colour : item.selected ? colours.selected : colours.fill;
  };

  // Depth pre-pass: the nearest surface of every pixel, pushed back a little so the edges
  // lying on it pass the depth test.
  gl.glEnable(GL_POLYGON_OFFSET_FILL);
  gl.glPolygonOffset(1, 1);
  // Only depth is written in this pass, so the colour handed to drawMeshFaces has no effect.
  gl.glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  gl.glDepthFunc(GL_LESS);
  for (const MeshItem& item : frame.meshes) drawMeshFaces(item, colours.fill);

  gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // From here on depth is tested but not written, so every later pass compares against the solids'
  // surface alone.
  gl.glDepthMask(GL_FALSE);
  gl.glEnable(GL_BLEND);
  gl.glBlendEquation(GL_FUNC_ADD);
  // Alpha has its own factors so the result is premultiplied. A colour of 0.8 at alpha 0.5 over a
  // transparent pixel gives 0.4 with alpha 0.5; using the source alpha factor for both would leave
  // alpha at 0.25.
  gl.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl.glDisable(GL_POLYGON_OFFSET_FILL);

  // The grid where a solid lies in front of it, so the solids blend over it.
  if (frame.grid) {
    // Where no solid was drawn the depth is still 1, so nothing there counts as greater; that part
    // of the grid is left to the GL_LEQUAL pass below.
    gl.glDepthFunc(GL_GREATER);
    drawGrid(*frame.grid, size.ratio);
  }

  // Only the surface the pre-pass kept: far faces never show through near ones.
  gl.glEnable(GL_POLYGON_OFFSET_FILL);
  gl.glDepthFunc(GL_EQUAL);
  gl.glUseProgram(faces_->id);
  for (const MeshItem& item : frame.meshes) drawMeshFaces(item, faceColour(item));
  gl.glDisable(GL_POLYGON_OFFSET_FILL);

  if (frame.grid) {
    gl.glDepthFunc(GL_LEQUAL);
    drawGrid(*frame.grid, size.ratio);
  }

  // Lines twice: faint where covered, then fully where seen.
  const std::pair<GLenum, double> linePasses[] = {{GL_GREATER, kHiddenAlpha}, {GL_LEQUAL, 1.0}};
  for (const auto& [depthFunc, alpha] : linePasses) {
    gl.glDepthFunc(depthFunc);
    gl.glUseProgram(lines_->id);
    for (const MeshItem& item : frame.meshes) {
      Rgba stroke = colours.stroke;
      stroke.a *= alpha;
      drawMeshLines(item, stroke);
    }
    gl.glUseProgram(decor_->id);
    for (const DecorItem& item : frame.decorations)
      if (!item.onTop) drawDecor(item, alpha, frame.worldPerPixel);
  }

  // The decoration program is still in use from the last line pass, which these draws rely on.
  gl.glDepthFunc(GL_ALWAYS);
  for (const DecorItem& item : frame.decorations)
    if (item.onTop) drawDecor(item, 1, frame.worldPerPixel);

  // Depth writing, blending and the bindings are put back so the frame's settings do not leak into
  // the host's own drawing.
  gl.glDepthFunc(GL_LESS);
  gl.glDepthMask(GL_TRUE);
  gl.glDisable(GL_BLEND);
  gl.glBindVertexArray(0);
  gl.glUseProgram(0);
  return size;
}

}  // namespace cw
