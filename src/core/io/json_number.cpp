// Shortest round-trip digits by exact integer arithmetic (the free-format digit generation
// of Steele & White as refined by Burger & Dybvig), so the text never depends on a C
// library's formatting or locale.
#include "core/io/json_number.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/common/numbers.h"

namespace cw {
namespace {

// A non-negative integer in base 2^32, least significant limb first, no leading zero limbs.
class BigInt {
 public:
  explicit BigInt(std::uint64_t v = 0) {
    while (v > 0) {
      limbs_.push_back(static_cast<std::uint32_t>(v));
      v >>= 32;
    }
  }

  void multiply(std::uint32_t m) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t p = static_cast<std::uint64_t>(limb) * m + carry;
      limb = static_cast<std::uint32_t>(p);
      carry = p >> 32;
    }
    if (carry > 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }

  void multiplyPow10(int k) {
    for (; k >= 9; k -= 9) multiply(1000000000u);
    for (; k > 0; --k) multiply(10u);
  }

  void shiftLeft(int bits) {
    if (limbs_.empty()) return;
    const std::size_t whole = static_cast<std::size_t>(bits / 32);
    const int rest = bits % 32;
    if (rest > 0) {
      std::uint32_t carry = 0;
      for (std::uint32_t& limb : limbs_) {
        const std::uint32_t next = limb >> (32 - rest);
        limb = (limb << rest) | carry;
        carry = next;
      }
      if (carry > 0) limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), whole, 0u);
  }

  void add(const BigInt& other) {
    if (limbs_.size() < other.limbs_.size()) limbs_.resize(other.limbs_.size(), 0u);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      const std::uint64_t s = static_cast<std::uint64_t>(limbs_[i]) +
                              (i < other.limbs_.size() ? other.limbs_[i] : 0u) + carry;
      limbs_[i] = static_cast<std::uint32_t>(s);
      carry = s >> 32;
    }
    if (carry > 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }

  // Requires *this >= other.
  void subtract(const BigInt& other) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      std::int64_t d = static_cast<std::int64_t>(limbs_[i]) -
                       (i < other.limbs_.size() ? other.limbs_[i] : 0u) - borrow;
      borrow = d < 0 ? 1 : 0;
      if (d < 0) d += static_cast<std::int64_t>(1) << 32;
      limbs_[i] = static_cast<std::uint32_t>(d);
    }
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  friend int compare(const BigInt& a, const BigInt& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;)
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    return 0;
  }

  friend BigInt operator+(BigInt a, const BigInt& b) {
    a.add(b);
    return a;
  }

 private:
  std::vector<std::uint32_t> limbs_;
};

struct Decimal {
  std::string digits;  // no leading or trailing zero
  int point = 0;       // value = 0.digits × 10^point
};

// The shortest digits of a positive finite x.
Decimal shortestDigits(double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const std::uint64_t f = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  const int e = biased == 0 ? -1074 : biased - 1075;
  // Round-half-even readers accept the interval's ends when the significand is even.
  const bool even = (f & 1) == 0;
  // At a power of two the next lower double is half as far away as the next higher one.
  const bool closer = fraction == 0 && biased > 1;

  // x = r / s, the half-gaps to the neighbours are mPlus / s and mMinus / s.
  BigInt r(f), s(1), mPlus(1), mMinus(1);
  if (e >= 0) {
    r.shiftLeft(e + (closer ? 2 : 1));
    s = BigInt(closer ? 4 : 2);
    mPlus.shiftLeft(e + (closer ? 1 : 0));
    mMinus.shiftLeft(e);
  } else {
    r.shiftLeft(closer ? 2 : 1);
    s.shiftLeft(-e + (closer ? 2 : 1));
    mPlus = BigInt(closer ? 2 : 1);
  }

  int k = static_cast<int>(std::ceil(std::log10(x) - 1e-10));
  if (k >= 0) {
    s.multiplyPow10(k);
  } else {
    r.multiplyPow10(-k);
    mPlus.multiplyPow10(-k);
    mMinus.multiplyPow10(-k);
  }
  const auto reachesHigh = [&](const BigInt& rr, const BigInt& ss) {
    const int c = compare(rr + mPlus, ss);
    return even ? c >= 0 : c > 0;
  };
  // The estimate from the logarithm may be one off either way.
  while (reachesHigh(r, s)) {
    s.multiply(10);
    ++k;
  }
  for (;;) {
    BigInt r10 = r, m10 = mPlus;
    r10.multiply(10);
    m10.multiply(10);
    const int c = compare(r10 + m10, s);
    if (even ? c >= 0 : c > 0) break;
    r = r10;
    mPlus = m10;
    mMinus.multiply(10);
    --k;
  }

  Decimal out;
  out.point = k;
  for (;;) {
    r.multiply(10);
    mPlus.multiply(10);
    mMinus.multiply(10);
    int digit = 0;
    while (compare(r, s) >= 0) {
      r.subtract(s);
      ++digit;
    }
    const int low = compare(r, mMinus);
    const bool tc1 = even ? low <= 0 : low < 0;
    const bool tc2 = reachesHigh(r, s);
    if (!tc1 && !tc2) {
      out.digits += static_cast<char>('0' + digit);
      continue;
    }
    if (tc1 && tc2) {
      BigInt twice = r;
      twice.multiply(2);
      const int c = compare(twice, s);
      if (c > 0 || (c == 0 && digit % 2 == 1)) ++digit;
    } else if (tc2) {
      ++digit;
    }
    out.digits += static_cast<char>('0' + digit);
    break;
  }
  while (out.digits.size() > 1 && out.digits.back() == '0') out.digits.pop_back();
  return out;
}

}  // namespace

std::string jsonNumberText(double x) {
  if (!std::isfinite(x)) return "null";
  if (x == 0) return "0";
  const std::string sign = x < 0 ? "-" : "";
  const double a = std::fabs(x);
  // Whole numbers a double holds exactly need no digit search.
  if (a < 9007199254740992.0 && std::trunc(a) == a)
    return sign + integerText(static_cast<std::uint64_t>(a));

  const Decimal d = shortestDigits(a);
  const int k = static_cast<int>(d.digits.size());
  const int n = d.point;
  std::string out = sign;
  if (k <= n && n <= 21) {
    out += d.digits;
    out.append(static_cast<std::size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    out += d.digits.substr(0, static_cast<std::size_t>(n));
    out += '.';
    out += d.digits.substr(static_cast<std::size_t>(n));
  } else if (-6 < n && n <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-n), '0');
    out += d.digits;
  } else {
    out += d.digits[0];
    if (k > 1) {
      out += '.';
      out += d.digits.substr(1);
    }
    const int exponent = n - 1;
    out += exponent < 0 ? "e-" : "e+";
    out += integerText(static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent));
  }
  return out;
}

}  // namespace cw
