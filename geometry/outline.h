#pragma once
// The outer outline of several body parts at one station (separate parts,
// or the two halves of a part pair), traced by probing the section with
// SectionCrossing: up the section waterline by waterline taking the
// outermost crossing on each side, with steep stretches filled buttline by
// buttline so that no gap exceeds the increment. On request the section is
// first turned by the bay axis angle so that an inclined bay is traced in its
// own axes.
#include <span>
#include <vector>

#include "geometry/frames.h"

namespace vx {

struct OutlineSettings {
  double increment = 0.1;  // Constants[2]
  double bayAngle = 0.0;   // Constants[50], degrees
  bool turned = false;     // OutputOptions[68]
  // Most points per side (the caller's capacity).
  int capacity = 0;
  // The data's tolerance (Constants[36]): a waterline this close to a
  // part's top or bottom meets it there.
  double tolerance = 0.0;
};

// Traces the outline at fs into the two lists (fs, BL, WL), both starting at
// the bottom point and ending at the top point; in HoldMode 1 the starboard
// side goes to holder 1 and the port side follows it reversed. box,
// topPart and bottomPart come from SegmentFrame. Returns 1, or 0 after
// "Unable to open holder2" or "Increment too large or point section". In
// HoldMode 1 *heldStarboard (when given) gets the starboard record count.
int MultiPartOutline(const SectionParts& parts, double fs, std::vector<Point3>& starboard,
                     std::vector<Point3>& port, const OutlineSettings& settings, SectionBox& box,
                     int topPart, int bottomPart, long* heldStarboard = nullptr);

// The closed four-segment frame of a Bottom part's values.
void BottomFrameRing(std::span<const double> values, CSecFrame& frame);
// Turns the corner and both ends of every segment about (0, 0) (clockwise
// for a positive angle, radians).
void TurnFrame(CSecFrame& frame, double angle);

}  // namespace vx
