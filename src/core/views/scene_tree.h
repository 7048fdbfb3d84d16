// The retained vector scene in the SVG model: nodes with ids, classes, attributes and
// children, and a record of what was written to them so that a frame can be checked.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cw {

enum class NodeKind {
  Svg,
  Defs,
  Group,
  Path,
  Circle,
  Rect,
  Use,
  Pattern,
  LinearGradient,
  Stop,
  ClipPath
};

// "svg", "defs", "g", "path", "circle", "rect", "use", "pattern", "linearGradient", "stop",
// "clipPath".
const char* nodeTag(NodeKind kind);

class SceneTree;

// What was changed since the log was last cleared. A frame may write transforms only (and
// the body path of a rack whose window slides); anything else shows up here.
struct WriteLog {
  std::size_t transformWrites = 0;
  std::size_t otherWrites = 0;          // attributes other than "transform", and class changes
  std::size_t structureChanges = 0;     // nodes added, removed or moved
  std::vector<std::string> otherNames;  // "<tag>.<attribute>" of each other write
  void clear() { *this = WriteLog{}; }
};

class SceneNode {
 public:
  SceneNode(NodeKind kind, SceneTree* tree) : kind_(kind), tree_(tree) {}
  SceneNode(const SceneNode&) = delete;
  SceneNode& operator=(const SceneNode&) = delete;

  NodeKind kind() const { return kind_; }
  SceneNode* parent() const { return parent_; }
  const std::vector<std::unique_ptr<SceneNode>>& children() const { return children_; }

  const std::string& id() const { return id_; }
  void setId(std::string id);

  const std::vector<std::string>& classes() const { return classes_; }
  bool hasClass(std::string_view name) const;
  // True when the class list changed.
  bool setClass(std::string_view name, bool on);
  void addClasses(std::string_view spaceSeparated);
  std::string classText() const;

  // Attributes in the order first written ("d", "transform", "cx", "data-id", "href",
  // "fill", "style:--band" for a style property, …).
  const std::vector<std::pair<std::string, std::string>>& attributes() const { return attrs_; }
  const std::string* attr(std::string_view name) const;
  std::string attrOr(std::string_view name, std::string_view fallback = {}) const;
  // Writes only when the text differs; true when it did.
  bool setAttr(std::string_view name, std::string value);
  bool removeAttr(std::string_view name);

  // Children.
  SceneNode& append(NodeKind kind);
  SceneNode& insert(std::size_t index, NodeKind kind);
  // Moves an existing child (of any parent) to position `index` of this node.
  void adopt(std::size_t index, SceneNode& node);
  // Moves `node` (a child of any parent) right before `reference`, a child of this node; to
  // the end when the reference is null. Nothing happens when it is already there.
  void adoptBefore(SceneNode& node, const SceneNode* reference);
  std::size_t indexOf(const SceneNode& child) const;
  void remove(SceneNode& child);
  void clearChildren();

  // The first node below (or equal to) this one with the id / class; null when none.
  SceneNode* findId(std::string_view id);
  const SceneNode* findId(std::string_view id) const;
  SceneNode* findClass(std::string_view name);
  const SceneNode* findClass(std::string_view name) const;
  // Every node below (or equal to) this one with the class, in document order.
  std::vector<const SceneNode*> allWithClass(std::string_view name) const;

 private:
  std::unique_ptr<SceneNode> detach(SceneNode& child);
  void setTree(SceneTree* tree);
  NodeKind kind_;
  SceneTree* tree_;
  SceneNode* parent_ = nullptr;
  std::string id_;
  std::vector<std::string> classes_;
  std::vector<std::pair<std::string, std::string>> attrs_;
  std::vector<std::unique_ptr<SceneNode>> children_;
  friend class SceneTree;
};

class SceneTree {
 public:
  SceneTree();
  SceneNode& root() { return *root_; }
  const SceneNode& root() const { return *root_; }
  WriteLog& log() { return log_; }
  const WriteLog& log() const { return log_; }

 private:
  std::unique_ptr<SceneNode> root_;
  WriteLog log_;
  friend class SceneNode;
};

struct MarkupOptions {
  bool transforms = true;  // false leaves every "transform" attribute out
  bool indent = true;
};
// The node and everything below it as SVG markup (attribute values escaped).
std::string sceneMarkup(const SceneNode& node, const MarkupOptions& options = {});

}  // namespace cw
