// The export entry: the parts of a scope written as one file, with its proposed name and
// media type, or the message that says why there is nothing to write.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/io/export_parts.h"
#include "core/io/export_text.h"
#include "core/io/user_message.h"

namespace cw {

enum class ExportFormat { Svg, Dxf, Stl, Obj };
enum class ExportScope { All, Selected };

inline constexpr const char* kExportTitle = "Export";
inline constexpr const char* kSelectFirst = "Select an object first.";
inline constexpr const char* kNothingToExport = "Nothing to export.";

struct ExportedFile {
  std::string name;
  std::string data;
};

struct ExportOutcome {
  std::optional<ExportedFile> file;
  std::optional<UserMessage> message;
};

// "svg", "dxf", "stl" or "obj".
const char* exportExtension(ExportFormat format);

// The export switches as the document's settings set them.
ExportOptions exportOptions(const Settings& settings);

// "cw_gearset.svg", "cw_gear N15 M2 PA20.svg", "cw_rack L16 P12.7 PA20.dxf", …: the scope's
// object described in the document's unit system.
std::string exportName(const ExportSource& source, ExportScope scope, std::string_view extension);

// The file of the scope's parts at the source's pose, written with `options`. STL and OBJ
// always take the selected object at rest (every drive angle 0).
ExportOutcome exportDocument(const ExportSource& source, ExportFormat format, ExportScope scope,
                             const ExportOptions& options);

}  // namespace cw
