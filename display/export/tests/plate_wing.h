#pragma once
// A wing for the line-writer tests: two breaks of a flat-plate section (the
// upper surface at WL + 1, the lower at WL - 1, the leading-edge point on
// the WL), root at BL 10 (FS 100 to 140), tip at BL 50 (FS 110 to 130), one
// spar at mid-chord, which lies at FS 120 on both breaks.
#include "model/wing.h"

namespace vx::testing {

inline Wing PlateWing() {
  Wing w;
  const double le[2] = {100, 110}, chord[2] = {40, 20}, bl[2] = {10, 50};
  for (int k = 0; k < 2; ++k) {
    WingBreak b;
    b.axis = {le[k] + chord[k] / 4, bl[k], 0};
    b.axisChord = 0.25;
    b.chord = chord[k];
    b.leadingEdge = {le[k], bl[k], 0};
    b.trailingEdge = {le[k] + chord[k], bl[k], 0};
    for (int i = 0; i < BreakPointCount; ++i) {
      const int j = i <= BreakLeadingEdge ? BreakLeadingEdge - i : i - BreakLeadingEdge;
      const double x = le[k] + chord[k] * j / 29.0;
      const double z = i == BreakLeadingEdge ? 0.0 : i < BreakLeadingEdge ? 1.0 : -1.0;
      b.points[static_cast<size_t>(i)] = {x, bl[k], z};
    }
    b.spars = {0.5};
    w.breaks.push_back(b);
  }
  return w;
}

}  // namespace vx::testing
