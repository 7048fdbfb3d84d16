// Small trains built with the editing rules, and a solve of them, for the simulation tests.
#pragma once

#include <string>
#include <vector>

#include "core/geometry/geometry_cache.h"
#include "core/model/document.h"
#include "core/model/train_edit.h"
#include "core/sim/kinematics.h"
#include "core/sim/solve_geometry.h"

namespace cw::testing {

struct Solved {
  GeometryCache cache;
  Solution geo;
  Kinematics kin;
};

// Solves the document and walks it with default options.
inline void solve(const Document& doc, Solved& out, const KinematicsOptions& options = {}) {
  out.geo = solveGeometry(doc, out.cache);
  out.kin = solveKinematics(doc, out.geo, options);
}

// Adds a child of the given type to `parent` with the connection and angle given.
inline int addChild(Document& doc, int parent, ObjectType type, Connection connection,
                    double angle = 0) {
  const int id = *addChildObject(doc, parent, type);
  setConnection(doc, id, connection);
  doc.objects.at(id).angle = angle;
  return id;
}

// The keys of an object's findings in the order found ("undercut", …); empty for none.
inline std::vector<std::string> findingKeys(const Solution& sol, int id) {
  std::vector<std::string> keys;
  if (auto it = sol.findings.find(id); it != sol.findings.end())
    for (const Finding& f : it->second) keys.push_back(findingKey(f.kind));
  return keys;
}

}  // namespace cw::testing
