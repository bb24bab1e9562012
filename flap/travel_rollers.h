#pragma once
// The travel at any buttline between the tracks (the view track), the
// rollers whose centres follow the flap's motion there, and the working
// set of rollers at a viewed buttline stored back into the master track.
#include <vector>

#include "flap/flap_travel.h"
#include "flap/sections_at.h"
#include "flap/travel_kinematics.h"

namespace vx {

// Most rollers the master track may have at one buttline.
inline constexpr int MaxRollersAtBL = 5;

// The view track at `bl` from the master and slave tracks: the wing and
// flap sections there give its main element, chord and nested flap; its
// incidences change as the master's do from its own nested incidence; its
// pivots and straight moves are the tracks' interpolated linearly in
// buttline (extrapolated outside them); its lips cut the wing section there
// (no setback). The master's rollers are copied with it; it has no
// actuator.
void BuildViewTrack(const FlapTravel& travel, double bl, const TrackSectionResult& wing,
                    const FlapSectionAtResult& flap, double upperLip, double lowerLip, FlapTrack& view);
// The same with the sections and lips read at `bl`; false, the view track
// left unfinished, when they cannot be had.
bool ViewTrackAt(const TravelSetup& setup, const FlapPrompts& prompts, const FlapTravel& travel, double bl,
                 FlapTrack& view);

// Whether a roller lies at a buttline: one rule for loading and storing.
bool RollerAtBL(const FlapRoller& roller, double bl, double tolerance);

// The master's rollers at `bl`, copied: at most MaxRollersAtBL, a further
// one giving "Too many roller paths at this BL!".
std::vector<FlapRoller> RollersAtBL(const FlapTrack& master, double bl, double tolerance);

// A roller of radius `radius` on a track, its centre at `nested` in the
// nested position, following each segment: moved with a straight one,
// turned about the pivot of a rotation.
FlapRoller MakeRollerSteps(const FlapTrack& track, const Point2& nested, double radius);

// The centre at the end of a roller's last step.
Point2 RollerEnd(const FlapRoller& roller);

// The roller at `bl` whose nested centre lies nearest `p` (the first on a
// tie); -1 when none lies at `bl`.
int NearestRoller(double bl, double tolerance, const Point2& p, const std::vector<FlapRoller>& rollers);

// Replaces the master's rollers at `bl` with the working ones, which follow
// the rollers at other buttlines (kept in their order).
void StoreRollers(const std::vector<FlapRoller>& working, double bl, double tolerance, FlapTrack& master);

// The point on the line from p through q at |q - p| + extension from p;
// false (out untouched) when p and q coincide.
bool PointOnLine(const Point2& p, const Point2& q, double extension, Point2& out);

}  // namespace vx
