// Reading and writing whole files for the shell: bounded reads, and writes that replace the
// target only once the new content is complete and on the disk.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "core/common/byte_sink.h"

namespace cw::shell {

// Outside files larger than this are refused rather than read into memory.
inline constexpr qint64 kMaxReadBytes = 64 * 1024 * 1024;

struct ReadResult {
  QByteArray bytes;
  std::optional<QString> error;
};
ReadResult readWholeFile(const QString& path);

// Writes to a unique temporary file in the target's folder, syncs it, renames it over the
// target and syncs the folder. A failure leaves the old file as it was; the system's text.
std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes);
// The same for content that `fill` writes through the sink a piece at a time, so that a file
// larger than memory can be written.
std::optional<QString> writeFileAtomically(const QString& path,
                                           const std::function<void(ByteSink&)>& fill);

// Whether the bytes are valid UTF-8.
bool isValidUtf8(const QByteArray& bytes);

}  // namespace cw::shell
