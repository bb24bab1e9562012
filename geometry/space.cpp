/*
 * Solves single problems with points, lines and planes in space, each call working from its
 * arguments alone. A result of 1 means the outputs are set, 0 that the geometry gives no usable
 * answer. The crossing of two space lines is reduced to a plane problem: the points are projected,
 * LinesCross finds the crossing there, and the coordinate left out is interpolated back in.
 */
#include "geometry/space.h"

#include <cmath>

#include "geometry/plane.h"

namespace vx {

int UnitVec3(const Point3& from, const Point3& to, Point3& unit, double& length) {
  length = Dist3(from, to);
  if (length == 0.0) return 0;
  unit = {(to.x - from.x) / length, (to.y - from.y) / length, (to.z - from.z) / length};
  return 1;
}

int PlaneThru3(const std::array<Point3, 3>& points, double& a, double& b, double& c, double& d) {
  const Point3& p0 = points[0];
  const Point3 u{points[1].x - p0.x, points[1].y - p0.y, points[1].z - p0.z};
  const Point3 v{points[2].x - p0.x, points[2].y - p0.y, points[2].z - p0.z};
  // Cross product of the two edges, so the order of the points sets which way the normal faces:
  // (0,0,0), (1,0,0), (0,1,0) give (0,0,1), and swapping the last two gives (0,0,-1).
  const Point3 n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
  const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  if (!(len > 0.0) || !std::isfinite(len)) return 0;
  a = n.x / len;
  b = n.y / len;
  c = n.z / len;
  d = -(a * p0.x + b * p0.y + c * p0.z);
  return 1;
}

int LinePlaneInt(const Point3& q, const Point3& p, const Point3& r, double a, double b, double c,
                 Point3& out) {
  const double den = a * (p.x - q.x) + b * (p.y - q.y) + c * (p.z - q.z);
  if (den == 0.0) return 0;
  // Counts steps of p - q from p and is not limited to the segment: for normal (0,0,1), q at z =
  // 0, p at z = 1 and r at z = 3, den is 1, t is 2 and the crossing has z = 3.
  const double t = (a * (r.x - p.x) + b * (r.y - p.y) + c * (r.z - p.z)) / den;
  out = {p.x + t * (p.x - q.x), p.y + t * (p.y - q.y), p.z + t * (p.z - q.z)};
  return 1;
}

namespace {

// Projection of a point into coordinate plane 1 (x-y), 2 (x-z) or 3 (y-z).
Point2 Project(const Point3& p, int plane) {
  switch (plane) {
    case 1: return {p.x, p.y};
    case 2: return {p.x, p.z};
    default: return {p.y, p.z};
  }
}

// The coordinate that the projection into `plane` leaves out.
double Third(const Point3& p, int plane) {
  switch (plane) {
    case 1: return p.z;
    case 2: return p.y;
    default: return p.x;
  }
}

}  // namespace

int LinesCross3(const Point3& p1, const Point3& p2, const Point3& p3, const Point3& p4, int plane,
                Point3& out) {
  if (plane == -1) {
    plane = 0;
    double best = 0.0;
    for (int k = 1; k <= 3; ++k) {
      const Point2 q[4] = {Project(p1, k), Project(p2, k), Project(p3, k), Project(p4, k)};
      if (Pt2Equal(q[0], q[1]) || Pt2Equal(q[2], q[3])) continue;
      double score = 0.0;
      for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) score += Dist2(q[i], q[j]);
      if (plane == 0 || score > best) {
        plane = k;
        best = score;
      }
    }
    if (plane == 0) return 0;
  } else if (plane < 1 || plane > 3) {
    return 0;
  }
  const Point2 a = Project(p1, plane), b = Project(p2, plane);
  const Point2 c = Project(p3, plane), d = Project(p4, plane);
  Point2 cross;
  if (!LinesCross(a, b, c, d, cross)) return 0;
  // Interpolates over the coordinate that changes more along p3-p4, since the other may not change
  // at all. p1-p2 has no say in w, so the lines need not truly meet in space.
  const double w = std::fabs(d.x - c.x) > std::fabs(d.y - c.y)
                       ? Interp(c.x, Third(p3, plane), d.x, Third(p4, plane), cross.x)
                       : Interp(c.y, Third(p3, plane), d.y, Third(p4, plane), cross.y);
  if (!std::isfinite(w)) return 0;
  switch (plane) {
    case 1: out = {cross.x, cross.y, w}; break;
    case 2: out = {cross.x, w, cross.y}; break;
    default: out = {w, cross.x, cross.y}; break;
  }
  return 1;
}

}  // namespace vx
