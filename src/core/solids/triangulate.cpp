// Ear clipping over a circular vertex list: holes are joined to the outer boundary by
// bridges first, ears are cut while any can be, then crossings are mended and the rest is
// split along valid diagonals. Above 80 vertices the points are also kept in z-order, so an
// ear is tested only against the points near its own box.
#include "core/solids/triangulate.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

namespace cw {
namespace {

constexpr std::size_t kHashAbove = 80;

struct Node {
  std::uint32_t i = 0;  // vertex index in the input
  double x = 0;
  double y = 0;
  Node* prev = nullptr;
  Node* next = nullptr;
  std::int32_t z = 0;  // z-order of the point
  Node* prevZ = nullptr;
  Node* nextZ = nullptr;
  bool steiner = false;  // a one-point hole: kept even when it looks redundant
};

// Twice the signed area of the triangle, negative for a left (counter-clockwise) turn.
double area(const Node* p, const Node* q, const Node* r) {
  return (q->y - p->y) * (r->x - q->x) - (q->x - p->x) * (r->y - q->y);
}

bool equals(const Node* a, const Node* b) { return a->x == b->x && a->y == b->y; }

// Whether (px, py) lies in the counter-clockwise triangle a b c, edges included.
bool pointInTriangle(double ax, double ay, double bx, double by, double cx, double cy, double px,
                     double py) {
  return (cx - px) * (ay - py) >= (ax - px) * (cy - py) &&
         (ax - px) * (by - py) >= (bx - px) * (ay - py) &&
         (bx - px) * (cy - py) >= (cx - px) * (by - py);
}

int sign(double v) { return (v > 0) - (v < 0); }

// q on the segment p r, given the three are collinear.
bool onSegment(const Node* p, const Node* q, const Node* r) {
  return q->x <= std::max(p->x, r->x) && q->x >= std::min(p->x, r->x) &&
         q->y <= std::max(p->y, r->y) && q->y >= std::min(p->y, r->y);
}

bool intersects(const Node* p1, const Node* q1, const Node* p2, const Node* q2) {
  const int o1 = sign(area(p1, q1, p2));
  const int o2 = sign(area(p1, q1, q2));
  const int o3 = sign(area(p2, q2, p1));
  const int o4 = sign(area(p2, q2, q1));
  if (o1 != o2 && o3 != o4) return true;
  if (o1 == 0 && onSegment(p1, p2, q1)) return true;
  if (o2 == 0 && onSegment(p1, q2, q1)) return true;
  if (o3 == 0 && onSegment(p2, p1, q2)) return true;
  if (o4 == 0 && onSegment(p2, q1, q2)) return true;
  return false;
}

class Triangulator {
 public:
  Triangulator(const std::vector<double>& coords, std::vector<TriangleIndices>& out)
      : coords_(coords), out_(out) {}

  void run(const std::vector<std::size_t>& holeStarts) {
    const std::size_t n = coords_.size() / 2;
    const std::size_t outerEnd = holeStarts.empty() ? n : std::min(n, holeStarts[0]);
    Node* outer = linkedList(0, outerEnd, true);
    if (!outer || outer->next == outer->prev) return;
    if (!holeStarts.empty()) outer = eliminateHoles(holeStarts, outer);
    if (n > kHashAbove) {
      double minX = coords_[0], minY = coords_[1], maxX = minX, maxY = minY;
      for (std::size_t k = 1; k < outerEnd; ++k) {
        minX = std::min(minX, coords_[2 * k]);
        maxX = std::max(maxX, coords_[2 * k]);
        minY = std::min(minY, coords_[2 * k + 1]);
        maxY = std::max(maxY, coords_[2 * k + 1]);
      }
      minX_ = minX;
      minY_ = minY;
      const double size = std::max(maxX - minX, maxY - minY);
      invSize_ = size != 0 ? 32767 / size : 0;
    }
    earcutLinked(outer, 0);
  }

 private:
  Node* newNode(std::uint32_t i, double x, double y) {
    nodes_.emplace_back();
    Node* p = &nodes_.back();
    p->i = i;
    p->x = x;
    p->y = y;
    return p;
  }

  Node* insertNode(std::size_t k, Node* last) {
    Node* p = newNode(static_cast<std::uint32_t>(k), coords_[2 * k], coords_[2 * k + 1]);
    if (!last) {
      p->prev = p;
      p->next = p;
    } else {
      p->next = last->next;
      p->prev = last;
      last->next->prev = p;
      last->next = p;
    }
    return p;
  }

  static void removeNode(Node* p) {
    p->next->prev = p->prev;
    p->prev->next = p->next;
    if (p->prevZ) p->prevZ->nextZ = p->nextZ;
    if (p->nextZ) p->nextZ->prevZ = p->prevZ;
  }

  // Twice the area of the ring [start, end), positive counter-clockwise.
  double ringArea(std::size_t start, std::size_t end) const {
    double sum = 0;
    for (std::size_t k = start, j = end - 1; k < end; j = k++)
      sum += (coords_[2 * j] - coords_[2 * k]) * (coords_[2 * k + 1] + coords_[2 * j + 1]);
    return sum;
  }

  // The ring as a circular list, counter-clockwise for the outer boundary and clockwise for
  // a hole whatever its input direction.
  Node* linkedList(std::size_t start, std::size_t end, bool outer) {
    if (end <= start) return nullptr;
    Node* last = nullptr;
    if (outer == (ringArea(start, end) > 0)) {
      for (std::size_t k = start; k < end; ++k) last = insertNode(k, last);
    } else {
      for (std::size_t k = end; k-- > start;) last = insertNode(k, last);
    }
    if (last && equals(last, last->next)) {
      Node* next = last->next;
      removeNode(last);
      last = next;
    }
    return last;
  }

  // Drops repeated and collinear points between start and end.
  static Node* filterPoints(Node* start, Node* end = nullptr) {
    if (!start) return start;
    if (!end) end = start;
    Node* p = start;
    bool again = false;
    do {
      again = false;
      if (!p->steiner && (equals(p, p->next) || area(p->prev, p, p->next) == 0)) {
        removeNode(p);
        p = end = p->prev;
        if (p == p->next) break;
        again = true;
      } else {
        p = p->next;
      }
    } while (again || p != end);
    return end;
  }

  // A bridge to a touching hole can leave a sliver of no area; it covers nothing.
  void emit(const Node* a, const Node* b, const Node* c) {
    if (area(a, b, c) != 0 && a->i != b->i && b->i != c->i && a->i != c->i)
      out_.push_back({a->i, b->i, c->i});
  }

  // pass 0: plain ear cutting; 1: after filtering; 2: after mending crossings; then split.
  void earcutLinked(Node* ear, int pass) {
    if (!ear) return;
    if (pass == 0 && invSize_ != 0) indexCurve(ear);
    Node* stop = ear;
    while (ear->prev != ear->next) {
      Node* prev = ear->prev;
      Node* next = ear->next;
      if (invSize_ != 0 ? isEarHashed(ear) : isEar(ear)) {
        emit(prev, ear, next);
        removeNode(ear);
        ear = next->next;
        stop = next->next;
        continue;
      }
      ear = next;
      if (ear == stop) {
        if (pass == 0) {
          earcutLinked(filterPoints(ear), 1);
        } else if (pass == 1) {
          earcutLinked(cureLocalIntersections(filterPoints(ear)), 2);
        } else {
          splitEarcut(ear);
        }
        break;
      }
    }
  }

  // Whether p keeps a b c from being an ear: p lies inside it or within a hair of it (so a
  // vertex on the cut a–c, exactly or up to rounding, is never left as a sliver), and is
  // not one of its corners or a copy of one.
  static bool blocksEar(const Node* p, const Node* a, const Node* b, const Node* c) {
    if (p == a || p == b || p == c || equals(p, a) || equals(p, b) || equals(p, c)) return false;
    const double eps = 1e-10;
    auto side = [&](const Node* u, const Node* v) {
      const double ex = v->x - u->x, ey = v->y - u->y;
      const double len2 = ex * ex + ey * ey;
      return ex * (p->y - u->y) - ey * (p->x - u->x) >= -eps * len2;
    };
    return side(a, b) && side(b, c) && side(c, a);
  }

  // A clear left turn at b: a corner straight up to rounding is no ear tip, or it would
  // leave a sliver of no area.
  static bool turnsLeft(const Node* a, const Node* b, const Node* c) {
    const double ab = std::hypot(b->x - a->x, b->y - a->y);
    const double bc = std::hypot(c->x - b->x, c->y - b->y);
    return area(a, b, c) < -1e-12 * ab * bc;
  }

  static bool isEar(const Node* ear) {
    const Node* a = ear->prev;
    const Node* b = ear;
    const Node* c = ear->next;
    if (!turnsLeft(a, b, c)) return false;  // reflex or flat
    const double x0 = std::min({a->x, b->x, c->x}), x1 = std::max({a->x, b->x, c->x});
    const double y0 = std::min({a->y, b->y, c->y}), y1 = std::max({a->y, b->y, c->y});
    const double pad = 1e-9 * std::max(x1 - x0, y1 - y0);
    for (const Node* p = c->next; p != a; p = p->next) {
      if (p->x >= x0 - pad && p->x <= x1 + pad && p->y >= y0 - pad && p->y <= y1 + pad &&
          blocksEar(p, a, b, c))
        return false;
    }
    return true;
  }

  bool isEarHashed(const Node* ear) const {
    const Node* a = ear->prev;
    const Node* b = ear;
    const Node* c = ear->next;
    if (!turnsLeft(a, b, c)) return false;
    double x0 = std::min({a->x, b->x, c->x}), x1 = std::max({a->x, b->x, c->x});
    double y0 = std::min({a->y, b->y, c->y}), y1 = std::max({a->y, b->y, c->y});
    const double pad = 1e-9 * std::max(x1 - x0, y1 - y0);
    x0 -= pad;
    x1 += pad;
    y0 -= pad;
    y1 += pad;
    const std::int32_t minZ = zOrder(x0, y0), maxZ = zOrder(x1, y1);
    auto blocks = [&](const Node* p) {
      return p->x >= x0 && p->x <= x1 && p->y >= y0 && p->y <= y1 && blocksEar(p, a, b, c);
    };
    const Node* p = ear->prevZ;
    const Node* n = ear->nextZ;
    while (p && p->z >= minZ && n && n->z <= maxZ) {
      if (blocks(p)) return false;
      p = p->prevZ;
      if (blocks(n)) return false;
      n = n->nextZ;
    }
    for (; p && p->z >= minZ; p = p->prevZ)
      if (blocks(p)) return false;
    for (; n && n->z <= maxZ; n = n->nextZ)
      if (blocks(n)) return false;
    return true;
  }

  // Cuts off a corner wherever two edges around it cross (a self-touching outline).
  Node* cureLocalIntersections(Node* start) {
    Node* p = start;
    do {
      Node* a = p->prev;
      Node* b = p->next->next;
      if (!equals(a, b) && intersects(a, p, p->next, b) && locallyInside(a, b) &&
          locallyInside(b, a)) {
        emit(a, p, b);
        removeNode(p);
        removeNode(p->next);
        p = start = b;
      }
      p = p->next;
    } while (p != start);
    return filterPoints(p);
  }

  void splitEarcut(Node* start) {
    Node* a = start;
    do {
      for (Node* b = a->next->next; b != a->prev; b = b->next) {
        if (a->i != b->i && isValidDiagonal(a, b)) {
          Node* c = splitPolygon(a, b);
          a = filterPoints(a, a->next);
          c = filterPoints(c, c->next);
          earcutLinked(a, 0);
          earcutLinked(c, 0);
          return;
        }
      }
      a = a->next;
    } while (a != start);
  }

  Node* eliminateHoles(const std::vector<std::size_t>& holeStarts, Node* outer) {
    const std::size_t n = coords_.size() / 2;
    std::vector<Node*> queue;
    for (std::size_t h = 0; h < holeStarts.size(); ++h) {
      const std::size_t start = holeStarts[h];
      const std::size_t end = h + 1 < holeStarts.size() ? holeStarts[h + 1] : n;
      Node* list = linkedList(std::min(start, n), std::min(end, n), false);
      if (!list) continue;
      if (list == list->next) list->steiner = true;
      queue.push_back(leftmost(list));
    }
    std::sort(queue.begin(), queue.end(), [](const Node* a, const Node* b) {
      return a->x != b->x ? a->x < b->x : a->y < b->y;
    });
    for (Node* hole : queue) outer = eliminateHole(hole, outer);
    return outer;
  }

  Node* eliminateHole(Node* hole, Node* outer) {
    Node* bridge = findHoleBridge(hole, outer);
    if (!bridge) return outer;
    Node* bridgeReverse = splitPolygon(bridge, hole);
    filterPoints(bridgeReverse, bridgeReverse->next);
    return filterPoints(bridge, bridge->next);
  }

  // The outer point the hole's leftmost point is joined to: the nearest edge hit by a ray
  // to the left, then the visible point with the smallest angle to that ray.
  static Node* findHoleBridge(Node* hole, Node* outer) {
    Node* p = outer;
    const double hx = hole->x, hy = hole->y;
    double qx = -std::numeric_limits<double>::infinity();
    Node* m = nullptr;
    do {
      if (hy <= p->y && hy >= p->next->y && p->next->y != p->y) {
        const double x = p->x + (hy - p->y) * (p->next->x - p->x) / (p->next->y - p->y);
        if (x <= hx && x > qx) {
          qx = x;
          m = p->x < p->next->x ? p : p->next;
          if (x == hx) return m;  // the hole touches this edge
        }
      }
      p = p->next;
    } while (p != outer);
    if (!m) return nullptr;

    Node* stop = m;
    const double mx = m->x, my = m->y;
    double tanMin = std::numeric_limits<double>::infinity();
    p = m;
    do {
      if (hx >= p->x && p->x >= mx && hx != p->x &&
          pointInTriangle(hy < my ? hx : qx, hy, mx, my, hy < my ? qx : hx, hy, p->x, p->y)) {
        const double tan = std::abs(hy - p->y) / (hx - p->x);
        if (locallyInside(p, hole) &&
            (tan < tanMin ||
             (tan == tanMin && (p->x > m->x || (p->x == m->x && sectorContainsSector(m, p)))))) {
          m = p;
          tanMin = tan;
        }
      }
      p = p->next;
    } while (p != stop);
    return m;
  }

  static bool sectorContainsSector(const Node* m, const Node* p) {
    return area(m->prev, m, p->prev) < 0 && area(p->next, m, m->next) < 0;
  }

  static bool locallyInside(const Node* a, const Node* b) {
    return area(a->prev, a, a->next) < 0 ? area(a, b, a->next) >= 0 && area(a, a->prev, b) >= 0
                                         : area(a, b, a->prev) < 0 || area(a, a->next, b) < 0;
  }

  static bool middleInside(const Node* a, const Node* b) {
    const Node* p = a;
    bool inside = false;
    const double px = (a->x + b->x) / 2, py = (a->y + b->y) / 2;
    do {
      if (((p->y > py) != (p->next->y > py)) && p->next->y != p->y &&
          (px < (p->next->x - p->x) * (py - p->y) / (p->next->y - p->y) + p->x))
        inside = !inside;
      p = p->next;
    } while (p != a);
    return inside;
  }

  static bool intersectsPolygon(const Node* a, const Node* b) {
    const Node* p = a;
    do {
      if (p->i != a->i && p->next->i != a->i && p->i != b->i && p->next->i != b->i &&
          intersects(p, p->next, a, b))
        return true;
      p = p->next;
    } while (p != a);
    return false;
  }

  static bool isValidDiagonal(const Node* a, const Node* b) {
    if (a->next->i == b->i || a->prev->i == b->i || intersectsPolygon(a, b)) return false;
    if (locallyInside(a, b) && locallyInside(b, a) && middleInside(a, b) &&
        (area(a->prev, a, b->prev) != 0 || area(a, b->prev, b) != 0))
      return true;
    return equals(a, b) && area(a->prev, a, a->next) > 0 && area(b->prev, b, b->next) > 0;
  }

  // Joins a and b by two coincident edges, cutting the ring in two; returns b's copy.
  Node* splitPolygon(Node* a, Node* b) {
    Node* a2 = newNode(a->i, a->x, a->y);
    Node* b2 = newNode(b->i, b->x, b->y);
    Node* an = a->next;
    Node* bp = b->prev;
    a->next = b;
    b->prev = a;
    a2->next = an;
    an->prev = a2;
    b2->next = a2;
    a2->prev = b2;
    bp->next = b2;
    b2->prev = bp;
    return b2;
  }

  static Node* leftmost(Node* start) {
    Node* p = start;
    Node* best = start;
    do {
      if (p->x < best->x || (p->x == best->x && p->y < best->y)) best = p;
      p = p->next;
    } while (p != start);
    return best;
  }

  // Interleaved bits of the point's 15-bit grid coordinates.
  std::int32_t zOrder(double px, double py) const {
    auto spread = [](std::uint32_t v) {
      v = (v | (v << 8)) & 0x00FF00FFu;
      v = (v | (v << 4)) & 0x0F0F0F0Fu;
      v = (v | (v << 2)) & 0x33333333u;
      v = (v | (v << 1)) & 0x55555555u;
      return v;
    };
    const double gx = std::clamp((px - minX_) * invSize_, 0.0, 32767.0);
    const double gy = std::clamp((py - minY_) * invSize_, 0.0, 32767.0);
    return static_cast<std::int32_t>(spread(static_cast<std::uint32_t>(gx)) |
                                     (spread(static_cast<std::uint32_t>(gy)) << 1));
  }

  void indexCurve(Node* start) {
    Node* p = start;
    do {
      p->z = zOrder(p->x, p->y);
      p->prevZ = p->prev;
      p->nextZ = p->next;
      p = p->next;
    } while (p != start);
    p->prevZ->nextZ = nullptr;
    p->prevZ = nullptr;
    sortLinked(p);
  }

  // Merge sort of the z list (bottom-up, on the links themselves).
  static Node* sortLinked(Node* list) {
    int inSize = 1;
    int merges = 0;
    do {
      Node* p = list;
      list = nullptr;
      Node* tail = nullptr;
      merges = 0;
      while (p) {
        ++merges;
        Node* q = p;
        int pSize = 0;
        for (int k = 0; k < inSize; ++k) {
          ++pSize;
          q = q->nextZ;
          if (!q) break;
        }
        int qSize = inSize;
        while (pSize > 0 || (qSize > 0 && q)) {
          Node* e = nullptr;
          if (pSize != 0 && (qSize == 0 || !q || p->z <= q->z)) {
            e = p;
            p = p->nextZ;
            --pSize;
          } else {
            e = q;
            q = q->nextZ;
            --qSize;
          }
          if (tail)
            tail->nextZ = e;
          else
            list = e;
          e->prevZ = tail;
          tail = e;
        }
        p = q;
      }
      if (tail) tail->nextZ = nullptr;
      inSize *= 2;
    } while (merges > 1);
    return list;
  }

  const std::vector<double>& coords_;
  std::vector<TriangleIndices>& out_;
  std::deque<Node> nodes_;  // stable addresses for the links
  double minX_ = 0, minY_ = 0, invSize_ = 0;
};

}  // namespace

std::vector<TriangleIndices> triangulatePolygon(const std::vector<double>& coords,
                                                const std::vector<std::size_t>& holeStarts) {
  std::vector<TriangleIndices> out;
  if (coords.size() < 6) return out;
  for (const double c : coords)
    if (!std::isfinite(c)) return out;
  for (std::size_t h = 0; h < holeStarts.size(); ++h)
    if (holeStarts[h] > coords.size() / 2 || (h > 0 && holeStarts[h] < holeStarts[h - 1]))
      return out;
  out.reserve(coords.size() / 2 + 2 * holeStarts.size());
  Triangulator(coords, out).run(holeStarts);
  return out;
}

}  // namespace cw
