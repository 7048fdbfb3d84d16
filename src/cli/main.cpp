// cogwright-cli: reports, exports and rewrites document files without a display.
#include <cstring>
#include <iostream>
#include <new>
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

struct Command {
  const char* name;
  int (*run)(int argc, char** argv);
  const char* doing;  // what ran out of memory, in the message
};

constexpr Command kCommands[] = {
    {"info", cw::cli::infoCommand, "report on the document"},
    {"export", cw::cli::exportCommand, "export the document"},
    {"format", cw::cli::formatCommand, "rewrite the document"},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && (!std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "--help"))) {
    std::cout << kUsage;
    return 0;
  }
  for (const Command& command : kCommands) {
    if (argc < 2 || std::strcmp(argv[1], command.name) != 0) continue;
    // A design too large for this machine ends with a word to the user, not an abort; an
    // export writes beside its target and drops that file, so nothing half written stays.
    try {
      return command.run(argc, argv);
    } catch (const std::bad_alloc&) {
      std::cerr << "cogwright-cli: not enough memory to " << command.doing << "\n";
      return 1;
    }
  }
  std::cerr << kUsage;
  return 2;
}
