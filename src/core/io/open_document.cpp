// The open flow: a read text becomes the store's document, or the "Open" message.
#include "core/app/store.h"
#include "core/io/document_file.h"

namespace cw {

OpenResult openDocumentText(Store& store, std::string_view text, std::string_view fileName,
                            bool resetHistory) {
  std::optional<ReadDocument> read = readDocumentText(text);
  if (!read) {
    logDiagnostic(store.platform().log, "the opened text is not a document");
    return {false, false, UserMessage{kOpenTitle, kOpenFailed}};
  }
  const bool fromCW2 = read->fromCW2;
  store.setFileName(baseName(fileName));
  store.replaceDocument(std::move(read->document), {resetHistory, true});
  return {true, fromCW2, std::nullopt};
}

}  // namespace cw
