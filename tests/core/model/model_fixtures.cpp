// Small train builders shared by the model tests.
#include "model_fixtures.h"

#include <gtest/gtest.h>

#include "core/model/normalize.h"
#include "core/model/train_edit.h"

namespace cw::test {

// EXPECT records a refused edit and lets the test go on, so the caller then gets -1, not a thrown
// exception.
int add(Document& doc, int parentId, ObjectType type) {
  auto id = addChildObject(doc, parentId, type);
  EXPECT_TRUE(id.has_value()) << "adding " << keyOf(type) << " to " << parentId;
  return id.value_or(-1);
}

Document fromText(const char* text) {
  Json value = Json::parse(text, nullptr, false);
  EXPECT_FALSE(value.is_discarded()) << text;
  auto doc = normalizeDocument(value);
  // A refused value also fails the test, but the caller still gets a usable default document.
  if (!doc) {
    ADD_FAILURE() << "not a document: " << text;
    return createDocument();
  }
  return *doc;
}

}  // namespace cw::test
