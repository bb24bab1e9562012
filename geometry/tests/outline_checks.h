#pragma once
// Checks on a traced section outline: the closed ring of both sides and the
// pairs of its edges that cross.
#include <algorithm>
#include <vector>

#include "geometry/csec.h"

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

// Pairs of edges of the closed ring that cross (touching ends not counted).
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
      const double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
      if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) ++crossings;
    }
  return crossings;
}

}  // namespace vx::testing
