// cogwright-cli format: a document file rewritten in the application's own file text.
#include <cstring>
#include <iostream>

#include "commands.h"
#include "core/io/document_file.h"

namespace cw::cli {

// Passes the input through readDocumentText and documentText without solving it; messages go to
// standard error, so standard output holds only document text.
int formatCommand(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "Usage: cogwright-cli format FILE\n";
    return 2;
  }
  const std::string path = argv[2];
  std::string text, error;
  if (!readInput(path, text, error)) {
    std::cerr << "cogwright-cli: " << error << "\n";
    return 1;
  }
  std::string refusal;
  const auto read = readDocumentText(text, &refusal);
  if (!read) {
    std::cerr << "cogwright-cli: " << refusedText(path, refusal) << "\n";
    return 1;
  }
  std::cout << documentText(read->document);
  // Output errors may surface only at the flush, so the status waits for it.
  return std::cout.flush() ? 0 : 1;
}

}  // namespace cw::cli
