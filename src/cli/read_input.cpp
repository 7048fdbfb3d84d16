// Whole-file input for the commands, from a path or standard input.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "commands.h"

namespace cw::cli {

bool readInput(const std::string& path, std::string& text, std::string& error) {
  std::ostringstream buffer;
  if (path == "-") {
    buffer << std::cin.rdbuf();
  } else {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      error = "cannot read " + path + ": " + std::strerror(errno);
      return false;
    }
    buffer << in.rdbuf();
  }
  text = buffer.str();
  return true;
}

}  // namespace cw::cli
