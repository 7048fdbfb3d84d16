// Trains and readers shared by the export tests.
#include "io_fixtures.h"

#include "core/model/train_edit.h"
#include "core/sim/solve_geometry.h"

namespace cw::testing {

SolvedTrain::SolvedTrain(Document d) : doc(std::move(d)) { solve(); }

// Kinematics are worked out from the geometry, so the geometry must come first. The angles go back
// to one zero per drive, so a test sets its pose after this call. Later edits to doc do not reach
// geo or kin until it runs again.
void SolvedTrain::solve() {
  geo = solveGeometry(doc, cache);
  kin = solveKinematics(doc, geo);
  thetas.assign(doc.drives.size(), 0.0);
}

Document defaultPair() {
  Document doc = createDocument();
  const int id = *addChildObject(doc, 1, ObjectType::Gear);
  setConnection(doc, id, Connection::Mesh);
  return doc;
}

std::vector<std::string> attributeValues(const std::string& xml, const std::string& name) {
  std::vector<std::string> out;
  // The leading space makes the name match whole: asking for x does not find cx.
  const std::string key = " " + name + "=\"";
  for (std::size_t at = xml.find(key); at != std::string::npos; at = xml.find(key, at + 1)) {
    const std::size_t start = at + key.size();
    out.push_back(xml.substr(start, xml.find('"', start) - start));
  }
  return out;
}

std::map<std::string, std::string> elementAttributes(const std::string& xml, const std::string& tag,
                                                     const std::string& id) {
  std::map<std::string, std::string> out;
  // With an id, the match needs id to be the element's first attribute.
  const std::string open = "<" + tag + (id.empty() ? "" : " id=\"" + id + "\"");
  const std::size_t at = xml.find(open);
  if (at == std::string::npos) return out;
  const std::string element = xml.substr(at, xml.find('>', at) - at);
  std::size_t pos = 0;
  while ((pos = element.find('=', pos)) != std::string::npos) {
    // The name runs back to the nearest space and the value starts two characters on, past the
    // equals sign and the opening quote. In r="5" this gives r and 5.
    const std::size_t nameStart = element.rfind(' ', pos) + 1;
    const std::size_t valueEnd = element.find('"', pos + 2);
    out[element.substr(nameStart, pos - nameStart)] = element.substr(pos + 2, valueEnd - pos - 2);
    // Going on from the closing quote skips any equals sign inside the value.
    pos = valueEnd;
  }
  return out;
}

// Matches do not overlap: aa occurs once in aaa. The piece must not be empty, or the search would
// never advance.
int countOf(const std::string& text, const std::string& piece) {
  int n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos;
       at = text.find(piece, at + piece.size()))
    ++n;
  return n;
}

// Takes two lines at a time, the code as a number and the value as it stands. Reading stops at a
// pair whose line feed is missing, so an unfinished last pair is dropped.
std::vector<std::pair<int, std::string>> dxfPairs(const std::string& text) {
  std::vector<std::pair<int, std::string>> out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t codeEnd = text.find('\n', pos);
    if (codeEnd == std::string::npos) break;
    const std::size_t valueEnd = text.find('\n', codeEnd + 1);
    if (valueEnd == std::string::npos) break;
    out.emplace_back(std::stoi(text.substr(pos, codeEnd - pos)),
                     text.substr(codeEnd + 1, valueEnd - codeEnd - 1));
    pos = valueEnd + 1;
  }
  return out;
}

}  // namespace cw::testing
