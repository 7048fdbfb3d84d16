// Reading and writing the view kept with a document.
#include "core/model/view_state_json.h"

#include <cmath>

#include "core/common/numbers.h"

namespace cw {
namespace {

// For example, 1234.56789 is stored as 1234.568.
Json rounded(double x) { return Json(roundSignificant(x, 7)); }

// A missing key, a value of another type (a number written as a string included) and a non-finite
// number all give none, so callers need a single test.
std::optional<double> finite(const Json& record, const char* key) {
  auto it = record.find(key);
  if (it == record.end() || !it->is_number()) return std::nullopt;
  const double x = it->get<double>();
  return std::isfinite(x) ? std::optional<double>(x) : std::nullopt;
}

// The array must have exactly N elements, and one bad element refuses the whole point; a half-read
// centre or target is not returned.
template <std::size_t N>
std::optional<std::array<double, N>> point(const Json& record, const char* key) {
  auto it = record.find(key);
  if (it == record.end() || !it->is_array() || it->size() != N) return std::nullopt;
  std::array<double, N> out{};
  for (std::size_t i = 0; i < N; ++i) {
    const Json& v = (*it)[i];
    if (!v.is_number() || !std::isfinite(v.get<double>())) return std::nullopt;
    out[i] = v.get<double>();
  }
  return out;
}

}  // namespace

Json viewStateToJson(const ViewState& view) {
  Json out = Json::object();
  // readViewState accepts just these two words, so a change here has to be made there too.
  out["mode"] = view.mode == ViewMode::Solid ? "3d" : "2d";
  Json v2 = Json::object();
  v2["c"] = Json::array({rounded(view.c[0]), rounded(view.c[1])});
  v2["k"] = rounded(view.k);
  out["v2"] = v2;
  // The key is left out when there is no orbit, and reading then leaves v3 empty again.
  if (view.v3) {
    Json v3 = Json::object();
    v3["t"] = Json::array({rounded(view.v3->t[0]), rounded(view.v3->t[1]), rounded(view.v3->t[2])});
    v3["y"] = rounded(view.v3->y);
    v3["p"] = rounded(view.v3->p);
    v3["d"] = rounded(view.v3->d);
    out["v3"] = v3;
  }
  return out;
}

// The mode and the 2D part are required, and any fault in them refuses the whole view. The orbit
// is optional, so a fault there costs the orbit alone.
std::optional<ViewState> readViewState(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  ViewState view;
  auto mode = value.find("mode");
  if (mode == value.end() || !mode->is_string()) return std::nullopt;
  if (*mode == "3d") {
    // "2d" needs no assignment because a new ViewState starts as Flat; any other word is refused.
    view.mode = ViewMode::Solid;
  } else if (*mode != "2d") {
    return std::nullopt;
  }
  auto v2 = value.find("v2");
  if (v2 == value.end() || !v2->is_object()) return std::nullopt;
  const auto c = point<2>(*v2, "c");
  const auto k = finite(*v2, "k");
  // A scale of 0 or less would show no area of the stage. The limit for coordinates serves as the
  // upper bound of the scale as well.
  if (!c || !k || *k <= 0 || *k > kMaxViewCoordinate) return std::nullopt;
  if (std::fabs((*c)[0]) > kMaxViewCoordinate || std::fabs((*c)[1]) > kMaxViewCoordinate)
    return std::nullopt;
  view.c = *c;
  view.k = *k;
  auto v3 = value.find("v3");
  if (v3 != value.end() && v3->is_object()) {
    const auto t = point<3>(*v3, "t");
    const auto y = finite(*v3, "y");
    const auto p = finite(*v3, "p");
    const auto d = finite(*v3, "d");
    // All four parts must be present, or the orbit is dropped. A "3d" view without an orbit is
    // still returned, so callers must expect Solid with an empty v3.
    if (t && y && p && d) view.v3 = OrbitView{*t, *y, *p, *d};
  }
  return view;
}

}  // namespace cw
