// The open flow and the store's exports.
#include "core/workflow/store_io.h"

#include "core/io/document_file.h"

namespace cw {

// Turns a file's text into the store's current document and gathers the store's data for exports.
// openDocumentText finishes reading before it touches the store, so a refusal leaves the open
// design as it was; exportFile goes through exportSource with the current pose.
std::string textsCutText(std::string_view fileName) {
  const std::string limit = std::to_string(kMaxTextLength);
  return "Names or notes in \u201C" + std::string(fileName) + "\u201D were longer than " + limit +
         " characters. They are shortened to their first " + limit + ", and saving keeps them so.";
}

OpenResult openDocumentText(Store& store, std::string_view text, std::string_view fileName,
                            bool resetHistory) {
  std::string refusal;
  std::optional<ReadDocument> read = readDocumentText(text, &refusal);
  if (!read) {
    logDiagnostic(store.platform().log, "the opened text is not a document");
    std::string why = openFailedText(fileName);
    if (!refusal.empty()) why += " The file " + refusal + ".";
    return {false, false, UserMessage{kOpenTitle, why}};
  }
  const bool fromCW2 = read->fromCW2;
  std::optional<UserMessage> note;
  // Shortened texts don't stop the opening: the result is still ok and carries this note along.
  if (read->notes.textsCut) note = UserMessage{kOpenTitle, textsCutText(fileName)};
  store.setFileName(baseName(fileName));
  store.replaceDocument(std::move(read->document), {resetHistory, true});
  return {true, fromCW2, note};
}

ExportSource exportSource(const Store& store, ExportPoseKind pose) {
  // The source holds pointers into the store, so it must not outlive it. At rest the angles are
  // one zero per drive: three drives give {0, 0, 0}.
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
