#include "flap/nose_offsets.h"

#include <algorithm>
#include <vector>

#include "geometry/curves.h"
#include "geometry/pointlist.h"
#include "geometry/transform.h"

namespace vx {
namespace {

constexpr double kDegPerRad = 57.29577951308;
// Points the refining spline spreads over the nose stretch.
constexpr int kSplinePoints = 100;

}  // namespace

Point2 NoseOffsets(std::span<const Point2> points, double angleDeg) {
  const int count = static_cast<int>(points.size());
  if (count < 2) return {0.0, 0.0};
  std::vector<Point2> turned(points.begin(), points.end());
  RotatePts(points, turned, Point2{0.0, 0.0}, angleDeg / kDegPerRad);
  const int u = ExtremeIndex('u', turned, Point2{});
  const int l = ExtremeIndex('l', turned, Point2{});
  // The stretch from one point before the first of the two extremes to one
  // point after the other, within the section: a steep deflection can put
  // the foremost point before the uppermost one, and either can be an end
  // point.
  const int first = std::max(std::min(u, l) - 1, 0);
  const int last = std::min(std::max(u, l) + 1, count - 1);
  const int m = last - first + 1;
  std::vector<Point2> dense;
  const std::span<const Point2> stretch(turned.data() + first, static_cast<size_t>(m));
  if (Spline(stretch, kSplinePoints / m, dense) == 0) dense.assign(stretch.begin(), stretch.end());
  double xMin = dense.front().x, yMax = dense.front().y;
  for (const Point2& p : dense) {
    xMin = std::min(xMin, p.x);
    yMax = std::max(yMax, p.y);
  }
  // 0.0 - v, not -v: an offset of zero is shown as 0, not -0.
  return {0.0 - xMin, 0.0 - yMax};
}

}  // namespace vx
