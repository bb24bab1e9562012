/*
 * Builds wing sections from NACA formulas, then normalises, respaces, reshapes, blends and places
 * them, as free functions that keep no state between calls. Closed sections run from the upper
 * trailing edge forward round the leading edge and back to the lower trailing edge, and several
 * routines split the surfaces at index n/2, so the point order matters. For a NACA section, the
 * thickness and mean line are computed over the same ascending stations and then joined by
 * NacaSurfaces. NormAirfoil, CosRespace, BlendAf and the fore-only Borfoil hand their points to
 * Newabsc or Newabsc3 for resampling. Blending and deformation work from dense splines where the
 * given points are too coarse.
 */
#include "geometry/airfoil.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "geometry/cosspace.h"
#include "geometry/curves.h"
#include "geometry/nodes.h"
#include "geometry/pointlist.h"
#include "geometry/space.h"
#include "geometry/transform.h"
#include "platform/messages.h"

namespace vx {

void TurnAboutX(std::span<Point3> points, double degrees) {
  TransformPts(points, RotAxis({1, 0, 0}, degrees / DegPerRad));
}

// The order matters: the chord fraction is subtracted first, so the axis sits at the origin and
// both turns pivot on it before the final move. With axisChord 0.25 and chord 2, the leading edge
// goes to -0.5 and the trailing edge to 1.5. Section y becomes z, leaving y at 0 until the cant.
// If the two spans differ in size, only the shorter length is placed.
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
  // Starts at the middle index and climbs along the points while the distance to the trailing-edge
  // midpoint grows. It stops at the first local maximum, so it relies on that distance having a
  // single peak near the middle.
  int le = n / 2;
  auto dist = [&](int k) { return Dist2(points[k], te); };
  while (le > 0 && dist(le - 1) > dist(le)) --le;
  while (le < n - 1 && dist(le + 1) > dist(le)) ++le;
  const double c = dist(le);
  // A zero chord would make the scale 1 / c infinite.
  if (c == 0.0) return 0.0;
  // Copied before the rotation, which writes over the same points. When the chord is vertical the
  // slope would divide by zero, so the turn is skipped.
  const Point2 lePoint = points[le];
  if (lePoint.x != te.x)
    RotatePts(points, points, te, std::atan((lePoint.y - te.y) / (lePoint.x - te.x)));
  // Measured after the turn, so it is the opening across the levelled chord, and then divided by c
  // like the points. The two trailing-edge points are set to x = 1 and half the gap either side of
  // 0: a gap of 0.02 on a chord of 2 gives y = 0.005 and -0.005.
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
  // Index m - 1 is the middle of the 2m - 1 points. Setting it to zero removes any interpolation
  // error at the nose.
  points[m - 1] = {0.0, 0.0};
  return c;
}

int CosRespace(std::span<const Point3> points, int m, std::vector<Point3>& out) {
  const int n = static_cast<int>(points.size());
  if (n >= 3) {
    const Point3 le = points[n / 2];
    // Only the x of the trailing-edge midpoint is needed, because the stations are spread along x
    // from the leading edge over xTe - le.x.
    const double xTe = (points[0].x + points[n - 1].x) / 2.0;
    if (Newabsc3(points, CosSpace(m, le.x, xTe - le.x), out) == 2 * m - 1)
      return 2 * m - 1;
  }
  out.assign(points.begin(), points.end());
  return n;
}

// ---- NACA four- and five-digit sections ------------------------------------

void NacaThickness(std::span<const double> x, double t, std::span<double> yt) {
  // The law is written for a 20% thick section and scaled by t / 0.2. For t = 0.12 at x = 0.3 the
  // bracket is about 0.100, giving a half thickness of about 0.060. Stations must not be negative
  // because of the square root.
  const size_t n = std::min(x.size(), yt.size());
  for (size_t i = 0; i < n; ++i) {
    const double v = x[i];
    yt[i] = (t / 0.2) * (0.2969 * std::sqrt(v) - 0.126 * v - 0.3516 * v * v + 0.2843 * v * v * v -
                         0.1015 * v * v * v * v);
  }
}

// Two parabolas that meet at x = p with height m: for m = 0.02 and p = 0.4, both give 0.02 there.
// Testing m first lets a symmetric section pass p = 0 without dividing by zero.
double NacaMeanLine4(double x, double m, double p) {
  if (m == 0.0) return 0.0;
  if (x <= p) return (m / (p * p)) * (2 * p * x - x * x);
  return (m / ((1 - p) * (1 - p))) * ((1 - 2 * p) + 2 * p * x - x * x);
}

double NacaMeanLine4Angle(double x, double m, double p) {
  if (m == 0.0 || x == p) return 0.0;
  if (x < p) return std::atan((m / (p * p)) * (2 * p - 2 * x));
  return std::atan((m / ((1 - p) * (1 - p))) * (2 * p - 2 * x));
}

// A cubic up to r and a straight line aft of it. At x = r both give (a k1 / 6) r^3 (1 - r), so the
// line has no step. p is unused and keeps the parameter list the same as that of the angle
// function.
double NacaMeanLine5(double x, double a, double k1, double r, double /*p*/) {
  if (x <= r) return (a * k1 / 6) * (x * x * x - 3 * r * x * x + r * r * (3 - r) * x);
  return (a * k1 * r * r * r / 6) * (1 - x);
}

double NacaMeanLine5Angle(double x, double a, double k1, double r, double p) {
  if (x == p) return 0.0;
  if (x <= r) return std::atan((a * k1 / 6) * (3 * x * x - 6 * r * x + r * r * (3 - r)));
  // The aft part is straight, so its slope is constant and equals the cubic's slope at x = r.
  return std::atan(-(a * k1 * r * r * r) / 6);
}

int NacaCamber(std::span<const double> x, int series, double m, double p,
               std::span<MeanLinePoint> meanLine) {
  const size_t n = std::min(x.size(), meanLine.size());
  if (series == 4) {
    // Written as a negated range so that a NaN p is refused too. This and the series 5 test come
    // before any write to meanLine.
    if (m != 0.0 && !(p > 0.0 && p < 1.0)) return -1;
    for (size_t i = 0; i < n; ++i)
      meanLine[i] = {NacaMeanLine4(x[i], m, p), NacaMeanLine4Angle(x[i], m, p)};
    return 1;
  }
  if (series != 5) return 0;
  if (!(p >= 0.05 && p <= 0.25)) return -1;
  // Polynomial fits in p: p = 0.15 gives r of about 0.2025 and k1 of about 15.96.
  const double r = 3.322978 * p * p * p + 0.704721 * p * p + 1.196037 * p - 0.003977132;
  const double k1 =
      1514387 * p * p * p * p - 1087285 * p * p * p + 286327.1 * p * p - 32954.7 * p + 1419.731;
  // The fits belong to a design lift coefficient of 0.3, so the mean line is scaled in proportion:
  // m = 0.6 doubles it.
  const double a = m / 0.3;
  for (size_t i = 0; i < n; ++i)
    meanLine[i] = {NacaMeanLine5(x[i], a, k1, r, p), NacaMeanLine5Angle(x[i], a, k1, r, p)};
  return 1;
}

int NacaSurfaces(std::span<const double> x, std::span<const double> yt,
                 std::span<const MeanLinePoint> meanLine, std::vector<Point2>& out) {
  const size_t n = x.size();
  if (n == 0 || yt.size() != n || meanLine.size() != n) return 0;
  out.assign(2 * n - 1, Point2{});
  for (size_t i = 0; i < n; ++i) {
    // The thickness is laid off at right angles to the mean line, not straight up, so x shifts as
    // well. With n = 3 the upper points fill indices 2, 1, 0 and the lower ones 2, 3, 4. Station 0
    // writes the middle index twice; both agree when its thickness is 0.
    const double s = std::sin(meanLine[i].theta), c = std::cos(meanLine[i].theta);
    out[n - 1 - i] = {x[i] - yt[i] * s, meanLine[i].yc + yt[i] * c};
    out[n - 1 + i] = {x[i] + yt[i] * s, meanLine[i].yc - yt[i] * c};
  }
  return static_cast<int>(out.size());
}

// ---- Blending and deformation -----------------------------------------------

int FirstLeadingEdge(std::span<const Point2> points) {
  // An equal x also stops the walk, so of two foremost points with the same x the first is taken.
  for (size_t i = 0; i + 1 < points.size(); ++i)
    if (points[i + 1].x >= points[i].x) return static_cast<int>(i);
  return points.empty() ? 0 : static_cast<int>(points.size()) - 1;
}

namespace {

// y of the surface `points` (monotonic in x) at x; false when x lies outside.
bool SurfaceY(std::span<const Point2> points, double x, double& y) {
  return Curint(points, x, y) == 1;
}

}  // namespace

int BlendAf(std::span<Point2> base, std::span<const Point2> second, std::array<Point2, 2>& blend,
            std::span<const double> stations, std::vector<Point2>& out,
            const std::function<void(const Point2&)>& mark) {
  if (blend[0].x == 0.0 || blend[1].x == 0.0) return 0;
  const int n = static_cast<int>(base.size());
  if (n < 9 || static_cast<int>(second.size()) != n || stations.size() < 3) return 0;
  const int h = n / 2;

  std::vector<Point2> dense;
  if (Spline(std::span<const Point2>(base), 600 / n, dense) == 0) {
    std::printf("Trouble: spline() returned null in blend_af()\n");
    return 0;
  }
  // The dense copy ends at the base section's trailing edge.
  for (int i = static_cast<int>(dense.size()) - 1; i > 0; --i)
    if (dense[i].x == base[n - 1].x) {
      dense.resize(i + 1);
      break;
    }
  const int denseLe = FirstLeadingEdge(dense);
  const int le = FirstLeadingEdge(base);
  // Written into the caller's base section, and it stays there even when a later step returns 0.
  base[le] = dense[denseLe];

  const double chord = (base[0].x + base[n - 1].x) / 2 - base[le].x;
  // Half-width of the band left empty around each blend point, so that points from the two
  // sections do not crowd together there. With chord 1 and a blend at 0.3, the second section is
  // kept aft of 0.303 and the base from 0.297 forward.
  const double tol = 0.003 * chord;
  double b0 = blend[0].x;
  const double b1 = blend[1].x;
  double newB0 = b0, newB1 = b1;

  // Where the blend starts on the upper surface.
  const bool fromTrailingEdge = b0 >= second[0].x;
  // j0 is the first upper point at least tol ahead of the blend, so the spline through points 0 to
  // j0 reaches past it. The middle index serves when no point lies that far forward.
  int j0 = h;
  if (fromTrailingEdge) {
    b0 = newB0 = second[0].x;
  } else {
    for (int j = 0; j < n; ++j)
      if (second[j].x <= b0 - tol) {
        j0 = j;
        break;
      }
  }
  // Where it ends on the lower surface, counted from the lower trailing edge.
  int j1 = 0;
  while (j1 < n - 1 && second[n - 1 - j1].x > b1 - tol) ++j1;

  std::vector<Point2> outline;
  if (fromTrailingEdge) {
    // The upper trailing edge may not start below the second section's lower one.
    outline.push_back({second[0].x, std::max(second[n - 1].y, base[0].y)});
  } else {
    std::vector<Point2> fine;
    if (Spline(second.first(j0 + 1), 5, fine) == 0) {
      std::printf("Trouble: spline() returned null in blend_af()\n");
      return 0;
    }
    for (const Point2& q : fine) {
      if (q.x <= b0 + tol) break;
      outline.push_back(q);
    }
  }

  // Base upper surface, kept below the second section's upper surface.
  const auto secondUpper = second.first(h);
  // Starts at 1 because the outline already has its trailing-edge point. In the other case the
  // loop below skips base points up to the blend.
  int i = 1;
  if (!fromTrailingEdge)
    while (i < h && base[i].x > b0 - tol) ++i;
  // Where the second surface has no value at this x, the base ordinate stands. newB0 can only
  // decrease, so it ends at the foremost x where the second surface was taken.
  for (; i <= h; ++i) {
    double y = base[i].y, ySecond;
    if (SurfaceY(secondUpper, base[i].x, ySecond) && ySecond < y) {
      y = ySecond;
      newB0 = std::min(newB0, base[i].x);
    }
    outline.push_back({base[i].x, y});
  }
  // Base lower surface, kept above the second section's lower surface.
  const auto secondLower = second.subspan(h, n - 1 - h);
  for (i = h + 1; i < n && base[i].x < b1 - tol; ++i) {
    double y = base[i].y, ySecond;
    if (SurfaceY(secondLower, base[i].x, ySecond) && ySecond > y) {
      y = ySecond;
      newB1 = std::min(newB1, base[i].x);
    }
    outline.push_back({base[i].x, y});
  }
  // The second section's lower surface from the blend point to its trailing edge.
  if (b1 < second[n - 1].x) {
    std::vector<Point2> fine;
    if (Spline(second.subspan(n - 1 - j1), 5, fine) == 0) {
      std::printf("Trouble: spline() returned null in blend_af()\n");
      return 0;
    }
    // Drops the spline points up to tol past the blend, since the base surface already covers
    // them.
    size_t k = 0;
    while (k < fine.size() && fine[k].x <= b1 + tol) ++k;
    outline.insert(outline.end(), fine.begin() + static_cast<std::ptrdiff_t>(k), fine.end());
  }
  if (outline.size() < 3) return 0;
  // Keeps the closing edge from crossing over itself.
  outline.front().y = std::max(outline.front().y, outline.back().y);
  if (mark)
    for (const Point2& q : outline) mark(q);

  const double outlineChord = (outline.front().x + outline.back().x) / 2 - base[le].x;
  std::vector<double> xs(stations.size());
  for (size_t k = 0; k + 1 < xs.size(); ++k) xs[k] = base[le].x + outlineChord * stations[k];
  // The last station is set to the full chord directly, whatever value stations ends with.
  xs.back() = base[le].x + outlineChord;
  std::vector<Point2> result;
  if (Newabsc(outline, xs, result) == 0) return 0;
  // Results are handed over only after the resampling has succeeded, so an earlier return leaves
  // out and blend as they were.
  out = std::move(result);
  blend[0].x = newB0;
  blend[1].x = newB1;
  return 1;
}

int Borfoil(std::vector<Point2>& points, double exponent, bool foreOnly) {
  const int n = static_cast<int>(points.size());
  if (n < 3 || !(exponent > 0.0)) return 0;
  const int h = n / 2;
  std::vector<Point2> work = points;
  // These limits are exclusive and by default take in the whole section; foreOnly narrows them to
  // the points between the two extremes.
  int upperLimit = -1, lowerLimit = n;
  double ymax = 0.0, ymin = 0.0;
  if (foreOnly) {
    std::vector<Point2> dense;
    if (Spline(std::span<const Point2>(work), 1000 / n, dense) == 0) {
      std::printf("Trouble: spline() returned null in Borfoil()\n");
      return 0;
    }
    const int count = static_cast<int>(dense.size());
    Point2 top{0.0, 0.0}, bottom{0.0, 0.0};
    for (int k = 1; k < count / 2; ++k)
      if (dense[k].y > top.y) top = dense[k];
    for (int k = count / 2; k < count; ++k)
      if (dense[k].y < bottom.y) bottom = dense[k];
    ymax = top.y;
    ymin = bottom.y;
    // Both extremes later divide an ordinate, so neither may be zero. Because the search starts
    // from 0, zero here means no point above, or none below, the x axis.
    if (ymax == 0.0 || ymin == 0.0) return 0;
    // The input point nearest in x to each extreme takes its place.
    int k = 1;
    while (k < h && work[k].x >= top.x) ++k;
    // The loop stops at the first point ahead of the peak, so the nearest is either that one or
    // the one before it; a tie goes to the earlier.
    upperLimit = std::fabs(work[k].x - top.x) < std::fabs(work[k - 1].x - top.x) ? k : k - 1;
    work[upperLimit] = top;
    k = h + 1;
    while (k < n - 1 && work[k].x <= bottom.x) ++k;
    lowerLimit = std::fabs(work[k].x - bottom.x) < std::fabs(work[k - 1].x - bottom.x) ? k : k - 1;
    work[lowerLimit] = bottom;
  } else {
    ymax = work[0].y;
    for (int k = 1; k < h; ++k) ymax = std::max(ymax, work[k].y);
    ymin = work[h].y;
    for (int k = h + 1; k < n; ++k) ymin = std::min(ymin, work[k].y);
    if (ymax == 0.0 || ymin == 0.0) return 0;
  }
  ymax = std::fabs(ymax);
  ymin = std::fabs(ymin);
  // The sign is set aside because pow cannot take a fractional power of a negative base. With
  // extreme 0.06 and y = 0.03, exponent 2 gives 0.015 and exponent 0.5 about 0.042: above 1 thins
  // the surface, below 1 fills it out. Ordinates of 0 stay 0.
  auto deform = [exponent](double y, double extreme) {
    const double s = y < 0.0 ? -1.0 : 1.0;
    return s * extreme * std::pow(std::fabs(y) / extreme, exponent);
  };
  for (int k = upperLimit + 1; k < h; ++k) work[k].y = deform(work[k].y, ymax);
  // The middle point counts as lower surface and is scaled by ymin.
  for (int k = h; k < lowerLimit; ++k) work[k].y = deform(work[k].y, ymin);
  if (foreOnly) {
    std::vector<Point2> respaced;
    if (Newabsc(work, CosSpace(30), respaced) == 0) return 0;
    work = std::move(respaced);
  }
  // All work was done on a copy, so the failures above leave the caller's section as it was.
  points = std::move(work);
  return 1;
}

}  // namespace vx
