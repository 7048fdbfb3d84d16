// The document file: its exact text, reading back, hostile texts and names.
#include <gtest/gtest.h>

#include <string>

#include "core/io/document_file.h"
#include "core/model/document_json.h"
#include "core/model/json_text.h"

namespace cw {
namespace {

// Writes the starting document, reads the text back and writes it again. Equal documents show that
// reading loses nothing, and equal texts show that the output depends only on the document's
// contents.
TEST(DocumentText, StartingDocumentRoundTripsInTheIndentedForm) {
  const Document doc = createDocument();
  const std::string text = documentText(doc);
  // Searching backwards from position 0 can only match at the very start, so a result of 0 means
  // the text begins with exactly this prefix. Each nesting level indents by one space.
  EXPECT_EQ(text.rfind("{\n \"version\": 1,\n \"settings\": {\n  \"unitSystem\": \"metric\",\n", 0),
            0u)
      << text.substr(0, 80);
  EXPECT_NE(text.find("\n \"drives\": [\n  {\n   \"id\": 1,\n"), std::string::npos);
  // The angle is stored in radians: 20° · π/180 = 0.3490658503988659, with enough digits to read
  // back as the same double.
  EXPECT_NE(text.find("\n   \"pressureAngle\": 0.3490658503988659,\n"), std::string::npos);
  EXPECT_NE(text.find("\n \"selectedId\": 1\n}"), std::string::npos);
  EXPECT_EQ(text.back(), '}');
  // An independent reader sees the same values the model writes.
  EXPECT_EQ(Json::parse(text), documentToJson(doc));

  const auto read = readDocumentText(text);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->document, doc);
  EXPECT_EQ(documentText(read->document), text);
}

TEST(DocumentText, WritesStringsEscapedAndCarriedNumbersInShortestForm) {
  Document doc = createDocument();
  // The name mixes quotes, a backslash, markup characters, a control character, a tab and a
  // two-byte UTF-8 letter. Only the quotes, backslash, control character and tab come out escaped.
  doc.objects.at(1).name = "Say \"hi\"\\ <b>&\x01\t\xC3\xA9";
  // The big value exceeds the signed 64-bit maximum of about 9.22e18 but fits an unsigned 64-bit
  // integer. Passing it through a double would change its last digits, since doubles of that size
  // are 2048 apart.
  doc.view = jsonValue(Json::parse(R"({"mode": "2d", "v2": {"c": [1e-7, 1e21], "k": 0.25},
                             "empty": [], "none": {}, "big": 12345678901234567890})"));
  const std::string text = documentText(doc);
  // The expected text joins a raw literal, where backslashes stand for themselves, to an ordinary
  // one, where the hex escapes become the letter's two bytes.
  EXPECT_NE(text.find(R"("name": "Say \"hi\"\\ <b>&\u0001\t)"
                      "\xC3\xA9\""),
            std::string::npos);
  EXPECT_NE(text.find("\"c\": [\n    1e-7,\n    1e+21\n   ]"), std::string::npos) << text;
  EXPECT_NE(text.find("\"empty\": [],\n"), std::string::npos);
  EXPECT_NE(text.find("\"none\": {},\n"), std::string::npos);
  // Whole numbers keep every digit; fractions are the shortest round-trip doubles.
  EXPECT_NE(text.find("\"big\": 12345678901234567890"), std::string::npos);
  const auto read = readDocumentText(text);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->document.objects.at(1).name, doc.objects.at(1).name);
  EXPECT_EQ(documentText(read->document), text);
}

TEST(ReadDocumentText, IgnoresByteOrderMarkAndBlankLinesAndTakesEarlyFiles) {
  const std::string text = documentText(createDocument());
  // The byte order mark comes first, then blank lines with both kinds of line ending.
  const auto withBom = readDocumentText("\xEF\xBB\xBF\n\n  \r\n" + text + "\n\n");
  ASSERT_TRUE(withBom);
  EXPECT_EQ(withBom->document, createDocument());

  // An early file: no nextDriveId, no projection, no helix, and an object of a later type.
  const auto early = readDocumentText(R"({
    "version": 1,
    "settings": {"unitSystem": "imperial", "scale": 4},
    "drives": [{"id": 1, "target": {"objectId": 1}, "rpm": 12}],
    "objects": {
      "1": {"id": 1, "type": "gear", "N": 20, "module": 1.5},
      "2": {"id": 2, "type": "hyperboloid", "parentId": 1},
      "3": {"id": 3, "type": "gear", "parentId": 1, "connection": "mesh", "N": 30}
    },
    "rootId": 1, "nextId": 4, "selectedId": 2})");
  ASSERT_TRUE(early);
  const Document& d = early->document;
  EXPECT_EQ(d.settings.unitSystem, UnitSystem::Imperial);
  EXPECT_EQ(d.settings.view.projection, Projection::Axonometric);
  // Object 2 has the unknown type and is dropped; object 3 survives because its parent is object
  // 1.
  EXPECT_EQ(d.objects.size(), 2u);
  EXPECT_FALSE(d.find(2));
  EXPECT_EQ(d.objects.at(3).gear().N, 30);
  EXPECT_EQ(d.objects.at(1).helix(), defaultHelix());
  // With no stored counter, the next drive id is one past the existing id 1, so a new drive can't
  // reuse it.
  EXPECT_EQ(d.nextDriveId, 2);
  EXPECT_EQ(d.selectedId, std::optional<int>(1));  // the dropped selection falls to the driver
}

TEST(ReadDocumentText, RefusesAnyTextThatIsNotADocument) {
  const std::string good = documentText(createDocument());
  // 100,000 nested arrays would exhaust the stack of a reader that recurses without a depth limit.
  const std::string deep =
      "{\"objects\": " + std::string(100000, '[') + std::string(100000, ']') + ", \"rootId\": 1}";
  // The last entry passes its length explicitly, because construction from a plain C string would
  // stop at the embedded null. In the badly encoded name, 0xC3 opens a two-byte sequence that 0x28
  // cannot continue.
  const std::string cases[] = {
      "",
      "   \n\xEF\xBB\xBF  ",
      good.substr(0, good.size() / 2),                 // truncated
      "{ this starts like JSON",                       // never tried as the older packed text
      "[" + good + "]",                                // a JSON array
      "{\"objects\": {}, \"rootId\": 1}",              // no driver
      "{\"objects\": {\"1\": {\"type\": \"gear\"}}}",  // no rootId
      "{\"rootId\": 1}",                               // no objects
      std::string(100'000'000, '7'),                   // 100 MB of digits
      "{" + std::string(1'000'000, '7') + "}",
      deep,
      "{\"objects\": {\"1\": {\"type\": \"gear\", \"name\": \"\xC3\x28\"}}, \"rootId\": 1}",
      "CW2:this is not yet read",
      std::string("{\0}", 3),
  };
  // The excerpt keeps a failure message short even for the 100 MB case.
  for (const std::string& text : cases) EXPECT_FALSE(readDocumentText(text)) << text.substr(0, 60);
}

// At most one extension goes, whatever its letter case: "a.cw.txt" keeps its inner ".cw". The dot
// is required, so "cw" stays whole while ".cw" leaves an empty name.
TEST(BaseName, DropsOnlyTheDocumentExtensions) {
  const std::pair<const char*, const char*> cases[] = {{"My Gears.CW3", "My Gears"},
                                                       {"a.cw.txt", "a.cw"},
                                                       {"gears.cw", "gears"},
                                                       {"gears.Json", "gears"},
                                                       {"gears.svg", "gears.svg"},
                                                       {".cw", ""},
                                                       {"cw", "cw"},
                                                       {"notes.txt.bak", "notes.txt.bak"}};
  for (const auto& [name, base] : cases) EXPECT_EQ(baseName(name), base) << name;
}

}  // namespace
}  // namespace cw
