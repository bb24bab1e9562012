#pragma once
// Plain point types shared by every layer, and the two marker values that
// stand for "no value given" and "no crossing found". Header-only and free of
// dependencies so that the model layer can use it too.
#include <limits>

namespace vx {

// A point in a projection plane (for example FS and BL, or BL and WL).
struct Point2 {
  double x = 0.0;
  double y = 0.0;
};

// A point in body coordinates: x is FS, y is BL, z is WL.
struct Point3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// Single-precision twins of the point types, for point lists kept as
// 4-byte floats.
struct Point2F {
  float x = 0.0f;
  float y = 0.0f;
};

struct Point3F {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

// Marks a value that was not given (preset before reading, returned when no
// value applies).
inline constexpr double NoVal = 1.2345678901234567;

// Returned by the crossing searches when nothing was found. It is not a
// finite number, so that no value read from a file or computed from one can
// be taken for it: every finite value means what it says.
inline constexpr double NoHit = std::numeric_limits<double>::infinity();

}  // namespace vx
