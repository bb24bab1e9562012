/*
 * Plane geometry helpers that keep no state between calls: stepping and angle functions feed the
 * distance and nearness tests, and these in turn feed the line, circle, triangle and outline
 * constructions. The line and circle constructions work in locals and write the caller's result
 * only on success, so a return of 0 leaves it as it was. TriangleApex and the outline functions
 * may overwrite or clear their outputs before giving up. Directions are bearings in radians, 0
 * along +y and growing clockwise, which is why an x offset comes from RSin and a y offset from
 * RCos.
 */
#include "geometry/plane.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace vx {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kQuarterTurn = 1.570796326794897;

bool Finite(const Point2& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

double Sign(double v) { return v < 0.0 ? -1.0 : (v > 0.0 ? 1.0 : 0.0); }

}  // namespace

// ---- Scalars and angles -------------------------------------------------

double MidVal(double a, double b) { return (a + b) * 0.5; }

double Hypot(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

double RSin(double r, double angle) { return r * std::sin(angle); }
double RCos(double r, double angle) { return r * std::cos(angle); }

double IntPow(double x, int n) {
  double result = 1.0;
  for (int i = 0; i < n; ++i) result *= x;
  return result;
}

// Gives the multiple of the step at or below the value, towards minus infinity for negatives too.
// With step 0.5, 2.3 gives f = 0.6 and 2.3 - 0.3 = 2.0, while -2.3 gives f = -0.6 and -2.3 - 0.5 *
// 0.4 = -2.5. A zero or non-finite step, or a non-finite value, returns 0 and leaves result
// untouched.
int SnapDown(double value, double step, double& result) {
  step = std::fabs(step);
  if (!std::isfinite(value) || !std::isfinite(step) || step == 0.0) return 0;
  const double q = value / step;
  const double f = q - std::trunc(q);
  // trunc rounds towards zero, so a negative value that is not already a multiple has to go one
  // step further down.
  if (value < 0.0 && f != 0.0)
    result = value - step * (f + 1.0);
  else
    result = value - step * f;
  return 1;
}

double StepBand(double tolerance, double step, double scale) {
  const double h = std::fabs(step);
  const double rounding = 1e-9 * (std::fabs(scale) + h);
  // A negative or NaN tolerance merges nothing but roundings.
  const double tol = tolerance > rounding ? tolerance : rounding;
  // The cap at a quarter step keeps the band narrower than the spacing of the stations: tolerance
  // 0.05 with step 0.1 gives 0.025.
  return std::min(tol, h / 4);
}

// Station i is computed from the start, not by adding to the previous one, so roundings do not
// pile up along the run. Stepping 0.3 from 0 to 1 with band 0.01 gives 0.9 at i = 3, still short
// of 0.99, and at i = 4 the 1.2 is replaced by exactly 1 and last is set.
double SteppedStation(double from, double step, double to, double band, long i, bool& last) {
  const double x = from + static_cast<double>(i) * step;
  // The comparisons are negated so that a NaN station counts as the last one and a loop waiting
  // for last ends.
  last = step > 0 ? !(x < to - band) : !(x > to + band);
  return last ? to : x;
}

// Brings an angle into 0 up to but not including a full turn; NaN and infinities come back
// unchanged. The adding loop must run before the subtracting one: a tiny negative such as -1e-20
// rounds to exactly a full turn when that is added, and the second loop then takes it to 0.
double NormAngle(double a) {
  if (!std::isfinite(a)) return a;
  if (a < -13.0 || a > 13.0) a -= kTwoPi * std::trunc(a / kTwoPi);
  // For very large angles the subtraction above loses the fraction; take the
  // exact remainder so the loops below stay short.
  if (std::fabs(a) > 4.0 * kTwoPi) a = std::fmod(a, kTwoPi);
  while (a < 0.0) a += kTwoPi;
  while (a >= kTwoPi) a -= kTwoPi;
  return a;
}

// Bearing of the direction (u, v): (0, 1) gives 0, (1, 0) a quarter turn, (0, -1) a half and (-1,
// 0) three quarters. The vertical case is split off because the others divide by u; a zero vector
// also lands there and gives 0. The constants are rounded to about nine decimals, so compare
// results with a tolerance.
double DirAngle(double u, double v) {
  if (u == 0.0) return v < 0.0 ? 3.141592654 : 0.0;
  if (u > 0.0) return 1.570796327 - std::atan(v / u);
  return 4.71238898 - std::atan(v / u);
}

// ---- Distances, comparisons, midpoints -----------------------------------

double Dist2(const Point2& p, const Point2& q) {
  // The squares underflow for extremely small differences, so two distinct points can still be at
  // distance 0; TriangleApex tests for that separately.
  const double dx = q.x - p.x, dy = q.y - p.y;
  const double s = dx * dx + dy * dy;
  return s == 0.0 ? 0.0 : std::sqrt(s);
}

double Dist3(const Point3& p, const Point3& q) {
  const double dx = q.x - p.x, dy = q.y - p.y, dz = q.z - p.z;
  const double s = dx * dx + dy * dy + dz * dz;
  return s == 0.0 ? 0.0 : std::sqrt(s);
}

// The comparison is strict: a tolerance of 0 matches nothing, not even equal values, and NaN is
// near nothing.
bool ValNear(double a, double b, double tol) { return std::fabs(a - b) < tol; }

// Tested per coordinate, so the neighbourhood is a square and not a circle: offsets of 0.9 in both
// x and y pass a tolerance of 1 although the distance is about 1.27.
bool Pt2Near(const Point2& p, const Point2& q, double tol) {
  return ValNear(p.x, q.x, tol) && ValNear(p.y, q.y, tol);
}

bool Pt3Near(const Point3& p, const Point3& q, double tol) {
  return ValNear(p.x, q.x, tol) && ValNear(p.y, q.y, tol) && ValNear(p.z, q.z, tol);
}

// Each point is compared with the first one only, so two later points may lie almost twice the
// tolerance apart in a coordinate. An empty list or a single point gives true.
bool AllPt2Near(std::span<const Point2> points, double tol) {
  for (std::size_t i = 1; i < points.size(); ++i)
    if (!Pt2Near(points[i], points[0], tol)) return false;
  return true;
}

bool AllPt3Near(std::span<const Point3> points, double tol) {
  for (std::size_t i = 1; i < points.size(); ++i)
    if (!Pt3Near(points[i], points[0], tol)) return false;
  return true;
}

bool Pt2Equal(const Point2& p, const Point2& q) { return p.x == q.x && p.y == q.y; }

bool Pt3Equal(const Point3& p, const Point3& q) {
  return p.x == q.x && p.y == q.y && p.z == q.z;
}

Point2 MidPt(const Point2& a, const Point2& b) { return {MidVal(a.x, b.x), MidVal(a.y, b.y)}; }

Point3 MidPt3(const Point3& a, const Point3& b) {
  return {MidVal(a.x, b.x), MidVal(a.y, b.y), MidVal(a.z, b.z)};
}

double Dist2F(const Point2F& p, const Point2F& q) {
  return Dist2({p.x, p.y}, {q.x, q.y});
}

double Dist3F(const Point3F& p, const Point3F& q) {
  return Dist3({p.x, p.y, p.z}, {q.x, q.y, q.z});
}

bool ValNearF(float a, float b, double tol) {
  // Widened before subtracting, so the difference is not rounded to float before it meets the
  // double tolerance.
  return std::fabs(static_cast<double>(a) - static_cast<double>(b)) < tol;
}

bool Pt2NearF(const Point2F& p, const Point2F& q, double tol) {
  return ValNearF(p.x, q.x, tol) && ValNearF(p.y, q.y, tol);
}

bool Pt3NearF(const Point3F& p, const Point3F& q, double tol) {
  return ValNearF(p.x, q.x, tol) && ValNearF(p.y, q.y, tol) && ValNearF(p.z, q.z, tol);
}

bool Pt2EqualF(const Point2F& p, const Point2F& q) { return p.x == q.x && p.y == q.y; }

bool Pt3EqualF(const Point3F& p, const Point3F& q) {
  return p.x == q.x && p.y == q.y && p.z == q.z;
}

Point3F MidPt3F(const Point3F& a, const Point3F& b) {
  return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f};
}

// ---- Lines, turns and boxes ---------------------------------------------

int LineIntersect(const Point2& p1, double m1, const Point2& p2, double m2, Point2& out) {
  // Equal slopes return 0 even when both describe the same line.
  if (m1 == m2) return 0;
  Point2 r;
  r.x = (p2.y - p1.y + m1 * p1.x - m2 * p2.x) / (m1 - m2);
  r.y = p1.y + m1 * (r.x - p1.x);
  if (!Finite(r)) return 0;
  out = r;
  return 1;
}

// Crosses the infinite lines through a-b and c-d, so the result may lie outside both stretches.
// Vertical and horizontal lines are taken first because the general formula divides by run and by
// slope; for those, the known coordinate is copied exactly and the other interpolated.
int LinesCross(const Point2& a, const Point2& b, const Point2& c, const Point2& d, Point2& out) {
  Point2 r;
  if (a.x == b.x) {  // first line vertical
    if (c.x == d.x) return 0;
    r.x = a.x;
    r.y = Interp(c.x, c.y, d.x, d.y, a.x);
  } else if (a.y == b.y) {  // first line horizontal
    if (c.y == d.y) return 0;
    r.y = a.y;
    r.x = Interp(c.y, c.x, d.y, d.x, a.y);
  } else {
    const double m1 = (b.y - a.y) / (b.x - a.x);
    if (c.x == d.x) {
      r.x = c.x;
      r.y = Interp(a.x, a.y, b.x, b.y, c.x);
    } else if (c.y == d.y) {
      r.y = c.y;
      r.x = Interp(a.y, a.x, b.y, b.x, c.y);
    } else {
      const double m2 = (d.y - c.y) / (d.x - c.x);
      if (m1 == m2) return 0;
      // Line one is written as x = a.x + (y - a.y) / m1 and put into line two, then solved for y.
      // For (0,0)-(1,1) and (0,2)-(1,1) the slopes are 1 and -1, giving y = 2 / 2 = 1 and x = 1.
      r.y = (c.y - m2 * (a.y / m1 + c.x - a.x)) / (1.0 - m2 / m1);
      r.x = a.x - (a.y - r.y) / m1;
    }
  }
  // Nearly parallel lines can still overflow or divide by a slope ratio
  // that rounded to 1; such a crossing is no crossing.
  if (!Finite(r)) return 0;
  out = r;
  return 1;
}

int LineSlopeIntercept(const Point2& a, const Point2& b, double& m, double& c) {
  if (a.x == b.x) return 0;
  m = (b.y - a.y) / (b.x - a.x);
  c = a.y - a.x * m;
  return 1;
}

// The point must not be to the right of any edge, going by the turn codes PolyAreaOf uses, so the
// outline has to run counterclockwise. No edge is added from the last point to the first: the list
// must repeat its first point to be closed. A point in line with an edge does not fail that edge.
int InsideConvex(std::span<const Point2> points, const Point2& p) {
  for (std::size_t e = 0; e + 1 < points.size(); ++e)
    if (TurnTest(points[e], points[e + 1], p) == 0) return 0;
  return 1;
}

bool PtInBox(const Point2& p, const PlaneBox& box) {
  // The box is ordered y max, y min, x min, x max, and its edges count as inside.
  return box[2] <= p.x && p.x <= box[3] && box[1] <= p.y && p.y <= box[0];
}

// ---- Circles, arcs and triangles ----------------------------------------

double CircleThru3(const Point2& p0, const Point2& p1, const Point2& p2, Point2& centre) {
  // The construction divides by p1.x - p0.x; the circle does not depend on
  // the order of its points, so a vertical p0-p1 takes p2 in p1's place.
  const Point2& q1 = (p1.x != p0.x) ? p1 : p2;
  const Point2& q2 = (p1.x != p0.x) ? p2 : p1;
  // With p0 as origin, the centre (u, v) satisfies 2au + 2bv = a² + b² and 2cu + 2dv = c² + d².
  // Adding k = -c / a times the first to the second removes u. For (0,0), (2,0), (0,2) this gives
  // v = 4 / 4 = 1, u = 4 / 4 = 1 and a radius of about 1.414.
  const double a = q1.x - p0.x, b = q1.y - p0.y;
  const double c = q2.x - p0.x, d = q2.y - p0.y;
  if (a == 0.0) return 0.0;  // all three on one vertical line
  const double k = -c / a;
  const double A = a * a + b * b;
  const double den = 2.0 * k * b + 2.0 * d;
  // The denominator vanishes when the points are in line or two coincide; a radius of 0 tells the
  // caller there is no circle.
  if (den == 0.0) return 0.0;
  const double v = (c * c + k * A + d * d) / den;
  const double u = (A - 2.0 * v * b) / (2.0 * a);
  const double r = std::sqrt(u * u + v * v);
  const Point2 ctr{p0.x + u, p0.y + v};
  if (!std::isfinite(r) || !Finite(ctr)) return 0.0;
  centre = ctr;
  return r;
}

// Crosses the infinite line through a and b with the circle and returns the number of points,
// writing just that many entries of out. With a reference point the nearer crossing comes first;
// otherwise the upper one does on a vertical line and the one with the larger x on others.
int LineCircleInt(const Point2& a, const Point2& b, const Point2& centre, double radius,
                  const Point2* reference, std::array<Point2, 2>& out) {
  std::array<Point2, 2> r{};
  int count;
  if (a.x == b.x) {
    const double h = std::fabs(a.x - centre.x);
    if (h > radius) return 0;
    if (h == radius) {
      out[0] = {a.x, centre.y};
      return 1;
    }
    const double w = std::sqrt(radius * radius - h * h);
    r[0] = {a.x, centre.y + w};
    r[1] = {a.x, centre.y - w};
    count = 2;
  } else {
    const double g = (b.y - a.y) / (b.x - a.x);
    // The line's height at x = 0. Putting y = f + g * x into the circle gives l * x² + rp * x +
    // (centre.x² - radius² + e²) = 0, whose discriminant D decides between none, one and two
    // crossings.
    const double f = Interp(a.x, a.y, b.x, b.y, 0.0);
    const double l = g * g + 1.0;
    const double e = f - centre.y;
    const double rp = 2.0 * (e * g - centre.x);
    const double D = rp * rp - 4.0 * l * (centre.x * centre.x - radius * radius + e * e);
    if (!std::isfinite(D) || D < 0.0) return 0;
    if (D == 0.0) {
      r[0].x = -rp / (2.0 * l);
      r[0].y = f + g * r[0].x;
      count = 1;
    } else {
      const double sd = std::sqrt(D);
      r[0].x = (sd - rp) / (2.0 * l);
      r[1].x = (-sd - rp) / (2.0 * l);
      r[0].y = f + g * r[0].x;
      r[1].y = f + g * r[1].x;
      count = 2;
    }
    for (int i = 0; i < count; ++i)
      if (!Finite(r[i])) return 0;
  }
  if (count == 2 && reference != nullptr &&
      Dist2(r[0], *reference) > Dist2(r[1], *reference))
    std::swap(r[0], r[1]);
  for (int i = 0; i < count; ++i) out[i] = r[i];
  return count;
}

int CircleCircleInt(const Point2& c1, double r1, const Point2& c2, double r2,
                    std::array<Point2, 2>& out) {
  const Point2 d{c2.x - c1.x, c2.y - c1.y};
  const double L = d.x * d.x + d.y * d.y;
  if (L == 0.0) return 0;  // concentric: no single set of crossings
  // k is the fraction of the way from c1 to c2 at which the common chord crosses, and u the
  // squared half chord over L. Radii 5 and 5 with centres (0,0) and (6,0) give k = 0.5, u = 16/36
  // and w = 2/3, hence (3, 4) and (3, -4); the first lies left of the direction c1 to c2.
  const double k = ((r1 * r1 - r2 * r2) / L + 1.0) * 0.5;
  const double u = r1 * r1 / L - k * k;
  // Negative when the circles are too far apart or one lies wholly inside the other.
  if (!std::isfinite(u) || u < 0.0) return 0;
  if (u == 0.0) {
    out[0] = {c1.x + k * d.x, c1.y + k * d.y};
    return 1;
  }
  const double w = std::sqrt(u);
  out[0] = {c1.x + k * d.x - w * d.y, c1.y + k * d.y + w * d.x};
  out[1] = {c1.x + k * d.x + w * d.y, c1.y + k * d.y - w * d.x};
  return 2;
}

double ArcCentre(const Point2& a, double angleA, const Point2& b, double angleB, Point2& centre) {
  if (angleA == angleB) return 0.0;
  const double h = Dist2(a, b) * 0.5;
  const Point2 m = MidPt(a, b);
  // Half the turn between the two angles. The centre lies on the chord's perpendicular bisector, h
  // / tan(t) from its middle, to the right of a-b when that is positive and to the left when
  // negative. From (0,0) to (2,0) with a quarter turn, h = 1 and t is an eighth turn, so the
  // centre is (1, -1) and the radius about 1.414.
  const double t = (angleB - angleA) * 0.5;
  const double perp = NormAngle(DirAngle(b.x - a.x, b.y - a.y) + 1.570796327);
  const double dist = h / std::tan(t);
  const double radius = std::fabs(h / std::sin(t));
  const Point2 ctr{m.x + RSin(dist, perp), m.y + RCos(dist, perp)};
  if (!Finite(ctr) || !std::isfinite(radius)) return 0.0;
  centre = ctr;
  return radius;
}

// Finds both third corners of a triangle on the given base. sides[1] is the length from base[1]
// and sides[2] the one from base[0]; sides[0] is overwritten with the measured base length, even
// if the check then fails.
int TriangleApex(const std::array<Point2, 2>& base, std::array<double, 3>& sides,
                 std::array<Point2, 2>& out, bool check) {
  const Point2& A = base[0];
  const Point2& B = base[1];
  if (Pt2Equal(A, B)) return 0;
  const double s0 = Dist2(A, B);
  if (s0 == 0.0) return 0;  // ends so close that their distance underflows
  sides[0] = s0;
  const double s1 = sides[1], s2 = sides[2];
  if (check) {
    out[0] = {0.0, 0.0};
    out[1] = {0.0, 0.0};
    const double s[3] = {s0, s1, s2};
    for (int i = 0; i < 3; ++i) {
      const double o1 = s[(i + 1) % 3], o2 = s[(i + 2) % 3];
      // A side longer than the other two together, or shorter than their difference, cannot close
      // the triangle; out has already been zeroed by then.
      if (s[i] > o1 + o2 || s[i] < std::fabs(o1 - o2)) return 0;
    }
  }
  if (s1 == 0.0) {
    out[0] = out[1] = B;
    return 1;
  }
  if (s2 == 0.0) {
    out[0] = out[1] = A;
    return 1;
  }
  // Distance from B towards A of the foot below the apex. For A (0,0), B (5,0) and lengths 3 and
  // 4, f = 18 / 10 = 1.8 and h = 2.4, so the foot is (3.2, 0) and the corners (3.2, -2.4) and
  // (3.2, 2.4).
  const double f = (s1 * s1 + s0 * s0 - s2 * s2) / (2.0 * s0);
  // Without the check, lengths that cannot close still give a point, because fabs keeps the root
  // real.
  const double h = std::sqrt(std::fabs(s1 * s1 - f * f));
  const Point2 foot{B.x - (B.x - A.x) * f / s0, B.y - (B.y - A.y) * f / s0};
  const Point2 e{(B.y - A.y) * h / s0, -(B.x - A.x) * h / s0};
  out[0] = {foot.x + e.x, foot.y + e.y};
  out[1] = {foot.x - e.x, foot.y - e.y};
  return 1;
}

double TriArea(const Point2& a, const Point2& b, const Point2& c) {
  const double sa = Hypot(b.x - a.x, b.y - a.y);
  const double sb = Hypot(c.x - b.x, c.y - b.y);
  const double sc = Hypot(a.x - c.x, a.y - c.y);
  const double s = (sa + sb + sc) * 0.5;
  const double q = s * (s - sa) * (s - sb) * (s - sc);
  // Rounding can push the product slightly below zero for a flat triangle, which would make the
  // root NaN.
  return q <= 0.0 ? 0.0 : std::sqrt(q);
}

int TriCentroid(const Point2& a, const Point2& b, const Point2& c, Point2& out) {
  // Crosses two medians. Corners in one line make the medians parallel, so this returns 0 and
  // leaves out alone.
  return LinesCross(c, MidPt(a, b), a, MidPt(b, c), out);
}

// ---- Outlines -------------------------------------------------------------

namespace {

// Sums the triangles cut from left turns, shrinking the outline in w pass by pass. The outline
// must be closed and counterclockwise: a clockwise convex one has no left turn, loses no point and
// yields area 0. The unit square takes one pass, cutting two triangles of 0.5 whose weighted
// centroids give (0.5, 0.5).
double PolyAreaOf(std::vector<Point2>& w, Point2& centroid, double* perimeter,
                  Point2* perimeterCentroid) {
  const std::size_t n = w.size();
  // Measured before the cutting below, which overwrites w. The perimeter's centroid weights each
  // edge's midpoint by its length, and is filled only if the perimeter is asked for too.
  if (perimeter != nullptr) {
    double len = 0.0, mx = 0.0, my = 0.0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
      const double l = Dist2(w[i], w[i + 1]);
      const Point2 m = MidPt(w[i], w[i + 1]);
      len += l;
      mx += m.x * l;
      my += m.y * l;
    }
    *perimeter = len;
    if (perimeterCentroid != nullptr)
      *perimeterCentroid = len > 0.0 ? Point2{mx / len, my / len} : Point2{0.0, 0.0};
  }

  double area = 0.0, momentX = 0.0, momentY = 0.0;
  std::size_t m = n;
  while (m >= 4) {
    // i reads and j writes within the same array. w[j] equals w[i] at the start of each step and j
    // does not pass i, so no point is overwritten before it has been read.
    std::size_t i = 0, j = 0;
    while (i < m - 1) {
      if (i == m - 2) {  // the last point stays
        w[++j] = w[i + 1];
        break;
      }
      const int turn = TurnTest(w[i], w[i + 1], w[i + 2]);
      if (turn == 2) {  // left turn: cut the ear
        const double a = TriArea(w[i], w[i + 1], w[i + 2]);
        Point2 c;
        area += a;
        if (a != 0.0 && TriCentroid(w[i], w[i + 1], w[i + 2], c)) {
          momentX += c.x * a;
          momentY += c.y * a;
        }
        w[j + 1] = w[i + 2];
        i += 2;
        j += 1;
      } else if (turn == 1) {  // collinear: drop the middle point
        w[j + 1] = w[i + 2];
        i += 2;
        j += 1;
      } else {  // right turn: both points stay
        if (j != i) {
          w[j + 1] = w[i + 1];
          w[j + 2] = w[i + 2];
        }
        i += 2;
        j += 2;
      }
    }
    const std::size_t next = j + 1;
    // A pass that dropped nothing would repeat for ever, so it ends the loop.
    if (next == m) break;
    m = next;
  }
  centroid = area != 0.0 ? Point2{momentX / area, momentY / area} : Point2{0.0, 0.0};
  return area;
}

void ClearPolyResults(Point2& centroid, double* perimeter, Point2* perimeterCentroid) {
  centroid = {0.0, 0.0};
  if (perimeter != nullptr) {
    *perimeter = 0.0;
    if (perimeterCentroid != nullptr) *perimeterCentroid = {0.0, 0.0};
  }
}

}  // namespace

double PolyArea(std::span<const Point2> points, Point2& centroid, double* perimeter,
                Point2* perimeterCentroid) {
  // A closed triangle already takes four points, its first one repeated. The 0 returned here is
  // the same answer as for running out of memory or for an outline without area.
  if (points.size() < 4) {
    ClearPolyResults(centroid, perimeter, perimeterCentroid);
    return 0.0;
  }
  try {
    std::vector<Point2> w(points.begin(), points.end());
    return PolyAreaOf(w, centroid, perimeter, perimeterCentroid);
  } catch (const std::bad_alloc&) {
    ClearPolyResults(centroid, perimeter, perimeterCentroid);
    return 0.0;
  }
}

double PolyArea(std::span<const Point3> points, Point2& centroid, double* perimeter,
                Point2* perimeterCentroid) {
  if (points.size() < 4) {
    ClearPolyResults(centroid, perimeter, perimeterCentroid);
    return 0.0;
  }
  try {
    std::vector<Point2> w;
    w.reserve(points.size());
    // The outline is taken in the x-z plane: y is dropped, and the centroid's second coordinate is
    // a z.
    for (const Point3& p : points) w.push_back({p.x, p.z});
    return PolyAreaOf(w, centroid, perimeter, perimeterCentroid);
  } catch (const std::bad_alloc&) {
    ClearPolyResults(centroid, perimeter, perimeterCentroid);
    return 0.0;
  }
}

// Moves an outline sideways, to the right of its direction for a positive distance, and returns n
// - 1 points. The two ends move with their own edges, while inner edges are represented by their
// moved midpoints. For (0,0), (4,0), (4,4), (0,4) and distance 1 the result is (0,-1), (5,2),
// (0,5). points must not view out, which is cleared before anything is read.
int OffsetOutline(std::span<const Point2> points, std::vector<Point2>& out, double distance) {
  out.clear();
  const std::size_t n = points.size();
  if (n < 3) return 0;
  const double side = kQuarterTurn * Sign(distance);
  const double len = std::fabs(distance);
  auto moved = [&](const Point2& p, const Point2& from, const Point2& to) {
    const double b = DirAngle(to.x - from.x, to.y - from.y) + side;
    return Point2{p.x + RSin(len, b), p.y + RCos(len, b)};
  };
  out.resize(n - 1);
  out[0] = moved(points[0], points[0], points[1]);
  for (std::size_t i = 1; i + 3 <= n; ++i)
    out[i] = moved(MidPt(points[i], points[i + 1]), points[i], points[i + 1]);
  out[n - 2] = moved(points[n - 1], points[n - 2], points[n - 1]);
  return static_cast<int>(n - 1);
}

}  // namespace vx
