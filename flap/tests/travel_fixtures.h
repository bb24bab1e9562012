#pragma once
// Small travel records for the travel tests, and the clockwise turn
// written out apart from the code under test.
#include <cmath>

#include "flap/flap_travel.h"

namespace vx::test {

// p turned clockwise by `degrees` about c.
inline Point2 Clockwise(const Point2& p, const Point2& c, double degrees) {
  const double a = degrees * 3.14159265358979323846 / 180, dx = p.x - c.x, dy = p.y - c.y;
  return {c.x + dx * std::cos(a) + dy * std::sin(a), c.y + dy * std::cos(a) - dx * std::sin(a)};
}

// A segment from leading edge le0 at incidence i0 to le1 at i1.
inline TravelSegment Seg(double i0, double i1, Point2 le0, Point2 le1) {
  TravelSegment s;
  s.StartIncidence = i0;
  s.EndIncidence = i1;
  s.StartLE = le0;
  s.EndLE = le1;
  return s;
}

}  // namespace vx::test
