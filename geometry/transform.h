#pragma once
// 4x4 transforms for row vectors (p' = p M; a product A B applies A first),
// the view matrix of the three view angles, rotations about an axis, the
// points that span a cutting plane given by angles, conversions between a
// view direction and its angles, and the extreme point of a list.
#include <array>
#include <span>

#include "geometry/plane_spec.h"
#include "model/points.h"

namespace vx {

// Element [row][column].
using Mat4 = std::array<std::array<double, 4>, 4>;
using Row4 = std::array<double, 4>;

// Sets the first `rows` rows (0 to 4) to 0.
void MatZero(Mat4& m, int rows = 4);
void MatIdentity(Mat4& m);
// out = a b; out may be a or b.
void MatMultiply(const Mat4& a, const Mat4& b, Mat4& out);
// out[i] = rows[i] m for every row; out may be the input. out must hold as
// many rows as the input. 0 when it does not or no work memory is left.
int RowsTimesMatrix(std::span<const Row4> rows, const Mat4& m, std::span<Row4> out);

// m = m Rx(angle): turns a point by -angle about x.
void RotX(Mat4& m, double angle);
// m = m Ry(angle): turns a point by +angle about y.
void RotY(Mat4& m, double angle);
// m = m Rz(angle): turns a point by +angle about z.
void RotZ(Mat4& m, double angle);
// m = m T, T the identity with fourth row (vx, vy, vz, 1).
void MatTranslate(Mat4& m, const Point3& vector);

// The view matrix of the view angles (radians): Rz(a0 + pi/2) Rx(-(a1 + pi/2)) Rz(-a2).
Mat4 BuildViewMatrix(const std::array<double, 3>& angles);
// Rotation by angle about the unit axis through the origin (right-hand rule).
// The fourth row and column are zero.
Mat4 RotAxis(const Point3& axis, double angle);
// Replaces each point by (x, y, z, 0) m: translations have no effect.
// Returns 1, or 0 (points unchanged) when no work memory is left.
int TransformPts(std::span<Point3> points, const Mat4& m);

// The plane's origin and two points that span the plane.
std::array<Point3, 3> PlanePoints(const PlaneSpec& plane);
// The two direction angles of a vector, and `third` passed through.
std::array<double, 3> VecAngles(const Point3& v, double third);
// The direction vector of angles[0] and angles[1], scaled so that its largest
// component is +1 or -1, and angles[2] wrapped once into [-pi, pi].
void AnglesToVec(const std::array<double, 3>& angles, Point3& vec, double& third);

// Index of the extreme point in the direction named by a letter (either
// case): 'l' smallest x, 'r' largest x, 'd' smallest y, 'u' largest y,
// 'a' farthest from ref, 'n' nearest to ref. Among equals the highest index
// wins; another letter gives the last index. -1 for an empty list.
int ExtremeIndex(char letter, std::span<const Point2> points, const Point2& ref);
// The same over Point3: 'a' smallest x, 'b' largest x, 'l' smallest y,
// 'r' largest y, 'd' smallest z, 'u' largest z, 'f' farthest, 'n' nearest.
int ExtremeIndex3(char letter, std::span<const Point3> points, const Point3& ref);

}  // namespace vx
