#pragma once
// The travel drawn in the flap designer: the flap at a setting, the
// actuator, the fixed-point marker at an upper lip, the travel path of a
// track and a roller's swept path. Points are in the chord plane of the
// track's buttline, drawn through the view's world-to-plot mapping.
#include <span>
#include <vector>

#include "flap/flap_travel.h"
#include "model/points.h"
#include "platform/dc.h"

namespace vx {

// Each point moved by `offset`, then turned about it by `angle` (radians,
// clockwise for a positive angle).
std::vector<Point2> ShiftRotatePts(std::span<const Point2> points, const Point2& offset, double angle);

// Dotted strokes below and across P, s the wing chord at the buttline.
void FixedPointMarker(DeviceContext& dc, const Point2& p, double s);
// In XOR: square marks at the pivot and the rod end, a dashed line between.
void DrawActuator(DeviceContext& dc, const Point2& pivot, const Point2& rodEnd);
// The flap section (laid flat with its nose at the origin) placed with its
// nose at `le` and turned by `incidence` degrees; with the actuator when
// `actuator` (its rod end from RodEndAtSetting).
void DrawFlapAtSetting(DeviceContext& dc, std::span<const Point2> section, const FlapTrack& track,
                       const Point2& le, double incidence, bool actuator);
// The flap at the nested setting and at the end of every segment, and a
// cross at the pivot of every turning segment from the second on.
void DrawTravelPath(DeviceContext& dc, std::span<const Point2> section, const FlapTrack& track);
// In XOR, radius r: the roller at its nested centre, then along each
// segment the two sides of its swept path (parallel lines for a straight
// move, arcs about the pivot for a turn) and the roller where it ends.
void DrawRollerPath(DeviceContext& dc, const FlapTrack& track, const Point2& nested, double r, int colour);

}  // namespace vx
