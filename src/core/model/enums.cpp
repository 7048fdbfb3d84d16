// Key words and display names of the document's enumerated values.
#include "core/model/enums.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace cw {
namespace {

// E does not appear in the aliased type, so Words<Theme, 3> and Words<HubSide, 3> are the same
// type to the compiler. Nothing checks that a table is used with its own enum; keyOf and parseKey
// make that pairing by hand.
template <typename E, std::size_t K>
using Words = std::array<std::string_view, K>;

// In each table a word's position is its enumerator's value, so the order must match the enum
// declaration. Swapping two words would make existing documents read back as the wrong value
// without any error. A count larger than the list leaves empty words at the end, while a smaller
// one does not compile.
constexpr Words<ObjectType, 6> kTypeKeys = {"gear",      "internal", "rack",
                                            "planetary", "chain",    "belt"};
constexpr Words<Connection, 2> kConnectionKeys = {"mesh", "axle"};
constexpr Words<UnitSystem, 2> kUnitKeys = {"metric", "imperial"};
constexpr Words<Theme, 3> kThemeKeys = {"light", "blueprint", "dark"};
constexpr Words<Visibility, 3> kVisibilityKeys = {"all", "level", "object"};
constexpr Words<Projection, 2> kProjectionKeys = {"axonometric", "perspective"};
constexpr Words<HelixForm, 4> kFormKeys = {"spur", "helical", "double", "herringbone"};
constexpr Words<Hand, 2> kHandKeys = {"right", "left"};
constexpr Words<RackDisplay, 3> kDisplayKeys = {"fade", "cut", "length"};
constexpr Words<HoleType, 8> kHoleKeys = {"none",   "round", "dflat",  "doubleD",
                                          "keyway", "hex",   "square", "nutTrap"};
constexpr Words<HubSide, 3> kSideKeys = {"none", "one", "both"};
constexpr Words<Member, 3> kMemberKeys = {"sun", "carrier", "ring"};
constexpr Words<Role, 4> kRoleKeys = {"input", "output", "fixed", "input2"};
constexpr Words<LoadMode, 2> kLoadKeys = {"torque", "power"};

// Scans for an exact, case-sensitive match and turns the index back into the enumerator: "rack" in
// kTypeKeys is found at i = 2, which is ObjectType::Rack, while "Rack" gives nullopt. E cannot be
// deduced from the arguments, so callers have to name it.
template <typename E, std::size_t K>
std::optional<E> find(const std::array<std::string_view, K>& words, std::string_view text) {
  for (std::size_t i = 0; i < K; ++i) {
    if (words[i] == text) return static_cast<E>(i);
  }
  return std::nullopt;
}

// The reverse of find, also used for the display names. A value outside the table gives an empty
// view instead of reading past the array.
template <typename E, std::size_t K>
std::string_view at(const std::array<std::string_view, K>& words, E v) {
  // A negative value becomes a very large unsigned one here, so the single test against K covers
  // both ends.
  auto i = static_cast<std::size_t>(v);
  return i < K ? words[i] : std::string_view{};
}

}  // namespace

// One overload per enum, so generic code such as wordJson can call keyOf(v) and get the right
// table. The views point at string literals and stay valid for the whole run.
std::string_view keyOf(ObjectType v) { return at(kTypeKeys, v); }
std::string_view keyOf(Connection v) { return at(kConnectionKeys, v); }
std::string_view keyOf(UnitSystem v) { return at(kUnitKeys, v); }
std::string_view keyOf(Theme v) { return at(kThemeKeys, v); }
std::string_view keyOf(Visibility v) { return at(kVisibilityKeys, v); }
std::string_view keyOf(Projection v) { return at(kProjectionKeys, v); }
std::string_view keyOf(HelixForm v) { return at(kFormKeys, v); }
std::string_view keyOf(Hand v) { return at(kHandKeys, v); }
std::string_view keyOf(RackDisplay v) { return at(kDisplayKeys, v); }
std::string_view keyOf(HoleType v) { return at(kHoleKeys, v); }
std::string_view keyOf(HubSide v) { return at(kSideKeys, v); }
std::string_view keyOf(Member v) { return at(kMemberKeys, v); }
std::string_view keyOf(Role v) { return at(kRoleKeys, v); }
std::string_view keyOf(LoadMode v) { return at(kLoadKeys, v); }

// The target enum appears only in the return type, so overloads cannot tell these apart and each
// enum has its own specialisation. The general template has no body: a new enum used in a field
// table needs one here too. WordField relies on nullopt to notice an unknown word and keep it.
template <>
std::optional<ObjectType> parseKey<ObjectType>(std::string_view t) {
  return find<ObjectType>(kTypeKeys, t);
}
template <>
std::optional<Connection> parseKey<Connection>(std::string_view t) {
  return find<Connection>(kConnectionKeys, t);
}
template <>
std::optional<UnitSystem> parseKey<UnitSystem>(std::string_view t) {
  return find<UnitSystem>(kUnitKeys, t);
}
template <>
std::optional<Theme> parseKey<Theme>(std::string_view t) {
  return find<Theme>(kThemeKeys, t);
}
template <>
std::optional<Visibility> parseKey<Visibility>(std::string_view t) {
  return find<Visibility>(kVisibilityKeys, t);
}
template <>
std::optional<Projection> parseKey<Projection>(std::string_view t) {
  return find<Projection>(kProjectionKeys, t);
}
template <>
std::optional<HelixForm> parseKey<HelixForm>(std::string_view t) {
  return find<HelixForm>(kFormKeys, t);
}
template <>
std::optional<Hand> parseKey<Hand>(std::string_view t) {
  return find<Hand>(kHandKeys, t);
}
template <>
std::optional<RackDisplay> parseKey<RackDisplay>(std::string_view t) {
  return find<RackDisplay>(kDisplayKeys, t);
}
template <>
std::optional<HoleType> parseKey<HoleType>(std::string_view t) {
  return find<HoleType>(kHoleKeys, t);
}
template <>
std::optional<HubSide> parseKey<HubSide>(std::string_view t) {
  return find<HubSide>(kSideKeys, t);
}
template <>
std::optional<Member> parseKey<Member>(std::string_view t) {
  return find<Member>(kMemberKeys, t);
}
// Takes the stored word "input2", not the display name "Drive".
template <>
std::optional<Role> parseKey<Role>(std::string_view t) {
  return find<Role>(kRoleKeys, t);
}
template <>
std::optional<LoadMode> parseKey<LoadMode>(std::string_view t) {
  return find<LoadMode>(kLoadKeys, t);
}

// Indexed by enumerator like the key tables, so a new type needs an entry in both, at the same
// position.
std::string_view typeName(ObjectType type) {
  static constexpr std::array<std::string_view, 6> names = {"Spur Gear",       "Internal Gear",
                                                            "Rack Gear",       "Planetary Gear Set",
                                                            "Chain Wheel Set", "Belt Wheel Set"};
  return at(names, type);
}

std::string_view memberName(Member member) {
  static constexpr std::array<std::string_view, 3> names = {"Sun Gear", "Planet Carrier",
                                                            "Ring Gear"};
  return at(names, member);
}

std::string_view helixFormName(HelixForm form) {
  static constexpr std::array<std::string_view, 4> names = {"Spur", "Helical", "Double helical",
                                                            "Herringbone"};
  return at(names, form);
}

// Role::Input2 has value 3 and so shows as "Drive".
std::string_view roleName(Role role) {
  static constexpr std::array<std::string_view, 4> names = {"Input", "Output", "Fixed", "Drive"};
  return at(names, role);
}

std::string_view holeTypeLabel(HoleType type) {
  static constexpr std::array<std::string_view, 8> names = {"None",
                                                            "Round",
                                                            "D-flat",
                                                            "Double-D",
                                                            "Keyway (DIN 6885)",
                                                            "Hex",
                                                            "Square",
                                                            "Nut traps (ISO 4032)"};
  return at(names, type);
}

// Compares characters, not pointers, and needs the whole name in its exact case: "06B" is found,
// "06b" is not.
bool isChainType(std::string_view text) {
  return std::find(std::begin(kChainTypes), std::end(kChainTypes), text) != std::end(kChainTypes);
}

// No prefix matching: "T5" is found, "T" is not.
bool isBeltType(std::string_view text) {
  return std::find(std::begin(kBeltTypes), std::end(kBeltTypes), text) != std::end(kBeltTypes);
}

}  // namespace cw
