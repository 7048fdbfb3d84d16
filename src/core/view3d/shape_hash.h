// The identity of what a mesh or a decoration is built from, as a 64-bit hash of its numbers.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "core/geometry/bezier.h"
#include "core/geometry/chain_geometry.h"

namespace cw {

// FNV-1a over the numbers' bits; -0 and 0 are one value, as is every NaN.
class ShapeHasher final {
 public:
  void add(double v) {
    if (v == 0) v = 0;
    if (std::isnan(v)) v = std::numeric_limits<double>::quiet_NaN();
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    addBits(bits);
  }
  void add(int v) { addBits(static_cast<std::uint64_t>(static_cast<std::int64_t>(v))); }
  void add(bool v) { addBits(v ? 1 : 0); }
  void add(const Point& p) {
    add(p.x);
    add(p.y);
  }
  void add(const std::vector<Bezier>& loop) {
    add(static_cast<int>(loop.size()));
    for (const Bezier& b : loop) {
      add(b.p0);
      add(b.p1);
      add(b.p2);
      add(b.p3);
    }
  }
  void add(const std::vector<std::vector<Bezier>>& loops) {
    add(static_cast<int>(loops.size()));
    for (const auto& loop : loops) add(loop);
  }
  void add(const std::optional<double>& v) {
    add(v.has_value());
    if (v) add(*v);
  }
  void add(const ChainSpec& c) {
    for (const double v : {c.p, c.d1, c.hOuter, c.hInner, c.pin, c.b1, c.t}) add(v);
  }
  void addText(std::string_view text) {
    add(static_cast<int>(text.size()));
    for (const char c : text) addBits(static_cast<unsigned char>(c));
  }
  void addKey(std::uint64_t key) { addBits(key); }
  std::uint64_t value() const { return h_; }

 private:
  void addBits(std::uint64_t bits) {
    for (int i = 0; i < 8; ++i) {
      h_ ^= (bits >> (8 * i)) & 0xff;
      h_ *= 0x100000001b3ULL;
    }
  }
  std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

}  // namespace cw
