// The design part of a document and the hash the session file keeps of it.
#include "core/workflow/edited_state.h"

#include "core/editor/utf8.h"
#include "core/model/document_fields.h"
#include "core/model/document_json.h"

namespace cw {

namespace {

// Reduces a document to its design in two forms: a Document to compare with another, and a 53-bit
// hash of its JSON text. Both drop the same view state, taking the names of the view settings from
// one field table, so a new view setting listed there leaves both forms. This helper keeps the low
// 32 bits of a product, which the hash steps rely on.
std::uint32_t mul(std::uint32_t a, std::uint32_t b) {
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(a) * b);
}

}  // namespace

Document designPart(Document doc) {
  doc.settings.view = ViewSettings{};
  if (doc.settings.extra.get()) {
    Json& extra = jsonOf(doc.settings.extra);
    if (extra.is_object()) {
      for (std::string_view key : fields::tableKeys<ViewSettings>()) extra.erase(std::string(key));
      // As read from a file without unknown keys.
      if (extra.empty()) doc.settings.extra = JsonValue();
    }
  }
  // The argument is a copy, so these resets leave the caller's document as it was.
  doc.view.reset();
  doc.selected3d.reset();
  doc.selectedId.reset();
  return doc;
}

std::uint64_t cyrb53(std::string_view utf8) {
  std::uint32_t h1 = 0xDEADBEEFu, h2 = 0x41C6CE57u;
  auto unit = [&](std::uint32_t c) {
    h1 = mul(h1 ^ c, 0x9E3779B1u);
    h2 = mul(h2 ^ c, 0x5F356495u);
  };
  for (char32_t cp : decodeUtf8(utf8)) {
    if (cp >= 0x10000) {
      // Beyond U+FFFF a character counts as two surrogates: U+1F600 leaves 0xF600, which gives
      // 0xD83D and 0xDE00.
      const std::uint32_t v = static_cast<std::uint32_t>(cp) - 0x10000;
      unit(0xD800 + (v >> 10));
      unit(0xDC00 + (v & 0x3FF));
    } else {
      unit(static_cast<std::uint32_t>(cp));
    }
  }
  h1 = mul(h1 ^ (h1 >> 16), 0x85EBCA6Bu) ^ mul(h2 ^ (h2 >> 13), 0xC2B2AE35u);
  // Uses the h1 just changed by the line above, so swapping the two lines would change every hash.
  h2 = mul(h2 ^ (h2 >> 16), 0x85EBCA6Bu) ^ mul(h1 ^ (h1 >> 13), 0xC2B2AE35u);
  // 21 bits of h2 above 32 bits of h1 make 53 bits, which a double holds exactly.
  return 4294967296ull * (h2 & 0x1FFFFFu) + h1;
}

std::string canonicalText(const Document& doc) {
  Json json = documentToJson(doc);
  json.erase("view");
  json.erase("selected3d");
  // Set to null, not erased: the key stays in the text, and dropping it would change the hash.
  json["selectedId"] = nullptr;
  if (json.contains("settings") && json["settings"].is_object())
    for (std::string_view key : fields::tableKeys<ViewSettings>())
      json["settings"].erase(std::string(key));
  // Invalid UTF-8 in a string becomes U+FFFD here instead of making dump throw.
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::uint64_t documentHash(const Document& doc) { return cyrb53(canonicalText(doc)); }

}  // namespace cw
