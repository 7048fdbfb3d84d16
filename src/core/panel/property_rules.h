// The arithmetic behind the object property rows: module steps, the no-undercut button, the
// suggested screw circle and the teeth and pitch-diameter edits.
#pragma once

#include <optional>

#include "core/model/document.h"

namespace cw {

// The helix angle β of an object whose teeth are not spur, else 0.
double helixBeta(const TrainObject& object);

// The module one step up (`direction` +1) or down. Metric steps the module itself; imperial
// steps the diametral pitch 25.4 ÷ module, a step up meaning a smaller pitch (a larger module).
double moduleStep(double module, int direction, bool imperial);

// The profile shift that just avoids undercut for N teeth at the normal pressure angle and
// helix angle β, rounded to 3 decimals.
double noUndercutShiftFor(int N, double pressureAngle, double beta);

// Where a new bolt circle fits: between `lo` and `hi` (hole edges), centred, at most 3 mm.
struct ScrewSuggestion {
  double lo = 0;
  double hi = 0;
  double r = 0;
  double d = 0;
};

// `outer` is the radius the holes must stay inside (a gear's root circle, a ring's outer rim),
// `centreHole` the centre hole's radius (0 without one) and `innerEdge` a ring's inner edge
// (its root circle), none for a wheel.
ScrewSuggestion suggestScrewCircle(double module, double outer, double centreHole,
                                   std::optional<double> innerEdge);

// A new count of screw holes: the diameter shrinks to the suggestion when larger, and the
// radius is kept only while holes of that diameter stay inside the suggestion's band.
ScrewCircle withScrewCount(ScrewCircle screws, int count, const ScrewSuggestion& suggestion);

// The module that keeps the pitch diameter of an N-tooth wheel when its teeth become `newN`.
double moduleKeepingDiameter(double module, int N, int newN);

// A chain wheel's hub once a side is chosen: a diameter not above 0 becomes
// 2·min(rMax, max(rMin + 2, 1.8·rMin)) rounded to 0.5 mm but not above 2·rMax, and a width
// not above the toothed body becomes max(body, the chain's width over the plates) rounded up
// to 0.5 mm; set values stay.
Hub hubWithSide(Hub hub, HubSide side, double rMin, double rMax, double body,
                double widthOverPlates);

// A planetary set's teeth after an edit. A new sun or planet count carries the ring along to
// sun + 2 × planet, held to the ring's largest 400 teeth (the set then warns that the ring
// breaks the rule). A new ring count carries the sun to ring − 2 × planet; refused (false)
// when that sun would leave its 4 to 300 teeth.
void setPlanetarySunTeeth(PlanetaryRecord& set, int sunN);
void setPlanetaryPlanetTeeth(PlanetaryRecord& set, int planetN);
bool setPlanetaryRingTeeth(PlanetaryRecord& set, int ringN);

}  // namespace cw
