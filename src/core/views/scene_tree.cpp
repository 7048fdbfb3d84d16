// The retained scene: node bookkeeping, roles, display flags, object states and the typed
// content's setters, which log what they change.
#include "core/views/scene_tree.h"

#include <algorithm>
#include <cmath>

#include "core/common/math.h"

namespace cw {

// Keeps the scene's nodes and records what changes in them. A write first goes through
// beforeWrite, which lets a reader on another thread finish, then alters the node and, for what
// the log tracks, adds to the tree's counters for transforms, other content or structure. Many
// setters return early on an equal value, so an unchanged frame neither waits nor counts. Parents
// own their children; moving a node detaches it from one parent, hands it the new tree and inserts
// it under the other.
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

namespace {

std::uint64_t nextNodeSerial() {
  // A plain counter shared by all trees, so nodes must not be created on two threads at once. The
  // first serial is 1.
  static std::uint64_t serial = 0;
  return ++serial;
}

}  // namespace

NodeTransform NodeTransform::translate(double x, double y) {
  NodeTransform t;
  t.form = Form::Translate;
  t.v[0] = x;
  t.v[1] = y;
  t.matrix = Transform::translation(x, y);
  return t;
}

NodeTransform NodeTransform::rotate(double radians) {
  NodeTransform t;
  t.form = Form::Rotate;
  // The angle is stored as given and only the matrix uses the reduced one: 7 radians turn by about
  // 0.717. A NaN angle draws as no turn but never compares equal, so it counts as a write each
  // time.
  t.v[0] = radians;
  // Angles from a long run are kept within one turn before the sine is taken.
  t.matrix = Transform::rotation(std::fmod(std::isfinite(radians) ? radians : 0, 2 * kPi));
  return t;
}

NodeTransform NodeTransform::scale(double sx, double sy) {
  NodeTransform t;
  t.form = Form::Scale;
  t.v[0] = sx;
  t.v[1] = sy;
  t.matrix.a = sx;
  t.matrix.d = sy;
  return t;
}

NodeTransform NodeTransform::affine(Point ex, Point ey, Point origin) {
  NodeTransform t;
  t.form = Form::Matrix;
  const double v[6] = {ex.x, ex.y, ey.x, ey.y, origin.x, origin.y};
  std::copy(std::begin(v), std::end(v), t.v);
  // The numbers in `v` run column by column, the matrix fields row by row; mixing the two would
  // transpose the map and turn a rotation backwards.
  t.matrix = {ex.x, ey.x, ex.y, ey.y, origin.x, origin.y};
  return t;
}

bool NodeTransform::operator==(const NodeTransform& o) const {
  // The matrix follows from the form and the numbers, so it is not compared. Equal maps in
  // different forms still differ: a translation by zero is not the identity written as a matrix.
  return form == o.form && std::equal(std::begin(v), std::end(v), std::begin(o.v));
}

// The root and the nodes made below it keep this address, so a tree must stay where it was
// constructed.
SceneTree::SceneTree() : root_(std::make_unique<SceneNode>(NodeKind::Svg, this)) {}

SceneNode::SceneNode(NodeKind kind, SceneTree* tree)
    : kind_(kind), tree_(tree), serial_(nextNodeSerial()) {}

void SceneNode::beforeWrite() {
  if (tree_) tree_->beforeWrite();
}

void SceneNode::setToothPitch(double pitch) {
  // Compares but does not log: the pitch never shows up among the write counts.
  if (pitch == toothPitch_) return;
  beforeWrite();
  toothPitch_ = pitch;
}

void SceneNode::setWheelCover(std::unique_ptr<const WheelCover> cover) {
  beforeWrite();
  cover_ = std::move(cover);
}

void SceneNode::setOnlyWhenRelated(bool on) {
  beforeWrite();
  onlyWhenRelated_ = on;
}

void SceneNode::setHiddenByCurvesAndNodes(bool on) {
  beforeWrite();
  bothCurvesAndNodes_ = on;
}

void SceneNode::logOther(const char* attribute) {
  if (!tree_) return;
  // The count rises in any case; names such as "path.d" are gathered only on request.
  ++tree_->log_.otherWrites;
  if (tree_->log_.recordNames)
    tree_->log_.otherNames.push_back(std::string(nodeTag(kind_)) + "." + attribute);
}

SceneNode& SceneNode::setRole(StyleRole role, DisplaySwitches hiddenBy) {
  // Writes without comparing or logging, and returns the node so that the call can follow append
  // directly.
  beforeWrite();
  role_ = role;
  hiddenBy_ = hiddenBy;
  return *this;
}

bool SceneNode::setObjectState(bool selected, bool related, bool dimmed) {
  // The three states share one byte, so a single comparison finds a change: selected and dimmed
  // give 1 + 4 = 5.
  const auto flags = static_cast<std::uint8_t>((selected ? kSelected : 0) |
                                               (related ? kRelated : 0) | (dimmed ? kDimmed : 0));
  if (flags == flags_) return false;
  beforeWrite();
  flags_ = flags;
  logOther("state");
  return true;
}

void SceneNode::setDataId(int id) {
  if (dataId_ == id) return;
  beforeWrite();
  dataId_ = id;
  logOther("data-id");
}

void SceneNode::setMember(std::string member) {
  if (member == member_) return;
  beforeWrite();
  member_ = std::move(member);
  logOther("data-member");
}

bool SceneNode::setTransform(const NodeTransform& t) {
  // frameRack relies on this result to tell whether the rack's offset moved.
  if (t == transform_) return false;
  beforeWrite();
  transform_ = t;
  if (tree_) ++tree_->log_.transformWrites;
  return true;
}

void SceneNode::setPath(std::shared_ptr<const ScenePath> path) {
  // Compares the pointers, not the geometry: a new path with the same commands counts as a write.
  if (path == path_) return;
  beforeWrite();
  path_ = std::move(path);
  // Lets go of the editable path, so a later editPath starts from an empty one.
  ownPath_.reset();
  logOther("d");
}

ScenePath& SceneNode::editPath() {
  // The wait for a reader happens here, before the caller writes through the returned reference,
  // so that reference should be used at once and not kept for later changes. Each call counts as a
  // write, even if the same geometry is put back.
  beforeWrite();
  if (!ownPath_) ownPath_ = std::make_shared<ScenePath>();
  path_ = ownPath_;
  logOther("d");
  return *ownPath_;
}

void SceneNode::setShape(double a, double b, double c, double d) {
  const double v[4] = {a, b, c, d};
  // The flag lets the first call through even when all four values are the initial zeros.
  if (hasShape_ && std::equal(std::begin(v), std::end(v), std::begin(shape_))) return;
  beforeWrite();
  std::copy(std::begin(v), std::end(v), shape_);
  hasShape_ = true;
  logOther("shape");
}

void SceneNode::setEvenOdd(bool on) {
  if (on == evenOdd_) return;
  beforeWrite();
  evenOdd_ = on;
  logOther("fill-rule");
}

void SceneNode::setStopColour(StopColour colour) {
  if (colour == stopColour_) return;
  beforeWrite();
  stopColour_ = colour;
  logOther("stop-color");
}

void SceneNode::setFillRef(const SceneNode* node) {
  if (node == fillRef_) return;
  beforeWrite();
  fillRef_ = node;
  logOther("fill");
}

void SceneNode::setStrokeRef(const SceneNode* node) {
  if (node == strokeRef_) return;
  beforeWrite();
  strokeRef_ = node;
  logOther("stroke");
}

void SceneNode::setClipRef(const SceneNode* node) {
  if (node == clipRef_) return;
  beforeWrite();
  clipRef_ = node;
  logOther("clip-path");
}

void SceneNode::setHref(const SceneNode* node) {
  if (node == href_) return;
  beforeWrite();
  href_ = node;
  logOther("href");
}

void SceneNode::setViewBox(double x, double y, double w, double h) {
  const double v[4] = {x, y, w, h};
  // The view box is kept in the same four numbers as setShape's, so a node can hold one or the
  // other but not both.
  if (hasViewBox_ && std::equal(std::begin(v), std::end(v), std::begin(shape_))) return;
  beforeWrite();
  std::copy(std::begin(v), std::end(v), shape_);
  hasViewBox_ = true;
  logOther("viewBox");
}

void SceneNode::setPx(double px) {
  if (px == px_) return;
  beforeWrite();
  px_ = px;
  logOther("style:--px");
}

void SceneNode::setLod(std::shared_ptr<const ScenePath> body,
                       std::shared_ptr<const ScenePath> band) {
  beforeWrite();
  lod_ = std::move(body);
  lodBand_ = std::move(band);
}

SceneNode& SceneNode::append(NodeKind kind) { return insert(children_.size(), kind); }

SceneNode& SceneNode::insert(std::size_t index, NodeKind kind) {
  beforeWrite();
  // An index past the end appends.
  index = std::min(index, children_.size());
  auto node = std::make_unique<SceneNode>(kind, tree_);
  node->parent_ = this;
  // Stays valid while the node lives: the vector holds pointers, so its growth does not move the
  // nodes.
  SceneNode& ref = *node;
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(node));
  if (tree_) ++tree_->log_.structureChanges;
  return ref;
}

std::size_t SceneNode::indexOf(const SceneNode& child) const {
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == &child) return i;
  // The child count stands for "not found"; detach tests for it, and adoptBefore then inserts at
  // the end.
  return children_.size();
}

std::unique_ptr<SceneNode> SceneNode::detach(SceneNode& child) {
  const std::size_t i = indexOf(child);
  // A node that is not a child is left alone, before any wait. A successful detach is not logged
  // here, because a move should count once, in the caller.
  if (i == children_.size()) return nullptr;
  beforeWrite();
  std::unique_ptr<SceneNode> out = std::move(children_[i]);
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
  out->parent_ = nullptr;
  return out;
}

void SceneNode::setTree(SceneTree* tree) {
  tree_ = tree;
  // The whole subtree is changed, since each node logs and waits through its own tree pointer.
  for (auto& c : children_) c->setTree(tree);
}

void SceneNode::adopt(std::size_t index, SceneNode& node) {
  // A node without a parent, such as a root, has no owner to take it from. The node must not be an
  // ancestor of this one, or it would end up owning itself.
  if (!node.parent_) return;
  std::unique_ptr<SceneNode> owned = node.parent_->detach(node);
  if (!owned) return;
  beforeWrite();
  // The index applies after the removal: with children A, B, C, adopting A at 2 gives B, C, A.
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
    // Already in place, so nothing is written or counted.
    if (at + 1 == ref) return;
  }
  if (!node.parent_) return;
  std::unique_ptr<SceneNode> owned = node.parent_->detach(node);
  if (!owned) return;
  beforeWrite();
  // Looked up only after the detach, which shifts later siblings: moving A before C in A, B, C
  // finds C at 1 and gives B, A, C, where the old index 2 would give B, C, A.
  const std::size_t index = reference ? indexOf(*reference) : children_.size();
  owned->parent_ = this;
  owned->setTree(tree_);
  children_.insert(
      children_.begin() + static_cast<std::ptrdiff_t>(std::min(index, children_.size())),
      std::move(owned));
  if (tree_) ++tree_->log_.structureChanges;
}

void SceneNode::remove(SceneNode& child) {
  // The detached node is destroyed within this condition, so `child` must not be used afterwards.
  if (detach(child) && tree_) ++tree_->log_.structureChanges;
}

void SceneNode::clearChildren() {
  if (children_.empty()) return;
  beforeWrite();
  // Destroys the subtrees, so bare references to nodes in them must be cleared first. The log
  // counts one change, however many children go.
  children_.clear();
  if (tree_) ++tree_->log_.structureChanges;
}

const SceneNode* SceneNode::findRole(StyleRole role) const {
  // The node itself comes first, then each child's subtree in full before the next child.
  if (role_ == role) return this;
  for (const auto& c : children_)
    if (const SceneNode* n = c->findRole(role)) return n;
  return nullptr;
}

namespace {
void collect(const SceneNode& n, StyleRole role, std::vector<const SceneNode*>& out) {
  if (n.role() == role) out.push_back(&n);
  for (const auto& c : n.children()) collect(*c, role, out);
}

}  // namespace

std::vector<const SceneNode*> SceneNode::allWithRole(StyleRole role) const {
  std::vector<const SceneNode*> out;
  collect(*this, role, out);
  return out;
}

}  // namespace cw
