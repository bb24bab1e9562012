/*
 * Builds and applies 4x4 matrices on row vectors, and converts between angles, directions and
 * points. The rotation and translation functions multiply on the right of the matrix they are
 * given, so calls take effect in the order they are made. Products go through a temporary, which
 * lets inputs and outputs share storage. Points travel through RowsTimesMatrix with w = 0, so only
 * the upper three rows move them. The extreme-point searches share one backward scan, which
 * settles ties in favour of the higher index.
 */
#include "geometry/transform.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <new>
#include <vector>

#include "geometry/plane.h"

namespace vx {

namespace {
constexpr double kQuarterTurn = 1.570796326794897;
// Plane angles arrive in degrees and are divided by this; the view and rotation angles are already
// radians.
constexpr double kDegreesPerRadian = 57.29577951308;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
}  // namespace

void MatZero(Mat4& m, int rows) {
  // Clamping keeps the loop inside the array: 99 clears four rows and a negative count clears
  // none.
  rows = std::clamp(rows, 0, 4);
  for (int r = 0; r < rows; ++r) m[r].fill(0.0);
}

void MatIdentity(Mat4& m) {
  MatZero(m);
  for (int i = 0; i < 4; ++i) m[i][i] = 1.0;
}

void MatMultiply(const Mat4& a, const Mat4& b, Mat4& out) {
  // The result is collected here because out may be a or b; writing directly would change elements
  // that later sums still read.
  Mat4 t{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      double s = 0.0;
      for (int k = 0; k < 4; ++k) s += a[r][k] * b[k][c];
      t[r][c] = s;
    }
  out = t;
}

int RowsTimesMatrix(std::span<const Row4> rows, const Mat4& m, std::span<Row4> out) {
  // Checked before any work, so a refused call leaves out untouched. A longer out is accepted and
  // its extra rows keep their values.
  if (out.size() < rows.size()) return 0;
  std::vector<Row4> t;
  try {
    t.resize(rows.size());
  } catch (const std::bad_alloc&) {
    return 0;
  }
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (int c = 0; c < 4; ++c) {
      double s = 0.0;
      for (int k = 0; k < 4; ++k) s += rows[i][k] * m[k][c];
      t[i][c] = s;
    }
  // Copied only once all rows are done, which is what allows out to be the input.
  std::copy(t.begin(), t.end(), out.begin());
  return 1;
}

void RotX(Mat4& m, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  // Row 1 is the image of the y axis. At 90 degrees it is (0, 0, -1), which is why a positive
  // angle turns points backwards about x, unlike RotY and RotZ.
  const Mat4 r{{{1, 0, 0, 0}, {0, c, -s, 0}, {0, s, c, 0}, {0, 0, 0, 1}}};
  MatMultiply(m, r, m);
}

void RotY(Mat4& m, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  // Row 2 is the image of the z axis: (1, 0, 0) at 90 degrees.
  const Mat4 r{{{c, 0, -s, 0}, {0, 1, 0, 0}, {s, 0, c, 0}, {0, 0, 0, 1}}};
  MatMultiply(m, r, m);
}

void RotZ(Mat4& m, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  const Mat4 r{{{c, s, 0, 0}, {-s, c, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  MatMultiply(m, r, m);
}

void MatTranslate(Mat4& m, const Point3& v) {
  Mat4 t;
  MatIdentity(t);
  // The fourth row is scaled by a point's w, so the shift reaches rows with w = 1 and leaves those
  // with w = 0 alone.
  t[3] = {v.x, v.y, v.z, 1.0};
  MatMultiply(m, t, m);
}

Mat4 BuildViewMatrix(const std::array<double, 3>& angles) {
  Mat4 m1, m2, m3;
  MatIdentity(m1);
  MatIdentity(m2);
  MatIdentity(m3);
  RotZ(m1, angles[0] + kQuarterTurn);
  // RotX turns by minus its angle, so this turns points by +(angles[1] + 90 degrees) about x.
  RotX(m2, -(angles[1] + kQuarterTurn));
  RotZ(m3, -angles[2]);
  Mat4 out;
  // The factors must stay in this order: the two direction turns first, then the turn of the
  // finished picture about the view axis.
  MatMultiply(m1, m2, out);
  MatMultiply(out, m3, out);
  return out;
}

// The axis must have length 1, since it is not normalised here. Each row is the image of one
// coordinate axis; for u = (0, 0, 1) row 0 becomes (c, s, 0), the same as RotZ. With the fourth
// column zero, a row leaves with w = 0, so a translation applied afterwards does not move it.
Mat4 RotAxis(const Point3& u, double angle) {
  const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
  Mat4 m{};
  m[0] = {u.x * u.x + (1.0 - u.x * u.x) * c, u.x * u.y * t + u.z * s, u.x * u.z * t - u.y * s, 0};
  m[1] = {u.x * u.y * t - u.z * s, u.y * u.y + (1.0 - u.y * u.y) * c, u.y * u.z * t + u.x * s, 0};
  m[2] = {u.x * u.z * t + u.y * s, u.y * u.z * t - u.x * s, u.z * u.z + (1.0 - u.z * u.z) * c, 0};
  m[3] = {0, 0, 0, 0};
  return m;
}

int TransformPts(std::span<Point3> points, const Mat4& m) {
  std::vector<Row4> rows;
  try {
    rows.resize(points.size());
  } catch (const std::bad_alloc&) {
    return 0;
  }
  for (std::size_t i = 0; i < points.size(); ++i)
    rows[i] = {points[i].x, points[i].y, points[i].z, 0.0};
  // The points are written back only after this succeeds, so a failure leaves them as they were.
  if (!RowsTimesMatrix(rows, m, rows)) return 0;
  for (std::size_t i = 0; i < points.size(); ++i)
    points[i] = {rows[i][0], rows[i][1], rows[i][2]};
  return 1;
}

std::array<Point3, 3> PlanePoints(const PlaneSpec& plane) {
  const double ax = plane.aboutX / kDegreesPerRadian;
  const double ay = plane.aboutY / kDegreesPerRadian;
  const double az = plane.aboutZ / kDegreesPerRadian;
  // Each direction lies in the coordinate plane square to its axis. At 30 degrees dx is (0, -0.5,
  // 0.866) and dz is (0.866, 0.5, 0).
  const Point3 dx{0.0, -std::sin(ax), std::cos(ax)};
  const Point3 dy{std::cos(ay), 0.0, -std::sin(ay)};
  const Point3 dz{std::cos(az), std::sin(az), 0.0};
  const Point3& p = plane.origin;
  auto plus = [&](const Point3& d) { return Point3{p.x + d.x, p.y + d.y, p.z + d.z}; };
  // The direction of a missing angle is computed above but not used. The tests run z, then x, so y
  // counts as the missing one when neither matches, and its value is then ignored.
  if (plane.aboutZ == AngleNotGiven) return {p, plus(dy), plus(dx)};
  if (plane.aboutX == AngleNotGiven) return {p, plus(dz), plus(dy)};
  return {p, plus(dx), plus(dz)};
}

std::array<double, 3> VecAngles(const Point3& v, double third) {
  const double r = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  const double rxy = std::sqrt(v.x * v.x + v.y * v.y);
  std::array<double, 3> out{0.0, 0.0, third};
  // The two early returns protect the divisions by r and rxy below. A zero vector gives zero
  // angles; a vertical one gives pi/2, up or down.
  if (r == 0.0) return out;
  if (rxy == 0.0) {
    out[1] = 1.5707963267948966;
    return out;
  }
  // asin covers only half a turn, so the sign of x is folded into the first angle. For (-1, -1,
  // -1) it is -asin(-0.707) = pi/4.
  const double sg = v.x < 0.0 ? -1.0 : (v.x > 0.0 ? 1.0 : 0.0);
  out[0] = sg * std::asin(v.y / rxy);
  out[1] = -std::asin(v.z / r);
  return out;
}

void AnglesToVec(const std::array<double, 3>& angles, Point3& vec, double& third) {
  const double a0 = angles[0], a1 = angles[1];
  Point3 v{-std::cos(a0) * std::cos(a1), -std::sin(a0) * std::cos(a1), -std::sin(a1)};
  // Dividing by the largest component keeps the direction and makes that component +1 or -1; the
  // length is not 1 in general.
  const double big = std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
  if (big > 0.0) v = {v.x / big, v.y / big, v.z / big};
  vec = v;
  third = angles[2];
  // One turn is added or removed at most, so the input must lie within 3 pi of zero to end in
  // range: 4 becomes -2.28, but 10 would become 3.72.
  if (third > kPi) third -= kTwoPi;
  if (third < -kPi) third += kTwoPi;
}

namespace {

// Scans from the last point down; a point replaces the candidate only when
// `better` says it is strictly more extreme.
template <class P, class Key, class Better>
int ScanExtreme(std::span<const P> points, Key key, Better better) {
  const int n = static_cast<int>(points.size());
  int best = n - 1;
  // Must come before the last point is read as the starting candidate.
  if (n == 0) return -1;
  double bestValue = key(points[n - 1]);
  for (int i = n - 1; i >= 0; --i) {
    const double v = key(points[i]);
    // With x values 0, 3, 3, -1 and kMore, index 2 is taken first and index 1, being equal, does
    // not replace it.
    if (better(v, bestValue)) {
      best = i;
      bestValue = v;
    }
  }
  return best;
}

const auto kLess = [](double v, double best) { return v < best; };
const auto kMore = [](double v, double best) { return v > best; };

}  // namespace

int ExtremeIndex(char letter, std::span<const Point2> points, const Point2& ref) {
  const int n = static_cast<int>(points.size());
  if (n == 0) return -1;
  // The cast keeps a negative char from reaching tolower, for which that is undefined.
  switch (std::tolower(static_cast<unsigned char>(letter))) {
    case 'l': return ScanExtreme(points, [](const Point2& p) { return p.x; }, kLess);
    case 'r': return ScanExtreme(points, [](const Point2& p) { return p.x; }, kMore);
    case 'd': return ScanExtreme(points, [](const Point2& p) { return p.y; }, kLess);
    case 'u': return ScanExtreme(points, [](const Point2& p) { return p.y; }, kMore);
    case 'a': {
      // The farthest search starts from distance 0.
      int best = n - 1;
      double far = 0.0;
      for (int i = n - 1; i >= 0; --i) {
        const double d = Dist2(points[i], ref);
        // If every point coincides with ref, nothing exceeds 0 and the last index stands.
        if (d > far) {
          far = d;
          best = i;
        }
      }
      return best;
    }
    case 'n':
      return ScanExtreme(points, [&](const Point2& p) { return Dist2(p, ref); }, kLess);
    default: return n - 1;
  }
}

// Same scan and tie rule as in 2D, but the letters are assigned anew: 'l' and 'r' look at y, 'd'
// and 'u' at z, and 'a' no longer measures distance. A letter must not be passed on from one
// version to the other unchecked.
int ExtremeIndex3(char letter, std::span<const Point3> points, const Point3& ref) {
  const int n = static_cast<int>(points.size());
  if (n == 0) return -1;
  switch (std::tolower(static_cast<unsigned char>(letter))) {
    case 'a': return ScanExtreme(points, [](const Point3& p) { return p.x; }, kLess);
    case 'b': return ScanExtreme(points, [](const Point3& p) { return p.x; }, kMore);
    case 'l': return ScanExtreme(points, [](const Point3& p) { return p.y; }, kLess);
    case 'r': return ScanExtreme(points, [](const Point3& p) { return p.y; }, kMore);
    case 'd': return ScanExtreme(points, [](const Point3& p) { return p.z; }, kLess);
    case 'u': return ScanExtreme(points, [](const Point3& p) { return p.z; }, kMore);
    case 'f': {
      int best = n - 1;
      double far = 0.0;
      for (int i = n - 1; i >= 0; --i) {
        const double d = Dist3(points[i], ref);
        if (d > far) {
          far = d;
          best = i;
        }
      }
      return best;
    }
    case 'n':
      return ScanExtreme(points, [&](const Point3& p) { return Dist3(p, ref); }, kLess);
    // An unknown letter is not an error; it selects the last point, so -1 still means only an
    // empty list.
    default: return n - 1;
  }
}

}  // namespace vx
