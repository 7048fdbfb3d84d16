// Object boxes and the stage's zoom commands.
#include "core/views/stage_zoom.h"

#include <algorithm>
#include <cmath>

namespace cw {

namespace {

// Works out world boxes of objects and turns them into view changes. zoomBox joins the results of
// objectBox through unite, and zoomStage passes the joined box to the StageView. Separately,
// RevealWatch picks an object worth showing after a document change, and revealBox computes the
// view that brings it in. An empty optional means there is nothing to show; unite skips it, so one
// object without a box does not spoil the rest. RevealWatch compares each call with the one
// before, so afterChange has to run after every change.
void unite(std::optional<WorldBox>& into, const std::optional<WorldBox>& b) {
  if (!b) return;
  if (!into) {
    into = b;
    return;
  }
  into->x0 = std::min(into->x0, b->x0);
  into->y0 = std::min(into->y0, b->y0);
  into->x1 = std::max(into->x1, b->x1);
  into->y1 = std::max(into->y1, b->y1);
}

WorldBox around(double x, double y, double r) { return {x - r, y - r, x + r, y + r}; }

}  // namespace

std::optional<ZoomKind> parseZoomKind(std::string_view text) {
  if (text == "all") return ZoomKind::All;
  if (text == "selection") return ZoomKind::Selection;
  if (text == "connection") return ZoomKind::Connection;
  if (text == "100%") return ZoomKind::Actual;
  return std::nullopt;
}

std::optional<WorldBox> objectBox(const TrainObject& object, const Solution& geo,
                                  const Kinematics& kin) {
  const ObjectGeometry* g = geo.find(object.id);
  const ObjectState* st = kin.find(object.id);
  if (!g || !st) return std::nullopt;
  switch (object.type()) {
    case ObjectType::Gear:
      return around(st->x, st->y, g->ra);
    case ObjectType::Internal:
      return around(st->x, st->y, g->rOut);
    case ObjectType::Rack: {
      if (!g->rack || !st->rack) return std::nullopt;
      const RackGeometry& r = *g->rack;
      const RackFrame& f = *st->rack;
      double x0 = f.window.x0, x1 = f.window.x1;
      // An empty or reversed window falls back to the rack's full length, centred on its frame.
      if (!(x1 > x0)) {
        x0 = -g->length / 2;
        x1 = g->length / 2;
      }
      // The frame may be tilted, so all four corners are carried into the world and joined; two
      // opposite corners would not bound a tilted rack. Across the rack the corners run from the
      // back of the body to the tooth tips.
      std::optional<WorldBox> box;
      for (double x : {x0, x1})
        for (double y : {-r.hf - r.body, r.ha}) {
          const Point p = f.O + f.ex * x + f.ey * y;
          unite(box, WorldBox{p.x, p.y, p.x, p.y});
        }
      return box;
    }
    case ObjectType::Planetary:
      return around(st->x, st->y, g->rOut);
    case ObjectType::Chain:
    case ObjectType::Belt: {
      // Each wheel's tip circle (a pulley's pitch circle); wheel B's with 2 mm to spare.
      double radii[2] = {0, 0};
      for (int i = 0; i < 2; ++i) {
        if (g->chain) radii[i] = g->chain->wheels[i]->ra;
        if (g->belt) radii[i] = g->belt->wheels[i]->R;
      }
      std::optional<WorldBox> box = around(st->x, st->y, radii[0]);
      unite(box, around(st->bx, st->by, radii[1] + 2));
      return box;
    }
  }
  return std::nullopt;
}

std::optional<WorldBox> zoomBox(ZoomKind kind, const Document& doc, const Solution& geo,
                                const Kinematics& kin) {
  std::optional<WorldBox> box;
  const TrainObject* sel = doc.selectedId ? doc.find(*doc.selectedId) : nullptr;
  if (kind == ZoomKind::Actual) return std::nullopt;
  // Without a selection, or with an id the document no longer holds, the selection and connection
  // fits act like "all".
  if (kind == ZoomKind::All || !sel) {
    for (const auto& [id, obj] : doc.objects) unite(box, objectBox(obj, geo, kin));
    return box;
  }
  unite(box, objectBox(*sel, geo, kin));
  // Adds only the direct parent and children, not the rest of the train.
  if (kind == ZoomKind::Connection) {
    if (const TrainObject* parent = parentOf(doc, sel->id))
      unite(box, objectBox(*parent, geo, kin));
    for (const TrainObject* child : childrenOf(doc, sel->id))
      unite(box, objectBox(*child, geo, kin));
  }
  return box;
}

namespace {

double boxWidth(const WorldBox& b) { return b.x1 - b.x0; }
double boxHeight(const WorldBox& b) { return b.y1 - b.y0; }

bool inside(const WorldBox& inner, const WorldBox& outer) {
  return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 &&
         inner.y1 <= outer.y1;
}

}  // namespace

std::optional<WorldBox> revealBox(const WorldBox& seen, double widthPx, double coveredPx,
                                  const WorldBox& object) {
  if (!(widthPx > 0) || !(boxWidth(seen) > 0) || !(boxHeight(seen) > 0)) return std::nullopt;
  // The part of the stage nothing covers, as a fraction of its width; a box that would cover
  // most of it is ignored rather than squeezing the view into a sliver.
  const double clear = std::clamp(1 - coveredPx / widthPx, 0.25, 1.0);
  // The covered strip is on the right, so only x1 moves: 300 of 1200 pixels covered gives clear =
  // 0.75, and a view from 0 to 100 counts as clear from 0 to 75.
  const WorldBox seenClear{seen.x0, seen.y0, seen.x0 + boxWidth(seen) * clear, seen.y1};
  if (inside(object, seenClear)) return std::nullopt;
  // The smallest zoom-out that shows what was clear in view together with the object, with a
  // little room around, in the clear part; the stage's aspect is kept.
  const WorldBox both{std::min(object.x0, seenClear.x0), std::min(object.y0, seenClear.y0),
                      std::max(object.x1, seenClear.x1), std::max(object.y1, seenClear.y1)};
  const double margin = 1.04;
  const double aspect = boxHeight(seen) / boxWidth(seen);
  // The second term is the full width the height calls for, cut down to its clear share. With a
  // view of 100 by 50, clear = 0.75 and an object at x 80 to 90 within the view's height, both is
  // 90 by 50, so clearW is max(93.6, 78) = 93.6.
  const double clearW =
      std::max(boxWidth(both) * margin, boxHeight(both) * margin / aspect * clear);
  // Dividing by clear adds the covered strip back: 93.6 / 0.75 gives a full width of 124.8 and, at
  // aspect 0.5, a height of 62.4.
  const double w = clearW / clear, h = w * aspect;
  const double cx = (both.x0 + both.x1) / 2, cy = (both.y0 + both.y1) / 2;
  // The joined box is centred in the clear part, not in the whole view, so the extra width falls
  // to the right, under the strip.
  const double x0 = cx - clearW / 2;
  return WorldBox{x0, cy - h / 2, x0 + w, cy + h / 2};
}

std::optional<WorldBox> RevealWatch::afterChange(const Document& doc, const Solution& geo,
                                                 const Kinematics& kin) {
  // The first call only records the state, so objects already in the document do not count as
  // added.
  const bool first = nextId_ < 0;
  const bool added = !first && doc.nextId > nextId_;
  nextId_ = doc.nextId;
  // The old selection and box must be saved before the members are overwritten below; the growth
  // test needs both.
  const std::optional<int> before = selected_;
  const std::optional<WorldBox> beforeBox = selectedBox_;
  const TrainObject* sel = doc.selectedId ? doc.find(*doc.selectedId) : nullptr;
  selected_ = sel ? std::optional<int>(sel->id) : std::nullopt;
  selectedBox_ = sel ? objectBox(*sel, geo, kin) : std::nullopt;
  if (first) return std::nullopt;
  if (added) {
    // Takes the highest id handed out; if several objects were added in one change, only this one
    // is shown.
    const TrainObject* newest = doc.find(doc.nextId - 1);
    return newest ? objectBox(*newest, geo, kin) : std::nullopt;
  }
  // Sizes are compared only while the selection stays the same; otherwise selecting a larger
  // object would look like growth.
  if (!selectedBox_ || !beforeBox || before != selected_) return std::nullopt;
  // The 0.1 % allowance absorbs rounding: a width of 100 must pass 100.1. An object that merely
  // moves does not count.
  const bool grew = boxWidth(*selectedBox_) > boxWidth(*beforeBox) * 1.001 ||
                    boxHeight(*selectedBox_) > boxHeight(*beforeBox) * 1.001;
  return grew ? selectedBox_ : std::nullopt;
}

void zoomStage(StageView& stage, ZoomKind kind, const Document& doc, const Solution& geo,
               const Kinematics& kin, bool animate) {
  if (stage.locked()) return;
  if (kind == ZoomKind::Actual) {
    // One pixel then spans 25.4/96 mm, which scaleText shows as 100%.
    stage.setScale(1 / kPxPerMm, animate);
    return;
  }
  if (const std::optional<WorldBox> box = zoomBox(kind, doc, geo, kin))
    stage.setView(*box, animate);
}

}  // namespace cw
