#pragma once
// How far the nose of a flap section moves when the flap is deflected.
#include <span>

#include "model/points.h"

namespace vx {

// The nose offsets of a section deflected by `angleDeg` (degrees, trailing
// edge down positive): the section (from the trailing edge over the upper
// surface to the leading edge and on) is turned about the origin, the
// stretch between its uppermost and its foremost point (one point more on
// either side, where the section has it) is refined by a spline, and the
// result is (-(smallest x), -(largest y)) of the refined points. For a
// section whose nose lies at the origin that is how far the deflected
// nose reaches forward of and above it, negated. (0, 0) for fewer than two
// points.
Point2 NoseOffsets(std::span<const Point2> points, double angleDeg);

}  // namespace vx
