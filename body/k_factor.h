#pragma once
// Misc > K Factor: a conic frame (two ends and the corner where the end
// tangents meet), up to ten shoulder points, the K factor that best fits
// them, the conic's value at a given X, and the mapping of the picture the
// dialog draws (a 1000 x 1000 logical square over the frame's box).
#include <array>
#include <vector>

#include "model/body.h"
#include "model/points.h"

namespace vx {

inline constexpr int KFactorId = 10096;
inline constexpr int ShoulderCount = 10;

struct ConicFrame {
  Point2 corner{18, -1};
  Point2 end1{0, 0};
  Point2 end2{20, 10};
};

using ShoulderPoints = std::array<Point2, ShoulderCount>;

// (15, 2) then nine unset points (NoVal in both coordinates).
ShoulderPoints InitialShoulderPoints();

// None of the six coordinates is NoVal.
bool FrameComplete(const ConicFrame& frame);
// The points with both coordinates set, in row order.
std::vector<Point2> SetShoulderPoints(const ShoulderPoints& points);
// The frame as a segment: end 1 the fore end, end 2 the aft end.
Segment FrameSegment(const ConicFrame& frame, double k);

// The K factor that best fits the set shoulder points; NoVal when the frame
// is incomplete or no point is set.
double CalcKFactor(const ConicFrame& frame, const ShoulderPoints& points);

// The conic's Y at x; NoHit outside the span of the ends, or when the conic
// cannot be prepared.
double ConicYAt(const ConicFrame& frame, double k, double x);

// Logical point of the picture.
struct PicturePoint {
  int x = 0, y = 0;
};

// World-to-picture mapping over the box of the frame's three points,
// enlarged by 5 % of its width and height on every side; one logical unit
// is 1.1 / 1000 of the unenlarged width (X) and height (Y).
struct ConicPictureMap {
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // the enlarged box
  double sx = 1, sy = 1;                          // world units per logical unit
  bool Inside(const Point2& p) const;
  // The logical x before the +1 offset, and y.
  PicturePoint Raw(const Point2& p) const;
  // (trunc((X - xMin) / sx) + 1, 999 - trunc((Y - yMin) / sy)).
  PicturePoint Map(const Point2& p) const;
};
ConicPictureMap PictureMap(const ConicFrame& frame);

// The conic sampled for the picture: a step of 1/30 of the distance between
// the ends, at most 30 points.
std::vector<Point2> ConicSamples(const ConicFrame& frame, double k);

}  // namespace vx
