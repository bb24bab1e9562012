#pragma once
// The flap cove cut into a wing section: the contour forward of the upper
// and lower lips is kept, the two lips are joined by two conic pieces that
// form the cove, and the result is respaced. The main element in front of
// a slotted flap is built with it.
#include <vector>

#include "geometry/seclist.h"
#include "model/points.h"

namespace vx {

// Cuts the cove into a closed section of n points (n odd; point 0 the upper
// trailing-edge point, point n/2 the leading edge, point n - 1 the lower
// trailing-edge point). The upper lip lies at the chord fraction
// `upperLip` from the leading edge, the lower lip at `lowerLip`. The new
// contour runs from the upper lip forward round the leading edge to the
// lower lip and up through the cove back to the upper lip, and is handed to
// `respace` to be respaced by arc length to n/2 - iu + 1 points per surface
// (2 (n/2 - iu) + 1 points), iu being the upper lip's index in the input.
// Returns iu with `section` replaced by the respaced contour, or -1 with
// `section` unchanged: for an empty section (no message), after "Invalid
// cove definition: Upper lip must be aft of lower", "Error: Upper lip
// station out of range", "Error: Lower lip station out of range", or when
// `respace` fails (after its own message).
int CutCove(std::vector<Point2>& section, double upperLip, double lowerLip,
            const SectionResampler& respace);

}  // namespace vx
