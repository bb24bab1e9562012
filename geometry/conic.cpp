#include "geometry/conic.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "geometry/plane.h"
#include "geometry/pointlist.h"

namespace vx {

namespace {

constexpr double kTiny = 1e-12;


Point2 Sub(const Point2& p, const Point2& q) { return {p.x - q.x, p.y - q.y}; }
Point2 Add(const Point2& p, const Point2& q) { return {p.x + q.x, p.y + q.y}; }
Point2 Scale(const Point2& p, double s) { return {p.x * s, p.y * s}; }

// Working coordinates of a plane vector: turned means (x, y) -> (y, -x).
Point2 Work(const Point2& p, int turned) { return turned ? Point2{p.y, -p.x} : p; }

// The kinds 1 and 2 from the working corner A, chord C and shoulder P.
bool SetupCurve(ConicCoeffs& cc, const Point2& A, const Point2& C, const Point2& P) {
  if (std::fabs(A.x) >= kTiny) {
    double w = A.x * C.y - A.y * C.x;
    double s1 = A.x * P.y - A.y * P.x;
    double s2 = C.x * P.y - C.y * P.x;
    if (std::fabs(s2) < kTiny || std::fabs(w) < kTiny) return false;
    double t = (w - s1 + s2) * s1 / (s2 * s2);
    double g = ((A.x - C.x) * A.x + C.x * C.x * t) / w;
    if (std::fabs(g) >= kTiny) {
      cc.kind = kConicRoot;
      double h = A.x / 2;
      cc.c = (0.25 - t) / (g * g);
      cc.b = h / g;
      cc.e = cc.b * cc.b;
      cc.d = (C.x * t - h) / (g * g);
      cc.a = (w / 2 + (A.y - C.y) * A.x + C.x * t * C.y) / (g * w);
    } else {
      // The tangent point straight above the chord end (z = 0) leaves the
      // quotient undefined: no conic.
      double z = (C.x - A.x) * w;
      if (z == 0) return false;
      cc.kind = kConicQuotient;
      cc.a = A.x * C.x * (C.x - 2 * A.x) / z;
      cc.b = A.x * A.x * C.x * C.x / z;
      cc.c = A.y * cc.a / A.x + 1;
      cc.d = A.y * cc.b / A.x;
      cc.e = cc.b * cc.b;
    }
  } else {
    if (std::fabs(C.x) < kTiny || P.x == 0) return false;
    double k = (C.y - A.y) / C.x;
    double s = P.y - k * P.x;
    double den = (A.y - s) * P.x;
    if (den == 0) return false;
    double t = std::pow(s - A.y * P.x / C.x, 2) / den;
    cc.kind = kConicRoot;
    cc.e = 0;
    cc.b = 0;
    cc.d = A.y * t;
    cc.c = (t / 4 - A.y / C.x) * t;
    cc.a = (k - t / 4) - (t / 4 - A.y / C.x);
  }
  double root, centre, q;
  if (!ConicRoots(cc, P.x, root, centre, q)) return false;
  cc.branch = std::fabs(P.y - (centre + root)) <= std::fabs(P.y - (centre - root)) ? 0 : 1;
  return std::isfinite(cc.a) && std::isfinite(cc.b) && std::isfinite(cc.c) && std::isfinite(cc.d);
}

// The edges of the triangle origin, A, C taken counter-clockwise.
void CrossingEdges(const Point2& A, const Point2& C, TurnEdge edges[3]) {
  const Point2 O{0, 0};
  const bool ccw = TurnTest(O, A, C) == 2;
  const Point2 t1 = ccw ? A : C, t2 = ccw ? C : A;
  edges[0] = TurnEdge(O, t1);
  edges[1] = TurnEdge(t1, t2);
  edges[2] = TurnEdge(t2, O);
}

}  // namespace

ConicCoeffs* ConicSetup(const Segment& segment, ConicCoeffs& cc, int turned) {
  const Point2 F = segment.foreEnd, E = segment.aftEnd;
  Point2 T = segment.corner;
  const double K = segment.k;
  // A corner exactly midway in x makes the quotient degenerate: evaluate as
  // if it were 1e-5 further aft. The segment itself is not changed.
  if (E.x - T.x == T.x - F.x) T.x += 1e-5;

  const Point2 A = Work(K > 0.5 || K == 0 ? Sub(T, F) : Sub(E, T), turned);
  const Point2 C = Work(Sub(E, F), turned);
  cc = ConicCoeffs{};
  cc.tangent = A;
  cc.chord = C;
  cc.origin = turned ? Point2{F.y, F.x} : F;
  cc.turned = turned;
  if (A.x == 0 && C.x == 0) return nullptr;
  if (std::fabs(K) < kTiny) {
    cc.kind = kConicStraight;
    return &cc;
  }
  if ((std::fabs(A.x) < kTiny && std::fabs(A.y) < kTiny) || (std::fabs(C.x) < kTiny && std::fabs(C.y) < kTiny) ||
      (A.x == C.x && A.y == C.y) || K == 1) {
    cc.kind = kConicCorner;
    return &cc;
  }
  if (K == 0.5) {
    cc.kind = kConicChord;
    return &cc;
  }
  // The shoulder relative to the fore end (with the mirrored corner below 0.5).
  const Point2 D = Sub(C, A);
  const double f = K <= 0.5 ? 1 - K : K;
  const Point2 P = Add(D, Scale(Sub(A, D), f));
  if (!SetupCurve(cc, A, C, P)) return nullptr;
  return &cc;
}

int SampleStraight(const Segment& s, std::vector<Point2>& points, int max, double step) {
  points.clear();
  if (!(step > 0) || max < 1) return 0;
  const Point2 F = s.foreEnd, E = s.aftEnd;
  const double l = Dist2(F, E);
  double whole = std::floor(l / step);
  if (whole * step < l) whole += 1;
  const int m = std::max(2, static_cast<int>(std::min<double>(whole, max - 1)));
  points.reserve(static_cast<size_t>(m));
  for (int i = 0; i < m; ++i) {
    double t = static_cast<double>(i) / (m - 1);
    points.push_back(i == m - 1 ? E : Point2{F.x + t * (E.x - F.x), F.y + t * (E.y - F.y)});
  }
  return m;
}

int SampleSeg(const Segment& s, std::vector<Point2>& points, int max, double step) {
  points.clear();
  if (!(step > 0) || max < 1) return 0;
  const Point2 F = s.foreEnd, E = s.aftEnd, T = s.corner;
  if (F.x == E.x && F.y == E.y) {
    points.push_back(F);
    return 1;
  }
  if (s.k == 0 || s.k == 0.5 || (F.y == E.y && E.y == T.y)) return SampleStraight(s, points, max, step);

  Segment L = s;
  if (s.k < 0.5) {
    L.corner = {F.x + E.x - T.x, F.y + E.y - T.y};
    L.k = 1 - s.k;
  }
  // Turn the corner's bisector onto the y axis so that the curve is a
  // function of x.
  const Point2 pivot = L.corner;
  const double a1 = DirAngle(L.foreEnd.x - pivot.x, L.foreEnd.y - pivot.y);
  const double a2 = DirAngle(L.aftEnd.x - pivot.x, L.aftEnd.y - pivot.y);
  const double turn = (a1 + a2) / 2;
  Point2 three[3] = {L.foreEnd, L.corner, L.aftEnd};
  RotatePts(three, three, pivot, -turn);
  L.foreEnd = three[0];
  L.corner = three[1];
  L.aftEnd = three[2];
  bool reversed = false;
  if (L.aftEnd.x < L.foreEnd.x) {
    std::swap(L.foreEnd, L.aftEnd);
    reversed = true;
  }

  const double n = std::round((L.aftEnd.x - L.foreEnd.x) / step);
  if (n == 0) {
    points = {L.foreEnd, L.aftEnd};
  } else {
    ConicCoeffs cc;
    if (!ConicSetup(L, cc, 0)) return SampleStraight(s, points, max, step);
    const double h = (L.aftEnd.x - L.foreEnd.x) / n;
    double x = L.foreEnd.x;
    int i = 0;
    while (x < L.aftEnd.x - step / 2 && i < max - 1) {
      points.push_back({x, ConicY(cc, x)});
      x += h;
      ++i;
    }
    points.push_back(L.aftEnd);
  }
  RotatePts(points, points, pivot, turn);
  if (reversed) ReversePts(points);
  return static_cast<int>(points.size());
}

void LoadSegFrame(std::span<const double> v, int strips, int index, Segment& s) {
  if (strips == 0) {
    // BW, WW, TW, MB, BK, TK, POS: x is the half-breadth, y the WL.
    const double edge = index == 0 ? v[0] : v[2];
    s.foreEnd = {0, edge};
    s.corner = {v[3], edge};
    s.aftEnd = {v[3], v[1]};
    s.k = index == 0 ? v[4] : v[5];
    s.linear = 0;
    return;
  }
  const size_t k = static_cast<size_t>(index) * 5;
  s.foreEnd = {v[k], v[k + 1]};
  s.corner = {v[k + 2], v[k + 3]};
  s.k = v[k + 4];
  s.aftEnd = {v[k + 5], v[k + 6]};
  s.linear = std::memcmp(&s.k, &NoVal, sizeof(double)) == 0 ? 1 : 0;
}

double ConicValueAt(std::span<const double> v, double wl, int side) {
  const double BW = v[0], WW = v[1], TW = v[2], MB = v[3], POS = v[6];
  if (v[0] == NoHit || wl > TW || wl < BW) return NoHit;
  const double sign = side == 2 ? 1 : -1;
  if (wl == WW) return POS + sign * MB;
  if (wl == BW || wl == TW || MB == 0) {
    // A half of K 1 is its corner: the bottom or top is a flat face out to
    // the half-breadth, whose crossing is the face's edge.
    if ((wl == BW && v[4] == 1) || (wl == TW && v[5] == 1)) return POS + sign * MB;
    return POS;
  }
  Segment s;
  LoadSegFrame(v, 0, wl < WW ? 0 : 1, s);
  ConicCoeffs cc;
  if (!ConicSetup(s, cc, 1)) return NoHit;
  const double o = ConicY(cc, wl);
  if (o == NoHit) return NoHit;
  return POS + sign * o;
}

double ConicHeightAt(std::span<const double> v, double bl, int half) {
  const double BW = v[0], WW = v[1], TW = v[2], MB = v[3], POS = v[6];
  const double h = std::fabs(bl - POS);
  if (h > MB || v[0] == NoHit) return NoHit;
  if (h == MB || (half == 1 && TW == WW) || (half == 0 && BW == WW)) {
    // A half of K 1 is its corner: its side is a flat face from WW to its
    // end, whose crossing at the half-breadth is the face's edge.
    if (h == MB && MB != 0 && v[half == 0 ? 4 : 5] == 1) return half == 0 ? BW : TW;
    return WW;
  }
  if (h == 0) return half == 0 ? BW : TW;
  Segment s;
  LoadSegFrame(v, 0, half, s);
  ConicCoeffs cc;
  if (!ConicSetup(s, cc, 0)) return NoHit;
  return ConicY(cc, h);
}

bool InConicBox(const ConicCoeffs& cc, double u, double v) {
  const Point2& A = cc.tangent;
  const Point2& C = cc.chord;
  return u >= std::min({0.0, A.x, C.x}) && u <= std::max({0.0, A.x, C.x}) && v >= std::min({0.0, A.y, C.y}) &&
         v <= std::max({0.0, A.y, C.y});
}

ConicEdges ConicCrossingEdges(const ConicCoeffs& cc) {
  ConicEdges e;
  if (cc.kind != kConicRoot && cc.kind != kConicQuotient) return e;
  CrossingEdges(cc.tangent, cc.chord, e.edges);
  e.ready = true;
  return e;
}

namespace {

// The crossings of a curved conic (kinds 1 and 2) with the line v = s u + c0
// of its working coordinates, as ConicLineCross gives them; `edges` the
// triangle origin, tangent, chord.
int CurveLineCross(const ConicCoeffs& cc, const TurnEdge edges[3], double s, double c0, Point2 out[2]) {
  int n = 0;
  auto keep = [&](const Point2& w) { out[n++] = Add(w, cc.origin); };
  // A quadratic in u for flat lines; for steep ones (|s| > 1) in v, with
  // u = t v + w, which keeps the coefficients well conditioned.
  const bool steep = std::fabs(s) > 1;
  const double t = steep ? 1 / s : 0, w = steep ? -c0 / s : 0;
  double A2, B2, C2;
  if (cc.kind == kConicRoot && !steep) {
    // (s u + c0 - m(u))^2 = c u^2 + d u + e
    const double p = s - cc.a, r = c0 - cc.b;
    A2 = p * p - cc.c;
    B2 = 2 * p * r - cc.d;
    C2 = r * r - cc.e;
  } else if (cc.kind == kConicRoot) {
    // (v - m(t v + w))^2 = c (t v + w)^2 + d (t v + w) + e
    const double p = 1 - cc.a * t, r = cc.a * w + cc.b;
    A2 = p * p - cc.c * t * t;
    B2 = -2 * p * r - 2 * cc.c * t * w - cc.d * t;
    C2 = r * r - cc.c * w * w - cc.d * w - cc.e;
  } else if (!steep) {
    // (s u + c0)(b + a u) = c u^2 + d u
    A2 = s * cc.a - cc.c;
    B2 = s * cc.b + c0 * cc.a - cc.d;
    C2 = c0 * cc.b;
  } else {
    // v (b + a (t v + w)) = c (t v + w)^2 + d (t v + w)
    A2 = cc.a * t - cc.c * t * t;
    B2 = cc.b + cc.a * w - 2 * cc.c * t * w - cc.d * t;
    C2 = -cc.c * w * w - cc.d * w;
  }
  if (A2 == 0) return 0;
  const double disc = B2 * B2 - 4 * A2 * C2;
  if (disc < 0) return 0;
  double roots[2];
  int count = 0;
  if (disc == 0) {
    roots[count++] = -B2 / (2 * A2);
  } else {
    const double sq = std::sqrt(disc);
    roots[count++] = (-B2 + sq) / (2 * A2);
    roots[count++] = (-B2 - sq) / (2 * A2);
  }
  // Inside or on the triangle.
  for (int i = 0; i < count; ++i) {
    const Point2 pt = steep ? Point2{t * roots[i] + w, roots[i]} : Point2{roots[i], s * roots[i] + c0};
    if (!edges[0].RightOf(pt) && !edges[1].RightOf(pt) && !edges[2].RightOf(pt)) keep(pt);
  }
  return n;
}

}  // namespace

int ConicLineCross(const ConicCoeffs& cc, const Point2& p1, const Point2& p2, Point2 out[2]) {
  static const ConicEdges none;
  return ConicLineCross(cc, none, p1, p2, out);
}

int ConicLineCross(const ConicCoeffs& cc, const ConicEdges& ready, const Point2& p1, const Point2& p2,
                   Point2 out[2]) {
  const Point2 q1 = Sub(p1, cc.origin), q2 = Sub(p2, cc.origin);
  if (q1.x == q2.x) return 0;
  // A level line (every waterline probe) has slope 0 without a division;
  // the sign of the zero is the division's.
  const double rise = q2.y - q1.y, run = q2.x - q1.x;
  const double s = rise == 0 && !std::isnan(run) ? (std::signbit(rise) != std::signbit(run) ? -0.0 : 0.0)
                                                 : rise / run;
  const double c0 = q1.y - s * q1.x;
  const Point2& A = cc.tangent;
  const Point2& C = cc.chord;
  const Point2 O{0, 0};
  int n = 0;
  auto keep = [&](const Point2& w) { out[n++] = Add(w, cc.origin); };

  switch (cc.kind) {
    case kConicStraight:
    case kConicChord: {
      Point2 x;
      if (C.x == 0) {
        x = {0, c0};
      } else if (!LineIntersect(O, C.y / C.x, q1, s, x)) {
        return 0;
      }
      if (Between(x.x, 0, C.x) && Between(x.y, 0, C.y)) keep(x);
      return n;
    }
    case kConicCorner: {
      Point2 x;
      bool hit = A.x == 0 ? (x = {0, c0}, true) : LineIntersect(O, A.y / A.x, q1, s, x) != 0;
      if (hit && InConicBox(cc, x.x, x.y)) keep(x);
      hit = A.x == C.x ? (x = {A.x, s * A.x + c0}, true)
                       : LineIntersect(A, (C.y - A.y) / (C.x - A.x), q1, s, x) != 0;
      if (hit && InConicBox(cc, x.x, x.y)) keep(x);
      return n;
    }
    case kConicRoot:
    case kConicQuotient: {
      if (ready.ready) return CurveLineCross(cc, ready.edges, s, c0, out);
      TurnEdge edges[3];
      CrossingEdges(A, C, edges);
      return CurveLineCross(cc, edges, s, c0, out);
    }
    default:
      return 0;
  }
}

int SegmentLineCross(const Segment& seg, Point2 p1, Point2 p2, bool turn, const Point2& pivot, Point2 out[2]) {
  constexpr double kQuarterTurn = 1.5707963267948966;
  Segment s = ConicSegment(seg.foreEnd, seg.corner, seg.aftEnd, seg.k);
  if (turn) {
    Point2 pts[5] = {s.foreEnd, s.corner, s.aftEnd, p1, p2};
    RotatePts(pts, pts, pivot, kQuarterTurn);
    s.foreEnd = pts[0];
    s.corner = pts[1];
    s.aftEnd = pts[2];
    p1 = pts[3];
    p2 = pts[4];
  }
  ConicCoeffs cc;
  if (!ConicSetup(s, cc, 0)) return 0;
  const int n = ConicLineCross(cc, p1, p2, out);
  if (turn && n > 0) {
    std::span<Point2> hits(out, static_cast<size_t>(n));
    RotatePts(hits, hits, pivot, -kQuarterTurn);
  }
  return n;
}

ConicGraph ConicGraphOf(const Segment& seg, int axis) {
  ConicGraph g;
  const double K = seg.k;
  if (!(K > 0 && K < 1) || K == 0.5) return g;
  const Point2 F = seg.foreEnd, T = seg.corner, E = seg.aftEnd;
  for (const Point2& p : {F, T, E})
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || p.x == NoVal || p.y == NoVal) return g;
  // ConicSetup moves a corner lying exactly midway in x; a crossing solved
  // in a quarter-turned frame would not see the same move, so such a
  // segment is always solved.
  if (E.x - T.x == T.x - F.x || E.y - T.y == T.y - F.y) return g;
  auto along = [axis](const Point2& p) { return axis == 0 ? p.x : p.y; };
  // The tangent turns from F-T to T-E (or the mirrored pair, for K below
  // 0.5: the same legs swapped); along the axis the curve runs one way when
  // neither leg runs back.
  const double a0 = along(T) - along(F), a1 = along(E) - along(T);
  const double span = along(E) - along(F);
  if (span == 0 || a0 * span < 0 || a1 * span < 0) return g;
  if (!ConicSetup(seg, g.cc, axis) || (g.cc.kind != kConicRoot && g.cc.kind != kConicQuotient)) return g;
  // An end whose leg has (almost) nothing along the axis has its tangent
  // across it: the stretch next to it is left to the solver.
  const double m = std::fabs(span) * 1e-3;
  const double lead0 = std::fabs(a0) < 1e-2 * std::fabs(span) ? m : 0;
  const double lead1 = std::fabs(a1) < 1e-2 * std::fabs(span) ? m : 0;
  if (span > 0) {
    g.lo = along(F) + lead0;
    g.hi = along(E) - lead1;
  } else {
    g.lo = along(E) + lead1;
    g.hi = along(F) - lead0;
  }
  g.ready = g.lo <= g.hi;
  return g;
}

namespace {

// The value at x of the segment's conic with another K factor; NoHit when it
// cannot be prepared.
double ValueWithK(Segment L, double K, double x) {
  L.k = K;
  ConicCoeffs cc;
  if (!ConicSetup(L, cc, 0)) return NoHit;
  return ConicY(cc, x);
}

double ClampK(double K) {
  if (K >= 1) return 0.999999;
  if (K <= 0) return 1e-6;
  return K;
}

// Relative error in y; absolute where the target is 0 (no division by 0).
double Error(double y, double target) {
  const double diff = std::fabs(y - target);
  return target == 0 ? diff : diff / std::fabs(target);
}

}  // namespace

double KThroughPoint(const Segment& segment, const Point2& Q) {
  Segment L = segment;
  if (!Between(L.corner.x, L.foreEnd.x, L.aftEnd.x)) {
    // Turn the corner straight above the point.
    Point2 three[3] = {L.foreEnd, L.corner, L.aftEnd};
    RotatePts(three, three, Q, -DirAngle(L.corner.x - Q.x, L.corner.y - Q.y));
    L.foreEnd = three[0];
    L.corner = three[1];
    L.aftEnd = three[2];
    if (L.aftEnd.x < L.foreEnd.x) std::swap(L.foreEnd, L.aftEnd);
  }
  constexpr double kGood = 1e-5;
  double K0 = 0.75, y0 = ValueWithK(L, K0, Q.x);
  double K1 = 0.85;
  double sum = 0, e = 0;
  int terms = 0;
  for (int i = 1; i <= 9; ++i) {
    const double y1 = ValueWithK(L, K1, Q.x);
    e = Error(y1, Q.y);
    if (e <= kGood) return K1;
    const double K2 = ClampK(Interp(y0, K0, y1, K1, Q.y));
    sum += K2;
    ++terms;
    K0 = K1;
    y0 = y1;
    K1 = K2;
  }
  // The secant did not settle: walk from the mean, reversing and halving.
  double K = sum / terms, step = 0.01, previous = e;
  int reversals = 0;
  for (int guard = 0; reversals < 10 && guard < 100000; ++guard) {
    K = ClampK(K + step);
    e = Error(ValueWithK(L, K, Q.x), Q.y);
    if (e <= kGood || e == previous) return K;
    if (e > previous) {
      step = reversals == 0 ? -step : -step / 2;
      ++reversals;
    }
    previous = e;
  }
  return -1;
}

double FitKFactor(const Segment& segment, std::span<const Point2> points) {
  const Point2 F = segment.foreEnd, E = segment.aftEnd, T = segment.corner;
  const Point2 T2{F.x + E.x - T.x, F.y + E.y - T.y};
  double sumW = 0, sumWK = 0;
  for (const Point2& Q : points) {
    const double K = KThroughPoint(segment, Q);
    if (K < 0) continue;  // no K reaches this point: it carries no weight
    const double s = 2 * (1 - K);
    const Point2 P1 = Add(T, Scale(Sub(F, T), s)), P2 = Add(T, Scale(Sub(E, T), s));
    Point2 X;
    if (!LinesCross(T, T2, P1, P2, X)) continue;
    const double r = Between(Q.x, F.x, X.x) ? Dist2(X, Q) / Dist2(X, F) : Dist2(X, Q) / Dist2(X, E);
    if (!std::isfinite(r)) continue;
    const double w = (1 - r) * (1 - r);
    sumW += w;
    sumWK += w * K;
  }
  return sumW == 0 ? 0 : sumWK / sumW;
}

}  // namespace vx
