// The parts the 3D view shows: the objects of one layer as light export parts with their
// decorations, chain links and belts, each with the identity of its shape (what its mesh is
// cached by) and where it stands.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/io/export_parts.h"
#include "core/render/belt_bend.h"
#include "core/render/render_math.h"

namespace cw {

struct ViewPart {
  ExportPart part;
  std::uint64_t shape = 0;  // partShapeKey
  Mat4 model = identityMatrix();
  std::optional<BeltBend> bend;  // belts
};

// The identity of a part's shape, whatever its pose: its loops, thickness, helix, radius and
// groove, or what its sprocket, link or belt is built from. Equal shapes give equal keys.
std::uint64_t partShapeKey(const ExportPart& part);

// A rack's frame (x along the rack, y towards its gear) moved `shift` mm along it, at height z.
Mat4 rackFrameMatrix(const RackFrame& frame, double shift, double z);

// Where the part's own frame stands in the world: a rack's frame moved along its axis by its
// shift, else a turn by `rot` about z and a move to (x, y).
Mat4 partModel(const ExportPart& part);

// The height of the part's top face: its own, else half its thickness (5 mm when it has none).
double topFaceZ(const ExportPart& part);

// The layer shown: the fixed one, else the selected object's, else the last one shown, else 0.
int shownLayer(std::optional<int> fixed, const Document& doc, const Kinematics& kin,
               std::optional<int> last);

// The parts of the objects on `layer`, in the walk's order, at the source's drive angles.
std::vector<ViewPart> layerParts(const ExportSource& source, int layer);

// The tolerance the view builds meshes at: five times the curve precision (0.002 mm when
// unset), at least 0.01 mm.
double previewTolerance(const Document& doc);

// Whether a part is a wheel's or rack's body, which the line of action is drawn on.
bool isBodyPart(const ExportPart& part);

}  // namespace cw
