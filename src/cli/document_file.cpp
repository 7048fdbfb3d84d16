// Reading a document file given on the command line, with bounds on what is read.
#include "document_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/model/json_text.h"
#include "core/model/normalize.h"

namespace cw::cli {
namespace {

// Closes the descriptor on every way out.
struct FileDescriptor {
  int fd;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

DocumentFile readDocumentFile(const std::string& path) {
  DocumentFile out;
  // Non-blocking, so that opening a FIFO with no writer returns at once.
  FileDescriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (file.fd < 0) {
    out.error = "cannot read " + path + ": " + std::strerror(errno);
    return out;
  }
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) {
    out.error = "cannot read " + path + ": " + std::strerror(errno);
    return out;
  }
  if (S_ISDIR(info.st_mode)) {
    out.error = path + " is a directory";
    return out;
  }
  if (!S_ISREG(info.st_mode)) {
    out.error = path + " is not a regular file";
    return out;
  }
  if (info.st_size > kMaxDocumentFileBytes) {
    out.error = path + " is larger than 64 MB (" + std::to_string(info.st_size) + " bytes)";
    return out;
  }
  std::string text(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t have = 0;
  while (have < text.size()) {
    const ssize_t n = ::read(file.fd, text.data() + have, text.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      out.error = "cannot read " + path + ": " + std::strerror(errno);
      return out;
    }
    if (n == 0) break;  // the file shrank while it was read
    have += static_cast<std::size_t>(n);
  }
  text.resize(have);
  const JsonText json = readJsonText(text);
  if (!json.error.empty()) {
    out.error = path + " " + json.error;
    return out;
  }
  std::string refusal;
  out.doc = normalizeDocument(json.value, &refusal);
  if (!out.doc) out.error = path + " " + refusal;
  return out;
}

}  // namespace cw::cli
