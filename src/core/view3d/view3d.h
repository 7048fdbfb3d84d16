// The 3D view of the train: one layer's parts as shaded solids with their decorations, the
// line of action and a grid, drawn through a `RenderBackend` each display frame, with the
// orbit camera's input, picking and turning the train by a tooth-0 marker. It follows the
// store and is the store's `OrbitViewport`; the host gives it a backend (none: the view is
// unavailable), the canvas size, the clock's time and the pointer.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/app/store.h"
#include "core/render/renderer.h"
#include "core/view3d/orbit_camera.h"
#include "core/view3d/view_caches.h"
#include "core/view3d/view_parts.h"
#include "core/view3d/view_pick.h"
#include "core/views/stage_view.h"

namespace cw {

struct View3dOptions {
  std::optional<int> fixedLayer;
  bool input = true;
  // Pixel sizes (dashes, dots, the grid's spacing) are worked out for this canvas height
  // instead of the real one.
  std::optional<double> designHeight;
  // The frame is cleared to the theme's stage background: for a host that cannot compose a
  // transparent frame over the stage.
  bool opaque = false;
};

// What the pointer over the canvas looks like.
enum class View3dCursor { Default, Handle, Dragging, Turning };

class View3d final : public OrbitViewport {
 public:
  explicit View3d(Store& store, View3dOptions options = {});
  ~View3d() override;
  View3d(const View3d&) = delete;
  View3d& operator=(const View3d&) = delete;

  // The GPU behind the view, or none; caches made for another backend are dropped first.
  void attach(RenderBackend* backend);
  // Forgets every upload without disposing of it (the context that held them is gone).
  void reset();
  // The host has a GPU context for the view and attaches its backend once the canvas is
  // first shown: the view counts as available before that.
  void expectBackend(bool expected) { backendExpected_ = expected; }

  // OrbitViewport: the store keeps and restores the view through these. A restored camera
  // is not an explicit one.
  bool available() const override { return backend_ != nullptr || backendExpected_; }
  OrbitView camera() const override { return orbit_.storedView(); }
  void setCamera(const OrbitView& camera, bool perspective) override;

  // Sets the camera and cancels a pending fit; an explicit camera is not refitted when the
  // layer changes.
  void setPose(const OrbitPose& pose, bool explicitly = true);

  // The canvas in layout pixels.
  void resize(CanvasSize canvas);
  // Follows the store: colours, projection and the layer (a new layer is fitted unless the
  // camera was set explicitly); the parts are collected again at the next frame.
  void sync();
  // The view mode became 3D: fit.
  void enter();
  void fit(bool glide);

  // One display frame at `now` seconds, `dt` after the previous one. False when nothing was
  // drawn (no backend, a canvas under 2 × 2 px).
  bool frame(double now, double dt);
  // Whether frames are still needed without input: a glide or a pending fit.
  bool animating() const;

  // Pointer input in canvas pixels, origin top left.
  void pointerDown(double x, double y, PointerButton button, bool shift);
  void pointerMove(double x, double y);
  void pointerUp(double x, double y);
  void wheel(double deltaY, bool ctrl);
  void doubleClick();
  View3dCursor cursor() const { return cursor_; }
  // Where a world point shows on the canvas, in pixels from its top left.
  std::optional<Point> canvasPoint(const Vec3& world) const;
  // The index in parts() of the nearest part under the canvas position, by the bounds the
  // last frame cached.
  std::optional<std::size_t> partAt(double x, double y) const;

  OrbitCamera& orbit() { return orbit_; }
  const OrbitCamera& orbit() const { return orbit_; }
  int level() const { return layer_; }
  const MeshCache& meshes() const { return meshCache_; }
  const DecorCache& decorations() const { return decorCache_; }
  const std::vector<ViewPart>& parts() const { return parts_; }
  // What the last frame handed the backend.
  const RenderFrame& lastFrame() const { return frame_; }
  std::uint64_t frameCount() const { return frameNo_; }

 private:
  struct Shown {
    const MeshEntry* entry = nullptr;
  };
  struct Marker {
    std::size_t part = 0;
    Vec3 at{0, 0, 0};
    double r = 0;
  };

  double designHeight() const;
  double worldPerPixel() const;
  void collectParts();
  void ensureParts();
  std::vector<PlacedBounds> placed() const;
  void fitNow(bool glide, double now);
  void addDecorations(double tol);
  void addLineOfAction();
  void addGrid();
  void ensureSharedShapes();
  DecorSource decorSource(const ViewPart& part) const;
  Mat4 spinFrame(const ViewPart& part, const MeshEntry& entry) const;
  std::optional<Marker> markerAt(double x, double y) const;
  std::optional<Vec3> onPlane(double x, double y, double z) const;
  void pick(double x, double y);

  Store& store_;
  View3dOptions options_;
  RenderBackend* backend_ = nullptr;
  bool backendExpected_ = false;
  OrbitCamera orbit_;
  CanvasSize canvas_;
  SolidColours colours_;
  MeshCache meshCache_;
  DecorCache decorCache_;
  int layer_ = 0;
  std::optional<int> lastLayer_;
  enum class PendingFit { None, AtOnce, Glide };
  PendingFit pendingFit_ = PendingFit::None;
  bool explicitCamera_ = false;
  std::uint64_t frameNo_ = 0;
  bool partsStale_ = true;
  std::vector<double> partsThetas_;
  std::vector<ViewPart> parts_;
  std::vector<Shown> shown_;
  // Each part's decorations, worked out when the parts are collected.
  std::vector<std::optional<DecorSource>> decor_;
  RenderFrame frame_;
  // A unit segment along x and a unit disk of 20 triangles, placed by their model matrices:
  // the line of action and its contact dots move every frame without an upload.
  DecorHandle unitSegment_;
  DecorHandle unitDot_;
  // A hand turn in progress: the plane it follows.
  std::optional<double> turnPlaneZ_;
  bool pressed_ = false;
  View3dCursor cursor_ = View3dCursor::Default;
};

// The grid's spacing and extent for a camera over a canvas of `designHeight` pixels.
GridItem viewGrid(const OrbitPose& pose, double aspect, double designHeight, UnitSystem units,
                  double z, const Rgba& colour);

}  // namespace cw
