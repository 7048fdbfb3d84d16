// The GPU layer under the 3D view: uploads meshes and decorations once and draws a frame of
// semi-transparent solids (only the nearest surface of each pixel painted), the grid behind
// and in front of them, feature edges (faint where hidden), decorations and what is drawn
// over everything. OpenGL ES 3.0 only, called through the host's entry point table; the
// host's context must be current for every call, destruction included.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/render/belt_bend.h"
#include "core/render/frame_size.h"
#include "core/render/gl_functions.h"
#include "core/render/gl_program.h"
#include "core/render/mesh_buffers.h"
#include "core/render/render_colours.h"
#include "core/render/render_math.h"
#include "core/render/shaders.h"
#include "core/solids/solid_mesh.h"

namespace cw {

// What a frame is drawn into, owned by the host: a window's framebuffer, a canvas, an
// offscreen target. The host asks its context for an alpha channel, a depth buffer,
// multisampling and premultiplied alpha: the frame's pixels are premultiplied.
class RenderSurface {
 public:
  virtual ~RenderSurface() = default;
  virtual SurfaceLayout layout() const = 0;
  virtual DevicePixels backingSize() const = 0;
  // Gives the backing store `size` pixels when it has another size, and binds it for drawing.
  virtual void useBackingStore(DevicePixels size) = 0;
};

struct MeshHandle {
  std::uint32_t id = 0;  // 0: none
  explicit operator bool() const { return id != 0; }
  bool operator==(const MeshHandle&) const = default;
};

struct DecorHandle {
  std::uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const DecorHandle&) const = default;
};

struct MeshItem {
  MeshHandle mesh;
  Mat4 model = identityMatrix();
  bool selected = false;
  std::optional<BeltBend> bend;  // a belt strip, bent onto its path
  std::optional<Rgba> colour;    // its own colour, over the fill and the selected fill
};

struct Dash {
  double on = 0;  // pixels
  double off = 0;
};

struct DecorItem {
  DecorHandle decor;
  Mat4 model = identityMatrix();
  Rgba colour;
  std::optional<Dash> dash;
  bool onTop = false;  // drawn over everything, hidden or not
};

// A grid in the plane z = `z` around `centre`, fading out towards `radius`: major lines
// `major` mm apart, `sub` minor steps between them (the middle one thicker when even).
struct GridItem {
  double centreX = 0;
  double centreY = 0;
  double radius = 0;
  double z = 0;
  double major = 10;
  int sub = 1;
  Rgba colour;
};

struct RenderFrame {
  std::vector<MeshItem> meshes;
  OrbitPose camera;
  SolidColours colours;  // fill, selected and stroke are read
  std::optional<GridItem> grid;
  std::vector<DecorItem> decorations;
  double worldPerPixel = 1;  // the world length of one pixel at the target, for dashes
  std::optional<DevicePixels> fixedSize;
  // What the frame is cleared to (premultiplied when drawn); none: transparent, for a host
  // that composes the frame over its own background.
  std::optional<Rgba> background;
};

// What the renderer has sent to the GPU since it was made: a mesh is uploaded once however
// often it is drawn, and a frame only sets uniforms.
struct RenderCounts {
  int programBuilds = 0;
  int meshUploads = 0;
  int decorUploads = 0;
  int bufferUploads = 0;  // every glBufferData
  int frames = 0;
};

struct RendererOptions {
  ShaderDialect dialect = ShaderDialect::Es300;
  ShaderSources shaders = builtinShaders();
};

// What the 3D view asks of the GPU: a `Renderer`, or a recording stand-in in tests.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual MeshHandle upload(const SolidMesh& mesh) = 0;
  virtual DecorHandle uploadDecor(const DecorGeometry& decor) = 0;
  virtual void dispose(MeshHandle mesh) = 0;
  virtual void dispose(DecorHandle decor) = 0;
  // Draws one frame and returns the sizes it was drawn at.
  virtual FrameSize render(const RenderFrame& frame) = 0;
};

class Renderer;

// A renderer, or why there is none (`error`); without one the 3D view is unavailable.
struct RendererOrError {
  std::unique_ptr<Renderer> renderer;
  RenderError error;
};

class Renderer final : public RenderBackend {
 public:
  // Builds the programs and the grid's quad. The surface must outlive the renderer.
  static RendererOrError create(const GlFunctions& gl, RenderSurface& surface,
                                const RendererOptions& options = {});
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  MeshHandle upload(const SolidMesh& mesh) override;
  DecorHandle uploadDecor(const DecorGeometry& decor) override;
  void dispose(MeshHandle mesh) override;
  void dispose(DecorHandle decor) override;

  // Draws one frame into the surface and returns the sizes it was drawn at.
  FrameSize render(const RenderFrame& frame) override;

  // After the context was lost its objects are gone with it: handles are only forgotten.
  void contextLost() { lost_ = true; }

  const RenderCounts& counts() const { return counts_; }
  // Vertices uploaded for a mesh's faces and lines (0 for an unknown handle).
  int faceVertexCount(MeshHandle mesh) const;
  int lineVertexCount(MeshHandle mesh) const;

  struct Program;
  struct VertexArray {
    GLuint vao = 0;
    GLuint buffer = 0;
    GLsizei count = 0;
  };

 private:
  struct GpuMesh {
    VertexArray faces;
    VertexArray lines;
  };
  struct GpuDecor {
    VertexArray tris;
    VertexArray lines;
  };

  Renderer(const GlFunctions& gl, RenderSurface& surface);
  VertexArray makeArray(const std::vector<float>& data, int stride,
                        const std::vector<std::pair<unsigned, int>>& attributes);
  void release(VertexArray& array);
  void drawMeshFaces(const MeshItem& item, const Rgba& colour);
  void drawMeshLines(const MeshItem& item, const Rgba& colour);
  void drawDecor(const DecorItem& item, double alphaScale, double worldPerPixel);
  void drawGrid(const GridItem& grid, double ratio);

  GlFunctions gl_;
  RenderSurface& surface_;
  std::unique_ptr<Program> faces_, lines_, grid_, decor_;
  VertexArray quad_;
  std::unordered_map<std::uint32_t, GpuMesh> meshes_;
  std::unordered_map<std::uint32_t, GpuDecor> decors_;
  std::uint32_t nextId_ = 1;
  RenderCounts counts_;
  bool lost_ = false;
  Mat4 view_{};
  Mat4 proj_{};
};

}  // namespace cw
