#pragma once
// Output points in the plane the user chose for 2D output: the front,
// side or top projection, or the true shape of an oblique section (its
// plane turned flat, or developed onto a cylinder of the section's radius).
#include <array>
#include <span>

#include "geometry/plane_spec.h"
#include "model/points.h"
#include "model/records.h"

namespace vx {

// A box as the view area keeps it: y max, y min, x min, x max.
using OutputBox = std::array<double, 4>;

// Turns the points in place into (x, y, 0) of the output plane chosen by
// the output options; points are left as they are when no option applies.
// `plane` gives the tilt of an oblique section (its angle about y or about
// z, degrees) and `origin` the point its true shape is measured from. When
// `box` is given, every point from the second on widens it.
void ProjectToOutputPlane(std::span<Point3> points, const PlaneSpec& plane, const Point3& origin,
                          OutputBox* box, const Records& records);

}  // namespace vx
