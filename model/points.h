#pragma once
// Plain point types shared by every layer, and the two marker values that
// stand for "no value given" and "no crossing found". Header-only and free of
// dependencies so that the model layer can use it too.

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

// Returned by the crossing searches when nothing was found.
inline constexpr double NoHit = 0.888888888888888;

}  // namespace vx
