// Exports as they are streamed: the size each format estimates before writing, the pieces
// the sink receives, and the sizes the refusal speaks of.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/io/export_file.h"
#include "core/model/train_edit.h"
#include "io_fixtures.h"

namespace cw {
namespace {

using testing::defaultPair;
using testing::SolvedTrain;

// Remembers how the bytes arrived.
class PieceSink final : public ByteSink {
 public:
  void write(std::string_view bytes) override {
    text.append(bytes);
    ++pieces;
    largest = std::max(largest, bytes.size());
  }
  std::string text;
  int pieces = 0;
  std::size_t largest = 0;
};

// A train of every kind of object: the default pair, a planetary set, a chain set, a belt set
// and a rack, each on an axle or in mesh with what it hangs from.
Document everyKind() {
  Document doc = defaultPair();
  for (const ObjectType type :
       {ObjectType::Planetary, ObjectType::Chain, ObjectType::Belt, ObjectType::Rack}) {
    const int id = *addChildObject(doc, 1, type);
    if (type != ObjectType::Rack) setConnection(doc, id, Connection::Axle);
  }
  return doc;
}

// Each format's estimate is close enough to the file it then writes for the size limit to
// mean what it says, in either unit system and for one part or many.
TEST(ExportStream, EstimatesAreCloseToTheFilesWritten) {
  for (const UnitSystem units : {UnitSystem::Metric, UnitSystem::Imperial}) {
    SolvedTrain train(everyKind());
    train.doc.settings.unitSystem = units;
    for (const auto& [id, object] : train.doc.objects) {
      train.doc.selectedId = id;
      for (const ExportFormat format :
           {ExportFormat::Svg, ExportFormat::Dxf, ExportFormat::Stl, ExportFormat::Obj}) {
        for (const ExportScope scope : {ExportScope::All, ExportScope::Selected}) {
          if ((format == ExportFormat::Stl || format == ExportFormat::Obj) &&
              scope == ExportScope::All)
            continue;
          const ExportOutcome out =
              exportDocument(train.source(), format, scope, exportOptions(train.doc.settings));
          ASSERT_TRUE(out.file);
          const double written = static_cast<double>(out.file->bytes().size());
          const double ratio = static_cast<double>(out.file->estimatedBytes()) / written;
          SCOPED_TRACE(out.file->name() + (scope == ExportScope::All ? " (all)" : "") +
                       (units == UnitSystem::Imperial ? " imperial" : ""));
          EXPECT_GT(ratio, 0.8) << written;
          EXPECT_LT(ratio, 1.6) << written;
        }
      }
    }
  }
}

// A file reaches the sink in blocks of bounded size, and the blocks make the same file as
// the writer gives in one piece.
TEST(ExportStream, FilesReachTheSinkInBoundedBlocks) {
  Document doc = everyKind();
  doc.objects.at(1).gear().N = 400;
  doc.objects.at(2).gear().N = 400;
  const SolvedTrain train(doc);
  for (const ExportFormat format : {ExportFormat::Svg, ExportFormat::Dxf}) {
    const ExportOutcome out =
        exportDocument(train.source(), format, ExportScope::All, exportOptions(doc.settings));
    ASSERT_TRUE(out.file);
    PieceSink sink;
    out.file->write(sink);
    SCOPED_TRACE(out.file->name());
    EXPECT_EQ(sink.text, out.file->bytes());
    EXPECT_GT(sink.pieces, 4);
    EXPECT_LT(sink.largest, 80u * 1024);
  }
}

TEST(ExportStream, ApproximateSizes) {
  const std::pair<std::uint64_t, const char*> cases[] = {
      {0, "about 0 bytes"},
      {999, "about 999 bytes"},
      {12'345, "about 12.3 kB"},
      {740'400'000, "about 740 MB"},
      {1'000'000'001, "about 1 GB"},
      {2'345'678'901, "about 2.3 GB"},
      {98'765'432'100, "about 98.8 GB"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(approximateSize(bytes), text) << bytes;
}

}  // namespace
}  // namespace cw
