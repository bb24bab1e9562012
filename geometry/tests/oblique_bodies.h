#pragma once
// A body of revolution about the FS axis for the oblique-section tests:
// radius r(x) a quarter circle from the nose (FS 0) to FS 10, 10 up to FS 30,
// a quarter circle down to the tail (FS 40). Every cut of it can be checked
// against r(x) and the cutting surface.
#include <cmath>

#include "geometry/tests/section_bodies.h"
#include "model/records.h"

namespace vx::testing {

inline Segment Quarter(Point2 fore, Point2 corner, Point2 aft) {
  Segment s;
  s.foreEnd = fore;
  s.corner = corner;
  s.aftEnd = aft;
  s.k = CircleK;
  return s;
}

// The radius line scaled by `sign` (+1 MB and TW, -1 BW).
inline Moldline RadiusLine(double sign) {
  Moldline m;
  m.segments.push_back(Quarter({0, 0}, {0, 10 * sign}, {10, 10 * sign}));
  m.segments.push_back(Flat(10 * sign, 10, 30));
  m.segments.push_back(Quarter({30, 10 * sign}, {40, 10 * sign}, {40, 0}));
  return m;
}

inline Body Capsule() {
  Body b = BottomBody(0, 0, 0, 0, CircleK, CircleK, 0, 0, 40);
  b.lines[0] = RadiusLine(-1);
  b.lines[2] = RadiusLine(1);
  b.lines[3] = RadiusLine(1);
  return b;
}

inline double CapsuleRadius(double x) {
  if (x < 10) return std::sqrt(std::max(0.0, 100 - (x - 10) * (x - 10)));
  if (x > 30) return std::sqrt(std::max(0.0, 100 - (x - 30) * (x - 30)));
  return 10;
}

// Distance of a point from the capsule's surface, measured across the axis.
inline double OffSurface(const Point3& p) { return std::hypot(p.y, p.z) - CapsuleRadius(p.x); }

inline Records CapsuleRecords() {
  Records r;
  r.c(ConstSlot::Increment) = 1.0;
  r.c(ConstSlot::Start) = -1000;
  r.c(ConstSlot::Stop) = 1000;
  r.c(ConstSlot::Tolerance) = 1e-5;
  return r;
}

}  // namespace vx::testing
