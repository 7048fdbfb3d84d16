// Field tables: a record's JSON keys in writing order, each with where its value lives and how
// that value is read and written. One table drives both the reader and the writer of a record,
// so the two cannot drift apart; the tables of the document's records are document_fields.h.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "core/model/document.h"
#include "core/model/json.h"
#include "core/model/value_ranges.h"

namespace cw {

// Specialised once per record: `list`, a tuple of fields; optionally `start` (the record a
// stored record is read over, given what the field held) and `finish` (repairs after reading).
template <typename R>
struct RecordFields;

namespace fields {

// ---- single values ---------------------------------------------------------------------

// A number of the wrong type or not finite gives `fallback`; the rest is clamped into
// [lo, hi]. Whole numbers round halves up.
double readNumber(const Json& v, double fallback, double lo, double hi);
int readInt(const Json& v, int fallback, int lo, int hi);

// Whole numbers as JSON integers, numbers that are not finite as null.
Json num(double x);

// Appends without a look-up: ordered objects search linearly, and a table's keys and the keys
// read from one JSON object are distinct already.
void append(Json& record, std::string_view key, Json value);
// Keeps an unknown key's value (as carried) in a record's `extra`.
void keep(JsonValue& extra, std::string_view key, const Json& value);
// The unknown keys after the known ones; a key the record has written is not repeated.
void appendExtra(Json& out, const JsonValue& extra);
// Puts what a record keeps in the order it is written: the words kept for its own fields in
// table order, then the unknown keys as they were read. The file's order is lost on writing,
// so without this a record read, written and read again would keep the same keys in
// another order and compare unequal to itself.
void orderKept(JsonValue& extra, std::span<const std::string_view> known);

template <typename E>
bool isUnknownWord(const Json& v) {
  return v.is_string() && !parseKey<E>(v.get_ref<const std::string&>());
}

template <typename E>
Json wordJson(E v) {
  return Json(std::string(keyOf(v)));
}

template <typename R>
const R& defaultRecord() {
  static const R value{};
  return value;
}

// ---- field kinds -----------------------------------------------------------------------
// Each kind reads its key's stored value into a record and appends its key and value to a
// record's JSON. Reading is tolerant: a value of the wrong type leaves the field as it was
// (its default), a number out of range is clamped.

template <typename R>
struct IntField {
  const char* key;
  int R::*member;
  ValueRange<int> range;
  void read(R& r, const Json& x) const { r.*member = readInt(x, r.*member, range.min, range.max); }
  void write(Json& out, const R& r) const { append(out, key, Json(r.*member)); }
};

template <typename R>
struct NumberField {
  const char* key;
  double R::*member;
  ValueRange<double> range;
  void read(R& r, const Json& x) const {
    r.*member = readNumber(x, r.*member, range.min, range.max);
  }
  void write(Json& out, const R& r) const { append(out, key, num(r.*member)); }
};

template <typename R>
struct FlagField {
  const char* key;
  bool R::*member;
  void read(R& r, const Json& x) const {
    if (x.is_boolean()) r.*member = x.get<bool>();
  }
  void write(Json& out, const R& r) const { append(out, key, Json(r.*member)); }
};

// Free text, such as a name or a chain type; a type this release does not know is kept as
// stored and solved as its fallback.
template <typename R>
struct TextField {
  const char* key;
  std::string R::*member;
  void read(R& r, const Json& x) const {
    if (x.is_string()) r.*member = x.get<std::string>();
  }
  void write(Json& out, const R& r) const { append(out, key, Json(r.*member)); }
};

// An enumerated word. A word this release does not know (written by a later one, or by hand)
// is kept in the record's `extra` under its key and written back while the field still holds
// the default it was read as; only the solve and the views see the default.
// `extra` is the record's own, or the enclosing record's when the field stands in a flat
// sub-record (FlatRecordField).
template <typename R, typename E>
struct WordField {
  const char* key;
  E R::*member;
  void read(R& r, const Json& x, JsonValue& extra) const {
    if (isUnknownWord<E>(x)) keep(extra, key, x);
    if (x.is_string()) {
      r.*member = parseKey<E>(x.get_ref<const std::string&>()).value_or(r.*member);
    }
  }
  void write(Json& out, const R& r, const JsonValue& extra) const {
    const E v = r.*member;
    const Json& carried = jsonOf(extra);
    if (v == defaultRecord<R>().*member && carried.is_object()) {
      auto it = carried.find(key);
      if (it != carried.end() && isUnknownWord<E>(*it)) {
        append(out, key, *it);
        return;
      }
    }
    append(out, key, wordJson(v));
  }
};

// An enumerated word that may be absent (null); any other value, an unknown word too, is none.
template <typename R, typename E>
struct OptionalWordField {
  const char* key;
  std::optional<E> R::*member;
  void read(R& r, const Json& x) const {
    r.*member = x.is_string() ? parseKey<E>(x.get_ref<const std::string&>()) : std::nullopt;
  }
  void write(Json& out, const R& r) const {
    append(out, key, r.*member ? wordJson(*(r.*member)) : Json(nullptr));
  }
};

// How an optional value that is not set is written.
enum class Unset { Omitted, Null };

// A number that may be unset: null unsets it, a finite number is clamped, anything else leaves
// the field as it was.
template <typename R>
struct NullableField {
  const char* key;
  std::optional<double> R::*member;
  ValueRange<double> range;
  Unset unset;
  void read(R& r, const Json& x) const {
    if (x.is_null()) {
      (r.*member).reset();
    } else if (x.is_number() && std::isfinite(x.get<double>())) {
      r.*member = range.clamp(x.get<double>());
    }
  }
  void write(Json& out, const R& r) const {
    if (r.*member) {
      append(out, key, num(*(r.*member)));
    } else if (unset == Unset::Null) {
      append(out, key, Json(nullptr));
    }
  }
};

// What a stored value of an optional number must be to set it.
enum class SetBy { Number, AnyValue };

// An optional number (int or double) that a stored value sets: clamped when it is a finite
// number, `fallback` when it is anything else (with SetBy::AnyValue) or a number that is not
// finite. Written only when set.
template <typename R, typename T>
struct OptionalNumberField {
  const char* key;
  std::optional<T> R::*member;
  ValueRange<T> range;
  T fallback;
  SetBy setBy;
  void read(R& r, const Json& x) const {
    if (setBy == SetBy::Number && !x.is_number()) return;
    if constexpr (std::is_same_v<T, int>) {
      r.*member = readInt(x, fallback, range.min, range.max);
    } else {
      r.*member = readNumber(x, fallback, range.min, range.max);
    }
  }
  void write(Json& out, const R& r) const {
    if (!(r.*member)) return;
    if constexpr (std::is_same_v<T, int>) {
      append(out, key, Json(*(r.*member)));
    } else {
      append(out, key, num(*(r.*member)));
    }
  }
};

// An optional flag or text, set only by a stored value of its type and written only when set.
template <typename R, typename T>
struct OptionalValueField {
  const char* key;
  std::optional<T> R::*member;
  void read(R& r, const Json& x) const {
    if constexpr (std::is_same_v<T, bool>) {
      if (x.is_boolean()) r.*member = x.get<bool>();
    } else {
      if (x.is_string()) r.*member = x.get<std::string>();
    }
  }
  void write(Json& out, const R& r) const {
    if (r.*member) append(out, key, Json(*(r.*member)));
  }
};

template <typename R>
void readNested(const Json& v, R& field);
template <typename R>
Json recordJson(const R& r);

// A nested record, read over what the field holds; a value that is not a record leaves it.
template <typename R, typename S>
struct RecordField {
  const char* key;
  S R::*member;
  void read(R& r, const Json& x) const { readNested(x, r.*member); }
  void write(Json& out, const R& r) const { append(out, key, recordJson(r.*member)); }
};

// A nested record that may be absent: a stored record sets it (read over the record's
// defaults), anything else leaves it. Written only when set.
template <typename R, typename S>
struct OptionalRecordField {
  const char* key;
  std::optional<S> R::*member;
  void read(R& r, const Json& x) const {
    if (!x.is_object()) return;
    S s{};
    readNested(x, s);
    r.*member = std::move(s);
  }
  void write(Json& out, const R& r) const {
    if (r.*member) append(out, key, recordJson(*(r.*member)));
  }
};

// A fixed number of records stored as a list: each one read over the record at its position;
// a position the list does not reach (or that is not a record) keeps what it held.
template <typename R, typename S, std::size_t N>
struct RecordArrayField {
  const char* key;
  std::array<S, N> R::*member;
  void read(R& r, const Json& x) const {
    if (!x.is_array()) return;
    for (std::size_t i = 0; i < N && i < x.size(); ++i) readNested(x[i], (r.*member)[i]);
  }
  void write(Json& out, const R& r) const {
    Json list = Json::array();
    for (const S& s : r.*member) list.push_back(recordJson(s));
    append(out, key, std::move(list));
  }
};

// A field with a rule of its own. No reader: the key is consumed without being read (written
// from elsewhere, such as an object's id). A writer returning none writes nothing.
template <typename R>
struct CustomField {
  const char* key;
  void (*reader)(R& r, const Json& x);
  std::optional<Json> (*writer)(const R& r);
  void read(R& r, const Json& x) const {
    if (reader) reader(r, x);
  }
  void write(Json& out, const R& r) const {
    if (auto value = writer(r)) append(out, key, std::move(*value));
  }
};

// A sub-record whose keys stand flat among the record's own keys, at this place in its table
// (the view settings within the settings). Unknown words its fields keep go to the enclosing
// record's `extra`, so the record's JSON is as if the sub-record's table stood in its own.
template <typename R, typename S>
struct FlatRecordField {
  using Sub = S;
  S R::*member;
};

template <typename F>
struct IsFlat : std::false_type {};
template <typename R, typename S>
struct IsFlat<FlatRecordField<R, S>> : std::true_type {};

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <typename T>
struct IsArray : std::false_type {};
template <typename T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};

// The tables' vocabulary: a table derives from it and names its fields with these.
struct Kinds {
  static constexpr ValueRange<double> kAnyLength{0, kMaxLength};
  static constexpr ValueRange<double> kAnyMagnitude{-kMaxMagnitude, kMaxMagnitude};

  template <typename R>
  static constexpr IntField<R> integer(const char* key, int R::*m, ValueRange<int> range) {
    return {key, m, range};
  }
  template <typename R>
  static constexpr NumberField<R> number(const char* key, double R::*m, ValueRange<double> range) {
    return {key, m, range};
  }
  // A length in millimetres, at least `least`.
  template <typename R>
  static constexpr NumberField<R> length(const char* key, double R::*m, double least = 0) {
    return {key, m, {least, kMaxLength}};
  }
  // An angle, a position or a speed: any finite number up to kMaxMagnitude either way.
  template <typename R>
  static constexpr NumberField<R> finite(const char* key, double R::*m) {
    return {key, m, kAnyMagnitude};
  }
  // Written as null when unset.
  template <typename R>
  static constexpr NullableField<R> nullable(const char* key, std::optional<double> R::*m,
                                             ValueRange<double> range) {
    return {key, m, range, Unset::Null};
  }
  // Written only when set.
  template <typename R>
  static constexpr NullableField<R> optional(const char* key, std::optional<double> R::*m,
                                             ValueRange<double> range = kAnyLength) {
    return {key, m, range, Unset::Omitted};
  }
  template <typename R, typename T>
  static constexpr OptionalNumberField<R, T> setByNumber(const char* key, std::optional<T> R::*m,
                                                         ValueRange<T> range, T fallback) {
    return {key, m, range, fallback, SetBy::Number};
  }
  // A stored position: finite numbers clamped, anything else the origin.
  template <typename R>
  static constexpr OptionalNumberField<R, double> position(const char* key,
                                                           std::optional<double> R::*m) {
    return {key, m, kAnyMagnitude, 0.0, SetBy::AnyValue};
  }
  // A field whose member's type decides its kind: a flag, a text, an enumerated word, a
  // record, a list of records, or any of these but a number that may be absent. Numbers
  // need their range and take one of the kinds above.
  template <typename R, typename T>
  static constexpr auto field(const char* key, T R::*m) {
    if constexpr (std::is_same_v<T, bool>) {
      return FlagField<R>{key, m};
    } else if constexpr (std::is_same_v<T, std::string>) {
      return TextField<R>{key, m};
    } else if constexpr (std::is_enum_v<T>) {
      return WordField<R, T>{key, m};
    } else if constexpr (IsArray<T>::value) {
      return RecordArrayField<R, typename T::value_type, std::tuple_size_v<T>>{key, m};
    } else if constexpr (IsOptional<T>::value) {
      using V = typename T::value_type;
      static_assert(!std::is_arithmetic_v<V> || std::is_same_v<V, bool>,
                    "an optional number needs its range: nullable, optional or setByNumber");
      if constexpr (std::is_enum_v<V>) {
        return OptionalWordField<R, V>{key, m};
      } else if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, std::string>) {
        return OptionalValueField<R, V>{key, m};
      } else {
        return OptionalRecordField<R, V>{key, m};
      }
    } else {
      static_assert(!std::is_arithmetic_v<T>, "a number needs its range: integer or number");
      return RecordField<R, T>{key, m};
    }
  }
  template <typename R, typename S>
  static constexpr FlatRecordField<R, S> flat(S R::*m) {
    return {m};
  }
  template <typename R>
  static constexpr CustomField<R> custom(const char* key,
                                         void (*reader)(std::type_identity_t<R>&, const Json&),
                                         std::optional<Json> (*writer)(const R&)) {
    return {key, reader, writer};
  }
};

// ---- running a table -------------------------------------------------------------------

template <std::size_t... N>
constexpr auto joinKeys(const std::array<std::string_view, N>&... parts) {
  std::array<std::string_view, (N + ... + 0)> out{};
  std::size_t i = 0;
  const auto add = [&](const auto& part) {
    for (std::string_view k : part) out[i++] = k;
  };
  (add(parts), ...);
  return out;
}

template <typename R>
constexpr auto tableKeys();

template <typename F>
constexpr auto keysOf(const F& f) {
  if constexpr (IsFlat<F>::value) {
    return tableKeys<typename F::Sub>();
  } else {
    return std::array<std::string_view, 1>{f.key};
  }
}

// Every key a record's table reads and writes, a flat sub-record's keys in its place.
template <typename R>
constexpr auto tableKeys() {
  return std::apply([](const auto&... f) { return joinKeys(keysOf(f)...); }, RecordFields<R>::list);
}

template <std::size_t N>
constexpr bool distinctKeys(const std::array<std::string_view, N>& keys) {
  for (std::size_t i = 0; i < N; ++i)
    for (std::size_t j = i + 1; j < N; ++j)
      if (keys[i] == keys[j]) return false;
  return true;
}

template <typename... F>
constexpr bool distinctKeys(const std::tuple<F...>& list) {
  return std::apply([](const auto&... f) { return distinctKeys(joinKeys(keysOf(f)...)); }, list);
}

// Whether `key` is one of a record's keys.
template <typename R>
constexpr bool hasKey(std::string_view key) {
  for (std::string_view k : tableKeys<R>())
    if (k == key) return true;
  return false;
}

template <typename R>
JsonValue& extraOf(R& r, JsonValue& none) {
  if constexpr (requires { r.extra; }) {
    return r.extra;
  } else {
    return none;
  }
}

template <typename R>
bool readFieldInto(R& r, std::string_view key, const Json& x, JsonValue& extra);

template <typename R, typename F>
bool readOne(const F& f, R& r, std::string_view key, const Json& x, JsonValue& extra) {
  if constexpr (IsFlat<F>::value) {
    return readFieldInto(r.*f.member, key, x, extra);
  } else {
    if (key != f.key) return false;
    if constexpr (requires { f.read(r, x, extra); }) {
      f.read(r, x, extra);
    } else {
      f.read(r, x);
    }
    return true;
  }
}

template <typename R>
bool readFieldInto(R& r, std::string_view key, const Json& x, JsonValue& extra) {
  return std::apply([&](const auto&... f) { return (readOne(f, r, key, x, extra) || ...); },
                    RecordFields<R>::list);
}

// Reads `x` into the field of `key`; false when the table has no such key.
template <typename R>
bool readField(R& r, std::string_view key, const Json& x) {
  static_assert(distinctKeys(tableKeys<R>()), "a key stands twice in a field table");
  JsonValue none;
  return readFieldInto(r, key, x, extraOf(r, none));
}

template <typename R>
void writeFieldsInto(Json& out, const R& r, const JsonValue& extra);

template <typename R, typename F>
void writeOne(const F& f, Json& out, const R& r, const JsonValue& extra) {
  if constexpr (IsFlat<F>::value) {
    writeFieldsInto(out, r.*f.member, extra);
  } else if constexpr (requires { f.write(out, r, extra); }) {
    f.write(out, r, extra);
  } else {
    f.write(out, r);
  }
}

template <typename R>
void writeFieldsInto(Json& out, const R& r, const JsonValue& extra) {
  std::apply([&](const auto&... f) { (writeOne(f, out, r, extra), ...); }, RecordFields<R>::list);
}

// Every field in table order.
template <typename R>
void writeFields(Json& out, const R& r) {
  if constexpr (requires { r.extra; }) {
    writeFieldsInto(out, r, r.extra);
  } else {
    writeFieldsInto(out, r, JsonValue());
  }
}

// The fields, then the unknown keys kept in `extra`.
template <typename R>
Json recordJson(const R& r) {
  Json out = Json::object();
  writeFields(out, r);
  if constexpr (requires { r.extra; }) appendExtra(out, r.extra);
  return out;
}

// A stored record read over what the field holds (or over the table's `start` for it); keys
// the table does not know are kept in `extra`. A value that is not a record leaves the field.
template <typename R>
void readNested(const Json& v, R& field) {
  if (!v.is_object()) return;
  R r = [&] {
    if constexpr (requires { RecordFields<R>::start(field); }) {
      return RecordFields<R>::start(field);
    } else {
      return field;
    }
  }();
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (!readField(r, it.key(), it.value())) keep(r.extra, it.key(), it.value());
  }
  static constexpr auto known = tableKeys<R>();
  orderKept(r.extra, known);
  if constexpr (requires { RecordFields<R>::finish(r); }) RecordFields<R>::finish(r);
  field = std::move(r);
}

}  // namespace fields
}  // namespace cw
