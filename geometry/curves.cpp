#include "geometry/curves.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <new>

#include "geometry/plane.h"
#include "geometry/pointlist.h"
#include "platform/strformat.h"
#include "geometry/spacing.h"
#include "geometry/transform.h"

namespace vx {

namespace {

constexpr double kDegreesPerRadian = 57.29577951308;

std::string FormatRange(double first, double x, double last) {
  return StrFormat("Curint() error: %f > %f > %f", first, x, last);
}

// Slope at abscissa u of the parabola through three points.
double ParabolaSlope(double xa, double ya, double xb, double yb, double xc, double yc, double u) {
  const double dx1 = xa - xb, dx2 = xc - xb;
  const double dy1 = ya - yb, dy2 = yc - yb;
  const double q = (dy1 / dx1 - dy2 / dx2) / (dx1 - dx2);
  const double p = (dy1 * dx2 / dx1 - dy2 * dx1 / dx2) / (dx2 - dx1);
  return p + 2.0 * q * (u - xb);
}

}  // namespace

// ---- Curint and Interp3 ---------------------------------------------------

int Curint(std::span<const Point2> points, double x, double& y, std::string* message) {
  const int n = static_cast<int>(points.size());
  if (n < 4) {
    if (message) *message = "Curint() error: number of given points < 4";
    return 0;
  }
  const double first = points[0].x, last = points[n - 1].x;
  const bool inside = last < first ? (last <= x && x <= first) : (first <= x && x <= last);
  if (!inside) {  // also rejects a NaN x
    if (message) *message = FormatRange(first, x, last);
    return 0;
  }
  // A descending list is read back to front, so the work below sees it
  // ascending.
  const bool reversed = points[1].x < points[0].x;
  auto at = [&](int i) -> const Point2& { return points[reversed ? n - 1 - i : i]; };
  auto X = [&](int i) { return at(i).x; };
  auto Y = [&](int i) { return at(i).y; };

  int lo = -1, hi = n;
  while (hi - lo != 1) {
    const int mid = lo + (hi - lo) / 2;
    const double d = x - X(mid);
    if (d < 0.0) {
      hi = mid;
    } else if (d > 0.0) {
      lo = mid;
    } else {
      y = Y(mid);
      return 1;
    }
  }
  const int i = std::clamp(hi, 1, n - 1);
  const double x0 = X(i - 1), x1 = X(i), y0 = Y(i - 1), y1 = Y(i);
  const double L = y0 + (x - x0) * (y1 - y0) / (x1 - x0);

  const int k0 = std::min(std::max(i - 2, 0), n - 3);
  const int k1 = (i - 2 < 0) ? 0 : std::min(k0 + 1, n - 3);
  const double s0 = ParabolaSlope(X(k0), Y(k0), X(k0 + 1), Y(k0 + 1), X(k0 + 2), Y(k0 + 2), x0);
  const double s1 = ParabolaSlope(X(k1), Y(k1), X(k1 + 1), Y(k1 + 1), X(k1 + 2), Y(k1 + 2), x1);
  const double e0 = y0 + s0 * (x - x0) - L;
  const double e1 = y1 + s1 * (x - x1) - L;
  const double P = e0 * e1;

  double r;
  if (P == 0.0)
    r = L;
  else if (P < 0.0)
    r = L + P * (2.0 * x - x0 - x1) / ((e0 - e1) * (x1 - x0));
  else
    r = L + P / (e0 + e1);
  // Repeated abscissas next to the interval leave the end slopes undefined;
  // the chord value is the best answer then.
  y = std::isfinite(r) ? r : L;
  return 1;
}

int Interp3(std::span<const Point3> points, double x, Point3& out) {
  const std::size_t n = points.size();
  if (n < 4) return 0;
  const double first = points[0].x, last = points[n - 1].x;
  const bool inside = last < first ? (last <= x && x <= first) : (first <= x && x <= last);
  if (!inside) return 0;
  std::vector<Point2> work;
  try {
    work.resize(n);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  for (std::size_t i = 0; i < n; ++i) work[i] = {points[i].x, points[i].y};
  double y, z;
  if (!Curint(work, x, y)) return 0;
  for (std::size_t i = 0; i < n; ++i) work[i].y = points[i].z;
  if (!Curint(work, x, z)) return 0;
  out = {x, y, z};
  return 1;
}

// ---- Spline ---------------------------------------------------------------

namespace {

double PointDistance(const double* a, const double* b, int d) {
  double s = 0.0;
  for (int c = 0; c < d; ++c) s += (b[c] - a[c]) * (b[c] - a[c]);
  return std::sqrt(s);
}

int SplineFlat(std::span<const double> in, int n, int k, std::vector<double>& out, int d) {
  if (n <= 0 || k < 0) return 0;
  if (k == 0) {
    out.assign(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(n) * d);
    return n;
  }

  // Work copy without runs of equal neighbouring points.
  std::vector<double> p;
  p.reserve(static_cast<std::size_t>(n) * d);
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const double* q = &in[static_cast<std::size_t>(i) * d];
    if (m > 0 && std::equal(q, q + d, &p[static_cast<std::size_t>(m - 1) * d])) continue;
    p.insert(p.end(), q, q + d);
    ++m;
  }
  if (m < 2) return 0;
  auto P = [&](int i, int c) { return p[static_cast<std::size_t>(i) * d + c]; };

  std::vector<double> h(m - 1);
  for (int i = 0; i + 1 < m; ++i) {
    h[i] = PointDistance(&p[static_cast<std::size_t>(i) * d],
                         &p[static_cast<std::size_t>(i + 1) * d], d);
    // Points so close that their distance underflows would divide by zero.
    if (!(h[i] > 0.0) || !std::isfinite(h[i])) return 0;
  }

  // Tridiagonal system for the tangents: sub, diag, super and one
  // right-hand side per coordinate.
  std::vector<double> sub(m, 0.0), diag(m, 0.0), sup(m, 0.0);
  std::vector<double> rhs(static_cast<std::size_t>(m) * d, 0.0);
  auto R = [&](int i, int c) -> double& { return rhs[static_cast<std::size_t>(i) * d + c]; };
  diag[0] = 1.0;
  sup[0] = 0.5;
  for (int c = 0; c < d; ++c) R(0, c) = 3.0 / (2.0 * h[0]) * (P(1, c) - P(0, c));
  for (int i = 1; i + 1 < m; ++i) {
    sub[i] = h[i];
    diag[i] = 2.0 * (h[i - 1] + h[i]);
    sup[i] = h[i - 1];
    for (int c = 0; c < d; ++c)
      R(i, c) = 3.0 *
                (h[i] * h[i] * (P(i, c) - P(i - 1, c)) +
                 h[i - 1] * h[i - 1] * (P(i + 1, c) - P(i, c))) /
                (h[i] * h[i - 1]);
  }
  sub[m - 1] = 2.0;
  diag[m - 1] = 4.0;
  sup[m - 1] = 0.0;
  for (int c = 0; c < d; ++c) R(m - 1, c) = 6.0 / h[m - 2] * (P(m - 1, c) - P(m - 2, c));

  for (int i = 1; i < m; ++i) {
    if (sub[i] == 0.0) continue;
    const double f = diag[i - 1] / sub[i];
    sub[i] = 0.0;
    diag[i] = diag[i] * f - sup[i - 1];
    sup[i] = sup[i] * f;
    for (int c = 0; c < d; ++c) R(i, c) = R(i, c) * f - R(i - 1, c);
    const double g = diag[i];
    if (g == 0.0) return 0;
    diag[i] = 1.0;
    sup[i] /= g;
    for (int c = 0; c < d; ++c) R(i, c) /= g;
  }
  std::vector<double> D(static_cast<std::size_t>(m + 1) * d, 0.0);
  auto T = [&](int i, int c) -> double& { return D[static_cast<std::size_t>(i) * d + c]; };
  for (int i = m - 1; i >= 0; --i) {
    if (diag[i] == 0.0) return 0;
    for (int c = 0; c < d; ++c) T(i, c) = (R(i, c) - sup[i] * T(i + 1, c)) / diag[i];
  }

  const long long total = static_cast<long long>(m) + static_cast<long long>(k) * (m - 1);
  if (total > INT_MAX) return 0;
  std::vector<double> w;
  w.reserve(static_cast<std::size_t>(total) * d);
  long long written = 0;
  double c2[3], c3[3];
  for (int s = 0; s + 1 < m && written < total; ++s) {
    const double hs = h[s];
    for (int c = 0; c < d; ++c) {
      const double dp = P(s + 1, c) - P(s, c);
      c2[c] = 3.0 / (hs * hs) * dp - (2.0 * T(s, c) + T(s + 1, c)) / hs;
      c3[c] = (T(s + 1, c) + T(s, c)) / (hs * hs) - 2.0 / (hs * hs * hs) * dp;
    }
    // k points between the interval's ends, then its end; the start is the
    // previous interval's end. Each t is taken from its index, so that the
    // end is never lost to a summed step landing a rounding past hs.
    const double dt = hs / (k + 1);
    for (int j = s > 0 ? 1 : 0; j <= k + 1 && written < total; ++j) {
      const double t = j == k + 1 ? hs : j * dt;
      for (int c = 0; c < d; ++c)
        w.push_back(P(s, c) + T(s, c) * t + c2[c] * t * t + c3[c] * t * t * t);
      ++written;
    }
  }
  // The curve ends exactly on the last point.
  std::copy(&p[static_cast<std::size_t>(m - 1) * d], &p[static_cast<std::size_t>(m - 1) * d] + d,
            w.end() - d);
  for (double v : w)
    if (!std::isfinite(v)) return 0;
  out = std::move(w);
  return static_cast<int>(written);
}

int SplineChecked(std::span<const double> in, int n, int k, std::vector<double>& out, int d) {
  try {
    return SplineFlat(in, n, k, out, d);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

}  // namespace

int Spline(std::span<const double> in, int k, std::vector<double>& out, int dim) {
  const int d = (dim == 3) ? 3 : 2;
  return SplineChecked(in, static_cast<int>(in.size() / d), k, out, d);
}

int Spline(std::span<const Point2> in, int k, std::vector<Point2>& out) {
  std::vector<double> flat, res;
  try {
    flat.reserve(in.size() * 2);
    for (const Point2& q : in) flat.insert(flat.end(), {q.x, q.y});
  } catch (const std::bad_alloc&) {
    return 0;
  }
  const int count = SplineChecked(flat, static_cast<int>(in.size()), k, res, 2);
  if (count <= 0) return 0;
  try {
    out.resize(count);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  for (int i = 0; i < count; ++i) out[i] = {res[2 * i], res[2 * i + 1]};
  return count;
}

int Spline(std::span<const Point3> in, int k, std::vector<Point3>& out) {
  std::vector<double> flat, res;
  try {
    flat.reserve(in.size() * 3);
    for (const Point3& q : in) flat.insert(flat.end(), {q.x, q.y, q.z});
  } catch (const std::bad_alloc&) {
    return 0;
  }
  const int count = SplineChecked(flat, static_cast<int>(in.size()), k, res, 3);
  if (count <= 0) return 0;
  try {
    out.resize(count);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  for (int i = 0; i < count; ++i) out[i] = {res[3 * i], res[3 * i + 1], res[3 * i + 2]};
  return count;
}

// ---- PolyIntersect --------------------------------------------------------

namespace {

// Refinement stops at this depth even when the segments are still longer
// than the tolerance; each level shortens them about elevenfold, so the
// limit is only reached with a tolerance of 0 or below rounding.
constexpr int kMaxRefineDepth = 16;

PlaneBox SegmentBox(const Point2& p, const Point2& q) {
  return {std::max(p.y, q.y), std::min(p.y, q.y), std::min(p.x, q.x), std::max(p.x, q.x)};
}

// The 12 points (or fewer, at the end of a dense list) that span segment c
// of a polyline on a local spline fit through up to 8 of its points.
std::vector<Point2> DenseSegment(std::span<const Point2> line, int c) {
  const int count = static_cast<int>(line.size());
  auto straight = [&]() {
    std::vector<Point2> seg(12);
    const Point2 p = line[c], q = line[c + 1];
    for (int j = 0; j < 12; ++j)
      seg[j] = {p.x + (q.x - p.x) * j / 11.0, p.y + (q.y - p.y) * j / 11.0};
    return seg;
  };
  if (count == 2) return straight();
  const int start = c - std::min(c, 3);
  const int end = std::min(count - 1, start + 7);
  std::vector<Point2> dense;
  if (Spline(line.subspan(start, end - start + 1), 10, dense) <= 0) return straight();
  const std::size_t offset = static_cast<std::size_t>(11 * std::min(c, 3));
  if (offset + 1 >= dense.size()) return straight();
  const std::size_t stop = std::min(offset + 12, dense.size());
  return std::vector<Point2>(dense.begin() + static_cast<std::ptrdiff_t>(offset),
                             dense.begin() + static_cast<std::ptrdiff_t>(stop));
}

// The boxes of a polyline's segments (level 0) and of runs of kFan of them,
// of kFan runs, and so on up to one box: a box that misses a run's box
// misses every segment in it. A segment of a long line meets the boxes of
// few runs at each level, so the segments it may meet are found in time
// that grows with the logarithm of the line's length, not with its length.
class BoxPyramid {
 public:
  static constexpr std::size_t kFan = 8;

  explicit BoxPyramid(std::vector<PlaneBox> segments) {
    levels_.push_back(std::move(segments));
    while (levels_.back().size() > 1) {
      const std::vector<PlaneBox>& below = levels_.back();
      std::vector<PlaneBox> up((below.size() + kFan - 1) / kFan);
      for (std::size_t k = 0; k < below.size(); ++k)
        up[k / kFan] = k % kFan == 0 ? below[k] : Join(up[k / kFan], below[k]);
      levels_.push_back(std::move(up));
    }
  }

  const PlaneBox& Segment(std::size_t j) const { return levels_[0][j]; }
  const PlaneBox& All() const { return levels_.back()[0]; }

  // Calls visit(j) for each segment j whose box is not apart from `box`,
  // in ascending order, while visit returns true; false when it stopped.
  template <typename Visit>
  bool Each(const PlaneBox& box, Visit&& visit) const {
    return Down(levels_.size() - 1, 0, box, visit);
  }

  static PlaneBox Join(const PlaneBox& p, const PlaneBox& q) {
    return PlaneBox{std::max(p[0], q[0]), std::min(p[1], q[1]), std::min(p[2], q[2]), std::max(p[3], q[3])};
  }
  static bool Apart(const PlaneBox& p, const PlaneBox& q) {
    return std::max(p[2], q[2]) > std::min(p[3], q[3]) || std::max(p[1], q[1]) > std::min(p[0], q[0]);
  }

 private:
  template <typename Visit>
  bool Down(std::size_t level, std::size_t k, const PlaneBox& box, Visit& visit) const {
    if (Apart(box, levels_[level][k])) return true;
    if (level == 0) return visit(k);
    const std::size_t end = std::min(levels_[level - 1].size(), (k + 1) * kFan);
    for (std::size_t c = k * kFan; c < end; ++c)
      if (!Down(level - 1, c, box, visit)) return false;
    return true;
  }

  std::vector<std::vector<PlaneBox>> levels_;
};

// Below this many segment pairs the pairs are run through by runs of kRun;
// above it the pyramid finds the pairs whose boxes meet.
constexpr long kPyramidPairs = 4096;

int PolyIntersectAt(std::span<const Point2> a, std::span<const Point2> b, double tol,
                    std::span<Point2> out, int depth) {
  const int na = static_cast<int>(a.size()), nb = static_cast<int>(b.size());
  const int max = static_cast<int>(out.size());
  if (na < 2 || nb < 2 || max < 1) return 0;
  std::vector<PlaneBox> boxes(static_cast<std::size_t>(nb - 1));
  for (int j = 0; j + 1 < nb; ++j) boxes[j] = SegmentBox(b[j], b[j + 1]);
  int found = 0;
  // Segment i of a, whose box is ba, against segment j of b, whose box is bb.
  const auto pair = [&](int i, int j, const PlaneBox& ba, const PlaneBox& bb) {
    // Overlap of the two boxes, boundaries included.
    const PlaneBox ov{std::min(ba[0], bb[0]), std::max(ba[1], bb[1]), std::max(ba[2], bb[2]),
                      std::min(ba[3], bb[3])};
    if (ov[2] > ov[3] || ov[1] > ov[0]) return 0;
    Point2 cross;
    if (!LinesCross(a[i], a[i + 1], b[j], b[j + 1], cross)) return 0;
    // Two lines that meet at a vertex they share (two outlines touching
    // there) cross on the overlap's edge, where the crossing's rounding can
    // put it either side: it is taken within a rounding of the overlap.
    const double margin = 1e-12 * (1 + std::max({std::fabs(ov[0]), std::fabs(ov[1]), std::fabs(ov[2]),
                                                  std::fabs(ov[3])}));
    if (!PtInBox(cross, {ov[0] + margin, ov[1] - margin, ov[2] - margin, ov[3] + margin})) return 0;
    if (na == 2 && nb == 2) {
      out[0] = cross;
      found = 1;
      return 0;
    }
    const double d = std::max(Dist2(a[i], a[i + 1]), Dist2(b[j], b[j + 1]));
    if (d < tol || depth >= kMaxRefineDepth) {
      out[found++] = cross;
      return 0;
    }
    const std::vector<Point2> wa = DenseSegment(a, i);
    const std::vector<Point2> wb = DenseSegment(b, j);
    const int sub = std::min(1, max - found);
    const int got = PolyIntersectAt(wa, wb, tol, out.subspan(found, sub), depth + 1);
    if (got < 0) return got;
    if (got == 0) {
      // The local fits can pass a crossing that lies on a vertex (each
      // ends on it and rounding puts their crossing just outside): keep
      // the straight crossing, once for the two segments at the vertex.
      bool seen = false;
      for (int k = 0; k < found && !seen; ++k) seen = Dist2(out[k], cross) <= std::max(tol, 1e-12);
      if (!seen) out[found++] = cross;
      return 0;
    }
    found = std::min(max, found + got);
    return 0;
  };
  // Long lines: the pairs whose boxes meet, through the pyramid of b's
  // boxes, in the same order as the runs below give them.
  if (static_cast<long>(na - 1) * static_cast<long>(nb - 1) > kPyramidPairs) {
    const BoxPyramid pyramid(std::move(boxes));
    int failed = 0;
    for (int i = 0; i + 1 < na && found < max && failed == 0; ++i) {
      const PlaneBox ba = SegmentBox(a[i], a[i + 1]);
      pyramid.Each(ba, [&](std::size_t j) {
        failed = pair(i, static_cast<int>(j), ba, pyramid.Segment(j));
        return failed == 0 && found < max;
      });
    }
    return failed < 0 ? failed : found;
  }
  // The boxes of runs of kRun of b's segments: a segment of a outside a
  // run's box meets none of its segments.
  constexpr int kRun = 8;
  std::vector<PlaneBox> runs(static_cast<std::size_t>((nb - 2) / kRun + 1));
  for (int j = 0; j + 1 < nb; ++j)
    runs[j / kRun] = j % kRun == 0 ? boxes[j] : BoxPyramid::Join(runs[j / kRun], boxes[j]);
  PlaneBox all = runs[0];
  for (const PlaneBox& run : runs) all = BoxPyramid::Join(all, run);
  for (int i = 0; i + 1 < na && found < max; ++i) {
    const PlaneBox ba = SegmentBox(a[i], a[i + 1]);
    if (BoxPyramid::Apart(ba, all)) continue;
    for (int j = 0; j + 1 < nb && found < max; ++j) {
      if (j % kRun == 0 && BoxPyramid::Apart(ba, runs[j / kRun])) {
        j += kRun - 1;
        continue;
      }
      if (const int got = pair(i, j, ba, boxes[j]); got < 0) return got;
      if (na == 2 && nb == 2 && found == 1) return 1;
    }
  }
  return found;
}

}  // namespace

int PolyIntersect(std::span<const Point2> a, std::span<const Point2> b, double tol,
                  std::span<Point2> out) {
  try {
    return PolyIntersectAt(a, b, tol, out, 0);
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

// ---- BreakSecTo2D ---------------------------------------------------------

int BreakSecTo2D(std::span<Point3> section, const Point3& axisPoint, double incidenceDeg,
                 double cantDeg, std::span<Point2> out) {
  if (out.size() < section.size()) return 0;
  if (cantDeg != 0.0) {
    TranslatePts3(section, axisPoint, -1);
    TransformPts(section, RotAxis({1.0, 0.0, 0.0}, -cantDeg / kDegreesPerRadian));
    TranslatePts3(section, axisPoint, 1);
  }
  for (std::size_t i = 0; i < section.size(); ++i) out[i] = {section[i].x, section[i].z};
  const std::span<Point2> placed = out.first(section.size());
  RotatePts(placed, placed, {axisPoint.x, axisPoint.z}, -incidenceDeg / kDegreesPerRadian);
  return static_cast<int>(section.size());
}

// ---- DistributeStations -----------------------------------------------------

int StationCount(double first, double last, const StationSettings& settings, int kind) {
  const double length = std::fabs(last - first);
  if (kind == 4) {
    const double step = settings.step;
    if (!(step > 0.0) || !std::isfinite(step)) return 0;
    const double q = length / step;
    if (!(q < static_cast<double>(INT_MAX - 3))) return 0;
    // A stepped station within a millionth of a step of the last station
    // is the last station: rounding in the length or in the step (0.1, 1/3)
    // must neither add a sliver interval nor repeat the last station.
    constexpr double kReach = 1e-6;
    const double whole = std::round(q);
    const int steps = std::fabs(q - whole) <= kReach ? static_cast<int>(whole) : static_cast<int>(std::trunc(q)) + 1;
    return steps + 1;
  }
  if (settings.intervals < 1 || settings.intervals == INT_MAX) return 0;
  return settings.intervals + 1;
}

int DistributeStations(std::vector<double>& stations, const StationSettings& settings, int kind,
                       int /*steppingMode*/) {
  if (stations.size() < 2) return 0;
  double first = stations[0], last = stations[1];
  double length = last - first;
  bool reversed = false;
  if (settings.spanAxis != -1 && length < 0.0) {
    std::swap(first, last);
    length = -length;
    reversed = true;
  }
  // Only a descending range along a -z span axis is filled descending.
  const double dir = length < 0.0 ? -1.0 : 1.0;
  const int n = StationCount(first, last, settings, kind);
  if (n == 0) return 0;

  try {
    std::vector<double> v(static_cast<std::size_t>(n), 0.0);
    if (kind == 4) {
      for (int i = 0; i + 1 < n; ++i) v[i] = first + dir * i * settings.step;
      v[n - 1] = last;
    } else {
      v[0] = first;
      v[1] = last;
      const std::span<double> values(v.data(), static_cast<std::size_t>(n));
      if (kind == 3)
        EqualSteps(values);
      else if (!BunchSpacing(values, kind, settings.bunch))
        return 0;
    }
    if (reversed) ReverseVals(v);
    stations = std::move(v);
    return n;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

}  // namespace vx
