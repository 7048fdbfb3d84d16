// The export entry: the parts of a scope written as one file, with its proposed name and
// media type, or the message that says why there is nothing to write.
#pragma once

#include <cstdint>
#include <memory>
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

// No export may be larger: a file past it is refused before anything is written, with its
// estimated size and what would make it smaller.
inline constexpr std::uint64_t kMaxExportBytes = 1'000'000'000;

// An export decided on and ready to write: the name proposed for it, its estimated size, and
// its writer, which streams the file part by part. It reads the source it was made from, so
// that must outlive it.
class ExportJob {
 public:
  ExportJob(std::string name, std::uint64_t estimatedBytes, std::shared_ptr<PartsWriter> writer,
            PartWalk parts);

  const std::string& name() const { return name_; }
  std::uint64_t estimatedBytes() const { return estimatedBytes_; }
  void write(ByteSink& sink) const;
  std::string bytes() const;  // the whole file in memory

 private:
  std::string name_;
  std::uint64_t estimatedBytes_;
  std::shared_ptr<PartsWriter> writer_;
  PartWalk parts_;
};

struct ExportOutcome {
  std::optional<ExportJob> file;
  std::optional<UserMessage> message;
};

// "about 740 MB", "about 2.3 GB", "about 12 kB".
std::string approximateSize(std::uint64_t bytes);

// "svg", "dxf", "stl" or "obj".
const char* exportExtension(ExportFormat format);

// The export switches as the document's settings set them.
ExportOptions exportOptions(const Settings& settings);

// "cw_gearset.svg", "cw_gear N15 M2 PA20.svg", "cw_rack L16 P12.7 PA20.dxf", …: the scope's
// object described in the document's unit system.
std::string exportName(const ExportSource& source, ExportScope scope, std::string_view extension);

// The file of the scope's parts at the source's pose, written with `options`, or the message
// that refuses it. STL and OBJ always take the selected object at rest (every drive angle 0).
ExportOutcome exportDocument(const ExportSource& source, ExportFormat format, ExportScope scope,
                             const ExportOptions& options);

}  // namespace cw
