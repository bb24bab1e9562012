#pragma once
// A wing break of the tests: a flat section from `le` to `te` at (bl, wl),
// 12 % thick, its axis at the leading edge.
#include "model/wing.h"

namespace vx::test {

inline WingBreak FlatBreak(double le, double te, double bl, double wl) {
  WingBreak b;
  b.axis = {le, bl, wl};
  b.leadingEdge = {le, bl, wl};
  b.trailingEdge = {te, bl, wl};
  b.chord = te - le;
  b.tc = 0.12;
  b.points[BreakLeadingEdge] = b.leadingEdge;
  return b;
}

}  // namespace vx::test
