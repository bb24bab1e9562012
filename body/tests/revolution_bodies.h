#pragma once
// Bodies of revolution for the integration tests: the exact circle of
// section_bodies.h (StripsCircle) with every BL and WL line scaled by a
// radius profile along FS. A conic in (FS, radius) scaled in its value is a
// conic of the same K, so every line stays exact.
#include <vector>

#include "geometry/tests/section_bodies.h"
#include "model/body.h"

namespace vx::testing {

// profile: the radius along FS as a chain of segments (foreEnd of one is the
// aftEnd of the one before).
inline Body Revolution(const std::vector<Segment>& profile, int arcs = 4) {
  Body unit = StripsCircle(arcs, 1.0);
  const int n = unit.lineCount();
  const double fore = profile.front().foreEnd.x, aft = profile.back().aftEnd.x;
  for (int k = 0; k < n; ++k) {
    Moldline& line = unit.lines[static_cast<size_t>(k)];
    const double scale = line.segments[0].foreEnd.y;
    line.segments.clear();
    const bool kLine = k % 5 == 4 && k < n - 2;
    if (kLine || scale == 0) {
      line.segments.push_back(Flat(scale, fore, aft));
      continue;
    }
    for (Segment s : profile) {
      s.foreEnd.y *= scale;
      s.aftEnd.y *= scale;
      if (!s.straight) s.corner.y *= scale;
      line.segments.push_back(s);
    }
  }
  return unit;
}

inline Segment Line(double x0, double r0, double x1, double r1) {
  return StraightSegment({x0, r0}, {x1, r1});
}

}  // namespace vx::testing
