// Export names, media types and the two refusals.
#include "core/io/export_file.h"

#include "core/common/numbers.h"
#include "core/io/part_solid.h"
#include "core/model/document.h"

namespace cw {
namespace {

std::string number2(double x) { return formatFixed(x, 2); }

std::string sizeAndAngle(double module, double pressureAngle, UnitSystem units) {
  std::string out =
      units == UnitSystem::Imperial ? " P" + number2(25.4 / module) : " M" + number2(module);
  if (pressureAngle != 0) out += " PA" + number2(pressureAngle * 180 / kPi);
  return out;
}

std::string nameWords(const ExportSource& src, const TrainObject& o) {
  const UnitSystem units = src.doc->settings.unitSystem;
  switch (o.type()) {
    case ObjectType::Gear: {
      const GearRecord& g = o.gear();
      return "gear N" + std::to_string(g.N) + sizeAndAngle(g.module, g.pressureAngle, units);
    }
    case ObjectType::Internal: {
      const InternalRecord& g = o.internal();
      return "internalgear N" + std::to_string(g.N) +
             sizeAndAngle(g.module, g.pressureAngle, units);
    }
    case ObjectType::Rack: {
      const RackRecord& r = o.rack();
      int teeth = r.teeth;
      if (const ObjectState* st = src.kin ? src.kin->find(o.id) : nullptr; st && st->rack)
        teeth = st->rack->window.teeth;
      return "rack L" + std::to_string(teeth) + sizeAndAngle(r.module, r.pressureAngle, units);
    }
    case ObjectType::Planetary: {
      const PlanetaryRecord& p = o.planetary();
      return "planetarygearset N" + std::to_string(p.sunN) + "-" + std::to_string(p.planetN) + "-" +
             std::to_string(p.ringN) + sizeAndAngle(p.module, p.pressureAngle, units);
    }
    case ObjectType::Chain: {
      const ChainRecord& c = o.chain();
      return "chainwheelset N" + std::to_string(c.wheels[0].N) + "-" +
             std::to_string(c.wheels[1].N) + " " + c.chain;
    }
    case ObjectType::Belt: {
      const BeltRecord& b = o.belt();
      return "beltwheelset N" + std::to_string(b.wheels[0].N) + "-" +
             std::to_string(b.wheels[1].N) + " " + b.belt;
    }
  }
  return "part";
}

}  // namespace

const char* exportExtension(ExportFormat format) {
  switch (format) {
    case ExportFormat::Svg:
      return "svg";
    case ExportFormat::Dxf:
      return "dxf";
    case ExportFormat::Stl:
      return "stl";
    case ExportFormat::Obj:
      return "obj";
  }
  return "svg";
}

ExportOptions exportOptions(const Settings& s) {
  return {s.unitSystem, s.view.centerMarks, s.view.labels, s.view.guides, s.curveTolerance};
}

std::string exportName(const ExportSource& src, ExportScope scope, std::string_view extension) {
  std::string words = "gearset";
  if (scope == ExportScope::Selected && src.doc && src.doc->selectedId)
    if (const TrainObject* o = src.doc->find(*src.doc->selectedId)) words = nameWords(src, *o);
  return "cw_" + words + "." + std::string(extension);
}

ExportOutcome exportDocument(const ExportSource& source, ExportFormat format, ExportScope scope,
                             const ExportOptions& options) {
  if (!source.doc) return {std::nullopt, UserMessage{kExportTitle, kNothingToExport}};
  const bool solid = format == ExportFormat::Stl || format == ExportFormat::Obj;
  ExportSource src = source;
  if (solid) {
    // Printed parts are the selected object's, unturned.
    scope = ExportScope::Selected;
    src.thetas.assign(src.doc->drives.size(), 0.0);
  }
  if (scope == ExportScope::Selected && !src.doc->selectedId)
    return {std::nullopt, UserMessage{kExportTitle, kSelectFirst}};
  const std::vector<ExportPart> parts = exportParts(
      src, scope == ExportScope::Selected ? ExportWhich::selected() : ExportWhich::all());
  if (parts.empty()) return {std::nullopt, UserMessage{kExportTitle, kNothingToExport}};
  ExportedFile file;
  file.name = exportName(src, scope, exportExtension(format));
  switch (format) {
    case ExportFormat::Svg:
      file.data = svgText(parts, options);
      break;
    case ExportFormat::Dxf:
      file.data = dxfText(parts, options);
      break;
    case ExportFormat::Stl:
      file.data = stlData(parts, options);
      break;
    case ExportFormat::Obj:
      file.data = objText(parts, options);
      break;
  }
  return {std::move(file), std::nullopt};
}

}  // namespace cw
