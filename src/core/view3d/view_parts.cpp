// The layer's parts, the identity of their shapes and their places.
#include "core/view3d/view_parts.h"

#include <algorithm>
#include <cmath>

#include "core/view3d/shape_hash.h"

namespace cw {

// The tag from 1 to 5 hashed ahead of each branch's fields keeps kinds apart whose numbers happen
// to match. The pose is left out, so a moving part keeps its key; a new field that changes the
// mesh has to be added here, or two different shapes would share one cached mesh.
std::uint64_t partShapeKey(const ExportPart& part) {
  ShapeHasher h;
  h.add(part.thickness);
  if (part.solid) {
    const SolidSource& s = *part.solid;
    h.add(1);
    h.add(s.teeth);
    h.add(s.plain);
    h.add(static_cast<int>(s.helix.form));
    h.add(s.helix.angle);
    h.add(static_cast<int>(s.helix.hand));
    h.add(s.helix.gap);
    h.add(s.radius);
    h.add(s.groove.r);
    h.add(s.groove.y);
    h.add(s.rack);
  } else if (part.sprocket) {
    const SprocketSource& s = *part.sprocket;
    h.add(2);
    h.add(s.outline);
    h.add(s.holes);
    h.add(s.body);
    h.add(s.chamfer);
    h.add(s.rStart);
    // Whether there is a hub is hashed before its fields, so a sprocket without one feeds a
    // different sequence.
    h.add(s.hub.has_value());
    if (s.hub) {
      h.add(s.hub->r);
      h.add(s.hub->width);
      h.add(static_cast<int>(s.hub->side));
    }
  } else if (part.link) {
    h.add(3);
    h.add(static_cast<int>(part.link->kind));
    h.add(part.link->chain);
  } else if (part.belt) {
    const BeltStripSource& b = *part.belt;
    h.add(4);
    h.add(b.tooth);
    h.add(b.a);
    h.add(b.back);
    h.add(b.pitch);
    h.add(b.count);
    h.add(b.thickness);
    h.add(b.bendRadius);
  } else {
    h.add(5);
    h.add(part.localLoops);
  }
  return h.value();
}

// The matrix is stored by columns: ex fills the first, ey the second, and the move sits in 12 to
// 14.
Mat4 rackFrameMatrix(const RackFrame& f, double shift, double z) {
  Mat4 m = identityMatrix();
  m[0] = f.ex.x;
  m[1] = f.ex.y;
  m[4] = f.ey.x;
  m[5] = f.ey.y;
  m[12] = f.O.x + shift * f.ex.x;
  m[13] = f.O.y + shift * f.ex.y;
  m[14] = z;
  return m;
}

Mat4 partModel(const ExportPart& part) {
  const ExportPose& pose = part.pose;
  if (pose.frame) return rackFrameMatrix(*pose.frame, pose.shift, 0);
  // The turn comes first and the move second, so the part spins about its own centre and not about
  // the world's origin.
  return multiply(translationMatrix(pose.x, pose.y, 0), rotationZMatrix(pose.rot));
}

double topFaceZ(const ExportPart& part) {
  if (part.topZ) return *part.topZ;
  // A thickness of 8 gives 4; zero or less gives 2.5.
  return part.thickness > 0 ? part.thickness / 2 : 2.5;
}

int shownLayer(std::optional<int> fixed, const Document& doc, const Kinematics& kin,
               std::optional<int> last) {
  if (fixed) return *fixed;
  // A selected object that the kinematics do not know falls through to the last layer.
  if (doc.selectedId)
    if (const ObjectState* st = kin.find(*doc.selectedId)) return st->level;
  return last.value_or(0);
}

std::vector<ViewPart> layerParts(const ExportSource& source, int layer) {
  std::vector<ViewPart> out;
  if (!source.kin) return out;
  std::vector<int> ids;
  for (const int id : source.kin->order)
    if (const ObjectState* st = source.kin->find(id); st && st->level == layer) ids.push_back(id);
  ExportPartOptions options;
  options.light = true;
  options.decor = true;
  options.belts = true;
  forEachExportPart(source, ExportWhich::only(std::move(ids)), options, [&](ExportPart& part) {
    ViewPart view;
    // Key, model and bend are read before the part is moved into the view; after the move its
    // fields can no longer be relied on.
    view.shape = partShapeKey(part);
    view.model = partModel(part);
    if (part.pose.path) view.bend = BeltBend{*part.pose.path, part.pose.s0};
    view.part = std::move(part);
    out.push_back(std::move(view));
  });
  return out;
}

double previewTolerance(const Document& doc) {
  const double curve = doc.settings.curveTolerance;
  // A precision of 0.004 gives 0.02, while 0.001 gives 0.005 and is raised to 0.01; zero, negative
  // and non-finite settings count as 0.002.
  return std::max(0.01, 5 * (curve > 0 && std::isfinite(curve) ? curve : 0.002));
}

bool isBodyPart(const ExportPart& part) {
  if (part.belt || part.link) return false;
  return part.member.empty() || part.member == "body";
}

}  // namespace cw
