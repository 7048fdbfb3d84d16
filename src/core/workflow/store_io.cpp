// The open flow and the store's exports.
#include "core/workflow/store_io.h"

#include "core/io/document_file.h"

namespace cw {

OpenResult openDocumentText(Store& store, std::string_view text, std::string_view fileName,
                            bool resetHistory) {
  std::optional<ReadDocument> read = readDocumentText(text);
  if (!read) {
    logDiagnostic(store.platform().log, "the opened text is not a document");
    return {false, false, UserMessage{kOpenTitle, openFailedText(fileName)}};
  }
  const bool fromCW2 = read->fromCW2;
  store.setFileName(baseName(fileName));
  store.replaceDocument(std::move(read->document), {resetHistory, true});
  return {true, fromCW2, std::nullopt};
}

ExportSource exportSource(const Store& store, ExportPoseKind pose) {
  ExportSource src{&store.doc(), &store.geo(), &store.kin(), {}};
  if (pose == ExportPoseKind::Current)
    src.thetas = store.animation().thetas;
  else
    src.thetas.assign(store.doc().drives.size(), 0.0);
  return src;
}

ExportOutcome exportFile(const Store& store, ExportFormat format, ExportScope scope) {
  return exportDocument(exportSource(store, ExportPoseKind::Current), format, scope,
                        exportOptions(store.doc().settings));
}

}  // namespace cw
