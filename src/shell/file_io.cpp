// Bounded reads and atomic, durable writes.
#include "shell/file_io.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <string_view>

#include "core/editor/utf8.h"

namespace cw::shell {

ReadResult readWholeFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {{}, file.errorString()};
  if (file.size() > kMaxReadBytes) return {{}, QStringLiteral("the file is too large")};
  QByteArray bytes = file.read(kMaxReadBytes + 1);
  if (file.error() != QFileDevice::NoError) return {{}, file.errorString()};
  if (bytes.size() > kMaxReadBytes) return {{}, QStringLiteral("the file is too large")};
  return {bytes, std::nullopt};
}

namespace {

// Stops writing at the first failure and keeps the system's text for it.
class SaveFileSink final : public ByteSink {
 public:
  explicit SaveFileSink(QSaveFile& file) : file_(file) {}
  void write(std::string_view bytes) override {
    if (error || bytes.empty()) return;
    const auto size = static_cast<qint64>(bytes.size());
    if (file_.write(bytes.data(), size) != size) error = file_.errorString();
  }
  std::optional<QString> error;

 private:
  QSaveFile& file_;
};

}  // namespace

std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes) {
  return writeFileAtomically(path, [&bytes](ByteSink& sink) {
    sink.write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  });
}

std::optional<QString> writeFileAtomically(const QString& path,
                                           const std::function<void(ByteSink&)>& fill) {
  // QSaveFile writes a uniquely named temporary file beside the target, flushes and syncs
  // it on commit and only then renames it over the target. Should `fill` throw (out of
  // memory), the file is dropped unwritten and the target stays as it was.
  QSaveFile file(path);
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  SaveFileSink sink(file);
  fill(sink);
  if (sink.error) {
    file.cancelWriting();
    return sink.error;
  }
  if (!file.commit()) return file.errorString();
  // The rename itself is durable only once the folder is synced.
  const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
  const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  return std::nullopt;
}

bool isValidUtf8(const QByteArray& bytes) {
  return cw::isValidUtf8(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

}  // namespace cw::shell
