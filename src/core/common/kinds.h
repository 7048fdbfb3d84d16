// Kinds that the document, the geometry and the editor all speak of: one enum each, so no
// layer translates another's words or strings.
#pragma once

namespace cw {

enum class UnitSystem { Metric, Imperial };
// How a rack is shown: faded beyond its window, cut at it, or a set number of teeth.
enum class RackDisplay { Fade, Cut, Length };
// The shapes a centre hole can take.
enum class HoleType { None, Round, DFlat, DoubleD, Keyway, Hex, Square, NutTrap };
// The sides of a chain wheel a hub stands out on.
enum class HubSide { None, One, Both };

}  // namespace cw
