// Joins the core's stage controller to the store: the viewport the store keeps and restores
// the view through, and the click, double-click and marker-drag handlers.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "core/app/store.h"
#include "core/platform/platform.h"
#include "core/views/stage_view.h"
#include "core/views/stage_zoom.h"

namespace cw::desktop {

class StageBinding : public StageViewport {
 public:
  // `changed` runs whenever the view box may have moved (a repaint is due).
  StageBinding(Store& store, const SceneHost& host, std::function<void()> changed);

  StageView& view() { return *view_; }
  const StageView& view() const { return *view_; }

  // StageViewport
  PixelSize sizePx() const override { return size_; }
  Point center() const override;
  double mmPerPx() const override { return view_->pxPerUnit(); }
  void showWorldRect(const WorldRect& rect) override;
  void fitAll() override;

  void setSize(double widthPx, double heightPx);
  // Fits everything, gliding there over the zoom animation.
  void zoomAll(bool animate);
  void zoom(ZoomKind kind, bool animate);

 private:
  StageHandlers handlers();

  Store& store_;
  std::function<void()> changed_;
  PixelSize size_;
  std::unique_ptr<StageView> view_;
};

}  // namespace cw::desktop
