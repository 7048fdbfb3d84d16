// Lays out the export parts: wheels at their pose with their decorations (both wheels of a
// chain or belt set), rack pieces of whole teeth under their windows.
#include "core/io/export_parts.h"

#include <algorithm>
#include <cmath>

#include "core/sim/drive_form.h"
#include "core/views/stroke_font.h"

namespace cw {
namespace {

// More teeth than any window shows; keeps a hostile window from building a huge loop.
constexpr int kMaxRackTeeth = 20000;

using Loops = std::vector<std::vector<Bezier>>;

// Maps copies, so a part can keep its own-frame loops for the solid beside the placed ones.
Loops mapped(const Loops& loops, const Transform& t) {
  Loops out;
  out.reserve(loops.size());
  for (const auto& loop : loops) out.push_back(transformedChain(loop, t));
  return out;
}

// One wheel of an object: its loops, decorations and where it sits.
struct WheelPiece {
  std::string member;
  std::string suffix;  // added to the object's name
  // Outline and holes are borrowed from the object's geometry, which must outlive the piece.
  // wheelPart copies the loops out, and a null pointer just adds none.
  const Outline* outline = nullptr;
  const HoleSet* holes = nullptr;
  double thickness = 0;
  WheelDecor decor;
  double x = 0;
  double y = 0;
  double rot = 0;
  // The export's guide radii where they differ from the drawing's (chain and belt wheels).
  std::optional<std::vector<double>> guideRadii;
};

// Collects the outline's loops first and the holes after them. wheelSolid and the sprocket code
// take loop 0 as the toothed one, so this order must hold. The solid is left to the caller, which
// builds it from the returned part's loops.
ExportPart wheelPart(const TrainObject& object, const WheelPiece& w,
                     const ExportPartOptions& options) {
  ExportPart part;
  part.id = object.id;
  part.name = exportPartName(object) + w.suffix;
  part.thickness = w.thickness;
  if (w.outline) {
    for (std::size_t i = 0; i < w.outline->loops.size(); ++i) {
      const std::span<const Bezier> loop = w.outline->loop(i);
      part.localLoops.emplace_back(loop.begin(), loop.end());
    }
  }
  if (w.holes)
    part.localLoops.insert(part.localLoops.end(), w.holes->loops.begin(), w.holes->loops.end());
  part.pose.x = w.x;
  part.pose.y = w.y;
  part.pose.rot = w.rot;
  if (options.decor) {
    part.member = w.member;
    part.decor = w.decor;
  }
  // A light part leaves only after its loops, pose and thickness are set, since the callers still
  // build the solid from those loops.
  if (options.light) return part;

  // The rotation has to act first, about the wheel's own centre; the other way round, the centre
  // itself would swing about the world's origin.
  const Transform place = Transform::translation(w.x, w.y).after(Transform::rotation(w.rot));
  part.world = mapped(part.localLoops, place);
  // Half the length of each centre line. With 2 at centre (10, 5) the cross runs from (8, 5) to
  // (12, 5) and from (10, 3) to (10, 7). It stays parallel to the world's axes, whatever the
  // wheel's rotation.
  const double n = w.decor.mark;
  if (n > 0) {
    part.marks.push_back({{w.x - n, w.y}, {w.x + n, w.y}});
    part.marks.push_back({{w.x, w.y - n}, {w.x, w.y + n}});
  }
  // The text is laid out in the wheel's frame and each of its points goes through the same
  // placement as the loops, so the label turns with the wheel, unlike the centre mark.
  if (const auto& label = w.decor.label;
      label && !label->text.empty() && label->size > 0 && label->radius > 0) {
    for (const Stroke& stroke : textOnArc(label->text, label->radius, label->size).strokes) {
      std::vector<Point> points;
      points.reserve(stroke.size());
      for (const StrokePoint& p : stroke) points.push_back(place.apply({p.x, p.y}));
      part.labels.push_back(std::move(points));
    }
  }
  // A given list replaces the decoration's guides altogether, even when it is empty. Radii of zero
  // drop out, so a sprocket without a hub, which passes its own radius and 0, gets a single
  // circle.
  if (w.guideRadii) {
    for (const double r : *w.guideRadii)
      if (r > 0) part.guides.push_back({w.x, w.y, r});
  } else {
    for (const Guide& g : w.decor.guides)
      if (g.radius > 0) part.guides.push_back({w.x, w.y, g.radius});
  }
  return part;
}

// Needs both the rack's geometry and its frame in the current state; without either there is no
// part. The caller relies on this when it reads g.rack after a successful result.
std::optional<ExportPart> rackPart(const TrainObject& object, const ObjectGeometry& g,
                                   const ObjectState& st, const std::vector<double>& thetas,
                                   const ExportPartOptions& options) {
  if (!g.rack || !st.rack) return std::nullopt;
  const RackGeometry& rack = *g.rack;
  const RackFrame& frame = *st.rack;
  RackWindow window = frame.window;
  if (window.teeth < 1) {
    // A rack without a window of its own: a bar of its teeth around tooth 0.
    window.mode = RackDisplay::Length;
    window.teeth = object.rack().teeth;
    // Integer division: 7 teeth give k0 = -3 and 8 give -4.
    window.k0 = -(window.teeth / 2);
  }
  // Clamped after the fallback, so that the object's own tooth count is bounded too and at least
  // one tooth remains.
  window.teeth = std::clamp(window.teeth, 1, kMaxRackTeeth);
  // A rack that nothing drives stays at 0, and an infinite or NaN travel counts as 0, before it
  // can reach the wrapping and the tooth range.
  double travel = st.travel ? formValue(*st.travel, thetas) : 0;
  if (!std::isfinite(travel)) travel = 0;
  // The tooth range and the pose's shift must both come from this wrapped value; mixing it with
  // the raw travel would place the chosen teeth away from the window.
  const double s = wrapRackTravel(window, rack.p, travel);
  const RackToothRange range = rackToothRange(window, rack.p, s);

  ExportPart part;
  part.id = object.id;
  part.name = exportPartName(object);
  part.thickness = object.rack().thickness;
  // A rack piece is one closed loop, which is why the caller can hand all its loops to the solid
  // as teeth.
  part.localLoops.push_back(rack.outline(range.first, range.last).segs);
  // Racks are placed by frame and shift alone; the pose's x, y and rot stay 0.
  part.pose.frame = frame;
  part.pose.shift = s;
  if (options.decor) part.member = "body";
  if (options.light) return part;
  // (x, y) ↦ O + (x + s)·ex + y·ey
  const Transform place{frame.ex.x,
                        frame.ey.x,
                        frame.ex.y,
                        frame.ey.y,
                        frame.O.x + s * frame.ex.x,
                        frame.O.y + s * frame.ex.y};
  part.world = mapped(part.localLoops, place);
  return part;
}

SolidHelix solidHelix(const Helix& h) { return {h.form, h.angle, h.hand, h.gap}; }

// The toothed loop comes first in an outline; rims and holes stay straight.
SolidSource wheelSolid(const ExportPart& part, const Helix& helix, double radius,
                       double grooveRadius) {
  // Must run on a part whose loops are already filled. With three loops, the first goes to the
  // teeth and the other two to the plain ones.
  SolidSource solid;
  for (std::size_t i = 0; i < part.localLoops.size(); ++i)
    (i == 0 ? solid.teeth : solid.plain).push_back(part.localLoops[i]);
  solid.helix = solidHelix(helix);
  solid.radius = radius;
  solid.groove.r = grooveRadius;
  return solid;
}

// A member without an entry gets a default decoration instead of an error.
WheelDecor memberDecor(const std::map<std::string, WheelDecor>& all, const std::string& member) {
  const auto it = all.find(member);
  return it == all.end() ? WheelDecor{} : it->second;
}

WheelDecor bodyDecor(const TrainObject& object, const ObjectGeometry& g, UnitSystem units) {
  return memberDecor(decor(object, g, units), "body");
}

// The chain's travel in pitches of its path, kept within one loop so that a long run keeps
// its digits.
double pathStart(const ChainPath& path, double NA, const ObjectState& st,
                 const std::vector<double>& thetas) {
  // Written as a negation so that NaN is turned away along with zero and negative values, before
  // the division below.
  if (!(NA > 0)) return 0;
  const double travel = st.chainParam ? formValue(*st.chainParam, thetas) : 0;
  // One pitch corresponds to a turn of 2π / NA. With NA = 20, a travel of π gives 10 pitches.
  double s0 = travel / (2 * kPi / NA);
  if (!std::isfinite(s0)) return 0;
  // Rounding down, not toward zero, brings backward travel into the loop as well: -10 on a path of
  // 100 pitches becomes -10 + 100 = 90.
  if (path.total > 0) s0 -= std::floor(s0 / path.total) * path.total;
  return s0;
}

// The chain's links, each from its pin to the next one's, or the belt as one strip bent onto
// the path; both in the set's frame, turned by psi about its primary centre.
void appendChainOrBelt(std::vector<ExportPart>& out, const ExportSource& src,
                       const TrainObject& object, const ObjectGeometry& g, const ObjectState& st) {
  const double psi = st.psi.value_or(0);
  const Point ex{std::cos(psi), std::sin(psi)};
  // Turns a point of the set's frame by psi, then moves it to the set's centre.
  const auto toWorld = [&](Point p) {
    return Point{st.x + p.x * ex.x - p.y * ex.y, st.y + p.x * ex.y + p.y * ex.x};
  };
  // The chain is tried first and returns, so the belt branch is reached only when there is no
  // chain with links to lay out.
  if (g.chain && g.chain->chain && g.chain->count > 0) {
    const ChainSetGeometry& c = *g.chain;
    const double s0 = pathStart(c.path, c.NA, st, src.thetas);
    const double width = widthOverPlates(*c.chain);
    // Pins lie one pitch apart along the path, starting at s0. The loop carries each end pin over
    // as the next link's start, so neighbouring links share exactly the same point.
    Point at = c.path.pos(s0).at;
    for (int k = 1; k <= c.count; ++k) {
      const Point next = c.path.pos(s0 + k).at;
      const Point w = toWorld(at);
      ExportPart link;
      link.id = object.id;
      link.name = exportPartName(object) + " link " + std::to_string(k);
      link.thickness = width;
      link.link = LinkSource{k % 2 == 1 ? LinkKind::Outer : LinkKind::Inner, *c.chain};
      link.pose.x = w.x;
      link.pose.y = w.y;
      // The direction is the chord between the two pins, not the path's tangent, so that both ends
      // of a rigid link meet their pins on a curve. It is measured in the set's frame, hence the
      // added psi.
      link.pose.rot = psi + std::atan2(next.y - at.y, next.x - at.x);
      out.push_back(std::move(link));
      at = next;
    }
    return;
  }
  if (g.belt && g.belt->belt && g.belt->path.total > 0 && g.belt->path.p > 0) {
    const BeltSetGeometry& b = *g.belt;
    const double length = b.path.total * b.path.p;
    // A flat belt has no teeth to count, so it is cut into pieces of at most 20 mm, and at least 8
    // of them. A length of 510 gives 26 pieces; a length of 90 would give 5 and is raised to 8.
    const int count = b.flat ? std::max(8, static_cast<int>(std::ceil(length / 20))) : b.count;
    if (count <= 0 || !std::isfinite(length)) return;
    ExportPart belt;
    belt.id = object.id;
    belt.name = exportPartName(object) + " belt";
    belt.thickness = object.belt().thickness;
    BeltStripSource strip;
    // For a flat belt the tooth keeps its default value.
    if (!b.flat) strip.tooth = beltTooth(*b.belt);
    strip.a = b.belt->a;
    strip.back = b.belt->back;
    // Dividing the whole length by the count makes the pieces close the loop without a gap or
    // overlap: 510 in 26 pieces is about 19.6 each.
    strip.pitch = length / count;
    strip.count = count;
    strip.thickness = belt.thickness;
    strip.bendRadius = std::min(b.path.RA, b.path.RB);
    belt.belt = std::move(strip);
    belt.pose.x = st.x;
    belt.pose.y = st.y;
    belt.pose.rot = psi;
    // The strip above comes from the design's geometry alone. Whatever follows the drive angles,
    // here the start on the path, belongs in the pose.
    belt.pose.path = b.path;
    belt.pose.s0 = pathStart(b.path, b.NA, st, src.thetas);
    out.push_back(std::move(belt));
  }
}

// Wheel A at the set's centre, wheel B at its secondary centre, each at its own turn.
void appendSetWheels(std::vector<ExportPart>& out, const ExportSource& src,
                     const TrainObject& object, const ObjectGeometry& g, const ObjectState& st,
                     const ExportPartOptions& options) {
  const auto all = decor(object, g, src.doc->settings.unitSystem);
  // Without a turn of its own, wheel A takes the object's rotation, while wheel B stays at 0.
  const double turns[2] = {formValue(st.A ? *st.A : st.rot, src.thetas),
                           st.B ? formValue(*st.B, src.thetas) : 0};
  const Point centres[2] = {{st.x, st.y}, {st.bx, st.by}};
  for (int i = 0; i < 2; ++i) {
    const std::string member = i == 0 ? "A" : "B";
    WheelPiece piece;
    piece.member = member;
    piece.decor = memberDecor(all, member);
    piece.x = centres[i].x;
    piece.y = centres[i].y;
    piece.rot = turns[i];
    // Chain geometry wins over belt geometry. With neither, the function ends without adding
    // anything, links and belt included. Both wheels of a set must exist, since their radii are
    // read directly; holes may be null.
    if (g.chain) {
      const ChainSetGeometry& c = *g.chain;
      piece.suffix = " sprocket " + member;
      piece.outline = c.wheels[i].get();
      piece.holes = c.holes[i].get();
      piece.thickness = c.body;
      // A missing hub becomes radius 0, which wheelPart leaves out of the guides. The decoration's
      // hub has to be replaced before wheelPart copies it into the part.
      const double hub = c.hubs[i].hub ? c.hubs[i].hub->r : 0;
      piece.decor.hub = hub;
      piece.guideRadii = std::vector<double>{c.wheels[i]->R, hub};
    } else if (g.belt) {
      const BeltSetGeometry& b = *g.belt;
      piece.suffix = " pulley " + member;
      piece.outline = b.wheels[i].get();
      piece.holes = b.holes[i].get();
      piece.thickness = object.belt().thickness;
      // Falls back to Ro when R is not positive, so the pulley still gets its guide circle.
      piece.guideRadii = std::vector<double>{b.wheels[i]->R > 0 ? b.wheels[i]->R : b.wheels[i]->Ro};
    } else {
      return;
    }
    out.push_back(wheelPart(object, piece, options));
    if (g.chain) {
      // Built as a sprocket: chamfered teeth, the hub, holes through hub or body.
      const ChainSetGeometry& c = *g.chain;
      // This reference into the vector holds only until the next push_back, so nothing may be
      // added to `out` while it is in use.
      ExportPart& part = out.back();
      SprocketSource sprocket;
      // Only the toothed loop is taken from the part; the holes come separately from the geometry,
      // because the sprocket keeps the two apart.
      if (!part.localLoops.empty()) sprocket.outline = part.localLoops[0];
      if (c.holes[i]) sprocket.holes = c.holes[i]->loops;
      sprocket.body = c.body;
      sprocket.chamfer = c.chamfer;
      sprocket.rStart = c.wheels[i]->rFlank;
      if (const auto& hub = c.hubs[i].hub) sprocket.hub = SolidHub{hub->r, hub->width, hub->side};
      part.sprocket = std::move(sprocket);
      part.topZ = c.body / 2;
    } else {
      // Pulleys are always spur.
      out.back().solid = wheelSolid(out.back(), Helix{}, g.belt->wheels[i]->R, 0);
    }
  }
  // Runs after both wheels, so the order is A, B, then the links or the belt. These parts carry no
  // loops, so they have no world outlines even when `light` is off.
  if (options.belts) appendChainOrBelt(out, src, object, g, st);
}

// Ring, sun, then each planet on the carrier radius at its position angle.
void appendPlanetaryParts(std::vector<ExportPart>& out, const ExportSource& src,
                          const TrainObject& object, const ObjectGeometry& g, const ObjectState& st,
                          const ExportPartOptions& options) {
  // Sun and ring states are both required; without one of them the planets are left out too.
  if (!g.set || !st.sun || !st.ring) return;
  const PlanetarySetGeometry& set = *g.set;
  const double thickness = object.planetary().thickness;
  const auto decorations = decor(object, g, src.doc->settings.unitSystem);
  const auto decorOf = [&](const char* member) {
    const auto it = decorations.find(member);
    return it == decorations.end() ? WheelDecor{} : it->second;
  };
  const double x = st.x, y = st.y;
  WheelPiece ring{"ring",
                  " ring",
                  &set.ring,
                  g.ringHoles.get(),
                  thickness,
                  decorOf("ring"),
                  x,
                  y,
                  formValue(*st.ring, src.thetas),
                  std::vector<double>{set.ring.r}};
  out.push_back(wheelPart(object, ring, options));
  // Planets and ring run with the hand opposite to the sun's; grooves a quarter module past
  // each root, as on single gears.
  const Helix& sunHelix = object.helix();
  // Outer gears in mesh need opposite helix hands, an internal pair equal ones. So the planets
  // take the hand opposite to the sun's and the ring shares the planets'.
  Helix planetHelix = sunHelix;
  planetHelix.hand = sunHelix.hand == Hand::Right ? Hand::Left : Hand::Right;
  // The ring's teeth point inward, so its groove is cut outward and the quarter module is added.
  // With m = 2 that is 0.5 beyond rf; the sun and planets subtract the same amount.
  out.back().solid =
      wheelSolid(out.back(), planetHelix, set.ring.r, set.ring.rf + 0.25 * set.ring.m);
  WheelPiece sun{"sun",
                 " sun",
                 &set.sun,
                 g.sunHoles.get(),
                 thickness,
                 decorOf("sun"),
                 x,
                 y,
                 formValue(*st.sun, src.thetas),
                 std::vector<double>{set.sun.r}};
  out.push_back(wheelPart(object, sun, options));
  out.back().solid = wheelSolid(out.back(), sunHelix, set.sun.r, set.sun.rf - 0.25 * set.sun.m);
  // Looked up once under the plain name, because all planets share one decoration although their
  // member names carry an index.
  const WheelDecor planetDecor = decorOf("planet");
  for (std::size_t i = 0; i < st.planets.size(); ++i) {
    const double phi = formValue(st.planets[i].phi, src.thetas);
    // Members count from 0 and visible names from 1: the first planet is "planet:0" and ends in "
    // planet 1". With a = 30 and phi = π/2 its centre lies 30 above the set's centre.
    WheelPiece planet{"planet:" + std::to_string(i),
                      " planet " + std::to_string(i + 1),
                      &set.planet,
                      g.planetHoles.get(),
                      thickness,
                      planetDecor,
                      x + set.a * std::cos(phi),
                      y + set.a * std::sin(phi),
                      formValue(st.planets[i].rot, src.thetas),
                      std::vector<double>{set.planet.r}};
    out.push_back(wheelPart(object, planet, options));
    out.back().solid =
        wheelSolid(out.back(), planetHelix, set.planet.r, set.planet.rf - 0.25 * set.planet.m);
  }
}

void appendParts(std::vector<ExportPart>& out, const ExportSource& src, const TrainObject& object,
                 const ObjectGeometry& g, const ObjectState& st, const ExportPartOptions& options) {
  const double rot = formValue(st.rot, src.thetas);
  const UnitSystem units = src.doc->settings.unitSystem;
  // There is no default branch, so a type without a case of its own adds no parts. An object whose
  // geometry is missing also adds none.
  switch (object.type()) {
    case ObjectType::Gear:
      if (g.gear) {
        // The empty suffix leaves the object's name as it is, and the missing guide list lets the
        // drawing's own guides through.
        out.push_back(wheelPart(object,
                                {"body", "", g.gear.get(), g.holes.get(), object.gear().thickness,
                                 bodyDecor(object, g, units), st.x, st.y, rot, std::nullopt},
                                options));
        // The groove bottoms a quarter module under the roots.
        out.back().solid =
            wheelSolid(out.back(), object.helix(), g.gear->r, g.gear->rf - 0.25 * g.gear->m);
      }
      return;
    case ObjectType::Internal:
      if (g.ring) {
        out.push_back(
            wheelPart(object,
                      {"body", "", g.ring.get(), g.holes.get(), object.internal().thickness,
                       bodyDecor(object, g, units), st.x, st.y, rot, std::nullopt},
                      options));
        // A ring's groove lies outside its roots.
        out.back().solid =
            wheelSolid(out.back(), object.helix(), g.ring->r, g.ring->rf + 0.25 * g.ring->m);
      }
      return;
    case ObjectType::Rack:
      if (auto part = rackPart(object, g, st, src.thetas, options)) {
        SolidSource solid;
        // Copied rather than moved, because the part keeps its loops for the outline writers.
        solid.teeth = part->localLoops;
        solid.helix = solidHelix(object.helix());
        solid.rack = true;
        // A flat groove bottom a quarter module under the root line.
        solid.groove.y = -g.rack->hf - 0.25 * g.rack->m;
        part->solid = std::move(solid);
        out.push_back(std::move(*part));
      }
      return;
    case ObjectType::Chain:
    case ObjectType::Belt:
      appendSetWheels(out, src, object, g, st, options);
      return;
    case ObjectType::Planetary:
      appendPlanetaryParts(out, src, object, g, st, options);
      return;
  }
}

}  // namespace

// Names are not made unique here; two objects with the same name yield parts with the same name.
std::string exportPartName(const TrainObject& object) {
  if (!object.name.empty()) return object.name;
  return std::string(typeName(object.type())) + " " + std::to_string(object.id);
}

// "Gear 1 (a)" becomes "Gear_1_a_". Each byte of a multi-byte character fails the test, so the
// whole character adds one underscore. An underscore already in the name is kept and ends the run,
// so "a _b" gives "a__b". An empty name stays empty.
std::string safeName(std::string_view name) {
  std::string out;
  bool inRun = false;
  for (const char ch : name) {
    const bool ok = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
                    (ch >= '0' && ch <= '9') || ch == '_' || ch == '-';
    if (ok) {
      out += ch;
      inRun = false;
    } else if (!inRun) {
      out += '_';
      inRun = true;
    }
  }
  return out;
}

// The visitor gets a modifiable part and may move from it, as the list is cleared before the next
// object. It must not keep a reference past its call. If document, solution or kinematics is
// missing, it is not called at all.
void forEachExportPart(const ExportSource& src, const ExportWhich& which,
                       const ExportPartOptions& options,
                       const std::function<void(ExportPart&)>& visit) {
  if (!src.doc || !src.geo || !src.kin) return;
  std::vector<int> ids;
  switch (which.kind) {
    case ExportWhich::Kind::All:
      ids = src.kin->order;
      break;
    case ExportWhich::Kind::Selected:
      if (src.doc->selectedId) ids.push_back(*src.doc->selectedId);
      break;
    case ExportWhich::Kind::Ids:
      // Listed ids are taken as they come: a repeated id is laid out again, and an unknown one is
      // skipped below.
      ids = which.ids;
      break;
  }
  // One list serves all objects: clearing it frees the previous object's parts but keeps the
  // vector's storage.
  std::vector<ExportPart> parts;
  for (const int id : ids) {
    const TrainObject* object = src.doc->find(id);
    const ObjectGeometry* g = src.geo->find(id);
    const ObjectState* st = src.kin->find(id);
    if (!object || !g || !st) continue;
    parts.clear();
    appendParts(parts, src, *object, *g, *st, options);
    for (ExportPart& part : parts) visit(part);
  }
}

std::vector<ExportPart> exportParts(const ExportSource& src, const ExportWhich& which,
                                    const ExportPartOptions& options) {
  std::vector<ExportPart> out;
  // Moving is allowed because forEachExportPart does not read a part again after its visit.
  forEachExportPart(src, which, options,
                    [&out](ExportPart& part) { out.push_back(std::move(part)); });
  return out;
}

}  // namespace cw
