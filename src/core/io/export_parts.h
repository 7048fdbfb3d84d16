// The physical parts every 2D and 3D export starts from: each wheel or rack piece with its
// loops in its own frame and in the world, its centre mark, label strokes and guide circles.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/geometry/bezier.h"
#include "core/geometry/chain_path.h"
#include "core/model/document.h"
#include "core/sim/kinematics.h"
#include "core/sim/solution.h"
#include "core/solids/belt_strip.h"
#include "core/solids/extrude_solid.h"
#include "core/solids/sprocket_solid.h"
#include "core/views/wheel_decor.h"

namespace cw {

struct ExportSegment {
  Point a;
  Point b;
};

struct ExportCircle {
  double x = 0;
  double y = 0;
  double r = 0;
};

// Where a part sits: a wheel's centre and rotation, or a rack's frame and its shift along
// the rack.
struct ExportPose {
  double x = 0;
  double y = 0;
  double rot = 0;
  std::optional<RackFrame> frame;  // racks
  double shift = 0;                // racks: millimetres along the frame's ex
  // Belts: the path the straight strip is bent onto, in the set's frame (x, y, rot), and
  // where the strip's start lies on it, in the path's pitches.
  std::optional<ChainPath> path;
  double s0 = 0;
};

struct ExportPart {
  int id = 0;
  std::string name;
  std::string member;  // "body", … only on parts made with decorations
  double thickness = 0;
  std::vector<std::vector<Bezier>> localLoops;            // outline loops, then hole loops
  std::optional<std::vector<std::vector<Bezier>>> world;  // absent for light parts
  std::vector<ExportSegment> marks;
  std::vector<std::vector<Point>> labels;  // stroke polylines, world
  std::vector<ExportCircle> guides;        // world
  ExportPose pose;
  // The top face's height where it is not thickness/2 (chain wheels: half the body width).
  std::optional<double> topZ;
  std::optional<WheelDecor> decor;  // wheels made with decorations
  // Wheels and racks: what their solid is extruded from (teeth, straight loops, helix,
  // reference radius, groove), in the part's own frame.
  std::optional<SolidSource> solid;
  // Instead of `solid`: a chain wheel (its toothed loop, holes, body width, chamfer, hub), a
  // chain link, or a belt (the 3D view's only).
  std::optional<SprocketSource> sprocket;
  std::optional<LinkSource> link;
  std::optional<BeltStripSource> belt;
};

// What the parts are taken from: the design, its solution and walk, and the drive angles
// of the chosen pose.
struct ExportSource {
  const Document* doc = nullptr;
  const Solution* geo = nullptr;
  const Kinematics* kin = nullptr;
  std::vector<double> thetas;
};

// Which objects: every one (in walk order), the selected one (or none), or the listed ids
// in their order.
struct ExportWhich {
  enum class Kind { All, Selected, Ids };
  Kind kind = Kind::All;
  std::vector<int> ids;
  static ExportWhich all() { return {}; }
  static ExportWhich selected() { return {Kind::Selected, {}}; }
  static ExportWhich only(std::vector<int> ids) { return {Kind::Ids, std::move(ids)}; }
};

struct ExportPartOptions {
  bool light = false;  // no world loops, marks, labels or guides (the 3D view)
  bool decor = false;  // attach members and decorations
  bool belts = false;  // add each chain set's links and each belt set's belt (the 3D view)
};

// Hands the parts to `visit` one object at a time, so that only that object's parts are
// alive: what the file writers walk, however large the design. Objects without geometry or
// placement are skipped.
void forEachExportPart(const ExportSource& source, const ExportWhich& which,
                       const ExportPartOptions& options,
                       const std::function<void(ExportPart&)>& visit);

// All the parts at once, for what needs them together (the 3D view, tests).
std::vector<ExportPart> exportParts(const ExportSource& source, const ExportWhich& which,
                                    const ExportPartOptions& options = {});

// The object's name, or its type name, a space and its id when it has none.
std::string exportPartName(const TrainObject& object);

// Every run of characters other than ASCII letters, digits, "_" and "-" becomes one "_".
std::string safeName(std::string_view name);

}  // namespace cw
