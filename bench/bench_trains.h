// Trains the benchmarks share: pairs of gears on shafts, each pair meshing with the next.
#pragma once

#include "core/model/document.h"
#include "core/model/train_edit.h"

namespace cw::bench {

// `count` gears with varied teeth and shifts, so every gear is its own cache record.
inline Document gearTrain(int count) {
  Document doc = createDocument();
  int parent = doc.rootId;
  for (int i = 1; i < count; ++i) {
    const int id = *addChildObject(doc, parent, ObjectType::Gear);
    TrainObject& obj = doc.objects.at(id);
    obj.gear().N = 12 + (i * 7) % 40;
    obj.gear().shift = 0.1 * (i % 4);
    if (i % 2 == 0) setConnection(doc, id, Connection::Axle);
    parent = id;
  }
  return doc;
}

// `count` gears, each the child of the one before it, all meshing (one long chain) or all on
// one axle (a stack of gears on a single shaft).
inline Document gearChain(int count, Connection connection) {
  Document doc = createDocument();
  int parent = doc.rootId;
  for (int i = 1; i < count; ++i) {
    const int id = *addChildObject(doc, parent, ObjectType::Gear);
    doc.objects.at(id).gear().N = 12 + (i * 7) % 40;
    setConnection(doc, id, connection);
    parent = id;
  }
  return doc;
}

}  // namespace cw::bench
