// The store's document through the file formats: the open flow that makes a read text the
// current document, and exports of the design as it stands.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/app/store.h"
#include "core/io/export_file.h"
#include "core/io/export_parts.h"
#include "core/io/user_message.h"

namespace cw {

struct OpenResult {
  bool ok = false;
  bool fromCW2 = false;
  // What the user is shown: why a text is refused, or what reading a document had to change.
  std::optional<UserMessage> message;
};

// The note on a document whose names or other free texts were too long to keep whole.
std::string textsCutText(std::string_view fileName);

// Reads the text and, when it is a document, makes it the store's current one under the
// file's base name: the history reset when asked (otherwise the replacement is one undoable
// step), the animation at rest, the stored view restored or everything fitted. A refused
// text changes nothing and returns the "Open" message with the reader's reason.
OpenResult openDocumentText(Store& store, std::string_view text, std::string_view fileName,
                            bool resetHistory);

enum class ExportPoseKind { Rest, Current };

// The store's document, solution and walk at rest or at the drive angles now.
ExportSource exportSource(const Store& store, ExportPoseKind pose);

// The store's document exported at the current drive angles, with the options of its
// settings.
ExportOutcome exportFile(const Store& store, ExportFormat format, ExportScope scope);

}  // namespace cw
