// Which object types may hang on which, and how.
#pragma once

#include <optional>
#include <vector>

#include "core/model/enums.h"

namespace cw {

// The allowed connections of a child type on a parent type, in table order.
std::vector<Connection> allowedConnections(ObjectType parent, ObjectType child);

// The wanted connection when given and allowed, else mesh when allowed, else the first
// allowed one, else none.
std::optional<Connection> defaultConnection(ObjectType parent, ObjectType child,
                                            std::optional<Connection> wanted = std::nullopt);

}  // namespace cw
