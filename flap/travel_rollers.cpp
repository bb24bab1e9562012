/*
 * Derives the track at a buttline from the master and slave tracks, and manages the roller paths
 * that belong to the master. ViewTrackAt collects the wing section, flap section and lips, then
 * BuildViewTrack chains the segments from the nested flap nose outward. MakeRollerSteps carries a
 * roller centre through the same segment moves. RollersAtBL and StoreRollers use one tolerance
 * test, so a set taken out for a buttline can replace the stored one there.
 */
#include "flap/travel_rollers.h"

#include <cmath>

#include "geometry/plane.h"
#include "geometry/pointlist.h"
#include "platform/messages.h"

namespace vx {

namespace {

Point2 Interp2(double x1, const Point2& p1, double x2, const Point2& p2, double x) {
  return {Interp(x1, p1.x, x2, p2.x, x), Interp(x1, p1.y, x2, p2.y, x)};
}

}  // namespace

void BuildViewTrack(const FlapTravel& travel, double bl, const TrackSectionResult& wing,
                    const FlapSectionAtResult& flap, double upperLip, double lowerLip, FlapTrack& view) {
  const FlapTrack& m = travel[0];
  const FlapTrack& s = travel[1];
  view.WingName = m.WingName;
  view.FlapName = m.FlapName;
  view.MainLE = wing.le;
  view.MainChord = wing.chord;
  view.WingIncidence = wing.incidence;
  view.FlapChord = flap.te.x;  // the flap section is laid with its nose at the origin
  view.TrackBL = bl;
  view.Rollers = m.Rollers;
  const size_t n = m.Segments.size();
  view.Segments.assign(n, TravelSegment{});
  // A master without segments leaves the lips in view as they were.
  if (n == 0) return;
  const double nested = flap.incidence, m0 = m.Segments[0].StartIncidence;
  Point2 at = flap.nose;
  for (size_t k = 0; k < n; ++k) {
    const TravelSegment& ms = m.Segments[k];
    TravelSegment& v = view.Segments[k];
    // Master angles are rebased so that the travel begins at the flap's own nested incidence: a
    // segment from 5 to 20 degrees with m0 = 5 and nested = 3 becomes 3 to 18.
    v.StartIncidence = ms.StartIncidence - m0 + nested;
    v.EndIncidence = ms.EndIncidence - m0 + nested;
    v.Straight = ms.Straight;
    v.StartLE = at;
    const bool slaveHas = k < s.Segments.size();
    // Where the slave has fewer segments, the master's stands in at both buttlines.
    const TravelSegment& ss = slaveHas ? s.Segments[k] : ms;
    v.Pivot = Interp2(m.TrackBL, ms.Pivot, s.TrackBL, ss.Pivot, bl);
    if (v.Straight) {
      // The move is interpolated, not the end point, since the start is fixed by the chain. Moves
      // of (4, 0) at 100 and (2, 0) at 200 give (3, 0) at 150, so from (10, 1) the segment ends at
      // (13, 1).
      const Point2 d = Interp2(m.TrackBL, {ms.EndLE.x - ms.StartLE.x, ms.EndLE.y - ms.StartLE.y}, s.TrackBL,
                               {ss.EndLE.x - ss.StartLE.x, ss.EndLE.y - ss.StartLE.y}, bl);
      v.EndLE = {at.x + d.x, at.y + d.y};
    } else {
      // Turning the chained start about the interpolated pivot keeps its distance from the pivot;
      // interpolated end points need not.
      v.EndLE = TurnedAbout(at, v.Pivot, v.EndIncidence - v.StartIncidence);
    }
    v.StartLERel = view.Relative(v.StartLE);
    v.EndLERel = view.Relative(v.EndLE);
    v.PivotRel = view.Relative(v.Pivot);
    v.TravelFraction = ms.TravelFraction;
    at = v.EndLE;
  }
  std::vector<Point2> main = wing.points;
  TrimToLips(main, upperLip, lowerLip);
  view.UpperLip = main.front();
  view.LowerLip = main.back();
  view.UpperLipRel = view.Relative(view.UpperLip);
  view.LowerLipRel = view.Relative(view.LowerLip);
}

// On failure view is untouched, because it is written only after the sections and lips have been
// found.
bool ViewTrackAt(const TravelSetup& setup, const FlapPrompts& prompts, const FlapTravel& travel, double bl,
                 FlapTrack& view) {
  if (!setup.wing || !setup.flapWing) return false;
  TrackSectionResult wing;
  FlapSectionAtResult flap;
  if (!TrackSection(*setup.wing, bl, setup.dirs, prompts, wing)) return false;
  if (!FlapSectionAt(*setup.flapWing, bl, setup.dirs, prompts, Point2{}, flap)) return false;
  double upper = 0.0, lower = 0.0;
  if (!FlapLipsAt(*setup.flapWing, bl, setup.dirs, prompts, upper, lower)) return false;
  BuildViewTrack(travel, bl, wing, flap, upper, lower, view);
  return true;
}

bool RollerAtBL(const FlapRoller& roller, double bl, double tolerance) {
  return std::fabs(roller.RollerBL - bl) <= tolerance;
}

std::vector<FlapRoller> RollersAtBL(const FlapTrack& master, double bl, double tolerance) {
  std::vector<FlapRoller> found;
  for (const FlapRoller& r : master.Rollers) {
    if (!RollerAtBL(r, bl, tolerance)) continue;
    // Tested before adding, so the message appears only when a further roller matches; the first
    // ones in master order are still returned.
    if (static_cast<int>(found.size()) == MaxRollersAtBL) {
      ShowMessage("Too many roller paths at this BL!");
      break;
    }
    found.push_back(r);
  }
  return found;
}

// Each step stores the centre where it begins, starting at the nested one. ArcAngle is in degrees.
FlapRoller MakeRollerSteps(const FlapTrack& track, const Point2& nested, double radius) {
  FlapRoller r;
  r.RollerBL = track.TrackBL;
  r.WingLE = track.MainLE;
  r.WingChord = track.MainChord;
  r.Radius = radius;
  r.Steps.assign(track.Segments.size(), RollerStep{});
  Point2 centre = nested;
  for (size_t k = 0; k < track.Segments.size(); ++k) {
    const TravelSegment& s = track.Segments[k];
    RollerStep& step = r.Steps[k];
    step.Straight = s.Straight;
    step.Center = centre;
    if (s.Straight) {
      step.Move = {s.EndLE.x - s.StartLE.x, s.EndLE.y - s.StartLE.y};
    } else {
      step.Pivot = s.Pivot;
      step.ArcAngle = s.EndIncidence - s.StartIncidence;
    }
    centre = s.Straight ? Point2{centre.x + step.Move.x, centre.y + step.Move.y}
                        : TurnedAbout(centre, step.Pivot, step.ArcAngle);
  }
  return r;
}

// The last step's end is not stored, so it is worked out again from its start. Without steps the
// result is a default point.
Point2 RollerEnd(const FlapRoller& roller) {
  if (roller.Steps.empty()) return {};
  const RollerStep& s = roller.Steps.back();
  return s.Straight ? Point2{s.Center.x + s.Move.x, s.Center.y + s.Move.y} : TurnedAbout(s.Center, s.Pivot, s.ArcAngle);
}

int NearestRoller(double bl, double tolerance, const Point2& p, const std::vector<FlapRoller>& rollers) {
  int best = -1;
  double bestDistance = 0.0;
  for (size_t i = 0; i < rollers.size(); ++i) {
    const FlapRoller& r = rollers[i];
    if (!RollerAtBL(r, bl, tolerance) || r.Steps.empty()) continue;
    const double d = std::hypot(r.Steps[0].Center.x - p.x, r.Steps[0].Center.y - p.y);
    // The strict comparison leaves a tie with the earlier roller; -1 is returned when none
    // qualifies.
    if (best < 0 || d < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = d;
    }
  }
  return best;
}

// Replaces the rollers at bl with the working set; an empty set removes them. The working list
// must not be master.Rollers itself, whose kept elements are moved from before the copy.
void StoreRollers(const std::vector<FlapRoller>& working, double bl, double tolerance, FlapTrack& master) {
  std::vector<FlapRoller> kept;
  for (FlapRoller& r : master.Rollers)
    if (!RollerAtBL(r, bl, tolerance)) kept.push_back(std::move(r));
  kept.insert(kept.end(), working.begin(), working.end());
  master.Rollers = std::move(kept);
}

// Finds the point `extension` beyond q on the ray from p, or short of q when negative. From (0, 0)
// through (3, 4), 5 gives t = 2 and (6, 8). Coincident points return false and leave out
// unchanged.
bool PointOnLine(const Point2& p, const Point2& q, double extension, Point2& out) {
  const double dx = q.x - p.x, dy = q.y - p.y, d = std::hypot(dx, dy);
  if (d == 0.0) return false;
  const double t = (d + extension) / d;
  out = {p.x + dx * t, p.y + dy * t};
  return true;
}

}  // namespace vx
