#pragma once
// Checks on a traced section outline: the closed ring of both sides, the
// pairs of its edges that cross, and how far a point lies from a ring.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "geometry/csec.h"
#include "geometry/frames.h"
#include "geometry/seclist.h"

namespace vx::testing {

// The closed outline: the starboard side bottom to top, then the port side
// back down, each shared end once.
inline std::vector<Point2> ClosedOutline(const CSec& sec) {
  std::vector<Point2> ring;
  for (const Point3& p : sec.starboard) ring.push_back({p.y, p.z});
  for (size_t i = sec.port.size(); i-- > 0;) {
    const Point2 p{sec.port[i].y, sec.port[i].z};
    if (p.x == ring.back().x && p.y == ring.back().y) continue;
    if (i == 0 && p.x == ring.front().x && p.y == ring.front().y) continue;
    ring.push_back(p);
  }
  return ring;
}

inline double Cross(Point2 o, Point2 a, Point2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Pairs of edges of the closed ring that cross (edges that only touch not counted).
inline int CrossingEdges(const std::vector<Point2>& r) {
  const size_t n = r.size();
  int crossings = 0;
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
      const Point2 a = r[i], b = r[(i + 1) % n], c = r[j], d = r[(j + 1) % n];
      if (std::max(a.x, b.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(a.x, b.x) ||
          std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y))
        continue;
      // A point within rounding of the other edge's line touches it: the two
      // products of a cross differ there by a few ulps of their size, whose
      // sign depends on how the difference was rounded.
      const double tol = 1e-12 * std::hypot(b.x - a.x, b.y - a.y) * std::hypot(d.x - c.x, d.y - c.y);
      const auto side = [tol](double v) { return v > tol ? 1 : v < -tol ? -1 : 0; };
      const int d1 = side(Cross(c, d, a)), d2 = side(Cross(c, d, b)), d3 = side(Cross(a, b, c)), d4 = side(Cross(a, b, d));
      if (d1 * d2 < 0 && d3 * d4 < 0) ++crossings;
    }
  return crossings;
}

// The distance from p to the closed ring r (its edges, the closing one too).
inline double DistanceToRing(Point2 p, const std::vector<Point2>& r) {
  double best = std::numeric_limits<double>::infinity();
  for (size_t i = 0; i < r.size(); ++i) {
    const Point2 a = r[i], b = r[(i + 1) % r.size()];
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
  }
  return best;
}

// Whether p lies inside the closed ring r (even-odd rule).
inline bool InsideRing(Point2 p, const std::vector<Point2>& r) {
  bool inside = false;
  for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++)
    if ((r[i].y > p.y) != (r[j].y > p.y) &&
        p.x < r[j].x + (p.y - r[j].y) * (r[i].x - r[j].x) / (r[i].y - r[j].y))
      inside = !inside;
  return inside;
}

// The section at fs of the loaded parts `first` to `last` of the set, traced
// at the given increment, as a closed ring; empty where none of those parts
// reaches fs. The first part's section is the one of it alone.
inline std::vector<Point2> SectionRing(DataSet& set, double fs, int first, int last, double increment) {
  bool any = false;
  for (int i = first; i <= last; ++i) {
    double fore = 0, aft = 0;
    LineEnds(set.parts[static_cast<size_t>(i)], fore, aft);
    any = any || (fs > fore && fs < aft);
  }
  if (!any) return {};
  const int count = set.BodyCount;
  set.BodyCount = last + 1;
  const SectionParts parts = PartsOf(set, first);
  set.BodyCount = count;
  Records r;
  r.c(ConstSlot::Increment) = increment;
  CSecRequest rq = RequestOf(r);
  CSec sec;
  if (GetCSec(parts, fs, sec, rq, false) != 1) return {};
  return ClosedOutline(sec);
}

// How far p lies from the nearest of the rings, and whether it lies inside
// one of them deeper than `tolerance`.
struct RingsDistance {
  double nearest;
  bool buried;
};
inline RingsDistance DistanceToRings(Point2 p, const std::vector<std::vector<Point2>>& rings, double tolerance) {
  RingsDistance d{std::numeric_limits<double>::infinity(), false};
  for (const auto& r : rings) {
    const double to = DistanceToRing(p, r);
    d.nearest = std::min(d.nearest, to);
    d.buried = d.buried || (to > tolerance && InsideRing(p, r));
  }
  return d;
}

}  // namespace vx::testing
