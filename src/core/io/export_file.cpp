// Export names, media types and the two refusals.
#include "core/io/export_file.h"

#include <cmath>

#include "core/common/numbers.h"
#include "core/io/part_solid.h"
#include "core/model/document.h"

namespace cw {
namespace {

// Decides whether an export can be made, names it and returns a job that writes it later.
// exportDocument settles the scope, wraps the parts in a walk that can be repeated, and has the
// format's writer plan the file. The planned size then leads either to a job or to a refusal that
// suggests a remedy. The job keeps the very writer that planned, because writing may rely on what
// planning stored. No file content is produced until the job is asked to write.
std::string number2(double x) { return formatFixed(x, 2); }

// Imperial names carry 25.4 / module, so a module of 2 mm reads P12.7; the module must not be 0.
// The angle is converted from radians to degrees, and an angle of 0 leaves the PA part out.
std::string sizeAndAngle(double module, double pressureAngle, UnitSystem units) {
  std::string out =
      units == UnitSystem::Imperial ? " P" + number2(25.4 / module) : " M" + number2(module);
  if (pressureAngle != 0) out += " PA" + number2(pressureAngle * 180 / kPi);
  return out;
}

// Needs a non-null `src.doc`, which exportName checks before calling. The result carries neither
// the "cw_" prefix nor the extension.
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
      // The tooth count of the current window takes precedence over the recorded one. Without
      // `kin`, or without rack state for this object, the recorded count stays.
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

// The curve precision an export is made at now, in mm.
double precisionNow(ExportFormat format, const ExportOptions& options) {
  switch (format) {
    case ExportFormat::Svg:
      return options.tolerance.value_or(0.002);
    case ExportFormat::Dxf:
      // Includes the lower limit the DXF writer applies: a requested 0.0001 mm counts as 0.0005
      // here, so the search for a coarser step starts from the precision really in use.
      return dxfFlatteningTolerance(options);
    case ExportFormat::Stl:
    case ExportFormat::Obj:
      return meshExportTolerance(options);
  }
  return 0.002;
}

// Shared ownership lets copies of an ExportJob refer to one planned writer. fittingPrecision asks
// for a separate writer per trial, so its plans don't disturb the one made for the export.
std::shared_ptr<PartsWriter> writerFor(ExportFormat format, const ExportOptions& options) {
  switch (format) {
    case ExportFormat::Svg:
      return svgWriter(options);
    case ExportFormat::Dxf:
      return dxfWriter(options);
    case ExportFormat::Stl:
      return stlWriter(options);
    case ExportFormat::Obj:
      return objWriter(options);
  }
  return svgWriter(options);
}

constexpr double kPrecisionSteps[] = {1, 2, 5, 10, 20, 50};  // µm, up to the coarsest there is

// The finest curve precision (µm) at which the file would fit, none when not even the
// coarsest does. A solid's plan counts triangles without building them, so the steps are
// tried; the 2D plans walk the whole design, so their size is scaled instead: flattened
// points go with 1/√tolerance and fitted Béziers with tolerance^(−1/4), which the precision
// named assumes no more than.
std::optional<double> fittingPrecision(ExportFormat format, std::uint64_t estimate,
                                       const ExportOptions& options, const PartWalk& parts) {
  const double now = 1000 * precisionNow(format, options);
  if (format == ExportFormat::Stl || format == ExportFormat::Obj) {
    for (const double step : kPrecisionSteps) {
      // Steps no coarser than the present precision can't help. At 2 µm the trials are 5, 10, 20
      // and 50, and the first that fits is the finest.
      if (step <= now) continue;
      ExportOptions coarser = options;
      coarser.tolerance = step / 1000;
      if (writerFor(format, coarser)->plan(parts).bytes <= kMaxExportBytes) return step;
    }
    return std::nullopt;
  }
  const double exponent = format == ExportFormat::Svg ? 0.25 : 0.5;
  const double ratio = static_cast<double>(estimate) / static_cast<double>(kMaxExportBytes);
  // Solves size ~ tolerance^(−exponent) for the tolerance. An estimate of 2 GB at 2 µm gives a
  // ratio of 2: DXF needs 2·2² = 8 µm and is offered 10, SVG needs 2·2⁴ = 32 µm and is offered 50.
  // At 3 GB SVG would need 162 µm, beyond the last step, so there is none.
  const double needed = now * std::pow(ratio, 1 / exponent);
  for (const double step : kPrecisionSteps)
    if (step >= needed) return step;
  return std::nullopt;
}

std::string tooLargeText(ExportFormat format, std::uint64_t estimate,
                         std::optional<double> micrometres) {
  std::string text = "This export would be " + approximateSize(estimate) +
                     ", more than the 1 GB an export may take.";
  // The steps are whole micrometres, so the cast below loses nothing.
  if (micrometres)
    return text + " A curve precision of " + integerText(static_cast<std::uint64_t>(*micrometres)) +
           " \u00B5m or coarser makes it smaller.";
  // Exporting fewer objects is advice for the 2D formats alone, since a solid export already takes
  // just the selected object.
  if (format == ExportFormat::Svg || format == ExportFormat::Dxf)
    return text + " Export fewer objects at a time (Export \u203A SVG or DXF \u2013 Selected).";
  return text + " Even the coarsest curve precision leaves it too large.";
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
  // Values are matched by position, so their order must follow the members of ExportOptions:
  // labels come before guides here.
  return {s.unitSystem, s.view.centerMarks, s.view.labels, s.view.guides, s.curveTolerance};
}

std::string exportName(const ExportSource& src, ExportScope scope, std::string_view extension) {
  // Stays "gearset" for the whole document, and also when there is no document, no selection or no
  // object with the selected id.
  std::string words = "gearset";
  if (scope == ExportScope::Selected && src.doc && src.doc->selectedId)
    if (const TrainObject* o = src.doc->find(*src.doc->selectedId)) words = nameWords(src, *o);
  return "cw_" + words + "." + std::string(extension);
}

ExportJob::ExportJob(std::string name, std::uint64_t estimatedBytes,
                     std::shared_ptr<PartsWriter> writer, PartWalk parts)
    : name_(std::move(name)),
      estimatedBytes_(estimatedBytes),
      writer_(std::move(writer)),
      parts_(std::move(parts)) {}

// The writer must have planned these parts already: the DXF writer, for one, takes its layer table
// and extents from its plan.
void ExportJob::write(ByteSink& sink) const { writer_->write(parts_, sink); }

std::string ExportJob::bytes() const {
  StringSink sink;
  write(sink);
  // The text is a member of a local object, so without the move it would be copied, which could
  // mean up to a gigabyte twice in memory.
  return std::move(sink.text);
}

std::string approximateSize(std::uint64_t bytes) {
  const double b = static_cast<double>(bytes);
  const auto scaled = [](double x, const char* unit) {
    // Two significant digits below ten and three from there on: 2,345,000,000 bytes reads "about
    // 2.3 GB" and 739,600,000 reads "about 740 MB". Units are decimal, 1 kB being 1000 bytes.
    return "about " + formatFixed(roundSignificant(x, x < 10 ? 2 : 3), 1) + " " + unit;
  };
  if (b >= 1e9) return scaled(b / 1e9, "GB");
  if (b >= 1e6) return scaled(b / 1e6, "MB");
  if (b >= 1e3) return scaled(b / 1e3, "kB");
  return "about " + integerText(bytes) + " bytes";
}

ExportOutcome exportDocument(const ExportSource& source, ExportFormat format, ExportScope scope,
                             const ExportOptions& options) {
  if (!source.doc) return {std::nullopt, UserMessage{kExportTitle, kNothingToExport}};
  const bool solid = format == ExportFormat::Stl || format == ExportFormat::Obj;
  // Working on a copy lets the drive angles be reset below without changing the caller's pose.
  ExportSource src = source;
  if (solid) {
    // Printed parts are the selected object's, unturned.
    scope = ExportScope::Selected;
    src.thetas.assign(src.doc->drives.size(), 0.0);
  }
  // Checked after a solid format has forced the scope, so STL and OBJ without a selection are
  // refused here even if the caller asked for everything.
  if (scope == ExportScope::Selected && !src.doc->selectedId)
    return {std::nullopt, UserMessage{kExportTitle, kSelectFirst}};
  const ExportWhich which =
      scope == ExportScope::Selected ? ExportWhich::selected() : ExportWhich::all();
  // The walk holds its own copy of `src`, so it can run several times, also after this function
  // has returned. The document behind the copied pointer is still the caller's and must stay
  // alive.
  PartWalk parts = [src, which](const std::function<void(const ExportPart&)>& visit) {
    forEachExportPart(src, which, {}, [&visit](ExportPart& part) { visit(part); });
  };
  std::shared_ptr<PartsWriter> writer = writerFor(format, options);
  // Planning comes before both checks and fills the writer that the job receives.
  const ExportPlan plan = writer->plan(parts);
  if (plan.parts == 0) return {std::nullopt, UserMessage{kExportTitle, kNothingToExport}};
  // A file of exactly the limit still passes. The search for a coarser precision may plan several
  // more times, and runs only for a refused export.
  if (plan.bytes > kMaxExportBytes)
    return {std::nullopt,
            UserMessage{kExportTitle,
                        tooLargeText(format, plan.bytes,
                                     fittingPrecision(format, plan.bytes, options, parts))}};
  // `scope` may have been changed above, so a solid is named after the selected object whatever
  // scope was requested.
  return {ExportJob(exportName(src, scope, exportExtension(format)), plan.bytes, std::move(writer),
                    std::move(parts)),
          std::nullopt};
}

}  // namespace cw
