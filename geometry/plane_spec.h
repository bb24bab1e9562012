#pragma once
// A cutting plane given by an origin and three angles. Header-only so that
// data records (wing breaks carry their panel rib angles as one) can hold it.
#include "model/points.h"

namespace vx {

// The angle value that marks "not given" in a PlaneSpec and in other stored
// angles; it is compared exactly.
inline constexpr double AngleNotGiven = 999.0;

// Plane through `origin`; the three angles are in degrees, about x, about y
// and about z. One of them holds AngleNotGiven; the other two define the plane.
struct PlaneSpec {
  Point3 origin;
  double aboutX = 0.0;
  double aboutY = 0.0;
  double aboutZ = AngleNotGiven;
};

}  // namespace vx
