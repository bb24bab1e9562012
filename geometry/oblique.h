#pragma once
// Oblique sections: the cut of the loaded body by a plane that is not a
// station plane. GetObSec sizes the result and hands it to ObSection (a walk
// along the plane's trace that finds both sides of the cut at every step),
// ObNodes (panel nodes on the cut from the node lines of seven normal
// sections) or CurvedSection (bodyint.h, the cut by an inclined cylinder).
//
// Plane kinds, picked by OutputOptions in this order: [79] the plane is
// canted about the BL axis by plane.aboutY ("Y cant"); [80] about the WL axis
// by plane.aboutZ ("Z cant"); [78] neither, which is refused; [81] both.
// A plane canted about the BL axis by a has the side-view trace
// WL = z0 - tan(a)(FS - x0); one canted about the WL axis by b has the
// top-view trace BL = y0 + tan(b)(FS - x0).
#include <span>
#include <string>
#include <vector>

#include "geometry/csec.h"
#include "geometry/frames.h"
#include "geometry/plane_spec.h"
#include "model/points.h"

namespace vx {

enum ObliqueKind : int {
  ObliqueNone = -1,
  ObliqueKind0 = 0,   // [78]: no step along the trace is defined; refused
  ObliqueZCant = 1,   // [80]: about the WL axis, angle b; trace in BL
  ObliqueYCant = 2,   // [79]: about the BL axis, angle a; trace in WL
  ObliqueBoth = 3,    // [81]: both cants
};
ObliqueKind ObliqueKindOf(std::span<const int> options);

// Folds an angle in radians into [-pi/2, pi/2] by half turns.
double FoldAngle(double radians);

// Most pairs an in-memory oblique section may hold; a larger capacity is
// treated like a failed allocation (holder 1, or refused as an increment
// too small).
inline constexpr int MaxObliquePairs = 1000000;

// The message for an increment that would need `pairs` point pairs where at
// most `limit` can be had.
std::string ObliqueIncrementTooSmall(double increment, double pairs, int limit);

// The oblique section of the parts in the plane, by the routine the options
// choose ([51] curved, [7] nodes, else the plane walk). Stores the body's FS
// range in constants [10] and [11] and the extents of the body's sections
// (scaled by 1.1) in `box`. The pairs come back in list1 / list2, or, when
// holderAllowed and the lists cannot be had, in holder 1 (HoldMode 1).
// Returns the number of pairs; 0 (both lists empty) when nothing was cut or
// after a message: "Increment must be greater than 0"; the increment too
// small (ObliqueIncrementTooSmall) when the cut would need more pairs than
// the lists hold (MaxObliquePairs) and no holder file may or can take them,
// or more than MaxSectionPoints in all; "INCREMENT too large" when the
// increment is longer than the body.
int GetObSec(std::vector<Point3>& list1, std::vector<Point3>& list2, CSecRequest& request,
             bool holderAllowed, SectionBox& box, const PlaneSpec& plane, const SectionParts& parts);

// The walk along the plane's trace. For a Y cant list1 holds the larger BL
// and list2 the smaller of each step, for a Z cant the larger and the
// smaller WL, for both cants the point toward the larger and the smaller
// bound; the two ends of the cut appear as one point in both lists. `box`
// holds the extents on entry and is overwritten with those of the sections
// met. Messages: "Unhandled cant(s)" (no kind, kind 0, or both cants with
// one of them 0), "Use 'Normal section' for vertical sections". The walk
// pumps messages every 64 steps: Esc, or the application quitting,
// abandons it (0, lists empty).
//
// A level plane (a Y or Z cant of 0) walks the station window from its fore
// end by Increment, its last station the window's aft end (a station within
// the band of that end, or beyond it, is that end). Where the plane lies in
// a flat face of a Bottom part (a half of K 1: a square corner) the cut is
// the face's outline, both its edges, and its ends at the outline lines are
// the face's edges there; a pair equal to the one before it is stored once.
// A level plane within a rounding of a straight, level outline line (a flat
// face, or a top that is a line) is cut at that line's value. The two lists
// then need not meet at their last points: the writers keep both.
// With atFace, a level plane that misses the body but lies beyond its
// extreme by no more than the band the Tolerance gives (at most a quarter
// of Increment) is cut at that extreme, whichever side of a face a rounding
// put it.
int ObSection(std::vector<Point3>& list1, std::vector<Point3>& list2, int capacity,
              std::span<const double> constants, std::span<const int> options, SectionBox& box,
              const PlaneSpec& plane, const SectionParts& parts, bool atFace = true);

// A node the oblique node cut must pass through: one side of every normal
// section is split at the point's WL into a stretch of panelsBelow panels
// from the side's first (bottom) point and one of panelsAbove panels on to
// its last point.
struct ObliqueForcedPoint {
  Point3 point;
  int panelsBelow = 1;
  int panelsAbove = 1;
};

// Panel nodes on the cut: GetCSec at seven stations over the plane's trace
// through the box, each node line crossed with the plane. Starboard nodes to
// list1 and port nodes to list2 (options [20] / [21] keep one side only).
// Returns the node count; 0 after "GetCSec() failure in ObNodes()" or when a
// node line does not cross the plane.
//
// With options [24] and a forced point only one side is computed: the
// starboard side (list1) when [20] is set, else the port side (list2); the
// other list is left zeroed. At every station that side is respaced by Nodes
// through the section's crossing with the point's WL (the largest BL on
// starboard, the smallest on port) and cut to n - 1 of its n nodes: all but
// the last when panelsAbove is 1 (the point closes the lower stretch), all
// but the first otherwise. Returns n - 1; 0 when the WL misses a section or
// the respacing fails. A forced point without options [24] is ignored.
int ObNodes(std::vector<Point3>& list1, std::vector<Point3>& list2, CSecRequest& request,
            const SectionBox& box, const PlaneSpec& plane, const SectionParts& parts,
            const ObliqueForcedPoint* forced = nullptr);

// Where the straight line through a and b crosses the point curve: 1 with
// the crossing in `out`, else 0.
int ObCurInt(std::span<const Point2> curve, const Point2& a, const Point2& b, Point2& out);

// Where the step p-q of the plane's trace ((FS, value) points) crosses the
// body's outline in the side view (WL trace: which 0 bottom line, 1 top
// line) or the top view (BL trace: which 2 the positive side, 3 the
// negative side). The index of the part whose line was crossed nearest to p,
// with the point of the body there in `out`; -1 when none. `tolerance` as
// LineStepCross takes it.
int ObEndPoint(const SectionParts& parts, const Point2& p, const Point2& q, bool blTrace, int which,
               double tolerance, Point3& out);

// Crossings of a line's segment chain with the step p-q, at most `max`,
// appended to `out`; returns how many were found. A segment with no
// crossing of its own whose end lies within `tolerance` of the step (a step
// tangent to it there) is met at that end.
int LineStepCross(std::span<const Segment> segments, const Point2& p, const Point2& q, int max, double tolerance,
                  std::vector<Point2>& out);

// The two ends of a straight line that lies in a doubly canted plane at the
// level v (a WL when mainIsA, else a BL) through the trace station fs; t is
// the tangent of the other angle. side 1 reaches the box's larger bound,
// side 0 its smaller.
void ObPlaneLine(double fs, double v, bool mainIsA, double t, const SectionBox& box, const PlaneSpec& plane,
                 Point3& p1, Point3& p2, int side);

}  // namespace vx
