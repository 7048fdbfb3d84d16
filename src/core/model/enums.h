// Enumerated values of the document and their exact key words in files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/common/kinds.h"

namespace cw {

enum class ObjectType { Gear, Internal, Rack, Planetary, Chain, Belt };
enum class Connection { Mesh, Axle };
enum class Theme { Light, Blueprint, Dark };
enum class Visibility { All, Level, Object };
enum class Projection { Axonometric, Perspective };
enum class HelixForm { Spur, Helical, Double, Herringbone };
enum class Hand { Right, Left };
enum class Member { Sun, Carrier, Ring };
enum class Role { Input, Output, Fixed, Input2 };
enum class LoadMode { Torque, Power };

// Every type in type-bar order; every planetary member in its fixed order.
inline constexpr ObjectType kObjectTypes[] = {ObjectType::Gear,  ObjectType::Internal,
                                              ObjectType::Rack,  ObjectType::Planetary,
                                              ObjectType::Chain, ObjectType::Belt};
inline constexpr Member kMembers[] = {Member::Sun, Member::Carrier, Member::Ring};

// Key words as written in documents ("gear", "mesh", "nutTrap", …).
std::string_view keyOf(ObjectType v);
std::string_view keyOf(Connection v);
std::string_view keyOf(UnitSystem v);
std::string_view keyOf(Theme v);
std::string_view keyOf(Visibility v);
std::string_view keyOf(Projection v);
std::string_view keyOf(HelixForm v);
std::string_view keyOf(Hand v);
std::string_view keyOf(RackDisplay v);
std::string_view keyOf(HoleType v);
std::string_view keyOf(HubSide v);
std::string_view keyOf(Member v);
std::string_view keyOf(Role v);
std::string_view keyOf(LoadMode v);

// Reading a key word; nullopt for anything that is not one of the enumerated words.
template <typename E>
std::optional<E> parseKey(std::string_view text);
// Defined for these, in enums.cpp.
template <>
std::optional<ObjectType> parseKey<ObjectType>(std::string_view text);
template <>
std::optional<Connection> parseKey<Connection>(std::string_view text);
template <>
std::optional<UnitSystem> parseKey<UnitSystem>(std::string_view text);
template <>
std::optional<Theme> parseKey<Theme>(std::string_view text);
template <>
std::optional<Visibility> parseKey<Visibility>(std::string_view text);
template <>
std::optional<Projection> parseKey<Projection>(std::string_view text);
template <>
std::optional<HelixForm> parseKey<HelixForm>(std::string_view text);
template <>
std::optional<Hand> parseKey<Hand>(std::string_view text);
template <>
std::optional<RackDisplay> parseKey<RackDisplay>(std::string_view text);
template <>
std::optional<HoleType> parseKey<HoleType>(std::string_view text);
template <>
std::optional<HubSide> parseKey<HubSide>(std::string_view text);
template <>
std::optional<Member> parseKey<Member>(std::string_view text);
template <>
std::optional<Role> parseKey<Role>(std::string_view text);
template <>
std::optional<LoadMode> parseKey<LoadMode>(std::string_view text);

// "Spur Gear", "Internal Gear", … as shown in the type bar and in refusal texts.
std::string_view typeName(ObjectType type);
// "Sun Gear", "Planet Carrier", "Ring Gear".
std::string_view memberName(Member member);
// "Input", "Output", "Fixed", "Drive".
std::string_view roleName(Role role);
// "Spur", "Helical", "Double helical", "Herringbone".
std::string_view helixFormName(HelixForm form);
// "None", "Round", "D-flat", … as the hole type list shows them.
std::string_view holeTypeLabel(HoleType type);

inline bool isMeshable(ObjectType t) {
  return t == ObjectType::Gear || t == ObjectType::Internal || t == ObjectType::Rack;
}
inline bool isWheelSet(ObjectType t) { return t == ObjectType::Chain || t == ObjectType::Belt; }
inline bool isHeldRole(Role r) { return r == Role::Fixed || r == Role::Input2; }

// The chain and belt kinds a set may name.
inline constexpr std::string_view kChainTypes[] = {"04C", "05B", "06B", "06C", "08A",
                                                   "08B", "10A", "12A", "16A"};
inline constexpr std::string_view kBeltTypes[] = {"GT2_2", "GT2_3", "HTD3M", "HTD5M",
                                                  "HTD8M", "T5",    "T10",   "FLAT"};
bool isChainType(std::string_view text);
bool isBeltType(std::string_view text);

}  // namespace cw
