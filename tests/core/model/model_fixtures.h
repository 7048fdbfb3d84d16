// Small train builders shared by the model tests.
#pragma once

#include "core/model/document.h"

namespace cw::test {

// Adds a child and fails the test when the edit is refused.
int add(Document& doc, int parentId, ObjectType type);

// A document from JSON text, or a failed test.
Document fromText(const char* text);

}  // namespace cw::test
