#include "geometry/bodyint.h"

#include <algorithm>
#include <cmath>

#include "geometry/conic.h"
#include "geometry/holdbuf.h"
#include "geometry/plane.h"
#include "geometry/pointlist.h"
#include "model/records.h"
#include "platform/messages.h"

namespace vx {

namespace {

constexpr double kQuarterTurn = 1.5707963267948966;
constexpr double kDegPerRad = 57.29577951308;
// Coordinates this close to 0 after a quarter turn are taken as 0, so that a
// line of constant BL gives the same crossings as a slightly tilted one.
constexpr double kTiny = 1e-10;


void ZeroTiny(std::span<Point2> points) {
  for (Point2& p : points) {
    if (std::abs(p.x) < kTiny) p.x = 0;
    if (std::abs(p.y) < kTiny) p.y = 0;
  }
}

bool HasCrossSection(const Body& part) { return part.kind == BodyKind::Bottom || part.kind == BodyKind::Strips; }

// RotatePts about the origin by a fixed angle, with its cosine and sine
// taken once rather than at every strip.
struct OriginTurn {
  double c, s;
  explicit OriginTurn(double angle) : c(std::cos(angle)), s(std::sin(angle)) {}
  void Apply(std::span<Point2> points) const {
    for (Point2& p : points) p = {0.0 + p.x * c + p.y * s, 0.0 + p.y * c - p.x * s};
  }
};

// Whether the line through a and b passes near enough to the strip to
// cross it. Every crossing StripLineCross keeps lies in the box of the
// strip's ends (straight) or in its working triangle, the ends and the
// working corner, give or take the tolerances of the crossing routines: the
// 1e-6 by which a point may lie beyond a triangle edge (which a thin
// triangle magnifies by its perimeter over its inradius), the 1e-5 by which
// ConicSetup moves a corner lying midway, the quarter turn's rounding and
// the 1e-10 set to 0 after it. A line that misses the box grown well beyond
// all of them crosses nothing there, and the conic need not be prepared.
// Anything not finite, and a triangle too thin to bound, is left to the
// crossing routines.
bool MayCross(const Segment& strip, const Point2& a, const Point2& b) {
  const Point2 F = strip.foreEnd, E = strip.aftEnd;
  const double K = strip.k;
  const bool straight = K == 0 || K == 0.5;
  // The working corner as ConicSetup takes it: the corner, or for a K below
  // 0.5 its mirror about the chord's middle.
  const Point2 T = strip.corner;
  const Point2 W = K > 0.5 ? T : Point2{F.x + E.x - T.x, F.y + E.y - T.y};
  for (double v : {F.x, F.y, E.x, E.y, a.x, a.y, b.x, b.y, K})
    if (!std::isfinite(v)) return true;
  double lox = std::min(F.x, E.x), hix = std::max(F.x, E.x);
  double loy = std::min(F.y, E.y), hiy = std::max(F.y, E.y);
  double margin = 1e-4;
  if (!straight) {
    if (!std::isfinite(W.x) || !std::isfinite(W.y)) return true;
    const Point2 A{W.x - F.x, W.y - F.y}, C{E.x - F.x, E.y - F.y};
    // The sides' lengths taken over both axes bound the perimeter from
    // above and so the inradius (twice the area over it) from below.
    const double perimeter = std::abs(A.x) + std::abs(A.y) + std::abs(C.x) + std::abs(C.y) +
                             std::abs(C.x - A.x) + std::abs(C.y - A.y);
    const double inradius = std::abs(A.x * C.y - A.y * C.x) / perimeter;
    if (!(inradius > 2e-4) || !std::isfinite(perimeter)) return true;
    margin += 4e-6 * (1 + perimeter / (inradius - 1e-4));
    lox = std::min(lox, W.x);
    hix = std::max(hix, W.x);
    loy = std::min(loy, W.y);
    hiy = std::max(hiy, W.y);
  }
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double cx = (lox + hix) / 2, cy = (loy + hiy) / 2;
  const double hx = (hix - lox) / 2 + margin, hy = (hiy - loy) / 2 + margin;
  // The line's side of the box's centre against the box's half reach across
  // the line (both scaled by the line's length).
  const double side = dx * (cy - a.y) - dy * (cx - a.x);
  const double reach = std::abs(dy) * hx + std::abs(dx) * hy;
  return !(std::abs(side) > reach);
}

// Crossings of one strip segment (x = BL, y = WL) with the line a-b, into
// hits; returns their count.
int StripLineCross(const Segment& strip, Point2 a, Point2 b, bool vertical, Point2 hits[2]) {
  if (!MayCross(strip, a, b)) return 0;
  Segment seg;
  seg.foreEnd = strip.foreEnd;
  seg.corner = strip.corner;
  seg.aftEnd = strip.aftEnd;
  seg.k = strip.k;
  static const OriginTurn turn(kQuarterTurn), turnBack(-kQuarterTurn);
  // A steep line is crossed turned as well: the conic crossing loses
  // precision as the line's slope grows.
  vertical = vertical || std::abs(b.x - a.x) < std::abs(b.y - a.y);
  if (vertical) {
    Point2 pts[5] = {seg.foreEnd, seg.corner, seg.aftEnd, a, b};
    turn.Apply(pts);
    ZeroTiny(pts);
    seg.foreEnd = pts[0];
    seg.corner = pts[1];
    seg.aftEnd = pts[2];
    a = pts[3];
    b = pts[4];
  }
  int n = 0;
  if (seg.k == 0 || seg.k == 0.5) {
    Point2 x;
    if (LinesCross(seg.foreEnd, seg.aftEnd, a, b, x) && Between(x.x, seg.foreEnd.x, seg.aftEnd.x) &&
        Between(x.y, seg.foreEnd.y, seg.aftEnd.y))
      hits[n++] = x;
  } else {
    ConicCoeffs cc;
    if (ConicSetup(seg, cc, 0)) n = ConicLineCross(cc, a, b, hits);
  }
  std::span<Point2> found(hits, static_cast<size_t>(n));
  if (vertical && n > 0) {
    turnBack.Apply(found);
    ZeroTiny(found);
  }
  int kept = 0;
  for (const Point2& h : found)
    if (h.x != NoHit && h.y != NoHit) hits[kept++] = h;
  return kept;
}

// The crossings of SecLineInt as they are found: their count and the one
// the selector picks (the first found wins ties).
struct Crossings {
  Point2 end;
  int selector = NearestToEnd;
  int count = 0;
  Point2 pick;
  void Add(std::span<const Point2> hits) {
    for (const Point2& h : hits) {
      if (count == 0) {
        pick = h;
      } else {
        const double d = Dist2(h, end), best = Dist2(pick, end);
        if (selector == NearestToEnd ? d < best : d > best) pick = h;
      }
      ++count;
    }
  }
};

// Smallest fore end and largest aft end of line 0 over the parts; a filed
// end segment contributes its first or last point.
bool BodyFSRange(const SectionParts& parts, double& lo, double& hi) {
  bool any = false;
  for (const Body& part : parts.parts) {
    if (part.lines.empty() || part.lines[0].segments.empty()) continue;
    const Segment& first = part.lines[0].segments.front();
    const Segment& last = part.lines[0].segments.back();
    const double fore = first.IsFiled() ? first.filedPoints.front().x : first.foreEnd.x;
    const double aft = last.IsFiled() ? last.filedPoints.back().x : last.aftEnd.x;
    if (!any) {
      lo = fore;
      hi = aft;
      any = true;
    } else {
      lo = std::min(lo, fore);
      hi = std::max(hi, aft);
    }
  }
  return any;
}

// Narrows [lo, hi] to where the line's coordinate (BL when bl, else WL) lies
// within [cmin, cmax]. False when nothing is left.
bool NarrowTo(const Point3& p1, const Point3& p2, bool bl, bool fixed, double cmin, double cmax, double& lo,
              double& hi) {
  const double c1 = bl ? p1.y : p1.z;
  const double c2 = bl ? p2.y : p2.z;
  if (fixed) return c1 >= cmin && c1 <= cmax;
  const double f1 = Interp(c1, p1.x, c2, p2.x, cmin);
  const double f2 = Interp(c1, p1.x, c2, p2.x, cmax);
  lo = std::max(lo, std::min(f1, f2));
  hi = std::min(hi, std::max(f1, f2));
  return lo <= hi;
}

}  // namespace

double PartCentreline(const Body& part) {
  const size_t line = part.kind == BodyKind::Bottom ? 6 : 0;
  if (part.lines.size() <= line || part.lines[line].segments.empty()) return 0.0;
  return part.lines[line].segments.front().foreEnd.y;
}

double LineXAt(const Point3& p1, const Point3& p2, const Point2& c) {
  if (std::abs(p2.z - p1.z) <= std::abs(p2.y - p1.y)) return Interp(p1.y, p1.x, p2.y, p2.x, c.x);
  return Interp(p1.z, p1.x, p2.z, p2.x, c.y);
}

int SecLineInt(const SectionParts& parts, double fs, const Point2& a, const Point2& b, bool vertical,
               int selector, Point2& out) {
  Crossings found{b, selector, 0, {}};
  Point2 hits[2];
  for (int i = 0; i < parts.count(); ++i) {
    const Body& part = parts.parts[static_cast<size_t>(i)];
    if (!HasCrossSection(part)) continue;  // fillets and panel axes have no section
    StationValues& values = parts.values[static_cast<size_t>(i)];
    CSecFrame& frame = parts.frames[static_cast<size_t>(i)];
    if (GetStationValues(part, fs, values, parts.Ready(i)) < 1) continue;
    if (Restring(values, part.lineCount(), part.kind, frame) < 1) return 0;
    for (const Segment& strip : frame.segments)
      found.Add(std::span(hits, static_cast<size_t>(StripLineCross(strip, a, b, vertical, hits))));
    if (part.symmetric) {
      const double c = PartCentreline(part);
      for (const Segment& strip : frame.segments) {
        Segment m;
        m.foreEnd = {2 * c - strip.foreEnd.x, strip.foreEnd.y};
        m.corner = {2 * c - strip.corner.x, strip.corner.y};
        m.aftEnd = {2 * c - strip.aftEnd.x, strip.aftEnd.y};
        m.k = strip.k;
        found.Add(std::span(hits, static_cast<size_t>(StripLineCross(m, a, b, vertical, hits))));
      }
    }
  }
  if (found.count == 0) return 0;
  out = found.pick;
  return found.count;
}

BodyBracket WholeBodyBracket(const SectionParts& parts) {
  BodyBracket whole;
  whole.ok = BodyFSRange(parts, whole.lo, whole.hi);
  if (whole.ok) SectionExtents(parts, whole.lo, whole.hi, whole.box, 1.3);
  return whole;
}

int LineFSRange(const SectionParts& parts, const Point3& p1, const Point3& p2, bool blFixed, bool wlFixed,
                double bracket[2], double& midBL, const BodyBracket* whole) {
  const BodyBracket own = whole ? BodyBracket{} : WholeBodyBracket(parts);
  if (!whole) whole = &own;
  if (!whole->ok) return 0;
  double lo = whole->lo, hi = whole->hi;
  for (int pass = 0; pass < 2; ++pass) {
    SectionBox box = whole->box;
    if (pass == 1) {
      box = {0, 0, 0, 0};
      SectionExtents(parts, lo, hi, box, 1.3);
    }
    if (pass == 0) midBL = MidVal(box[BoxMinBL], box[BoxMaxBL]);
    double nlo = lo, nhi = hi;
    if (!NarrowTo(p1, p2, true, blFixed, box[BoxMinBL], box[BoxMaxBL], nlo, nhi)) return 0;
    if (!NarrowTo(p1, p2, false, wlFixed, box[BoxBottomWL], box[BoxTopWL], nlo, nhi)) return 0;
    lo = nlo;
    hi = nhi;
  }
  if (p1.x < p2.x) {
    bracket[0] = lo;
    bracket[1] = hi;
  } else {
    bracket[0] = hi;
    bracket[1] = lo;
  }
  return 1;
}

bool LineBodyInt(const SectionParts& parts, const Point3& p1, const Point3& p2, double tol, int selector,
                 Point3& out, const BodyBracket* whole) {
  const bool fsFixed = std::abs(p1.x - p2.x) < tol;
  const bool blFixed = std::abs(p1.y - p2.y) < tol;
  const bool wlFixed = std::abs(p1.z - p2.z) < tol;
  const Point2 a{p1.y, p1.z}, b{p2.y, p2.z};
  auto fallback = [&](double midBL, bool atP1) {
    out.x = atP1 ? p1.x : Interp(p1.y, p1.x, p2.y, p2.x, midBL);
    out.y = midBL;
    out.z = Interp(p1.y, p1.z, p2.y, p2.z, midBL);
    return false;
  };
  Point2 c;
  if (fsFixed) {
    if (SecLineInt(parts, p1.x, a, b, blFixed, selector, c) > 0) {
      out = {p1.x, c.x, c.y};
      return true;
    }
    const SectionBox box = whole ? whole->box : WholeBodyBracket(parts).box;
    return fallback(MidVal(box[BoxMinBL], box[BoxMaxBL]), true);
  }
  double range[2];
  double midBL = 0;
  if (!LineFSRange(parts, p1, p2, blFixed, wlFixed, range, midBL, whole)) return fallback(midBL, false);

  double e[2] = {range[0], range[1]};
  double f[2] = {0, 0};
  int retries[2] = {0, 0};
  auto done = [&]() {
    out = {LineXAt(p1, p2, c), c.x, c.y};
    return true;
  };
  // Both ends must lie on a section; an end that does not is moved inward by
  // a tenth of the bracket at a time, and then both are evaluated again.
  for (int k = 0; k < 2;) {
    bool moved = false;
    while (SecLineInt(parts, e[k], a, b, blFixed, selector, c) == 0) {
      if (retries[k] == 9) return fallback(midBL, false);
      e[k] += (e[1 - k] - e[k]) / 10;
      ++retries[k];
      moved = true;
    }
    if (moved && k == 1) {
      k = 0;
      continue;
    }
    f[k] = LineXAt(p1, p2, c) - e[k];
    if (std::abs(f[k]) < tol) return done();
    ++k;
  }
  const double lo = std::min(range[0], range[1]), hi = std::max(range[0], range[1]);
  for (int it = 0; it < 100; ++it) {
    const double x = std::clamp(Interp(f[0], e[0], f[1], e[1], 0.0), lo, hi);
    const int k = std::abs(e[0] - x) > std::abs(e[1] - x) ? 0 : 1;
    if (SecLineInt(parts, x, a, b, blFixed, selector, c) == 0) return fallback(midBL, false);
    e[k] = x;
    f[k] = LineXAt(p1, p2, c) - x;
    if (std::abs(f[k]) < tol) return done();
  }
  return fallback(midBL, false);
}

int CurvedSection(const SectionParts& parts, std::vector<Point3>& list1, std::vector<Point3>& list2,
                  int capacity, std::span<const double> constants, const SectionBox& box,
                  const PlaneSpec& plane) {
  if (!parts.SetSymmetric() || parts.count() == 0) return 0;
  const double inc = constants[ConstSlot::Increment];
  const double tol = constants[ConstSlot::Tolerance];
  const double a = plane.aboutY;
  const bool vertical = a == 90;
  // The working radii; the constants keep what the user entered so that a
  // replay cuts the same cylinder.
  double rx = constants[ConstSlot::ObliqueXRadius];
  if (!vertical) {
    const double s = std::abs(std::cos((90 - a) / kDegPerRad));
    // An axis lying flat has no cut of this kind (the division would not end).
    if (s < 1e-9) {
      ShowMessage("Curved section: the cylinder axis must not be horizontal");
      return 0;
    }
    rx /= s;
  }
  const double ry = constants[ConstSlot::ObliqueYRadius] != 0 ? constants[ConstSlot::ObliqueYRadius] : rx;
  const double r2 = ry * ry;
  if (!(inc > 0) || !(r2 > 0) || !std::isfinite(rx)) return 0;

  const double c = PartCentreline(parts.parts[0]);
  const double top = box[BoxTopWL], bottom = box[BoxBottomWL];
  double d = 0, fs0 = plane.origin.x;
  if (!vertical) {
    const double t = std::tan(-a / kDegPerRad);
    d = (top - bottom) / t;
    fs0 = (top - plane.origin.z) / t + plane.origin.x;
  }
  auto lineAt = [&](double o, double bl, Point3& q1, Point3& q2) {
    const double x = fs0 - rx + rx * std::sqrt(std::max(0.0, 1 - o * o / r2));
    q1 = {x, bl, top};
    q2 = {x - d, bl, bottom};
  };

  HoldBuffer hold;
  if (HoldMode == 1 && BeginHold(hold) != 1) return 0;
  if (HoldMode == 0) {
    if (list1.size() < static_cast<size_t>(capacity)) list1.resize(static_cast<size_t>(capacity));
    if (list2.size() < static_cast<size_t>(capacity)) list2.resize(static_cast<size_t>(capacity));
  }
  int pairs = 0;
  auto store = [&](const Point3& p) {
    const Point3 m{p.x, 2 * c - p.y, p.z};
    const size_t i = static_cast<size_t>(pairs);
    HoldPair(hold, HoldMode == 0 ? &list1[i] : nullptr, HoldMode == 0 ? &list2[i] : nullptr, p, m);
    ++pairs;
  };

  // Over the top, from the centreline outward.
  double o = 0, last = -inc;
  Point3 q1, q2, p;
  for (int step = 0; pairs < capacity; ++step) {
    o = step * inc;
    lineAt(o, step == 0 ? plane.origin.y : c + o, q1, q2);
    if (!LineBodyInt(parts, q1, q2, tol, FarthestFromEnd, p)) break;
    store(p);
    last = o;
    const double next = o + inc;
    if (next * next / r2 >= 1) break;
  }
  // Back over the bottom to the centreline.
  o = last;
  while (pairs < capacity && o * o / r2 < 1) {
    lineAt(o, c + o, q1, q2);
    if (!LineBodyInt(parts, q2, q1, tol, FarthestFromEnd, p)) break;
    if (std::abs(o) < inc / 10) {
      p.y = c;
      store(p);
      break;
    }
    store(p);
    o -= inc;
    if (std::abs(o) < inc / 10) o = 0;
  }
  if (HoldMode == 1 && EndHold(hold) < 0) return 0;
  return pairs;
}

}  // namespace vx
