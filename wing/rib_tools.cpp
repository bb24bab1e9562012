/*
 * Turns planar 3D rib and web sections into 2D outlines and respaces, measures and writes such
 * point lists. The routines keep no state between calls and share one point order: the list starts
 * at the trailing edge, reaches the leading edge at index n/2 and comes back along the other
 * surface. TrueView fits a plane through the points, flattens them along one of two paths, then
 * either centres the outline with CentreOnLE or levels it as a web. The others work on their own,
 * RibRespace on the 3D section before it is flattened.
 */
#include "wing/rib_tools.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "geometry/nodes.h"
#include "geometry/space.h"
#include "geometry/plane.h"
#include "geometry/pointlist.h"
#include "geometry/spacing.h"
#include "platform/messages.h"

namespace vx {
namespace {

// Serves both as the coordinate tolerance of FlatCheck and as the limit on the plane's x
// coefficient that picks TrueView's path.
constexpr double kFlat = 0.0001;
constexpr double kRadPerDeg = 1.0 / 57.29577951308;

}  // namespace

// An empty list counts as flat.
bool FlatCheck(std::span<const Point3> points, int axis) {
  return std::all_of(points.begin(), points.end(), [axis](const Point3& p) {
    const double v = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
    return std::fabs(v) <= kFlat;
  });
}

int TrueView(std::span<const Point3> section, const PlaneSpec& plane, bool verticalWing, std::vector<Point2>& out) {
  out.clear();
  const int n = static_cast<int>(section.size());
  if (n < 3) return 0;
  double a = 0, b = 0, c = 0, d = 0;
  // Points a third of the list apart span the plane well: n = 60 takes 0, 20 and 40.
  if (!PlaneThru3({section[0], section[static_cast<size_t>(n / 3)], section[static_cast<size_t>(2 * n / 3)]}, a, b,
                  c, d))
    return 0;
  out.resize(static_cast<size_t>(n));
  if (std::fabs(a) >= kFlat) {
    // Turn the plane onto x = constant: x' is the same for every point.
    const double p = -b / a, q = -c / a;
    // s and t scale the rows of a pure rotation, so lengths survive. With a = 1, b = -1, c = 0, p
    // is 1, q is 0 and both are 0.7071: (3, 3, 5) becomes (0, 4.243, 5).
    const double s = 1.0 / std::sqrt(p * p + 1.0), t = 1.0 / std::sqrt(p * p + 1.0 + q * q);
    std::vector<Point3> turned(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      const Point3& v = section[static_cast<size_t>(i)];
      turned[static_cast<size_t>(i)] = {t * (v.x - p * v.y - q * v.z), s * (p * v.x + v.y),
                                        t * s * q * v.x - t * s * p * q * v.y + (t / s) * v.z};
    }
    const bool flatY = FlatCheck(turned, 1), flatZ = !flatY && FlatCheck(turned, 2);
    for (int i = 0; i < n; ++i) {
      const Point3& v = turned[static_cast<size_t>(i)];
      if (flatY) out[static_cast<size_t>(i)] = {v.x, v.z};
      else if (flatZ) out[static_cast<size_t>(i)] = {v.x, v.y};
      else if (b != 0.0) out[static_cast<size_t>(i)] = {v.y, v.z};
      else out[static_cast<size_t>(i)] = {v.z, v.y};
    }
  } else {
    // The plane runs along FS: stretched out of its tilt about X. cos 90
    // degrees is 6e-17 in doubles, not 0: anything below 1e-9 is no plane.
    // Without an X angle the tilt is the plane's own: its unit normal is
    // (0, b, c), so the cosine is |b| from the vertical (a wing along BL)
    // and |c| from the horizontal (a wing along WL).
    const double angle = verticalWing ? 90.0 - plane.aboutX : plane.aboutX;
    const double cosine = plane.aboutX != AngleNotGiven ? std::cos(angle * kRadPerDeg)
                          : verticalWing                 ? std::fabs(c)
                                                         : std::fabs(b);
    if (std::fabs(cosine) < 1e-9) {
      ShowMessage("Invalid X rotation");
      out.clear();
      return 0;
    }
    const Point3& o = section[0];
    for (int i = 0; i < n; ++i) {
      const Point3& v = section[static_cast<size_t>(i)];
      // Dividing by the cosine undoes the foreshortening: at 60 degrees on a horizontal wing, a
      // height of 1 becomes 2.
      out[static_cast<size_t>(i)] = {v.x - o.x, ((verticalWing ? v.y - o.y : v.z - o.z)) / cosine};
    }
  }
  if (plane.aboutX != AngleNotGiven) {
    CentreOnLE(out);
    return n;
  }
  // A web: turned so that point 0 to point n-2 runs along x.
  const Point2 p0 = out[0];
  const double angle = DirAngle(out[static_cast<size_t>(n - 2)].x - p0.x, out[static_cast<size_t>(n - 2)].y - p0.y);
  // The pivot p0 is a copy, since the points are overwritten in place.
  RotatePts(out, out, p0, -(angle - std::acos(-1.0)));
  // Reflects about point 0's x: with that at 10, x = 4 goes to 16.
  if (out[0].x > out[static_cast<size_t>(n / 2)].x)
    for (int i = 1; i <= n - 2; ++i) out[static_cast<size_t>(i)].x = 2 * out[0].x - out[static_cast<size_t>(i)].x;
  double minX = out[0].x, minY = out[0].y;
  for (const Point2& v : out) minX = std::min(minX, v.x), minY = std::min(minY, v.y);
  for (Point2& v : out) v.x -= minX, v.y -= minY;
  return n;
}

void CentreOnLE(std::span<Point2> points) {
  if (points.empty()) return;
  // Copied, not referenced: the loop also zeroes this point, and the later ones would then not
  // move.
  const Point2 le = points[points.size() / 2];
  for (Point2& p : points) p.x -= le.x, p.y -= le.y;
}

bool RibRespace(std::vector<Point3>& section, int kind, double factor) {
  const int n = static_cast<int>(section.size());
  // Five points give m = 3, the least that leaves a station between the two ends.
  if (n < 5) return false;
  const int m = n / 2 + 1;
  std::vector<double> stations(static_cast<size_t>(m));
  stations.front() = section[static_cast<size_t>(n / 2)].x;
  stations.back() = (section.front().x + section.back().x) / 2.0;
  if (kind == 3) {
    for (int i = 1; i + 1 < m; ++i)
      stations[static_cast<size_t>(i)] = stations.front() + (stations.back() - stations.front()) * i / (m - 1);
  } else if (kind < 0 || kind > 2 || !BunchSpacing(stations, kind, factor)) {
    return false;
  }
  std::vector<Point3> respaced;
  // The result has 2m - 1 points: 61 stay 61, but 60 become 61. The section is replaced only after
  // success, so a failure leaves it intact.
  if (Newabsc3(section, stations, respaced) != 2 * m - 1) return false;
  section = std::move(respaced);
  return true;
}

// Four points give triangles 0-1-3 and 3-2-1; fewer than three give 0.
double OutlineArea(std::span<const Point2> points) {
  const int n = static_cast<int>(points.size());
  double area = 0.0;
  int i = 0, j = n - 1;
  while (i < j - 1) {
    area += TriArea(points[static_cast<size_t>(i)], points[static_cast<size_t>(i + 1)], points[static_cast<size_t>(j)]);
    ++i;
    // i and j are now neighbours, so no triangle is left between them.
    if (i >= j - 1) break;
    area += TriArea(points[static_cast<size_t>(j)], points[static_cast<size_t>(j - 1)], points[static_cast<size_t>(i)]);
    --j;
  }
  return area;
}

// Needs an odd count: 61 points give h = 31, with blocks running from 30 down to 0 and from 30 up
// to 60.
int WriteAfBlocks(std::FILE* f, std::span<const Point2> points) {
  const int n = static_cast<int>(points.size());
  const int h = n / 2 + 1;
  bool ok = std::fprintf(f, "%5d%5d\n", h, h) > 0;
  auto block = [&](int from, int step, bool y) {
    for (int k = 0; k < h; ++k) {
      // Breaking before a value rather than after the eighth avoids a blank line when h is a
      // multiple of 8.
      if (k > 0 && k % 8 == 0) ok = ok && std::fputc('\n', f) != EOF;
      const Point2& p = points[static_cast<size_t>(from + step * k)];
      ok = ok && std::fprintf(f, "%-10.6f", y ? p.y : p.x) > 0;
    }
    ok = ok && std::fputc('\n', f) != EOF;
  };
  block(n / 2, -1, false);
  block(n / 2, -1, true);
  block(n / 2, 1, false);
  block(n / 2, 1, true);
  return ok ? n : 0;
}

}  // namespace vx
