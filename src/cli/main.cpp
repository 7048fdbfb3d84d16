// cogwright-cli: reports, exports and rewrites document files without a display.
#include <cstring>
#include <iostream>
#include <string>

#include "commands.h"

namespace {

const std::string kUsage =
    std::string(
        "Usage: cogwright-cli COMMAND [ARGUMENTS]\n"
        "\n"
        "Commands:\n") +
    cw::cli::kInfoUsage + cw::cli::kExportUsage + cw::cli::kFormatUsage +
    "\n"
    "Options:\n"
    "  -h, --help    Show this help and exit.\n"
    "\n"
    "Exit status: 0 on success, 1 when the file cannot be read or is not a document\n"
    "(or there is nothing to export, or the output cannot be written), 2 on a usage error.\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && (!std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "--help"))) {
    std::cout << kUsage;
    return 0;
  }
  if (argc >= 2 && !std::strcmp(argv[1], "info")) return cw::cli::infoCommand(argc, argv);
  if (argc >= 2 && !std::strcmp(argv[1], "export")) return cw::cli::exportCommand(argc, argv);
  if (argc >= 2 && !std::strcmp(argv[1], "format")) return cw::cli::formatCommand(argc, argv);
  std::cerr << kUsage;
  return 2;
}
