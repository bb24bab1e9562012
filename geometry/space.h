#pragma once
// Stateless geometry in space: unit vectors, planes through points, crossings
// of lines with planes and of two space lines seen in a coordinate plane.
#include <array>

#include "model/points.h"

namespace vx {

// unit = (to - from) / |to - from|, length = |to - from|. 0 (unit untouched,
// length 0) when the points coincide.
int UnitVec3(const Point3& from, const Point3& to, Point3& unit, double& length);
// Plane a x + b y + c z + d = 0 through three points, (a, b, c) of unit
// length. 0 (outputs untouched) when the points are collinear or coincide.
int PlaneThru3(const std::array<Point3, 3>& points, double& a, double& b, double& c, double& d);
// Crossing of the line through q and p with the plane through r of normal
// (a, b, c). 0 when the line runs parallel to the plane.
int LinePlaneInt(const Point3& q, const Point3& p, const Point3& r, double a, double b, double c,
                 Point3& out);
// Crossing of the space lines p1-p2 and p3-p4 found in a coordinate plane:
// 1 x-y, 2 x-z, 3 y-z, or -1 to choose the plane in which the four points
// are spread widest (a plane in which either line shrinks to a point is never
// chosen). The third coordinate is interpolated along p3-p4. 0 when there is
// no crossing or the plane number is invalid.
int LinesCross3(const Point3& p1, const Point3& p2, const Point3& p3, const Point3& p4, int plane,
                Point3& out);

}  // namespace vx
