#pragma once
// The kinematics of a flap's travel on its tracks (records of
// flap/flap_travel.h): the derived values of a track after an edit (pivots,
// rod-end positions, travel fractions), the edits of the master's settings,
// the slave track derived from the master, and the main element trimmed
// to its lips. Everything lies in the chord plane at a track's buttline
// (x aft, y up); incidences are degrees, trailing edge down positive, and
// rotations turn clockwise for a positive angle (RotatePts).
#include <functional>
#include <span>
#include <vector>

#include "flap/flap_travel.h"
#include "model/points.h"

namespace vx {

// A setting is reached by a straight move when its incidence rises by less
// than this from the one before (a falling incidence is straight too).
inline constexpr double StraightIncidenceStep = 0.001;
bool IsStraightMove(double startIncidence, double endIncidence);

// Where a point fixed to the flap goes when the flap moves from leading
// edge le0 at incidence inc0 to le1 at inc1: moved with the leading edge
// when the incidences are equal, else turned by inc1 - inc0 about the
// centre of that rotation (ArcCentre).
Point2 CarriedPoint(const Point2& p, const Point2& le0, double inc0, const Point2& le1, double inc1);

// The rod end for the flap at `incidence` with its leading edge at `le`:
// the nested rod end turned about the nested leading edge by the incidence
// change, then moved with the leading edge.
Point2 RodEndAtSetting(const FlapTrack& track, double incidence, const Point2& le);

// Recomputes a track's derived fields: each segment starts where the one
// before ends, its straight flag and pivot, the rod end at its end and the
// relative values, the actuator length and the travel fractions (the last
// exactly 1). False when the rod end does not move over the travel (zero
// stroke): every fraction but the last is then 0, since none can be had;
// the caller says so.
bool UpdateTrack(FlapTrack& track);

// The flap's own section at a buttline, laid flat with its nose at the
// origin (59 points); false when it cannot be had (after its message).
using FlapSectionSource = std::function<bool(double bl, std::vector<Point2>& section)>;

// Derives the slave track (travel[1]) from the master (travel[0]): the
// master's segment count, incidence changes and travel fractions; the
// full-flap leading edge placed against the slave's upper lip as the
// master's lies against its own (chord-scaled, nose offsets allowed for);
// every other setting where the slave's actuator reaches the master's
// stroke fraction. A setting whose actuator circle the rod end's line
// misses asks "Geometry error in CopyInboardToOutboard()\nUnable to
// continue" and leaves the slave as computed so far (false); false also
// when a section cannot be had.
bool CopyInboardToOutboard(FlapTravel& travel, const FlapSectionSource& sectionAt);

// The setting nearest a point: 0 the nested leading edge, k + 1 the end of
// segment k; the earlier on a tie.
int NearestSetting(const FlapTrack& track, const Point2& p);

// Edits of a track's settings, each followed by UpdateTrack (the caller
// derives the slave and refreshes the view track). On the slave they are
// refused ("You cannot add a setting to the outboard track", "You cannot
// delete a setting from the outboard track"); "Invalid setting" for a new
// leading edge not aft of the nested one, "Error: this setting exactly
// coincides with another" for one at the x of a setting met before its
// place. The track is unchanged when an edit is refused (false).
bool AddSetting(FlapTrack& track, bool slave, const Point2& le, double incidence);
// Setting s (1 .. SegmentCount) takes the new leading edge and incidence.
bool ReplaceSetting(FlapTrack& track, int setting, const Point2& le, double incidence);
// Setting s (1 .. SegmentCount) goes; the segments after it close up.
bool DeleteSetting(FlapTrack& track, bool slave, int setting);

// The main element cut from a 59-point section at the two lips: the upper
// lip, the upper surface forward of it to the leading edge, the lower
// surface aft of the leading edge to the lower lip, and the lower lip (a
// lip at or aft of its surface's trailing-edge point is that point).
// Returns the new point count.
int TrimToLips(std::vector<Point2>& section, double upperLipX, double lowerLipX);

}  // namespace vx
