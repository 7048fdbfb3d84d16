// Lays out the export parts: wheels at their pose with their decorations, rack pieces of
// whole teeth under their windows.
#include "core/io/export_parts.h"

#include <algorithm>
#include <cmath>

#include "core/app/store.h"
#include "core/sim/drive_form.h"
#include "core/views/stroke_font.h"

namespace cw {
namespace {

// More teeth than any window shows; keeps a hostile window from building a huge loop.
constexpr int kMaxRackTeeth = 20000;

using Loops = std::vector<std::vector<Bezier>>;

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
  const Outline* outline = nullptr;
  const HoleSet* holes = nullptr;
  double thickness = 0;
  WheelDecor decor;
  double x = 0;
  double y = 0;
  double rot = 0;
  // Set for the members of a planetary set, whose parts carry their reference circle only.
  std::optional<double> guide;
};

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
  if (w.holes) part.localLoops.insert(part.localLoops.end(), w.holes->loops.begin(),
                                      w.holes->loops.end());
  part.pose.x = w.x;
  part.pose.y = w.y;
  part.pose.rot = w.rot;
  if (options.decor) {
    part.member = w.member;
    part.decor = w.decor;
  }
  if (options.light) return part;

  const Transform place = Transform::translation(w.x, w.y).after(Transform::rotation(w.rot));
  part.world = mapped(part.localLoops, place);
  const double n = w.decor.mark;
  if (n > 0) {
    part.marks.push_back({{w.x - n, w.y}, {w.x + n, w.y}});
    part.marks.push_back({{w.x, w.y - n}, {w.x, w.y + n}});
  }
  if (const auto& label = w.decor.label;
      label && !label->text.empty() && label->size > 0 && label->radius > 0) {
    for (const Stroke& stroke : textOnArc(label->text, label->radius, label->size).strokes) {
      std::vector<Point> points;
      points.reserve(stroke.size());
      for (const StrokePoint& p : stroke) points.push_back(place.apply({p.x, p.y}));
      part.labels.push_back(std::move(points));
    }
  }
  if (w.guide) {
    if (*w.guide > 0) part.guides.push_back({w.x, w.y, *w.guide});
  } else {
    for (const Guide& g : w.decor.guides)
      if (g.radius > 0) part.guides.push_back({w.x, w.y, g.radius});
  }
  return part;
}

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
    window.k0 = -(window.teeth / 2);
  }
  window.teeth = std::clamp(window.teeth, 1, kMaxRackTeeth);
  double travel = st.travel ? formValue(*st.travel, thetas) : 0;
  if (!std::isfinite(travel)) travel = 0;
  const double s = wrapRackTravel(window, rack.p, travel);
  const RackToothRange range = rackToothRange(window, rack.p, s);

  ExportPart part;
  part.id = object.id;
  part.name = exportPartName(object);
  part.thickness = object.rack().thickness;
  part.localLoops.push_back(rack.outline(range.first, range.last).segs);
  part.pose.frame = frame;
  part.pose.shift = s;
  if (options.decor) part.member = "body";
  if (options.light) return part;
  // (x, y) ↦ O + (x + s)·ex + y·ey
  const Transform place{frame.ex.x, frame.ey.x, frame.ex.y, frame.ey.y,
                        frame.O.x + s * frame.ex.x, frame.O.y + s * frame.ex.y};
  part.world = mapped(part.localLoops, place);
  return part;
}

WheelDecor bodyDecor(const TrainObject& object, const ObjectGeometry& g, UnitSystem units) {
  const auto all = decor(object, g, units);
  const auto it = all.find("body");
  return it == all.end() ? WheelDecor{} : it->second;
}

// Ring, sun, then each planet on the carrier radius at its position angle.
void appendPlanetaryParts(std::vector<ExportPart>& out, const ExportSource& src,
                          const TrainObject& object, const ObjectGeometry& g,
                          const ObjectState& st, const ExportPartOptions& options) {
  if (!g.set || !st.sun || !st.ring) return;
  const PlanetarySetGeometry& set = *g.set;
  const double thickness = object.planetary().thickness;
  const auto decorations = decor(object, g, src.doc->settings.unitSystem);
  const auto decorOf = [&](const char* member) {
    const auto it = decorations.find(member);
    return it == decorations.end() ? WheelDecor{} : it->second;
  };
  const double x = st.x, y = st.y;
  WheelPiece ring{"ring", " ring", &set.ring, g.ringHoles.get(), thickness, decorOf("ring"),
                  x, y, formValue(*st.ring, src.thetas), set.ring.r};
  out.push_back(wheelPart(object, ring, options));
  WheelPiece sun{"sun", " sun", &set.sun, g.sunHoles.get(), thickness, decorOf("sun"),
                 x, y, formValue(*st.sun, src.thetas), set.sun.r};
  out.push_back(wheelPart(object, sun, options));
  const WheelDecor planetDecor = decorOf("planet");
  for (std::size_t i = 0; i < st.planets.size(); ++i) {
    const double phi = formValue(st.planets[i].phi, src.thetas);
    WheelPiece planet{"planet:" + std::to_string(i), " planet " + std::to_string(i + 1),
                      &set.planet, g.planetHoles.get(), thickness, planetDecor,
                      x + set.a * std::cos(phi), y + set.a * std::sin(phi),
                      formValue(st.planets[i].rot, src.thetas), set.planet.r};
    out.push_back(wheelPart(object, planet, options));
  }
}

void appendParts(std::vector<ExportPart>& out, const ExportSource& src, const TrainObject& object,
                 const ObjectGeometry& g, const ObjectState& st,
                 const ExportPartOptions& options) {
  const double rot = formValue(st.rot, src.thetas);
  const UnitSystem units = src.doc->settings.unitSystem;
  switch (object.type()) {
    case ObjectType::Gear:
      if (g.gear)
        out.push_back(wheelPart(object,
                                {"body", "", g.gear.get(), g.holes.get(),
                                 object.gear().thickness, bodyDecor(object, g, units),
                                 st.x, st.y, rot, std::nullopt},
                                options));
      return;
    case ObjectType::Internal:
      if (g.ring)
        out.push_back(wheelPart(object,
                                {"body", "", g.ring.get(), g.holes.get(),
                                 object.internal().thickness, bodyDecor(object, g, units),
                                 st.x, st.y, rot, std::nullopt},
                                options));
      return;
    case ObjectType::Rack:
      if (auto part = rackPart(object, g, st, src.thetas, options)) out.push_back(*part);
      return;
    case ObjectType::Planetary:
      appendPlanetaryParts(out, src, object, g, st, options);
      return;
    case ObjectType::Chain:
    case ObjectType::Belt:
      // Their members join here as wheel pieces (" sprocket A", " pulley B", …) once the
      // solution carries their wheel records.
      return;
  }
}

}  // namespace

std::string exportPartName(const TrainObject& object) {
  if (!object.name.empty()) return object.name;
  return std::string(typeName(object.type())) + " " + std::to_string(object.id);
}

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

ExportSource exportSource(const Store& store, ExportPoseKind pose) {
  ExportSource src{&store.doc(), &store.geo(), &store.kin(), {}};
  if (pose == ExportPoseKind::Current)
    src.thetas = store.animation().thetas;
  else
    src.thetas.assign(store.doc().drives.size(), 0.0);
  return src;
}

std::vector<ExportPart> exportParts(const ExportSource& src, const ExportWhich& which,
                                    const ExportPartOptions& options) {
  std::vector<ExportPart> out;
  if (!src.doc || !src.geo || !src.kin) return out;
  std::vector<int> ids;
  switch (which.kind) {
    case ExportWhich::Kind::All:
      ids = src.kin->order;
      break;
    case ExportWhich::Kind::Selected:
      if (src.doc->selectedId) ids.push_back(*src.doc->selectedId);
      break;
    case ExportWhich::Kind::Ids:
      ids = which.ids;
      break;
  }
  for (const int id : ids) {
    const TrainObject* object = src.doc->find(id);
    const ObjectGeometry* g = src.geo->find(id);
    const ObjectState* st = src.kin->find(id);
    if (object && g && st) appendParts(out, src, *object, *g, *st, options);
  }
  return out;
}

}  // namespace cw
