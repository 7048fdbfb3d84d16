// The desktop program's command line: its options, document paths, help and version.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace cw {

struct CommandLine {
  enum class Action { Run, Help, Version, Usage };
  Action action = Action::Run;
  std::string problem;             // for Usage: what was wrong
  std::vector<std::string> paths;  // arguments that are not options, in order
  bool automation = false;
  bool startupTime = false;
  std::optional<std::string> screenshot;
};

CommandLine parseCommandLine(const std::vector<std::string>& args);  // without the program

std::string helpText();
std::string versionText();
std::string usageLine();

}  // namespace cw
