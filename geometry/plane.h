#pragma once
// Stateless plane geometry: interpolation, angles, distances and tolerance
// comparisons, turn tests, crossings of lines and circles, circles and arcs
// through points, triangle apexes and areas, polygon area and outline offset.
//
// Conventions:
//  - Angles are radians. `RotatePts` (pointlist.h) turns clockwise for a
//    positive angle; `DirAngle` is a bearing: 0 along +y, pi/2 along +x,
//    measured from +y toward +x, in [0, 2pi). Offsets along a bearing b are
//    (r sin b, r cos b).
//  - "Near" is strict: |difference| < tol. "Equal" compares doubles exactly.
//  - Status results are ints: 0 failure or no result, 1 success, or a count.
//    Degenerate input gives a failure code, never a NaN result.
#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "model/points.h"

namespace vx {

// A box in a plane: {largest y, smallest y, smallest x, largest x}.
using PlaneBox = std::array<double, 4>;

// ---- Scalars and angles -------------------------------------------------

// Linear interpolation of y at x on the line (x1, y1)-(x2, y2); when x1 and
// x2 are closer than 1e-200 the mean of y1 and y2. Inline: the section probes
// call it (through TurnTest) for every crossing they test.
inline double Interp(double x1, double y1, double x2, double y2, double x) {
  if (std::fabs(x1 - x2) < 1e-200) return (y1 + y2) * 0.5;
  return y1 + (y2 - y1) * (x - x1) / (x2 - x1);
}
// True when x lies in the closed range between a and b, in either order.
inline bool Between(double x, double a, double b) { return x >= std::min(a, b) && x <= std::max(a, b); }
double MidVal(double a, double b);
double Hypot(double dx, double dy);
double RSin(double r, double angle);
double RCos(double r, double angle);
// x to the whole power n (1 for n <= 0).
double IntPow(double x, int n);
// The largest whole multiple of |step| at or below value, into `result`.
// 0 (result untouched) when step is 0 or either input is not finite.
int SnapDown(double value, double step, double& result);
// The band within which a value reached by steps of `step` counts as the
// level it was meant to land on (an end of a range, a corner, a point stored
// already): the data's `tolerance`, but never wider than a quarter of the
// step, so that of two neighbouring steps at most one falls in it, and never
// narrower than the rounding of steps summed or multiplied out to values of
// the size of `scale`, so that a Tolerance of 0 still takes a sum that falls
// a rounding short of an end as that end.
double StepBand(double tolerance, double step, double scale = 0.0);
// Station i of a run from `from` by `step` (either sign) that ends on `to`:
// from + i * step, or `to` itself when that station lies within `band` of
// it or beyond it, with `last` then set. Taken from the index, so that no
// rounding builds up over the run.
double SteppedStation(double from, double step, double to, double band, long i, bool& last);
// The angle brought into [0, 2pi) by whole turns.
double NormAngle(double a);
// Bearing of the vector (u, v): 0 along +y, pi/2 along +x.
double DirAngle(double u, double v);

// ---- Distances, comparisons, midpoints -----------------------------------

double Dist2(const Point2& p, const Point2& q);
double Dist3(const Point3& p, const Point3& q);
bool ValNear(double a, double b, double tol);
bool Pt2Near(const Point2& p, const Point2& q, double tol);
bool Pt3Near(const Point3& p, const Point3& q, double tol);
// Every point from index 1 on is near point 0; true for fewer than 2 points.
bool AllPt2Near(std::span<const Point2> points, double tol);
bool AllPt3Near(std::span<const Point3> points, double tol);
bool Pt2Equal(const Point2& p, const Point2& q);
bool Pt3Equal(const Point3& p, const Point3& q);
Point2 MidPt(const Point2& a, const Point2& b);
Point3 MidPt3(const Point3& a, const Point3& b);

// Single-precision twins: the same rules over float points; tolerances and
// results are doubles.
double Dist2F(const Point2F& p, const Point2F& q);
double Dist3F(const Point3F& p, const Point3F& q);
bool ValNearF(float a, float b, double tol);
bool Pt2NearF(const Point2F& p, const Point2F& q, double tol);
bool Pt3NearF(const Point3F& p, const Point3F& q, double tol);
bool Pt2EqualF(const Point2F& p, const Point2F& q);
bool Pt3EqualF(const Point3F& p, const Point3F& q);
Point3F MidPt3F(const Point3F& a, const Point3F& b);

// ---- Lines, turns and boxes ---------------------------------------------

// Crossing of the line through p1 of slope m1 with the line through p2 of
// slope m2. 0 when the slopes are equal.
int LineIntersect(const Point2& p1, double m1, const Point2& p2, double m2, Point2& out);
// Crossing of the infinite lines a-b and c-d (not necessarily between the
// points). 0 when they are parallel.
int LinesCross(const Point2& a, const Point2& b, const Point2& c, const Point2& d, Point2& out);
// Slope and intercept of the line a-b; 0 when it is vertical.
int LineSlopeIntercept(const Point2& a, const Point2& b, double& m, double& c);
// 2 when c lies left of the directed line a to b, 1 when on it (within
// 1e-6 in y, or in x for a vertical line), 0 when right.
inline int TurnTest(const Point2& a, const Point2& b, const Point2& c) {
  if (a.x == b.x) {
    if (std::fabs(c.x - a.x) < 1e-6) return 1;
    if ((b.y > a.y && c.x < a.x) || (a.y > b.y && c.x > a.x)) return 2;
    return 0;
  }
  const double yl = Interp(a.x, a.y, b.x, b.y, c.x);
  if (std::fabs(c.y - yl) < 1e-6) return 1;
  if (a.x < b.x && c.y > yl) return 2;
  if (a.x > b.x && c.y < yl) return 2;
  return 0;
}
// The directed line a-b made ready for many "TurnTest(a, b, c) == 0"
// questions (c right of the line, beyond its tolerance). The slope is
// divided out once; only a point whose answer the rounding of that slope
// could change is put to TurnTest itself, so the answer is always
// TurnTest's.
struct TurnEdge {
  Point2 a, b;
  double slope = 0;
  bool sloped = false;  // false: every question goes to TurnTest
  TurnEdge() = default;
  TurnEdge(const Point2& from, const Point2& to) : a(from), b(to) {
    if (a.x != b.x && !(std::fabs(a.x - b.x) < 1e-200)) {
      slope = (b.y - a.y) / (b.x - a.x);
      sloped = std::isfinite(slope);
    }
  }
  bool RightOf(const Point2& c) const {
    if (sloped) {
      const double t = slope * (c.x - a.x);
      const double d = c.y - (a.y + t);
      // Far above any difference between this d and TurnTest's.
      const double m = 1e-12 * (1 + std::fabs(a.y) + std::fabs(t) + std::fabs(c.y));
      if (a.x < b.x) {
        if (d < -1e-6 - m) return true;
        if (d > -1e-6 + m) return false;
      } else {
        if (d > 1e-6 + m) return true;
        if (d < 1e-6 - m) return false;
      }
    }
    return TurnTest(a, b, c) == 0;
  }
};
// 1 when p is on no edge's right side (TurnTest not 0 for every edge
// points[e]-points[e+1]), else 0.
int InsideConvex(std::span<const Point2> points, const Point2& p);
bool PtInBox(const Point2& p, const PlaneBox& box);

// ---- Circles, arcs and triangles ----------------------------------------

// Radius of the circle through three points, centre written. 0 (centre
// untouched) when the points are collinear or two of them coincide.
double CircleThru3(const Point2& p0, const Point2& p1, const Point2& p2, Point2& centre);
// Crossings of the infinite line a-b with a circle: 0, 1 (tangent) or 2. The
// first crossing has the larger x (larger y on a vertical line); with a
// reference point it is the one nearer to it instead.
int LineCircleInt(const Point2& a, const Point2& b, const Point2& centre, double radius,
                  const Point2* reference, std::array<Point2, 2>& out);
// Crossings of two circles: 0, 1 or 2; out[0] lies left of the direction
// c1 to c2. 0 for concentric circles.
int CircleCircleInt(const Point2& c1, double r1, const Point2& c2, double r2,
                    std::array<Point2, 2>& out);
// Centre of the circular arc from a to b whose bearing turns from angleA to
// angleB; returns the radius, 0 when the angles are equal (a straight line).
double ArcCentre(const Point2& a, double angleA, const Point2& b, double angleB, Point2& centre);
// The two mirror positions of a triangle's third vertex over the base
// A = base[0], B = base[1]; sides[1] is the apex's distance from B, sides[2]
// its distance from A; sides[0] receives the base length. With `check` the
// outputs are first zeroed and impossible side lengths give 0. 0 when A = B.
int TriangleApex(const std::array<Point2, 2>& base, std::array<double, 3>& sides,
                 std::array<Point2, 2>& out, bool check);
// Area of a triangle by Heron's rule; 0 for a degenerate triangle.
double TriArea(const Point2& a, const Point2& b, const Point2& c);
// Centroid as the crossing of two medians; 0 for a degenerate triangle.
int TriCentroid(const Point2& a, const Point2& b, const Point2& c, Point2& out);

// ---- Outlines -------------------------------------------------------------

// Area of a closed outline (first point repeated at the end) by cutting
// left-turning ears; a clockwise outline, or fewer than 4 points, gives 0.
// The centroid is written (0, 0 when the area is 0). With `perimeter` the
// outline's length and, with `perimeterCentroid`, the centroid of its edges
// are written too. The Point3 form works on the x and z of the points.
double PolyArea(std::span<const Point2> points, Point2& centroid, double* perimeter = nullptr,
                Point2* perimeterCentroid = nullptr);
double PolyArea(std::span<const Point3> points, Point2& centroid, double* perimeter = nullptr,
                Point2* perimeterCentroid = nullptr);
// n - 1 points of an outline offset sideways by `distance` (positive to the
// right of the direction of travel): the first point, the midpoints of the
// inner segments and the last point, each moved. 0 (out cleared) for fewer
// than 3 points.
int OffsetOutline(std::span<const Point2> points, std::vector<Point2>& out, double distance);

}  // namespace vx
