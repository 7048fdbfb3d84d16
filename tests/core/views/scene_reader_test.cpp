// A reader of the scene tree on another thread: every change waits for it, reads do not.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/views/scene_tree.h"

namespace cw {
namespace {

// Records, at each wait, what the tree's first group looked like: a change made before the
// wait would show in it.
struct Reader : SceneReader {
  const SceneTree* tree = nullptr;
  int waits = 0;
  std::vector<std::size_t> childrenSeen;
  void finishReading() override {
    ++waits;
    childrenSeen.push_back(tree->root().children().front()->children().size());
  }
};

TEST(SceneReader, EveryChangeWaitsForTheReaderFirstAndReadsDoNot) {
  struct Write {
    std::string name;
    std::function<void(SceneNode& group, SceneNode& leaf)> change;
  };
  const std::vector<Write> writes = {
      {"transform", [](SceneNode&, SceneNode& l) { l.setTransform(NodeTransform::rotate(1)); }},
      {"path", [](SceneNode&, SceneNode& l) { l.setPath(std::make_shared<ScenePath>()); }},
      {"path in place",
       [](SceneNode&, SceneNode& l) {
         l.editPath().moveTo({1, 2});
       }},
      {"shape", [](SceneNode&, SceneNode& l) { l.setShape(1, 2, 3); }},
      {"state", [](SceneNode& g, SceneNode&) { g.setObjectState(true, false, false); }},
      {"role", [](SceneNode&, SceneNode& l) { l.setRole(StyleRole::Body); }},
      {"tooth pitch", [](SceneNode&, SceneNode& l) { l.setToothPitch(3); }},
      {"cover", [](SceneNode&, SceneNode& l) { l.setWheelCover(std::make_unique<WheelCover>()); }},
      {"appended child", [](SceneNode& g, SceneNode&) { g.append(NodeKind::Path); }},
      {"removed child", [](SceneNode& g, SceneNode& l) { g.remove(l); }},
      {"children cleared", [](SceneNode& g, SceneNode&) { g.clearChildren(); }},
  };
  for (const Write& w : writes) {
    SceneTree tree;
    SceneNode& group = tree.root().append(NodeKind::Group);
    SceneNode& leaf = group.append(NodeKind::Path);
    Reader reader;
    reader.tree = &tree;
    tree.setReader(&reader);
    // Reads, and writes of what the node already holds, go on without waiting.
    EXPECT_EQ(group.children().size(), 1u);
    leaf.setTransform(leaf.transform());
    group.setObjectState(false, false, false);
    EXPECT_EQ(reader.waits, 0) << w.name;
    w.change(group, leaf);
    ASSERT_GE(reader.waits, 1) << w.name;
    EXPECT_EQ(reader.childrenSeen.front(), 1u) << w.name << ": changed before the wait";
    tree.setReader(nullptr);
  }
}

}  // namespace
}  // namespace cw
