// Runs the real cogwright-cli through the shell and keeps what it wrote.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace cw::cli_test {

struct CliRun {
  int status = -1;  // the exit status; -1 when the program did not exit by itself
  std::string out;
  std::string err;  // filled by callers that send standard error to a file
};

// Runs a shell command, keeping its standard output and exit status.
inline CliRun runShell(const std::string& command) {
  CliRun r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
  const int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

inline std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string cliProgram() { return COGWRIGHT_CLI; }
inline std::string sample() { return std::string(COGWRIGHT_SOURCE_DIR) + "/examples/reduction.cw"; }

}  // namespace cw::cli_test
