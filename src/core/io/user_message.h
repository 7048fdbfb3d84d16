// A message the host shows the user: a title and a text.
#pragma once

#include <string>

namespace cw {

struct UserMessage {
  std::string title;
  std::string text;
  bool operator==(const UserMessage&) const = default;
};

}  // namespace cw
