// The retained vector scene: node bookkeeping, look-ups and markup.
#include "core/views/scene_tree.h"

#include <algorithm>

namespace cw {

const char* nodeTag(NodeKind kind) {
  switch (kind) {
    case NodeKind::Svg:
      return "svg";
    case NodeKind::Defs:
      return "defs";
    case NodeKind::Group:
      return "g";
    case NodeKind::Path:
      return "path";
    case NodeKind::Circle:
      return "circle";
    case NodeKind::Rect:
      return "rect";
    case NodeKind::Use:
      return "use";
    case NodeKind::Pattern:
      return "pattern";
    case NodeKind::LinearGradient:
      return "linearGradient";
    case NodeKind::Stop:
      return "stop";
    case NodeKind::ClipPath:
      return "clipPath";
  }
  return "g";
}

SceneTree::SceneTree() : root_(std::make_unique<SceneNode>(NodeKind::Svg, this)) {}

void SceneNode::setId(std::string id) {
  if (id == id_) return;
  id_ = std::move(id);
  if (tree_) {
    ++tree_->log_.otherWrites;
    tree_->log_.otherNames.push_back(std::string(nodeTag(kind_)) + ".id");
  }
}

bool SceneNode::hasClass(std::string_view name) const {
  for (const std::string& c : classes_)
    if (c == name) return true;
  return false;
}

bool SceneNode::setClass(std::string_view name, bool on) {
  const auto it = std::find(classes_.begin(), classes_.end(), name);
  const bool present = it != classes_.end();
  if (present == on) return false;
  if (on)
    classes_.emplace_back(name);
  else
    classes_.erase(it);
  if (tree_) {
    ++tree_->log_.otherWrites;
    tree_->log_.otherNames.push_back(std::string(nodeTag(kind_)) + ".class");
  }
  return true;
}

void SceneNode::addClasses(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t j = std::min(text.find(' ', i), text.size());
    if (j > i) setClass(text.substr(i, j - i), true);
    i = j + 1;
  }
}

std::string SceneNode::classText() const {
  std::string out;
  for (const std::string& c : classes_) {
    if (!out.empty()) out += ' ';
    out += c;
  }
  return out;
}

const std::string* SceneNode::attr(std::string_view name) const {
  for (const auto& [k, v] : attrs_)
    if (k == name) return &v;
  return nullptr;
}

std::string SceneNode::attrOr(std::string_view name, std::string_view fallback) const {
  const std::string* v = attr(name);
  return v ? *v : std::string(fallback);
}

bool SceneNode::setAttr(std::string_view name, std::string value) {
  std::string* slot = nullptr;
  for (auto& [k, v] : attrs_)
    if (k == name) slot = &v;
  if (slot && *slot == value) return false;
  if (slot)
    *slot = std::move(value);
  else
    attrs_.emplace_back(std::string(name), std::move(value));
  if (tree_) {
    if (name == "transform") {
      ++tree_->log_.transformWrites;
    } else {
      ++tree_->log_.otherWrites;
      tree_->log_.otherNames.push_back(std::string(nodeTag(kind_)) + "." + std::string(name));
    }
  }
  return true;
}

bool SceneNode::removeAttr(std::string_view name) {
  for (auto it = attrs_.begin(); it != attrs_.end(); ++it)
    if (it->first == name) {
      attrs_.erase(it);
      if (tree_) {
        ++tree_->log_.otherWrites;
        tree_->log_.otherNames.push_back(std::string(nodeTag(kind_)) + "." + std::string(name));
      }
      return true;
    }
  return false;
}

SceneNode& SceneNode::append(NodeKind kind) { return insert(children_.size(), kind); }

SceneNode& SceneNode::insert(std::size_t index, NodeKind kind) {
  index = std::min(index, children_.size());
  auto node = std::make_unique<SceneNode>(kind, tree_);
  node->parent_ = this;
  SceneNode& ref = *node;
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(node));
  if (tree_) ++tree_->log_.structureChanges;
  return ref;
}

std::size_t SceneNode::indexOf(const SceneNode& child) const {
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == &child) return i;
  return children_.size();
}

std::unique_ptr<SceneNode> SceneNode::detach(SceneNode& child) {
  const std::size_t i = indexOf(child);
  if (i == children_.size()) return nullptr;
  std::unique_ptr<SceneNode> out = std::move(children_[i]);
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
  out->parent_ = nullptr;
  return out;
}

void SceneNode::setTree(SceneTree* tree) {
  tree_ = tree;
  for (auto& c : children_) c->setTree(tree);
}

void SceneNode::adopt(std::size_t index, SceneNode& node) {
  if (!node.parent_) return;
  std::unique_ptr<SceneNode> owned = node.parent_->detach(node);
  if (!owned) return;
  index = std::min(index, children_.size());
  owned->parent_ = this;
  owned->setTree(tree_);
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
  if (tree_) ++tree_->log_.structureChanges;
}

void SceneNode::adoptBefore(SceneNode& node, const SceneNode* reference) {
  if (&node == reference) return;
  if (node.parent_ == this) {
    const std::size_t at = indexOf(node);
    const std::size_t ref = reference ? indexOf(*reference) : children_.size();
    if (at + 1 == ref) return;
  }
  if (!node.parent_) return;
  std::unique_ptr<SceneNode> owned = node.parent_->detach(node);
  if (!owned) return;
  const std::size_t index = reference ? indexOf(*reference) : children_.size();
  owned->parent_ = this;
  owned->setTree(tree_);
  children_.insert(
      children_.begin() + static_cast<std::ptrdiff_t>(std::min(index, children_.size())),
      std::move(owned));
  if (tree_) ++tree_->log_.structureChanges;
}

void SceneNode::remove(SceneNode& child) {
  if (detach(child) && tree_) ++tree_->log_.structureChanges;
}

void SceneNode::clearChildren() {
  if (children_.empty()) return;
  children_.clear();
  if (tree_) ++tree_->log_.structureChanges;
}

SceneNode* SceneNode::findId(std::string_view id) {
  return const_cast<SceneNode*>(static_cast<const SceneNode*>(this)->findId(id));
}

const SceneNode* SceneNode::findId(std::string_view id) const {
  if (id_ == id) return this;
  for (const auto& c : children_)
    if (const SceneNode* n = c->findId(id)) return n;
  return nullptr;
}

SceneNode* SceneNode::findClass(std::string_view name) {
  return const_cast<SceneNode*>(static_cast<const SceneNode*>(this)->findClass(name));
}

const SceneNode* SceneNode::findClass(std::string_view name) const {
  if (hasClass(name)) return this;
  for (const auto& c : children_)
    if (const SceneNode* n = c->findClass(name)) return n;
  return nullptr;
}

namespace {
void collect(const SceneNode& n, std::string_view name, std::vector<const SceneNode*>& out) {
  if (n.hasClass(name)) out.push_back(&n);
  for (const auto& c : n.children()) collect(*c, name, out);
}

std::string escaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

void markup(const SceneNode& n, const MarkupOptions& o, int depth, std::string& out) {
  if (o.indent) out.append(static_cast<std::size_t>(depth) * 2, ' ');
  out += '<';
  out += nodeTag(n.kind());
  if (!n.id().empty()) out += " id=\"" + escaped(n.id()) + "\"";
  if (!n.classes().empty()) out += " class=\"" + escaped(n.classText()) + "\"";
  std::string style;
  for (const auto& [k, v] : n.attributes()) {
    if (!o.transforms && k == "transform") continue;
    if (k.rfind("style:", 0) == 0) {
      style += k.substr(6) + ":" + v + ";";
      continue;
    }
    out += " " + k + "=\"" + escaped(v) + "\"";
  }
  if (!style.empty()) out += " style=\"" + escaped(style) + "\"";
  if (n.children().empty()) {
    out += "/>";
    if (o.indent) out += '\n';
    return;
  }
  out += '>';
  if (o.indent) out += '\n';
  for (const auto& c : n.children()) markup(*c, o, depth + 1, out);
  if (o.indent) out.append(static_cast<std::size_t>(depth) * 2, ' ');
  out += "</";
  out += nodeTag(n.kind());
  out += '>';
  if (o.indent) out += '\n';
}
}  // namespace

std::vector<const SceneNode*> SceneNode::allWithClass(std::string_view name) const {
  std::vector<const SceneNode*> out;
  collect(*this, name, out);
  return out;
}

std::string sceneMarkup(const SceneNode& node, const MarkupOptions& options) {
  std::string out;
  markup(node, options, 0, out);
  return out;
}

}  // namespace cw
