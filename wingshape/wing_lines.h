#pragma once
// The planform lines of the current wing: its closed outline (the leading
// edge from root to tip, then the trailing edge from tip back to root) and
// its axis line, with extra stations inside curved panels so that their
// curved edges are followed. The wing lines, the ribs, the wing-line export
// and the wing meshes draw or write them.
#include <vector>

#include "formats/dirs.h"
#include "model/points.h"
#include "model/wing.h"
#include "wingshape/wing_prompts.h"

namespace vx {

// Builds the outline and the axis line. Every break gives its section point
// npts / 2 (the leading edge of 59 points) to the outline and its axis
// point to the axis line; inside a curved panel (and for a non-zero step)
// ribs follow every `step` along the span from the break towards the next,
// at most |round(panel span / step)| of them and none on or beyond the next
// break (a rib within `tolerance`, at most a quarter step, short of it is
// that break), each giving its leading edge to the outline and the point at
// its axis fraction of the chord to the axis line. The return pass adds every
// break's trailing edge (point 0), tip to root, with the trailing edges of
// the ribs of the panel inboard of it. Returns the outline's point count;
// 0 (both lists empty) for a wing without breaks or when a rib of a curved
// panel cannot be built (after its message, through `prompts`) or when Esc,
// or the application quitting, stopped the ribs (they pump messages).
// The extra stations WingLELine would build inside the curved panels at
// `step` (0 for a zero step); a count past MaxMadeCount is refused by it
// with "Too many stations: N (at most 1000000)", through `prompts`, before
// any rib is built.
double WingLineRibCount(const Wing& wing, double step);

int WingLELine(const Wing& wing, int npts, std::vector<Point3>& outline, std::vector<Point3>& axisLine, double step,
               double tolerance, const DirSettings& dirs, const WingPrompts& prompts);

}  // namespace vx
