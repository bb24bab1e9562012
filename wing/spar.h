#pragma once
// Object > Spar, the computation: the current wing cut by a spanwise plane
// (the web of a spar) over a span range, in 3D or laid flat in its plane.
// The command and its dialog are wing/spar_command.cpp.
#include <vector>

#include "formats/dirs.h"
#include "geometry/plane_spec.h"
#include "model/points.h"
#include "model/records.h"
#include "model/wing.h"
#include "wingshape/wing_prompts.h"

namespace vx {

inline constexpr int SparId = 10064;
// ObjectFlags slot of the area request: only the area of the flat outline.
inline constexpr int SparAreaFlag = 27;

// The spanwise section.
struct SparSection {
  std::vector<Point3> outline;  // the 3D outline, closed
  std::vector<Point2> flat;     // in true view or a projection; else empty
};

// Cuts the wing by the plane through `plane`'s point at its Y and Z angles
// over Start, Stop and Increment of the records. With true view [48] the
// outline is laid flat (TrueView, smallest x and y 0) and offset by a
// non-zero Surface offset; a side, top or front projection [23] maps it to
// the plane of the view. Returns the point count (0: the plane misses the
// wing or the range is empty).
int SpanSections(const Wing& wing, const Records& records, const PlaneSpec& plane, const DirSettings& dirs,
                 const WingPrompts& prompts, SparSection& section);

}  // namespace vx
