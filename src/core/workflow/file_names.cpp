// Document paths, export names and outside addresses.
#include "core/workflow/file_names.h"

#include "core/editor/utf8.h"

namespace cw {

namespace {

// Splits paths into folder, name and extension, and builds on those parts the document test, the
// save path, the export filter and the error text. Export names and web addresses are checked
// separately, character by character. The functions work on text alone and do not touch the disk.
// Letter case is changed for ASCII only, so the locale has no effect and UTF-8 bytes pass through
// unchanged.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string lowerText(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = lower(c);
  return out;
}

}  // namespace

std::string lastComponent(std::string_view path) {
  // Both separators count on every platform. A path that ends in one has an empty last component.
  const size_t cut = path.find_last_of("/\\");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string folderOf(std::string_view path) {
  const std::size_t cut = path.find_last_of("/\\");
  if (cut == std::string_view::npos) return "";
  // A cut at 0 means the file lies in the root, so the separator itself is kept: "/a.cw" gives
  // "/".
  return std::string(path.substr(0, cut == 0 ? 1 : cut));
}

std::string pathExtension(std::string_view path) {
  const std::string name = lastComponent(path);
  const size_t dot = name.rfind('.');
  // A leading dot marks a hidden file, not an extension: ".cw" has none, while "a.b.CW" gives
  // "CW".
  if (dot == std::string::npos || dot == 0) return "";
  return name.substr(dot + 1);
}

bool isDocumentPath(std::string_view path) {
  const std::string ext = lowerText(pathExtension(path));
  return ext == "cw" || ext == "cw3";
}

std::string documentSavePath(std::string_view chosen) {
  // Another extension is kept and added to: "plate.txt" becomes "plate.txt.cw".
  return isDocumentPath(chosen) ? std::string(chosen) : std::string(chosen) + ".cw";
}

std::string windowTitle(std::string_view displayName, bool edited) {
  return std::string(displayName) + (edited ? "*" : "") + " - " + kProductName;
}

std::string exportSaveName(std::string_view bytes) {
  // One path component: a name must not lead the dialog into another folder.
  std::string name;
  for (char32_t cp : decodeUtf8(bytes)) {
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) continue;
    if (cp == '/' || cp == '\\' || cp == ':') continue;
    // Tests the name built so far, not the position in the input, so "../../a.svg" loses all its
    // leading dots and becomes "a.svg".
    if (cp == '.' && name.empty()) continue;
    const std::string piece = encodeUtf8(cp);
    // Stops at the first character that does not fit: at 199 bytes a two-byte character ends the
    // name whole, and no shorter one after it is taken.
    if (name.size() + piece.size() > kMaxExportNameBytes) break;
    name += piece;
  }
  // Trailing dots and spaces are dropped by some file systems, leaving a name we never chose.
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
  return name.empty() ? std::string(kFallbackExportName) : name;
}

std::optional<FileFilter> exportFilter(std::string_view name) {
  const std::string ext = pathExtension(name);
  if (ext.empty()) return std::nullopt;
  FileFilter filter{ext, lowerText(ext)};
  for (char& c : filter.name) c = upper(c);
  return filter;
}

bool isOpenableAddress(std::string_view url) {
  for (char ch : url) {
    // Where char is signed, a byte above 0x7F would be negative and fail the test below as if it
    // were a control character.
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == 0x7F) return false;
  }
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  const std::string scheme = lowerText(url.substr(0, colon));
  if (scheme != "http" && scheme != "https") return false;
  std::string_view rest = url.substr(colon + 1);
  // substr shortens its count at the end of the text, so a rest of one character or none fails
  // here without throwing.
  if (rest.substr(0, 2) != "//") return false;
  rest.remove_prefix(2);
  const size_t end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, end);
  const size_t at = authority.rfind('@');
  if (at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view host = authority;
  if (!host.empty() && host.front() == '[') {
    const size_t close = host.find(']');
    if (close == std::string_view::npos) return false;
    // A bracketed IPv6 address has colons of its own, so it ends at the bracket: "[::1]:80" gives
    // "::1", and "[]" gives an empty host, which is refused.
    host = host.substr(1, close - 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  return !host.empty();
}

std::string fileProblem(FileOperation operation, std::string_view path, std::string_view reason) {
  const std::string name = lastComponent(path);
  const std::string folder = folderOf(path);
  const char* verb = operation == FileOperation::Open   ? "open"
                     : operation == FileOperation::Save ? "save"
                                                        : "export to";
  std::string text = std::string("Could not ") + verb + " \"" + name + "\"";
  if (!folder.empty()) text += (operation == FileOperation::Open ? " from " : " in ") + folder;
  text += ": ";
  text += reason.empty() ? std::string_view("the system gave no reason") : reason;
  // Adds the full stop only when the system's reason does not already end in one.
  if (text.back() != '.') text += '.';
  return text;
}

}  // namespace cw
