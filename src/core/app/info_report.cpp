// The info report: the solution's numbers with the findings' words.
#include "core/app/info_report.h"

#include "core/app/warnings.h"
#include "core/sim/report.h"

namespace cw {

// Extends solutionReport with two objects keyed by object id as text, one holding the warning
// texts and one the finding keys. One loop over geo.findings fills both, so an id listed in one is
// listed in the other.
Json infoReport(const Document& doc, const Solution& geo, const Kinematics& kin) {
  Json report = solutionReport(doc, geo, kin);
  Json texts = Json::object(), kinds = Json::object();
  for (const auto& [id, findings] : geo.findings) {
    Json t = Json::array(), k = Json::array();
    for (const std::string& text : warningTexts(doc, geo, id)) t.push_back(text);
    for (const Finding& finding : findings) k.push_back(findingKey(finding.kind));
    appendNew(texts, std::to_string(id), std::move(t));
    appendNew(kinds, std::to_string(id), std::move(k));
  }
  report["warnings"] = std::move(texts);
  report["warningKinds"] = std::move(kinds);
  return report;
}

}  // namespace cw
