// Small solved trains for the export tests, and readers for what the writers produce.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/geometry/geometry_cache.h"
#include "core/io/export_parts.h"
#include "core/model/document.h"
#include "core/sim/kinematics.h"
#include "core/sim/solution.h"

namespace cw::testing {

// A document solved and walked, with the drive angles of its pose.
struct SolvedTrain {
  Document doc;
  GeometryCache cache;
  Solution geo;
  Kinematics kin;
  std::vector<double> thetas;

  explicit SolvedTrain(Document d);
  void solve();
  ExportSource source() const { return {&doc, &geo, &kin, thetas}; }
};

// The starting gear with a second default gear meshing with it.
Document defaultPair();

// Every value of an XML attribute in the text, in order of appearance.
std::vector<std::string> attributeValues(const std::string& xml, const std::string& name);

// One element's attributes (the first element of that tag and id, or of that tag).
std::map<std::string, std::string> elementAttributes(const std::string& xml, const std::string& tag,
                                                     const std::string& id = "");

int countOf(const std::string& text, const std::string& piece);

// DXF group code and value pairs.
std::vector<std::pair<int, std::string>> dxfPairs(const std::string& text);

}  // namespace cw::testing
