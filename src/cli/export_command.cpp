// cogwright-cli export: the application's SVG, DXF, STL and OBJ exports of a document file.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include "commands.h"
#include "core/geometry/geometry_cache.h"
#include "core/io/document_file.h"
#include "core/io/export_file.h"
#include "core/sim/kinematics.h"
#include "core/sim/solve_geometry.h"

namespace cw::cli {
namespace {

// Parses the options into ExportArgs, reads and solves the document, and lets exportDocument build
// the output, which is then written through a ByteSink. Options that alter the document are
// applied before the solve, because the geometry depends on them. Output to a path goes through
// PartFile, which moves the finished file into place; standard output is written straight. Usage
// errors return 2 and later failures 1, with the reason on standard error, so standard output
// carries only the export.
int exportUsage(const std::string& problem) {
  std::cerr << "cogwright-cli: " << problem
            << "\nUsage: cogwright-cli export FILE -f svg|dxf|stl|obj "
            << "[--object ID] [-o PATH] [--units metric|imperial] [--tolerance MM] "
            << "[--no-marks] [--no-labels] [--no-guides]\n";
  return 2;
}

// Takes the text only if from_chars uses it up: "12" gives 12, while "12x", an empty string, a
// leading plus or space and a value out of range give nullopt.
template <typename T>
std::optional<T> number(const char* text) {
  T value{};
  const char* end = text + std::strlen(text);
  const auto r = std::from_chars(text, end, value);
  if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
  return value;
}

class StreamSink final : public ByteSink {
 public:
  explicit StreamSink(std::ostream& out) : out_(out) {}
  // Write errors are not reported from here: once the stream has failed, further bytes are
  // dropped, and the caller must test the stream at the end.
  void write(std::string_view bytes) override {
    if (out_) out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::ostream& out_;
};

// A temporary file beside the target that is removed unless committed, also when the
// export is abandoned by an exception. A target that exists and is no regular file (a
// device, a pipe) is written directly: there is nothing to rename over.
class PartFile {
 public:
  explicit PartFile(std::string target) : target_(std::move(target)) {
    std::error_code error;
    const auto status = std::filesystem::status(target_, error);
    // A name that does not exist yet is not direct, so out.svg is built as out.svg.part. The error
    // code overload keeps a failed lookup from throwing.
    direct_ = std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
    path_ = direct_ ? target_ : target_ + ".part";
  }
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;
  ~PartFile() {
    // A direct target is the user's own device or pipe and must not be removed.
    if (!committed_ && !direct_) std::remove(path_.c_str());
  }
  const std::string& path() const { return path_; }
  bool commit() {
    // The part file is in the target's directory, so the rename stays on one file system. If it
    // fails, committed_ stays false and the destructor removes the part file.
    committed_ = direct_ || std::rename(path_.c_str(), target_.c_str()) == 0;
    return committed_;
  }

 private:
  std::string target_;
  std::string path_;
  bool direct_ = false;
  bool committed_ = false;
};

struct ExportArgs {
  std::string file;
  std::optional<ExportFormat> format;
  std::optional<int> object;
  std::optional<std::string> output;
  std::optional<UnitSystem> units;
  std::optional<double> tolerance;
  bool marks = true, labels = true, guides = true;
};

}  // namespace

int exportCommand(int argc, char** argv) {
  ExportArgs a;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    // Says only that another argument follows, not that it suits: "-o --no-marks" takes --no-marks
    // as the path.
    const bool hasValue = i + 1 < argc;
    if (arg == "-f" || arg == "--format") {
      if (!hasValue) return exportUsage("-f needs svg, dxf, stl or obj");
      const std::string f = argv[++i];
      if (f == "svg")
        a.format = ExportFormat::Svg;
      else if (f == "dxf")
        a.format = ExportFormat::Dxf;
      else if (f == "stl")
        a.format = ExportFormat::Stl;
      else if (f == "obj")
        a.format = ExportFormat::Obj;
      else
        return exportUsage("unknown format " + f + " (svg, dxf, stl or obj)");
    } else if (arg == "--object") {
      if (!hasValue || !(a.object = number<int>(argv[++i])))
        return exportUsage("--object needs an object id");
    } else if (arg == "-o" || arg == "--output") {
      if (!hasValue) return exportUsage("-o needs a path");
      a.output = argv[++i];
    } else if (arg == "--units") {
      // A missing value becomes an empty string, which ends in the same usage error as an unknown
      // unit.
      const std::string u = hasValue ? argv[++i] : "";
      if (u == "metric")
        a.units = UnitSystem::Metric;
      else if (u == "imperial")
        a.units = UnitSystem::Imperial;
      else
        return exportUsage("--units needs metric or imperial");
    } else if (arg == "--tolerance") {
      // Writing the test as not greater than 0 also turns away nan, which from_chars accepts; inf
      // passes and is clamped to 0.05 below.
      if (!hasValue || !(a.tolerance = number<double>(argv[++i])) || !(*a.tolerance > 0))
        return exportUsage("--tolerance needs a length in millimetres");
    } else if (arg == "--no-marks") {
      a.marks = false;
    } else if (arg == "--no-labels") {
      a.labels = false;
    } else if (arg == "--no-guides") {
      a.guides = false;
    } else if (a.file.empty() && (arg == "-" || arg[0] != '-')) {
      // Only the first bare name gets here; a second one falls through to the usage error. A lone
      // "-" counts as a name.
      a.file = arg;
    } else {
      return exportUsage("unexpected " + arg);
    }
  }
  if (a.file.empty()) return exportUsage("no document file");
  if (!a.format) return exportUsage("no format: -f svg, dxf, stl or obj");

  std::string text, error;
  if (!readInput(a.file, text, error)) {
    std::cerr << "cogwright-cli: " << error << "\n";
    return 1;
  }
  std::string refusal;
  auto read = readDocumentText(text, &refusal);
  if (!read) {
    std::cerr << "cogwright-cli: " << refusedText(a.file, refusal) << "\n";
    return 1;
  }
  // A reference into read, so the changes below reach the document that is solved and exported.
  Document& doc = read->document;
  Settings& s = doc.settings;
  if (a.units) s.unitSystem = *a.units;
  // The precision the wheels are fitted at as well as the one DXF flattens at.
  if (a.tolerance) s.curveTolerance = std::clamp(*a.tolerance, 0.0001, 0.05);
  // The switches can only turn things off: marks the file already hides stay hidden.
  s.view.centerMarks = s.view.centerMarks && a.marks;
  s.view.labels = s.view.labels && a.labels;
  s.view.guides = s.view.guides && a.guides;
  // STL and OBJ print the selected object: the file's own selection unless --object names
  // another.
  ExportScope scope = ExportScope::All;
  if (*a.format == ExportFormat::Stl || *a.format == ExportFormat::Obj)
    scope = ExportScope::Selected;
  // Narrows SVG and DXF to one object as well.
  if (a.object) {
    scope = ExportScope::Selected;
    // An unknown id clears the selection, so the export does not quietly fall back to the object
    // selected in the file.
    doc.selectedId = doc.find(*a.object) ? a.object : std::nullopt;
  }

  GeometryCache cache;
  const Solution geo = solveGeometry(doc, cache);
  const Kinematics kin = solveKinematics(doc, geo);
  // One 0 for each drive. The source points at doc, geo and kin, so they must outlive its use.
  const ExportSource source{&doc, &geo, &kin, std::vector<double>(doc.drives.size(), 0.0)};
  const ExportOutcome out = exportDocument(source, *a.format, scope, exportOptions(s));
  if (!out.file) {
    std::cerr << (out.message ? out.message->text : std::string(kNothingToExport)) << "\n";
    return 1;
  }
  const std::string path = a.output.value_or(out.file->name());
  if (path == "-") {
    StreamSink sink(std::cout);
    out.file->write(sink);
    // The flush brings out errors still hidden by buffering, such as a full disk.
    return std::cout.flush() ? 0 : 1;
  }
  // Written beside the target and renamed over it once complete, so that a failure (a full
  // disk, too little memory) leaves no half-written file and the old one as it was.
  PartFile part(path);
  // Declared after part and so destroyed first: if an exception passes through, the stream is
  // closed before the part file is removed.
  std::ofstream file(part.path(), std::ios::binary);
  StreamSink sink(file);
  out.file->write(sink);
  // Closing writes out what is still buffered and can fail itself, so it comes before the test and
  // the rename.
  file.close();
  // A failed stream skips commit, which leaves an existing target untouched.
  if (!file || !part.commit()) {
    std::cerr << "cogwright-cli: cannot write " << path << ": " << std::strerror(errno) << "\n";
    return 1;
  }
  std::cerr << "cogwright-cli: wrote " << path << "\n";
  return 0;
}

}  // namespace cw::cli
