#pragma once
// How the two sides of a cut's outline join when they are written as one
// line: the first side out, the second side back. Header-only.
//
// The sides usually meet at their last points (the keel of a section, the
// aft tip of an oblique cut), and that point is written once. A plane that
// lies in a flat face ends on the face's edge, two points apart, and both
// are written. A plane that touches the body along a line or at a point has
// two sides that are the same line, written once.
#include <cmath>
#include <cstddef>
#include <span>

#include "model/points.h"

namespace vx {

// Two computed points that differ by no more than a rounding of their
// coordinates are the same point.
inline bool SameWithinRounding(double a, double b) {
  return std::fabs(a - b) <= 1e-9 * (1 + std::fabs(a) + std::fabs(b));
}
inline bool SamePoint(const Point3& a, const Point3& b) {
  return SameWithinRounding(a.x, b.x) && SameWithinRounding(a.y, b.y) && SameWithinRounding(a.z, b.z);
}
inline bool SamePoint(const Point2& a, const Point2& b) {
  return SameWithinRounding(a.x, b.x) && SameWithinRounding(a.y, b.y);
}

// The second side's last point is the first side's last point.
template <typename P>
bool SidesMeetAtEnd(std::span<const P> first, std::span<const P> second) {
  return !first.empty() && !second.empty() && SamePoint(first.back(), second.back());
}

// The two sides are one line, point for point.
template <typename P>
bool SidesAreOneLine(std::span<const P> first, std::span<const P> second) {
  if (first.size() != second.size() || first.empty()) return false;
  for (std::size_t i = 0; i < first.size(); ++i)
    if (!SamePoint(first[i], second[i])) return false;
  return true;
}

// The points of the second side written back after the first: none when the
// sides are one line, else all but the last when the sides meet there.
template <typename P>
std::size_t SecondSideBack(std::span<const P> first, std::span<const P> second) {
  if (SidesAreOneLine(first, second)) return 0;
  return second.size() - (SidesMeetAtEnd(first, second) ? 1 : 0);
}

}  // namespace vx
