// Names the shell and the workflow agree on: document paths, the export name proposed to the
// save dialog with its filter, and outside addresses that may be opened.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cw {

inline constexpr const char* kProductName = "Cogwright Pro";
inline constexpr const char* kProductVersion = "3.2.1";
inline constexpr const char* kUntitled = "Untitled";
inline constexpr const char* kDocumentFilterName = "Cogwright Document";
inline constexpr const char* kFallbackExportName = "export";
// The longest export name proposed to the save dialog, in UTF-8 bytes.
inline constexpr std::size_t kMaxExportNameBytes = 200;

// The last component of a path split at "/" and "\".
std::string lastComponent(std::string_view path);

// The path without its last component and the separator before it ("/" for a file in the
// root); empty when the path names no folder.
std::string folderOf(std::string_view path);

// The extension of the last component (after its last "." when that is not its first
// character), in the case given; empty when there is none.
std::string pathExtension(std::string_view path);

// "cw" or "cw3" as the extension, in any letter case.
bool isDocumentPath(std::string_view path);

// The chosen path when it is a document path, else the path with ".cw" appended.
std::string documentSavePath(std::string_view chosen);

enum class FileOperation { Open, Save, Export };

// What the user is told when a file cannot be read or written: the operation, the file's name
// and its folder, and the system's reason, e.g. `Could not save "plate.cw" in /home/ann/gone:
// No such file or directory.`
std::string fileProblem(FileOperation operation, std::string_view path, std::string_view reason);

// The window title: the name, "*" when edited, " - Cogwright Pro".
std::string windowTitle(std::string_view displayName, bool edited);

// The name an export's save dialog proposes: invalid UTF-8 is replaced and the name kept to
// one path component: separators, control characters and leading dots go, trailing dots and
// spaces too, the length is capped at 200 bytes on a character boundary, and an empty result
// gives "export".
std::string exportSaveName(std::string_view name);

struct FileFilter {
  std::string name;     // "DXF"
  std::string pattern;  // "dxf"
  bool operator==(const FileFilter&) const = default;
};

// One filter for the name's extension, none without an extension.
std::optional<FileFilter> exportFilter(std::string_view name);

// Whether an address may be handed to the system's browser: http or https, a host, and no
// white space or control characters anywhere.
bool isOpenableAddress(std::string_view url);

}  // namespace cw
