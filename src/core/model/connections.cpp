// The connection table between parent and child types.
#include "core/model/connections.h"

#include <algorithm>

namespace cw {

// Answers from a fixed table which connections a child type may have on a parent type, and picks
// one of them. defaultConnection asks allowedConnections each time, so a change to the table
// reaches both; an empty list means the pair cannot be joined.
std::vector<Connection> allowedConnections(ObjectType parent, ObjectType child) {
  using T = ObjectType;
  const bool childIsSet = child == T::Planetary || isWheelSet(child);
  switch (parent) {
    case T::Gear:
      if (child == T::Gear || child == T::Internal) return {Connection::Axle, Connection::Mesh};
      if (child == T::Rack) return {Connection::Mesh};
      return {Connection::Axle};
    case T::Internal:
      if (child == T::Gear) return {Connection::Axle, Connection::Mesh};
      if (child == T::Rack) return {};
      return {Connection::Axle};
    case T::Rack:
      if (child == T::Gear) return {Connection::Mesh};
      return {};
    case T::Planetary:
    case T::Chain:
    case T::Belt:
      if (child == T::Gear || child == T::Internal || childIsSet) return {Connection::Axle};
      return {};
  }
  // Reached only by a value outside the enum.
  return {};
}

std::optional<Connection> defaultConnection(ObjectType parent, ObjectType child,
                                            std::optional<Connection> wanted) {
  const std::vector<Connection> allowed = allowedConnections(parent, child);
  auto has = [&](Connection c) {
    return std::find(allowed.begin(), allowed.end(), c) != allowed.end();
  };
  if (wanted && has(*wanted)) return wanted;
  // Asked before front(), because the table lists Axle first: a gear on a gear would otherwise
  // default to Axle.
  if (has(Connection::Mesh)) return Connection::Mesh;
  if (!allowed.empty()) return allowed.front();
  return std::nullopt;
}

}  // namespace cw
