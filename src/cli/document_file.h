// Reading a document file given on the command line, with bounds on what is read.
#pragma once

#include <optional>
#include <string>

#include "core/model/document.h"

namespace cw::cli {

// Larger files are refused before a byte is read.
inline constexpr long long kMaxDocumentFileBytes = 64LL * 1024 * 1024;

struct DocumentFile {
  std::optional<Document> doc;  // normalised, when the file could be read
  std::string error;            // otherwise why not, starting with the path
};

// Regular files only: a directory, a device or a pipe is refused without reading (a FIFO
// would block and a device may never end).
DocumentFile readDocumentFile(const std::string& path);

}  // namespace cw::cli
