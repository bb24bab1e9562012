#pragma once
// What the wing looks like at a span station: the panel that holds it, the
// nearest break, the whole interpolated break record there (also inside
// curved panels, whose properties follow the lines of an axis body), and the
// section of the wing cut by any plane through it.
//
// The span coordinate of a point is its y when the wing's span runs along
// BL, else its z. Panel i lies between breaks i and i+1.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "geometry/airfoil.h"
#include "geometry/plane_spec.h"
#include "model/points.h"
#include "formats/dirs.h"
#include "formats/sd_file.h"
#include "model/wing.h"
#include "wingshape/wing_prompts.h"

namespace vx {

// Index (0 .. n-2) of the panel that holds the station. Stations beyond
// either end fall into the end panels; a station exactly on an inner break
// belongs to the panel outboard of it.
int FindPanel(const Wing& wing, double station);

// Index of the break nearest to the station.
int NearestBreak(const Wing& wing, double station);

// The station a cut takes for `station`: one beside a break's span, or
// beyond the root or the tip, by no more than the band (the tolerance, at
// most a quarter of the narrower panel beside the break, at least a
// rounding) is that break's own station. A cut in the flat face of the
// root or the tip, or at a break, so gives the break's section whichever
// side of it a rounding put the station.
double WingStation(const Wing& wing, double station, double tolerance = 0.0);

// Whether the station lies in the wing's span, from the root to the tip,
// or beyond either end by no more than WingStation's band.
bool InWingSpan(const Wing& wing, double station, double tolerance = 0.0);

// -1, 0 or +1: where x, a point of the line a-b, lies relative to the
// segment a-b (before a, on it, beyond b); decided on x, or on y when the
// ends share x, or on z when they share y too.
int SegmentSide(const Point3& a, const Point3& x, const Point3& b);

// A whole break record at the station: 1 a copy of the break there, 2
// interpolated in a panel, 3 in a curved panel, 0 when the user accepted a
// curved-panel warning, -1 on failure (after a message). `withSpars` asks
// for spars; `noSection` skips the section of a curved rib. The section
// files of a curved rib are looked up in the current, then the permanent
// .SD directory. Questions and messages go through `prompts`.
int RibAt(const Wing& wing, double station, WingBreak& rib, bool withSpars, bool noSection,
          const DirSettings& dirs, const WingPrompts& prompts);

// The wing's section in the plane of `cut`, one point per section point
// (points whose line runs parallel to the plane keep their value in `out`).
// With readSD the section files are read and placed, else the breaks'
// stored points are used. Returns the count, 0 after "%s not found" or
// "Point count mismatch between breaks %d and %d" (shown through `prompts`).
int WingSecAt(const Wing& wing, const PlaneSpec& cut, std::vector<Point3>& out, bool readSD, const DirSettings& dirs,
              const WingPrompts& prompts);

}  // namespace vx
