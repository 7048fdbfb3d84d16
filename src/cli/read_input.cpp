// Whole-file input for the commands, from a path or standard input, with bounds on what is
// read: regular files only (a FIFO would block, a device may never end), at most 64 MB.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "commands.h"
#include "core/io/document_file.h"

namespace cw::cli {
namespace {

// Closes the descriptor on every way out.
struct FileDescriptor {
  int fd;
  ~FileDescriptor() {
    if (fd >= 0 && fd != STDIN_FILENO) ::close(fd);
  }
};

// Reads until the end or one byte past `limit`; false with `error` set on a read error.
bool readUpTo(int fd, std::size_t limit, std::string& text, std::string& error,
              const std::string& name) {
  text.clear();
  char buffer[65536];
  while (text.size() <= limit) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot read " + name + ": " + std::strerror(errno);
      return false;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

std::string tooLarge(const std::string& name, long long bytes) {
  return name + " is larger than 64 MB" +
         (bytes >= 0 ? " (" + std::to_string(bytes) + " bytes)" : "");
}

}  // namespace

bool readInput(const std::string& path, std::string& text, std::string& error) {
  const auto limit = static_cast<std::size_t>(kMaxInputBytes);
  if (path == "-") {
    if (!readUpTo(STDIN_FILENO, limit, text, error, "standard input")) return false;
    if (text.size() > limit) {
      error = tooLarge("standard input", -1);
      return false;
    }
    return true;
  }
  // Non-blocking, so that opening a FIFO with no writer returns at once.
  FileDescriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  struct stat info {};
  if (file.fd < 0 || ::fstat(file.fd, &info) != 0) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  if (S_ISDIR(info.st_mode)) {
    error = path + " is a directory";
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error = path + " is not a regular file";
    return false;
  }
  if (info.st_size > kMaxInputBytes) {
    error = tooLarge(path, info.st_size);
    return false;
  }
  // A file that grows while it is read stops at the limit too.
  if (!readUpTo(file.fd, limit, text, error, path)) return false;
  if (text.size() > limit) {
    error = tooLarge(path, -1);
    return false;
  }
  return true;
}

std::string refusedText(const std::string& path, const std::string& refusal) {
  if (!refusal.empty()) return path + " " + refusal;
  return path + ": " + kOpenFailed;
}

}  // namespace cw::cli
