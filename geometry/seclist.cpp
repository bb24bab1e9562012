/*
 * Samples moldlines and frames into point lists, estimates areas and thicknesses of sections,
 * reads heights off a section's surface and respaces a section's points. Closed sections are lists
 * that run from the trailing edge along one surface to the leading edge and back along the other,
 * so the leading edge is found as the place where x stops falling. The surface lookups depend on
 * that order, because they search lists of descending x. ArcLen is the longest path: it levels the
 * chord, splines the outline, respaces each surface by length and turns the result back. Small
 * helpers for dates, ranges, file extensions and axis steps share no state with the rest.
 */
#include "geometry/seclist.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "geometry/conic.h"
#include "geometry/curves.h"
#include "geometry/frames.h"
#include "geometry/plane.h"
#include "geometry/pointlist.h"
#include "geometry/spacing.h"
#include "platform/clock.h"
#include "platform/messages.h"

namespace vx {

// Stations are counted from the fore end of the first segment, not restarted at each joint. A line
// from 0 to 10 with step 3 gives 0, 3, 6, 9 and then the end at 10. When max is reached first, the
// aft end is not stored.
int SampleLine(const Moldline& line, double step, std::vector<Point2>& out, int max, double tolerance) {
  out.clear();
  if (line.segments.empty() || max < 1 || !(step > 0)) return 0;
  // The sample meant to fall on the aft end may fall a rounding short of it
  // or land on it exactly; either way it is the end, stored once.
  const double near = StepBand(tolerance, step, line.segments.back().aftEnd.x);
  size_t cur = 0;
  const double x0 = line.segments[0].foreEnd.x;
  double x = x0;
  long i = 0;
  ConicCoeffs cc;
  // Without usable conic coefficients the segment is sampled as a straight line between its ends.
  // The flag and cc belong to segment cur and must be renewed whenever cur moves on.
  bool ready = ConicSetup(line.segments[0], cc, 0) != nullptr;
  while (static_cast<int>(out.size()) < max) {
    const Segment& seg = line.segments[cur];
    const bool last = cur + 1 == line.segments.size();
    // The test is strict, so a sample exactly on a joint belongs to the segment before it. The
    // out.empty() guard keeps the fore end as first sample even on a line shorter than the band.
    if (x > seg.aftEnd.x || (last && !out.empty() && x >= seg.aftEnd.x - near)) {
      if (last) {
        out.push_back(seg.aftEnd);
        break;
      }
      ++cur;
      ready = ConicSetup(line.segments[cur], cc, 0) != nullptr;
      // Nothing is stored here: the same x is tried on the next segment, so a segment shorter than
      // the step can be passed over without a sample.
      continue;
    }
    const double y = ready ? ConicY(cc, x) : Interp(seg.foreEnd.x, seg.foreEnd.y, seg.aftEnd.x, seg.aftEnd.y, x);
    out.push_back({x, y});
    x = x0 + static_cast<double>(++i) * step;
  }
  return static_cast<int>(out.size());
}

double PolyLength(std::span<const Point2> points) {
  double l = 0;
  for (size_t i = 1; i < points.size(); ++i) l += Dist2(points[i - 1], points[i]);
  return l;
}

// The frame's x and y become y and z of the output, with fs as the x of every point. A capacity of
// 1 or less reduces the frame to its first point.
int StripsToPts3(const CSecFrame& frame, double step, std::vector<Point3>& out, int max, double fs,
                 int capacity) {
  out.clear();
  if (frame.segments.empty() || max < 1) return 0;
  if (capacity <= 1) {
    out.push_back({fs, frame.segments[0].foreEnd.x, frame.segments[0].foreEnd.y});
    return 1;
  }
  std::vector<Point2> work;
  for (const Segment& seg : frame.segments) {
    const int stored = static_cast<int>(out.size());
    // The extra 1 makes up for the joint that is about to be removed. With max 10 and 4 points
    // stored, up to 7 may come: 3 remain after the pop, and 3 + 7 = 10.
    const int room = std::min(capacity, max - stored + (stored > 0 ? 1 : 0));
    if (room < 1) break;
    SampleSeg(seg, work, std::max(room, 2), step);
    if (stored > 0 && !work.empty()) out.pop_back();  // the shared joint once
    for (const Point2& p : work) {
      if (static_cast<int>(out.size()) >= max) break;
      out.push_back({fs, p.x, p.y});
    }
  }
  return static_cast<int>(out.size());
}

namespace {

// Binary search in a list whose x falls. Between the ends the result is the first index whose x is
// not above the value, so the value lies between result - 1 and result: for 5, 3, 1 and x = 4 it
// is 1. Values beyond an end give that end's index, an empty list -1.
template <class P>
int FindDesc(double x, std::span<const P> p) {
  const int n = static_cast<int>(p.size());
  if (n == 0) return -1;
  if (x >= p[0].x) return 0;
  if (x <= p[static_cast<size_t>(n - 1)].x) return n - 1;
  int lo = 0, hi = n - 1;
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    const double xm = p[static_cast<size_t>(mid)].x;
    if (x > xm) hi = mid;
    else if (x < xm) lo = mid;
    else return mid;
  }
  return hi;
}

// Share of a quadrant's height by width box that the section fills. The polynomial serves only k
// from 0.5 up; below that it is mirrored, so k = 0.3 gives 1 - g(0.7). At 0.5 it yields about
// 0.5003, so the two halves nearly meet.
double QuadrantFactor(double k) {
  auto g = [](double q) {
    return -0.4349378 + 1.91135 * q + 0.8773058 * q * q - 3.085904 * q * q * q + 2.937338 * std::pow(q, 4) -
           1.204822 * std::pow(q, 5);
  };
  return k >= 0.5 ? g(k) : 1 - g(1 - k);
}

// Running total from the leading edge to x, not a local thickness: callers subtract two values to
// get a strip. At x = 1 it is about 0.690, the whole section's area per chord squared and
// thickness ratio.
double ThicknessLaw(double x) {
  return -7.21932e-05 + 0.143581 * x + 2.38992 * x * x - 2.7019 * x * x * x + 0.858727 * std::pow(x, 4);
}

}  // namespace

int FindXDesc(double x, std::span<const Point2> points) { return FindDesc(x, points); }
int FindXDesc3(double x, std::span<const Point3> points) { return FindDesc(x, points); }

// v[0], v[1] and v[2] are the bottom, middle and top heights and v[3] the half width; v[4] shapes
// the lower quadrant and v[5] the upper. The final doubling adds the other side.
double ApproxSecArea(std::span<const double> v) {
  if (v.size() < 6) return 0;
  const double upper = (v[2] - v[1]) * v[3] * QuadrantFactor(v[5]);
  const double lower = (v[1] - v[0]) * v[3] * QuadrantFactor(v[4]);
  return 2 * (upper + lower);
}

double ApproxRingArea(const Body& body, double fs, double wall) {
  StationValues v;
  if (GetStationValues(body, fs, v) == 0 || v.size() < 6) return 0;
  const double outer = ApproxSecArea(v);
  // The wall moves the bottom, top and side inward while the middle height and shape factors stay.
  // If nothing is left inside, the section counts as solid and the outer area is returned.
  const double inner[6] = {v[0] + wall, v[1], v[2] - wall, v[3] - wall, v[4], v[5]};
  if (inner[2] < inner[0] || inner[3] < 0) return outer;
  return outer - ApproxSecArea(inner);
}

// x1 and x2 are fractions of the chord, while chord and skin are lengths in the same unit. Without
// points the area comes from the fitted law and tc; with points tc is not used.
double SecAreaBetween(double chord, double tc, double x1, double x2, double skin,
                      std::span<const Point2> points) {
  if (x1 >= x2) return 0;
  x1 = std::max(x1, 0.0);
  x2 = std::min(x2, 1.0);
  if (points.empty()) {
    // The fitted polynomial is slightly negative at 0, so a strip starting at the leading edge
    // takes exactly 0 instead.
    const double p1 = x1 == 0 ? 0 : ThicknessLaw(x1);
    return chord * chord * tc * (ThicknessLaw(x2) - p1) - chord * (x2 - x1) * skin * 2.04;
  }
  // Upper surface from the trailing edge to the leading edge, lower back.
  size_t le = 0;
  while (le + 1 < points.size() && points[le + 1].x < points[le].x) ++le;
  auto height = [&](bool upper, double x) {
    const size_t a = upper ? 0 : le, b = upper ? le : points.size() - 1;
    for (size_t i = a; i < b; ++i) {
      const Point2& p = points[i];
      const Point2& q = points[i + 1];
      // The product is zero or negative when x lies between the two points or on one of them. The
      // first such piece decides; an x the surface does not reach gives height 0.
      if ((p.x - x) * (q.x - x) <= 0) return Interp(p.x, p.y, q.x, q.y, x);
    }
    return 0.0;
  };
  // Cutting at every point of either surface makes both heights linear within each strip, so the
  // trapezoid rule adds no error of its own.
  std::vector<double> xs{x1, x2};
  for (const Point2& p : points)
    if (p.x > x1 && p.x < x2) xs.push_back(p.x);
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  const double s = skin / chord;
  double area = 0;
  for (size_t i = 1; i < xs.size(); ++i) {
    // The skin comes off both surfaces in chord units: heights of 0.05 and -0.05 with s = 0.02
    // leave 0.06. Strips where the two skins meet or overlap add nothing.
    const double up = (height(true, xs[i - 1]) + height(true, xs[i])) / 2 - s;
    const double lo = (height(false, xs[i - 1]) + height(false, xs[i])) / 2 + s;
    const double a = (xs[i] - xs[i - 1]) * (up - lo);
    if (a > 0) area += a;
  }
  return area * chord * chord;
}

// Point i is paired with point n - 1 - i, so both surfaces need points at matching x. Equal
// thicknesses go to the later index.
double MaxThickness(std::span<const Point2> p, int& index) {
  index = 0;
  double best = 0;
  const size_t n = p.size();
  for (size_t i = 0; i < n; ++i) {
    const double d = p[i].y - p[n - 1 - i].y;
    if (d >= best) {
      best = d;
      index = static_cast<int>(i);
    }
  }
  return best;
}

// The comparison is exact, so the station must be the stored coordinate itself and not one
// recomputed with rounding.
int IsBreakStation(const Wing& wing, double station) {
  for (const WingBreak& b : wing.breaks)
    if (SpanCoordinate(b.axis, wing.spanAxis) == station) return 1;
  return 0;
}

void Today(Date& date) {
  // The program's clock, so that scripted runs date their files as they set.
  const LocalTime now = LocalNow();
  date.month = now.month;
  date.day = now.day;
  date.year = now.year >= 2000 ? now.year - 2000 : now.year - 1900;
}

// Only the first line of the body is consulted; on failure both outputs keep their values.
int LineEnds(const Body& body, double& fore, double& aft) {
  if (body.lines.empty() || body.lines[0].segments.empty()) return 0;
  fore = body.lines[0].segments.front().foreEnd.x;
  aft = body.lines[0].segments.back().aftEnd.x;
  return 1;
}

bool PartsFsRange(std::span<const Body> parts, double& fore, double& aft) {
  bool any = false;
  for (const Body& part : parts) {
    // A part may run either way, so its ends are ordered before they widen the range. Parts
    // without a usable first line are skipped, and if none is left the outputs stay untouched.
    double a, b;
    if (!LineEnds(part, a, b)) continue;
    if (b < a) std::swap(a, b);
    fore = any ? std::min(fore, a) : a;
    aft = any ? std::max(aft, b) : b;
    any = true;
  }
  return any;
}

// Options are tested in a fixed order and the first one set wins, so 49 beats 45. Indices past the
// end of the list count as not set. Option 97 gives 0 and leaves the output alone.
int OutputExtension(std::span<const int> o, const std::string& fallback, std::string& out) {
  auto set = [&](size_t i) { return i < o.size() && o[i] != 0; };
  const std::string dflt = fallback.substr(0, 3);
  if (set(97)) return 0;
  if (o.empty()) {
    out = dflt;
    return 1;
  }
  if (set(49)) out = "PCH";
  else if (set(45)) out = "SCR";
  else if (set(103)) out = "IGS";
  else if (set(38)) out = "DXF";
  else if (set(82)) out = "ibl";
  else if (set(60)) out = set(61) ? "EPP" : set(46) ? dflt : "SD";
  else out = dflt;
  return 1;
}

// The span is brought into 1 to 10 by powers of ten, and the step giving about ten intervals is
// chosen. For 0 to 37 the span becomes 3.7 with k = -1; steps 0.1, 0.2 and 0.5 give 37, 18.5 and
// 7.4 intervals, so 0.5 wins and is scaled back to 5. A falling range gets a negative step.
double NiceStep(double lo, double hi) {
  if (lo == hi) return 0;
  double s = std::abs(hi - lo);
  int k = 0;
  while (s < 1) {
    s *= 10;
    ++k;
  }
  while (s > 10) {
    s /= 10;
    --k;
  }
  const double candidates[3] = {0.1, 0.2, 0.5};
  double best = 0, bestDist = 0;
  for (int i = 0; i < 3; ++i) {
    double step = candidates[i];
    double d = s / step;
    // More than 70 intervals means the tenfold step fits better: a span of 8 has 80 steps of 0.1,
    // so 1 is weighed instead, with 8.
    if (d > 70) {
      d /= 10;
      step *= 10;
    }
    const double dist = i == 0 ? std::abs(10 - d) : std::abs(10.5 - d);
    if (i == 0 || dist < bestDist) {
      best = step;
      bestDist = dist;
    }
  }
  const double step = best * std::pow(10.0, -k);
  return hi < lo ? -step : step;
}

// ---- Surfaces of closed sections ------------------------------------------------

int SecSurfacePts(std::span<Point3> query, std::span<const Point3> section, int side, bool refine) {
  const size_t n = section.size();
  if (n < 5) return 0;
  // Side 0 is the surface at the start of the list, any other value the one at its end; E is that
  // surface's own trailing edge point.
  const Point3 E = side == 0 ? section[0] : section[n - 1];
  size_t le = 0;
  for (size_t k = 1; k < n && le == 0; ++k)
    if (section[k].x > section[k - 1].x) le = k;
  if (le == 0) return 0;
  const Point3 LE = section[le - 1];
  // The working surface from its trailing edge to the leading edge.
  std::vector<Point3> surface;
  // The list is halved by count, not at LE, so the leading edge is expected in the middle: 9
  // points give 5 to each surface, sharing the middle one.
  const size_t half = n / 2 + 1;
  if (side == 0)
    surface.assign(section.begin(), section.begin() + static_cast<long>(half));
  else
    surface.assign(section.rbegin(), section.rbegin() + static_cast<long>(half));
  if (refine) {
    // Only the front tenth of the chord is replaced by splined points; the section's own points
    // are kept behind it. If the spline fails at every density from 20 down to 1, the surface
    // stays as it was.
    const double xr = LE.x + 0.1 * (E.x - LE.x);
    std::vector<Point3> dense;
    for (int k = 20; k >= 1 && dense.empty(); --k)
      if (Spline(section, k, dense) == 0) dense.clear();
    if (!dense.empty()) {
      size_t leD = 0;
      while (leD + 1 < dense.size() && dense[leD + 1].x <= dense[leD].x) ++leD;
      std::vector<Point3> refined;
      for (const Point3& p : surface)
        if (p.x > xr) refined.push_back(p);
      if (side == 0) {
        for (size_t i = 0; i <= leD; ++i)
          if (dense[i].x <= xr) refined.push_back(dense[i]);
      } else {
        // This surface lies at the back of the dense list, so it is read from the end down to leD
        // to keep x descending for FindXDesc3.
        for (size_t i = dense.size(); i-- > leD;)
          if (dense[i].x <= xr) refined.push_back(dense[i]);
      }
      surface = std::move(refined);
    }
  }
  int set = 0;
  const std::span<const Point3> w(surface);
  for (Point3& q : query) {
    // Queries off the chord keep their y and z and are not counted in the result.
    if (q.x < LE.x || q.x > E.x) continue;
    if (q.x == LE.x) {
      q.y = LE.y;
      q.z = LE.z;
    } else if (q.x == E.x) {
      q.y = E.y;
      q.z = E.z;
    } else {
      const int i = FindXDesc3(q.x, w);
      const int count = static_cast<int>(w.size());
      const int len = std::min(7, count);
      // Up to seven points around the query, pushed inward at the ends: with 30 points i = 10 uses
      // 7 to 13, and i = 29 uses 23 to 29.
      const int first = std::clamp(i - 3, 0, count - len);
      Point3 r;
      if (Interp3(w.subspan(static_cast<size_t>(first), static_cast<size_t>(len)), q.x, r)) {
        q.y = r.y;
        q.z = r.z;
      } else {
        const Point3& a = w[static_cast<size_t>(std::max(i - 1, 0))];
        const Point3& b = w[static_cast<size_t>(i)];
        q.y = Interp(a.x, a.y, b.x, b.y, q.x);
        q.z = Interp(a.x, a.z, b.x, b.z, q.x);
      }
    }
    ++set;
  }
  return set;
}

int SecSurfaceY(std::span<Point2> query, std::span<const Point2> section, int side, bool refine) {
  std::vector<Point3> q3, s3;
  for (const Point2& p : query) q3.push_back({p.x, p.y, 0});
  for (const Point2& p : section) s3.push_back({p.x, p.y, 0});
  const int r = SecSurfacePts(q3, s3, side, refine);
  // Queries that were not set carry their original y in q3, so copying all of them back changes
  // nothing there.
  for (size_t i = 0; i < query.size(); ++i) query[i].y = q3[i].y;
  return r;
}

namespace {

// The point at arc length t along the polyline, by linear interpolation, and
// its y from a cubic fit over the neighbouring points.
Point2 AtArcLength(const std::vector<Point2>& pts, const std::vector<double>& len, double t) {
  size_t i = 1;
  while (i + 1 < len.size() && len[i] < t) ++i;
  const double x = Interp(len[i - 1], pts[i - 1].x, len[i], pts[i].x, t);
  double y = Interp(len[i - 1], pts[i - 1].y, len[i], pts[i].y, t);
  const size_t count = std::min<size_t>(10, pts.size());
  // The window of up to ten points starts five before the piece and is held inside the list: of 30
  // points, i = 12 uses 7 to 16 and i = 28 uses 20 to 29.
  const size_t first = std::min(i >= 5 ? i - 5 : 0, pts.size() - count);
  double cy;
  if (Curint(std::span<const Point2>(pts).subspan(first, count), x, cy) == 1) y = cy;
  return {x, y};
}

// The lengths along the polyline at its points. With a bunching power
// above 0 each piece's length is weighted by how much the slope angle
// turns at its two ends, max(1, (turn x count / 60)^power) with the turn in
// degrees (half of each end's turn, so that a surface read backwards gets
// the same weights), and equal steps in this pseudo-length crowd where the
// surface bends; a power of 0 or less gives the plain arc length.
std::vector<double> PseudoLengths(const std::vector<Point2>& pts, double power) {
  const size_t n = pts.size();
  std::vector<double> len(n, 0.0);
  if (n < 2) return len;
  std::vector<double> angle(n, 0.0);  // angle[i]: the piece from point i - 1 to i
  for (size_t i = 1; i < n; ++i) {
    const double dx = pts[i].x - pts[i - 1].x, dy = pts[i].y - pts[i - 1].y;
    angle[i] = dx == 0.0 ? 90.0 : std::atan(std::abs(dy / dx)) * 57.29577951308;
  }
  const double count = static_cast<double>(n);
  for (size_t i = 1; i < n; ++i) {
    double w = 1.0;
    if (power > 0.0) {
      const double before = i > 1 ? std::abs(angle[i] - angle[i - 1]) : 0.0;
      const double after = i + 1 < n ? std::abs(angle[i + 1] - angle[i]) : 0.0;
      // With 60 points and a turn of 10 degrees at each end the base is 10, so power 0.5 weights
      // the piece by about 3.16. The floor of 1 keeps straight pieces at their true length.
      w = std::max(1.0, std::pow((before + after) / 2 * count / 60.0, power));
    }
    len[i] = len[i - 1] + Dist2(pts[i - 1], pts[i]) * w;
  }
  return len;
}

// Respacing of one surface running from `from` to `to` (x of the chord
// ends) into m points: stations spread by cosine bunching with the factor,
// placed at the same fractions of the surface's (pseudo-)length.
std::vector<Point2> RespaceSurface(const std::vector<Point2>& pts, int m, double factor, double bunching,
                                   double from, double to, double c) {
  const std::vector<double> len = PseudoLengths(pts, bunching);
  std::vector<double> v(static_cast<size_t>(m), 0.0);
  v[0] = from;
  v[1] = to;
  BunchSpacing(v, 0, factor);
  std::vector<Point2> out(static_cast<size_t>(m));
  // The ends are copied, not interpolated, so both surfaces meet in exactly the same leading edge
  // point.
  out.front() = pts.front();
  out.back() = pts.back();
  for (int k = 1; k + 1 < m; ++k)
    out[static_cast<size_t>(k)] = AtArcLength(pts, len, std::abs(v[static_cast<size_t>(k)] - from) / c * len.back());
  return out;
}

}  // namespace

// Leaves m points on each surface, 2m - 1 in all because the leading edge is shared, and returns
// the chord length. A result of 0 or -1 means failure. The resampler is called only when the count
// differs.
double ArcLen(std::vector<Point2>& section, int m, double factor, double bunching,
              const SectionResampler& resample) {
  if (m < 2) return 0;
  if (static_cast<int>(section.size()) != 2 * m - 1 && (!resample || resample(section, m) == 0)) return 0;
  const size_t n = section.size();
  size_t le = n;
  for (size_t i = 0; i + 1 < n; ++i)
    if (section[i].x < section[i + 1].x) {
      le = i;
      break;
    }
  if (le == n) {
    ShowMessage("Faulty SD file");
    return -1;
  }
  const Point2 T = MidPt(section.front(), section.back());
  const Point2 LE = section[le];
  double a = 0;
  if (LE.y != T.y && T.x != LE.x) {
    // Turning by -a about the middle of the trailing edge levels the chord, so that x measures
    // distance along it. T and a are kept to undo the turn at the end.
    a = std::atan((LE.y - T.y) / (T.x - LE.x));
    RotatePts(section, section, T, -a);
  }
  std::vector<Point2> dense;
  if (Spline(section, 600 / (2 * m - 1), dense) == 0) {
    std::puts("Trouble: spline() returned null in ArcLen()");
    if (a != 0) RotatePts(section, section, T, a);
    return 0;
  }
  while (dense.size() > 1 && dense.back().x != section.back().x) dense.pop_back();
  size_t leD = 0;
  while (leD + 1 < dense.size() && dense[leD + 1].x <= dense[leD].x) ++leD;
  // The section's own leading edge replaces the splined one, so the split point and the chord use
  // the same coordinates.
  dense[leD] = section[le];
  const double c = T.x - section[le].x;
  if (!(c > 0)) return 0;
  const std::vector<Point2> upper(dense.begin(), dense.begin() + static_cast<long>(leD) + 1);
  const std::vector<Point2> lower(dense.begin() + static_cast<long>(leD), dense.end());
  std::vector<Point2> top = RespaceSurface(upper, m, factor, bunching, T.x, section[le].x, c);
  std::vector<Point2> bottom = RespaceSurface(lower, m, factor, bunching, section[le].x, T.x, c);
  std::vector<Point2> result(top);
  // The lower surface starts with the leading edge that already ends the upper one, so its first
  // point is left out.
  result.insert(result.end(), bottom.begin() + 1, bottom.end());
  if (a != 0) RotatePts(result, result, T, a);
  section = std::move(result);
  return c;
}

}  // namespace vx
