#pragma once
// Cuts of the current wing beyond its sections at a span station: where a
// straight line pierces a wing surface, the section at the nearest break in
// that break's own plane, the rib section of a wing request, which
// remembers the plane it cut in so that a replay of the object cuts in the
// same plane again, and the spar: the cut of the whole wing by a spanwise
// plane. Messages are shown through the caller's prompts.
#include <span>
#include <vector>

#include "geometry/plane_spec.h"
#include "model/points.h"
#include "model/records.h"
#include "formats/dirs.h"
#include "model/wing.h"
#include "wingshape/wing_prompts.h"

namespace vx {

// Where the line p1-p2 pierces the wing surface that options [20] or [66]
// (upper) or [21] or [67] (lower) choose, in the wing's section in a plane
// through the line: its angle about y is not given when aboutYNotGiven, else
// its angle about z. 1 with the point in `out`; 0 with `out` zeroed when the
// line misses the surface or no surface is chosen.
int LineWingInt(const Point3& p1, const Point3& p2, bool aboutYNotGiven, const Wing& wing, std::span<const int> options,
                Point3& out, const DirSettings& dirs, const WingPrompts& prompts);

// The section of the break nearest to the span station of the cut plane's origin,
// placed in space (read from its section file with readSD, else the break's
// stored points); the cut plane becomes that break's plane and `index` the break.
// Returns the point count; 0 after "%s not found" or "Too many points in %s".
int NearestBreakSec(const Wing& wing, PlaneSpec& cutPlane, std::vector<Point3>& out, int maxPoints, int& index,
                    bool readSD, const DirSettings& dirs, const WingPrompts& prompts);

// The planes a rib object cut in, kept for its replay: at most 20, taken
// back last first.
struct RibPlaneList {
  static constexpr int Capacity = 20;
  std::vector<PlaneSpec> planes;
  int added = 0;  // planes ever added
};

// How a rib is cut: at the nearest break ([28]), in the rib's own plane
// ([64]) turned streamwise ([11]), keeping the cut planes (flag [2]), one
// station ([12] is 1), on a replay.
struct RibCut {
  bool keepPlanes = false;
  bool nearestBreak = false;
  bool ownPlane = false;
  bool streamwise = false;
  bool singleStation = false;
  bool replaying = false;
  // The data's Tolerance: a station within it of a break (or beyond the
  // root or the tip) is cut at that break.
  double tolerance = 0.0;
};

// The cut of the records' rib request: the one place that reads its slots.
// `replaying` is the caller's to set.
RibCut RibCutOf(const Records& records);

// The rib section at the station as points in space, the cut plane
// placed at `station` (at the break's own station when WingStation takes it
// there within the cut's tolerance). Returns the point count, RibAt's result when that is
// 0 or -1, or 0 for a station in a curved panel when neither the nearest
// break nor the rib's own plane is asked for (no planar section is defined
// there).
int RibSecAt(const Wing& wing, const RibCut& cut, double station, PlaneSpec& cutPlane, RibPlaneList& list,
             std::vector<Point3>& out, int maxPoints, bool readSD, const DirSettings& dirs, const WingPrompts& prompts);

// The closed outline of the cut of the wing by a spanwise (spar) plane:
// the end where the plane enters the planform nearest the root, the upper
// surface at stations one Increment apart along the plane, the end nearest
// the tip, the lower surface back to the root, and the first point again.
// The plane is given by its angles about y and z (its angle about x is not
// used); the stations lie between constants [4] Start and [7] Stop, stepped
// by constants [2] Increment. Start bounds the range on the root side and
// Stop on the tip side, so on a fin whose span runs along -z the stations
// lie at or below Start and at or above Stop. Returns the point count; 0 with "Illegal Y
// angle for spar" (span along BL) or "Illegal Z angle for spar" (span along
// z) for a plane that holds the chord direction, and 0 without a message
// when the plane misses the planform, the span range is empty or no station
// is cut.
int SpanwiseSection(const Wing& wing, std::span<const double> constants, const PlaneSpec& cutPlane,
                    std::vector<Point3>& outline, const DirSettings& dirs, const WingPrompts& prompts);

}  // namespace vx
