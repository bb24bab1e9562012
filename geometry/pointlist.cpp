/*
 * Moves, scales, turns and mirrors lists of points through one template, MapPoints, which holds
 * the size check and the copying direction, so each public routine supplies only the formula for
 * one point. The formula gets the input point by value and the old content of the output slot. The
 * bounding boxes share BoundBoxOf in the same way.
 */
#include "geometry/pointlist.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace vx {

namespace {

// Applies f to every input point into the output, in an order that is safe
// when the two arrays overlap.
template <class P, class F>
int MapPoints(std::span<const P> in, std::span<P> out, F f) {
  const std::size_t n = in.size();
  if (out.size() < n) return 0;
  // With the output one slot after the input, a forward pass would overwrite in[1] before reading
  // it; going down from the end reads it first. std::less also orders pointers into unrelated
  // arrays, which a plain < need not do.
  if (std::less<const P*>()(in.data(), out.data())) {
    for (std::size_t i = n; i-- > 0;) out[i] = f(in[i], out[i]);
  } else {
    for (std::size_t i = 0; i < n; ++i) out[i] = f(in[i], out[i]);
  }
  return static_cast<int>(n);
}

template <class P>
int BoundBoxOf(std::span<const P> points, PlaneBox& box) {
  if (points.empty()) return 0;
  PlaneBox b{points[0].y, points[0].y, points[0].x, points[0].x};
  for (const P& p : points) {
    // The else branches lose nothing: the box starts as the first point, so no single point can
    // widen both sides of an axis.
    if (p.x < b[2])
      b[2] = p.x;
    else if (p.x > b[3])
      b[3] = p.x;
    if (p.y > b[0])
      b[0] = p.y;
    else if (p.y < b[1])
      b[1] = p.y;
  }
  box = b;
  return static_cast<int>(points.size());
}

}  // namespace

int ShiftPts(double dx, double dy, std::span<const Point2> in, std::span<Point2> out) {
  return MapPoints(in, out, [&](Point2 p, const Point2&) { return Point2{p.x + dx, p.y + dy}; });
}

int ShiftPts3(double dx, double dy, double dz, std::span<const Point3> in, std::span<Point3> out) {
  return MapPoints(in, out,
                   [&](Point3 p, const Point3&) { return Point3{p.x + dx, p.y + dy, p.z + dz}; });
}

void TranslatePts3(std::span<Point3> points, const Point3& vector, int sign) {
  const double s = sign >= 0 ? 1.0 : -1.0;
  for (Point3& p : points) {
    p.x += s * vector.x;
    p.y += s * vector.y;
    p.z += s * vector.z;
  }
}

// The offset, centre and factors are held by reference and read again for every point, so none of
// them may refer to a point of the output.
int ScalePts(std::span<const Point2> in, std::span<Point2> out, const Point2& offset,
             const Point2& centre, const Point2& factors) {
  return MapPoints(in, out, [&](Point2 p, const Point2&) {
    return Point2{(p.x - centre.x) * factors.x + centre.x + offset.x,
                  (p.y - centre.y) * factors.y + centre.y + offset.y};
  });
}

int ScalePts3(std::span<const Point3> in, std::span<Point3> out, const Point3& offset,
              const Point3& centre, const Point3& factors) {
  return MapPoints(in, out, [&](Point3 p, const Point3&) {
    return Point3{(p.x - centre.x) * factors.x + centre.x + offset.x,
                  (p.y - centre.y) * factors.y + centre.y + offset.y,
                  (p.z - centre.z) * factors.z + centre.z + offset.z};
  });
}

// A quarter turn about the origin (c = 0, s = 1) takes (0, 1) to (1, 0).
int RotatePts(std::span<const Point2> in, std::span<Point2> out, const Point2& centre,
              double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return MapPoints(in, out, [&](Point2 p, const Point2&) {
    const double dx = p.x - centre.x, dy = p.y - centre.y;
    return Point2{centre.x + dx * c + dy * s, centre.y + dy * c - dx * s};
  });
}

int RotatePtsYZ(std::span<const Point3> in, std::span<Point3> out, const Point2& centre,
                double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  // Here centre.x is the centre's y and centre.y its z. The x comes from the output slot, so with
  // separate arrays the caller must have filled it; in place it is the point's own.
  return MapPoints(in, out, [&](Point3 p, const Point3& old) {
    const double dy = p.y - centre.x, dz = p.z - centre.y;
    return Point3{old.x, centre.x + dy * c + dz * s, centre.y + dz * c - dy * s};
  });
}

int MirrorPtsY(std::span<const Point3> in, double yc, std::span<Point3> out) {
  return MapPoints(in, out,
                   [&](Point3 p, const Point3&) { return Point3{p.x, 2.0 * yc - p.y, p.z}; });
}

void ReverseInts(std::span<int> values) { std::reverse(values.begin(), values.end()); }
void ReverseVals(std::span<double> values) { std::reverse(values.begin(), values.end()); }
void ReversePts(std::span<Point2> points) { std::reverse(points.begin(), points.end()); }
void ReversePts3(std::span<Point3> points) { std::reverse(points.begin(), points.end()); }

void SwapInts(int& a, int& b) { std::swap(a, b); }
void SwapVals(double& a, double& b) { std::swap(a, b); }
void SwapPts(Point2& a, Point2& b) { std::swap(a, b); }
void SwapPts3(Point3& a, Point3& b) { std::swap(a, b); }

int BoundBox(std::span<const Point2> points, PlaneBox& box) { return BoundBoxOf(points, box); }
int BoundBox3(std::span<const Point3> points, PlaneBox& box) { return BoundBoxOf(points, box); }

}  // namespace vx
