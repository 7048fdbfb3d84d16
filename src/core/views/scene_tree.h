// The 2D scene as a retained draw list: a tree of typed nodes, each with its geometry (a shared
// typed path, a circle, a rectangle), an affine transform as numbers, the role and display
// switches its builder gave it, an object group's state, and typed handles to the paint
// servers, clip paths and symbols it draws with. A frame changes numbers only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/geometry/bezier.h"
#include "core/model/view_settings.h"
#include "core/views/scene_path.h"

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

// What a node is: set by the builder that makes it. Shapes' roles are the rows of the style
// table that paints them; groups' roles name the part of a drawing they hold (only the object
// and belt groups carry paint of their own, an opacity).
enum class StyleRole : std::uint8_t {
  None,
  ObjectGroup,
  BeltGroup,
  Body,
  Hub,
  GuideRef,
  GuideBase,
  GuideTip,
  GuideRoot,
  CenterMark,
  Marker,
  PlanetMarker,
  Label,
  SegInvolute,
  SegTrochoid,
  SegFlank,
  SegTipRoot,
  SegRim,
  Handles,
  Anchors,
  Ctrl,
  Arms,
  Link,
  BandEdge,
  BandBody,
  BeltToothEdge,
  BeltToothBody,
  Stripe,
  PitchPath,
  DimConnection,
  DimText,
  LineOfAction,  // every mesh's line of action
  Contacts,      // every tooth contact, as a dot
  GridMajor,
  GridMid,
  GridMinor,
  GridRect,
  // Groups.
  Pos,               // a wheel at its centre
  Spin,              // a wheel turned to its angle
  Guides,            // a wheel's or rack's guide circles or lines
  LabelGroup,        // a wheel's label
  Construction,      // curve kinds and Bézier nodes
  Curves,            // the curve kinds of a construction
  Nodes,             // the Bézier nodes of a construction
  RackFrame,         // a rack placed along its line
  RackConstruction,  // a rack's construction, clipped to its window
  Chain,             // a chain's links and their symbols
  LinkSymbol,        // the inner link drawn by every inner link's use
  BeltEdge,          // a belt's outlines
  BeltBody,          // a belt's fills
  Carrier,           // a planetary set's arms
  Dimension,         // the selection's dimensions
  MeshOverlay,       // the lines of action and contacts
  // Paint servers.
  RackFadeFill,
  RackFadeLine,
  Count
};

// The display switches that are off, as bits, and the bits a node answers to.
enum DisplaySwitch : unsigned {
  kHideGrid = 1u << 0,
  kHideGuides = 1u << 1,
  kHideLabels = 1u << 2,
  kHideMarks = 1u << 3,
  kHideCurves = 1u << 4,
  kHideNodes = 1u << 5,
  kHideLoa = 1u << 6,
};
using DisplaySwitches = unsigned;
// Bit i is row i of the view settings' stage switches.
static_assert(std::size(kStageSwitches) == 7 && kHideLoa == 1u << 6);

// Colours a gradient stop can name: resolved by the painter in the object's state, so a
// selected or hovered rack fades in its selection or hover fill.
enum class StopColour : std::uint8_t { BodyFill, Stroke };

// A transform as the numbers it was made from, with its matrix into the parent's coordinates.
struct NodeTransform {
  enum class Form : std::uint8_t { None, Translate, Rotate, Scale, Matrix };
  Form form = Form::None;
  double v[6] = {0, 0, 0, 0, 0, 0};  // translate x y; rotate radians; scale sx sy; matrix a–f
  Transform matrix;

  static NodeTransform translate(double x, double y);
  // Counter-clockwise in the parent's coordinates.
  static NodeTransform rotate(double radians);
  static NodeTransform scale(double sx, double sy);
  // The map p -> O + x·ex + y·ey.
  static NodeTransform affine(Point ex, Point ey, Point origin);
  bool operator==(const NodeTransform& o) const;
};

class SceneTree;
class SceneNode;

// How far a wheel's drawing reaches about its centre, in its own units. Written on the
// wheel's "pos" group, so that a painter can leave out a wheel that wheels drawn after it on
// the same centre hide (see hidden_wheels.h). The centre mark is not counted: a painter draws
// it even for a hidden wheel, since it shows through the holes of the wheels above.
struct WheelCover {
  double reach = 0;  // every other part of the drawing lies within this radius
  double inner = 0;  // the parts another wheel of the same shape does not repeat (the label)
  double solid = 0;  // the body is solid from its holes out to this radius (its root circle)
  const void* shape = nullptr;      // the outline record the body was drawn from; only compared
  const SceneNode* spin = nullptr;  // the group that turns the body
  std::shared_ptr<const ScenePath> holes;  // the body's hole loops; none when it has none
  // Within this radius the body has no solid part: its holes' reach, or a ring's teeth (a
  // ring's body is solid only from here out to `solid`, its rim).
  double open = 0;
  bool ring = false;
};

// What was changed since the log was last cleared. A frame may write transforms only (and
// the body path of a rack whose window slides); anything else shows up here. Plain counters,
// so a long session does not grow it; tests that want the names switch `recordNames` on.
struct WriteLog {
  std::size_t transformWrites = 0;
  std::size_t otherWrites = 0;       // content other than transforms, and class changes
  std::size_t structureChanges = 0;  // nodes added, removed or moved
  bool recordNames = false;
  std::vector<std::string> otherNames;  // "<tag>.<attribute>" of each other write
  void clear() { *this = WriteLog{0, 0, 0, recordNames, {}}; }
};

class SceneNode {
 public:
  SceneNode(NodeKind kind, SceneTree* tree);
  SceneNode(const SceneNode&) = delete;
  SceneNode& operator=(const SceneNode&) = delete;

  NodeKind kind() const { return kind_; }
  SceneNode* parent() const { return parent_; }
  const std::vector<std::unique_ptr<SceneNode>>& children() const { return children_; }
  // Unique per node for the life of the program: a cache key no later node can reuse.
  std::uint64_t serial() const { return serial_; }

  // Typed content. Each setter writes only when the value differs and returns whether it did.
  std::optional<int> dataId() const { return dataId_; }  // "data-id"
  void setDataId(int id);
  const std::string& member() const { return member_; }  // "data-member"
  void setMember(std::string member);
  const NodeTransform& transform() const { return transform_; }
  bool setTransform(const NodeTransform& t);
  // Path nodes: the geometry, shared with whoever built it.
  const ScenePath* path() const { return path_.get(); }
  void setPath(std::shared_ptr<const ScenePath> path);
  // The path this node owns and rewrites in place (a rack's sliding body); counts as a write.
  ScenePath& editPath();
  // Circle: cx, cy, r. Rect: x, y, width, height. LinearGradient: x1, y1, x2, y2. Pattern:
  // width, height. Use: x, y. Stop: offset, opacity.
  const double* shape() const { return shape_; }
  void setShape(double a, double b, double c = 0, double d = 0);
  bool evenOdd() const { return evenOdd_; }
  void setEvenOdd(bool on);
  StopColour stopColour() const { return stopColour_; }
  void setStopColour(StopColour colour);
  // Paint servers, clip paths and a use's symbol, held by the node that draws with them. A
  // reference must be cleared before its target leaves the tree.
  const SceneNode* fillRef() const { return fillRef_; }
  const SceneNode* strokeRef() const { return strokeRef_; }
  const SceneNode* clipRef() const { return clipRef_; }
  const SceneNode* href() const { return href_; }
  void setFillRef(const SceneNode* node);
  void setStrokeRef(const SceneNode* node);
  void setClipRef(const SceneNode* node);
  void setHref(const SceneNode* node);
  // The svg root: its view box and the world length of a pixel (`--px`; 0 while unset).
  void setViewBox(double x, double y, double w, double h);
  bool hasViewBox() const { return hasViewBox_; }
  double px() const { return px_; }
  void setPx(double px);
  // A wheel's tooth pitch in its own units (spin groups): the painter's level of detail.
  double toothPitch() const { return toothPitch_; }
  void setToothPitch(double pitch);
  // The simplified drawing of a wheel body far out (tip and root circles, holes): shown
  // instead of the body's path when its teeth are too small on screen to tell apart.
  const ScenePath* lodBody() const { return lod_.get(); }
  const ScenePath* lodBand() const { return lodBand_.get(); }
  void setLod(std::shared_ptr<const ScenePath> body, std::shared_ptr<const ScenePath> band);
  // A wheel's pos group: how far its drawing reaches; null on every other node.
  const WheelCover* wheelCover() const { return cover_.get(); }
  void setWheelCover(std::unique_ptr<const WheelCover> cover);

  // What the node is and the display switches that hide it, set by its builder.
  StyleRole role() const { return role_; }
  DisplaySwitches hiddenBy() const { return hiddenBy_; }
  SceneNode& setRole(StyleRole role, DisplaySwitches hiddenBy = 0);
  // Nodes groups show only inside a related object; a rack's construction hides only when
  // both curves and nodes are switched off.
  bool onlyWhenRelated() const { return onlyWhenRelated_; }
  bool hiddenByCurvesAndNodes() const { return bothCurvesAndNodes_; }
  void setOnlyWhenRelated(bool on);
  void setHiddenByCurvesAndNodes(bool on);
  // An object group's state: the selection, its parent and children, objects faded out.
  bool selected() const { return flags_ & kSelected; }
  bool related() const { return flags_ & kRelated; }
  bool dimmed() const { return flags_ & kDimmed; }
  // True when the state changed.
  bool setObjectState(bool selected, bool related, bool dimmed);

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

  // The first node below (or equal to) this one with the role; null when none.
  const SceneNode* findRole(StyleRole role) const;
  // Every node below (or equal to) this one with the role, in document order.
  std::vector<const SceneNode*> allWithRole(StyleRole role) const;

 private:
  enum Flag : std::uint8_t { kSelected = 1, kRelated = 2, kDimmed = 4 };
  std::unique_ptr<SceneNode> detach(SceneNode& child);
  void setTree(SceneTree* tree);
  void logOther(const char* attribute);

  NodeKind kind_;
  SceneTree* tree_;
  SceneNode* parent_ = nullptr;
  std::uint64_t serial_;
  std::optional<int> dataId_;
  std::string member_;
  NodeTransform transform_;
  std::shared_ptr<const ScenePath> path_;
  std::shared_ptr<ScenePath> ownPath_;
  std::shared_ptr<const ScenePath> lod_, lodBand_;
  std::unique_ptr<const WheelCover> cover_;
  double shape_[4] = {0, 0, 0, 0};
  double px_ = 0;
  double toothPitch_ = 0;
  const SceneNode* fillRef_ = nullptr;
  const SceneNode* strokeRef_ = nullptr;
  const SceneNode* clipRef_ = nullptr;
  const SceneNode* href_ = nullptr;
  bool evenOdd_ = false;
  bool hasViewBox_ = false;
  bool hasShape_ = false;
  StopColour stopColour_ = StopColour::BodyFill;
  StyleRole role_ = StyleRole::None;
  DisplaySwitches hiddenBy_ = 0;
  bool onlyWhenRelated_ = false;
  bool bothCurvesAndNodes_ = false;
  std::uint8_t flags_ = 0;
  std::vector<std::unique_ptr<SceneNode>> children_;
  // Waits for a reader on another thread before anything of the node changes.
  void beforeWrite();
  friend class SceneTree;
};

// A wheel's tooth-0 marker, whether it can be grabbed or not.
inline bool isToothMarker(const SceneNode& node) {
  return node.role() == StyleRole::Marker || node.role() == StyleRole::PlanetMarker;
}

// Whoever may be reading a scene tree on another thread while its owner's thread goes on (a
// painter drawing a frame in the background).
class SceneReader {
 public:
  // Returns once the reading under way, if any, has ended.
  virtual void finishReading() = 0;

 protected:
  ~SceneReader() = default;
};

class SceneTree {
 public:
  SceneTree();
  SceneNode& root() { return *root_; }
  const SceneNode& root() const { return *root_; }
  WriteLog& log() { return log_; }
  const WriteLog& log() const { return log_; }
  // Every change to the tree first waits for `reader` to finish reading (null: none). Only
  // the reader is recorded; the content stays as it is.
  void setReader(SceneReader* reader) const { reader_ = reader; }

 private:
  void beforeWrite() const {
    if (reader_) reader_->finishReading();
  }
  std::unique_ptr<SceneNode> root_;
  WriteLog log_;
  mutable SceneReader* reader_ = nullptr;
  friend class SceneNode;
};

}  // namespace cw
