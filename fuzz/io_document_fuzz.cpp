// Feeds arbitrary bytes to the document file reader; whatever it accepts must write a file
// text that reads back to the same document and writes the same text again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/io/document_file.h"

#include "fuzz_checks.h"

namespace {

using cw::fuzz::check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto read = cw::readDocumentText(text);
  if (!read) return 0;
  check(!read->fromCW2);
  const std::string written = cw::documentText(read->document);
  const auto again = cw::readDocumentText(written);
  check(again.has_value());
  check(again->document == read->document);
  check(cw::documentText(again->document) == written);
  return 0;
}
