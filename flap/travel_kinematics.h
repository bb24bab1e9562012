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

#include "flap/flap_section.h"
#include "flap/flap_travel.h"
#include "formats/dirs.h"
#include "model/points.h"
#include "model/wing.h"

namespace vx {

// A setting is reached by a straight move when its incidence rises by less
// than this from the one before (a falling incidence is straight too).
inline constexpr double StraightIncidenceStep = 0.001;
bool IsStraightMove(double startIncidence, double endIncidence);

// p turned clockwise by `degrees` about c (RotatePts).
Point2 TurnedAbout(const Point2& p, const Point2& c, double degrees);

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

// Takes the nested flap (its leading edge and incidence) into the track's
// first segment and derives the track again (UpdateTrack, whose result it
// returns). When the nested flap writes as the track's own at `decimals`,
// as it does for a track opened from the file it was saved to, the pivots
// and travel fractions stay as they are: derived again from the settings
// as the file rounded them, a pivot moves by far more than the rounding,
// and a travel opened and saved unchanged would not give its file back.
bool SetNestedFlap(FlapTrack& track, const Point2& le, double incidence, int decimals);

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
// continue" (prompts.ask) and leaves the slave as computed so far (false);
// false also when a section cannot be had.
bool CopyInboardToOutboard(FlapTravel& travel, const FlapSectionSource& sectionAt, const FlapPrompts& prompts);

// The setting nearest a point: 0 the nested leading edge, k + 1 the end of
// segment k; the earlier on a tie.
int NearestSetting(const FlapTrack& track, const Point2& p);

// Edits of a track's settings, each followed by UpdateTrack (the caller
// derives the slave and refreshes the view track). On the slave they are
// refused ("You cannot add a setting to the outboard track", "You cannot
// delete a setting from the outboard track", asked with prompts.ask);
// "Invalid setting" for a new leading edge not aft of the nested one,
// "Error: this setting exactly coincides with another" for one at the x of
// a setting met before its place (prompts.show). The track is unchanged
// when an edit is refused (false).
bool AddSetting(FlapTrack& track, bool slave, const Point2& le, double incidence, const FlapPrompts& prompts);
// Setting s (1 .. SegmentCount) takes the new leading edge and incidence.
bool ReplaceSetting(FlapTrack& track, int setting, const Point2& le, double incidence);
// Setting s (1 .. SegmentCount) goes; the segments after it close up.
bool DeleteSetting(FlapTrack& track, bool slave, int setting, const FlapPrompts& prompts);

// The main element cut from a 59-point section at the two lips: the upper
// lip, the upper surface forward of it to the leading edge, the lower
// surface aft of the leading edge to the lower lip, and the lower lip (a
// lip at or aft of its surface's trailing-edge point is that point).
// Returns the new point count.
int TrimToLips(std::vector<Point2>& section, double upperLipX, double lowerLipX);

// The wing's section at a track's buttline in its chord plane (59 points,
// the leading edge point 29), its trailing-edge midpoint (points 0 and 58),
// incidence and chord.
struct TrackSectionResult {
  std::vector<Point2> points;
  Point2 le, te;
  double incidence = 0.0;
  double chord = 0.0;
};
// 0 when the section cannot be had (after its message).
int TrackSection(const Wing& wing, double bl, const DirSettings& dirs, const FlapPrompts& prompts,
                 TrackSectionResult& out);

// The upper and lower lip stations (x) at a buttline from the flap's own
// wing: at each break of the panel holding it, the chord fractions its
// section file keeps ("@ulx", "@llx") on that break's rib, interpolated in
// the span station and limited to the rib's trailing edge there. 0 after
// "%s not found" for a missing section file.
int FlapLipsAt(const Wing& flapWing, double bl, const DirSettings& dirs, const FlapPrompts& prompts, double& upper,
               double& lower);

// The track's lip points on a wing section at its buttline: the upper lip
// set back from its station by |LipSetback|, neither aft of the
// trailing-edge midpoint; each y on its surface, or the midpoint's y for a
// lip within 0.001 of it.
void SetTrackLips(FlapTrack& track, const TrackSectionResult& section, double upperStation, double lowerStation);

// The master's default settings from its nested flap (segment 0's start)
// and its upper lip, c its main chord: to 10 degrees at (max(lip x - 0.03 c,
// the mean of the nested and the last x), lip y - 0.02 c), then to 30
// degrees at (lip x - 0.005 c, lip y - 0.015 c); then UpdateTrack.
void DefaultMasterSettings(FlapTrack& master);

// What the default travel is built from.
struct TravelSetup {
  const Wing* wing = nullptr;      // the current wing
  const Wing* flapWing = nullptr;  // the flap's own wing
  DirSettings dirs;
  std::string wingPath, flapPath;  // their files, for the tracks' names
  std::array<double, 2> bls{};       // master, slave
  std::array<double, 2> setbacks{};  // their upper lip setbacks
};

// The default travel of a new flap: on both tracks the wing section, the
// lips, the actuator pivot at the main leading edge and the nested flap
// (rod end at its leading edge); on the master two segments, to 10 and
// then 30 degrees, ending just under the upper lip; then the master's
// derived values and the slave from it (its geometry error asked with
// prompts.ask). 0 when a section or the lips cannot be had.
int InitTravel(const TravelSetup& setup, FlapTravel& travel, const FlapPrompts& prompts);

}  // namespace vx
