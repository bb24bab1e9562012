#include "geometry/airfoil.h"

#include <algorithm>
#include <cmath>

#include "geometry/cosspace.h"
#include "geometry/nodes.h"
#include "geometry/pointlist.h"
#include "geometry/space.h"
#include "geometry/transform.h"

namespace vx {

void TurnAboutX(std::span<Point3> points, double degrees) {
  TransformPts(points, RotAxis({1, 0, 0}, degrees / DegPerRad));
}

int PlaceSection(std::span<const Point2> section, const WingBreak& brk, std::span<Point3> out) {
  const size_t n = std::min(section.size(), out.size());
  std::vector<Point2> uv(n);
  for (size_t k = 0; k < n; ++k)
    uv[k] = {(section[k].x - brk.axisChord) * brk.chord, section[k].y * brk.chord};
  if (brk.incidence != 0.0) RotatePts(uv, uv, {0, 0}, brk.incidence / DegPerRad);
  for (size_t k = 0; k < n; ++k) out[k] = {uv[k].x, 0.0, uv[k].y};
  std::span<Point3> placed = out.first(n);
  if (brk.cant != 0.0) TurnAboutX(placed, brk.cant);
  TranslatePts3(placed, brk.axis, 1);
  return static_cast<int>(n);
}

double NormAirfoil(std::vector<Point2>& points, int m) {
  const int n = static_cast<int>(points.size());
  if (n < 3) return 0.0;
  const Point2 te = MidPt(points[0], points[n - 1]);
  int le = n / 2;
  auto dist = [&](int k) { return Dist2(points[k], te); };
  while (le > 0 && dist(le - 1) > dist(le)) --le;
  while (le < n - 1 && dist(le + 1) > dist(le)) ++le;
  const double c = dist(le);
  if (c == 0.0) return 0.0;
  const Point2 lePoint = points[le];
  if (lePoint.x != te.x)
    RotatePts(points, points, te, std::atan((lePoint.y - te.y) / (lePoint.x - te.x)));
  double gap = points[0].y - points[n - 1].y;
  const Point2 origin = points[le];
  ScalePts(points, points, {-origin.x, -origin.y}, origin, {1.0 / c, 1.0 / c});
  gap /= c;
  points[0].x = points[n - 1].x = 1.0;
  points[0].y = gap / 2.0;
  points[n - 1].y = -gap / 2.0;
  std::vector<Point2> out;
  if (Newabsc(points, CosSpace(m), out) == 0) return 0.0;
  points = std::move(out);
  points[m - 1] = {0.0, 0.0};
  return c;
}

int CosRespace(std::span<const Point3> points, int m, std::vector<Point3>& out) {
  const int n = static_cast<int>(points.size());
  if (n >= 3) {
    const Point3 le = points[n / 2];
    const double xTe = (points[0].x + points[n - 1].x) / 2.0;
    if (Newabsc3(points, CosSpace(m, le.x, xTe - le.x), out) == 2 * m - 1)
      return 2 * m - 1;
  }
  out.assign(points.begin(), points.end());
  return n;
}

}  // namespace vx
