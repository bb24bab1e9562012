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

// Crossings of one strip segment (x = BL, y = WL) with the line a-b.
void StripLineCross(const Segment& strip, Point2 a, Point2 b, bool vertical, std::vector<Point2>& out) {
  Segment seg;
  seg.foreEnd = strip.foreEnd;
  seg.corner = strip.corner;
  seg.aftEnd = strip.aftEnd;
  seg.k = strip.k;
  const Point2 pivot{0, 0};
  // A steep line is crossed turned as well: the conic crossing loses
  // precision as the line's slope grows.
  vertical = vertical || std::abs(b.x - a.x) < std::abs(b.y - a.y);
  if (vertical) {
    Point2 pts[5] = {seg.foreEnd, seg.corner, seg.aftEnd, a, b};
    RotatePts(pts, pts, pivot, kQuarterTurn);
    ZeroTiny(pts);
    seg.foreEnd = pts[0];
    seg.corner = pts[1];
    seg.aftEnd = pts[2];
    a = pts[3];
    b = pts[4];
  }
  Point2 hits[2];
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
    RotatePts(found, found, pivot, -kQuarterTurn);
    ZeroTiny(found);
  }
  for (const Point2& h : found)
    if (h.x != NoHit && h.y != NoHit) out.push_back(h);
}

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
  std::vector<Point2> found;
  for (int i = 0; i < parts.count(); ++i) {
    const Body& part = parts.parts[static_cast<size_t>(i)];
    if (!HasCrossSection(part)) continue;  // fillets and panel axes have no section
    StationValues& values = parts.values[static_cast<size_t>(i)];
    CSecFrame& frame = parts.frames[static_cast<size_t>(i)];
    if (GetStationValues(part, fs, values) < 1) continue;
    if (Restring(values, part.lineCount(), part.kind, frame) < 1) return 0;
    for (const Segment& strip : frame.segments) StripLineCross(strip, a, b, vertical, found);
    if (part.symmetric) {
      const double c = PartCentreline(part);
      for (const Segment& strip : frame.segments) {
        Segment m = strip;
        m.foreEnd.x = 2 * c - m.foreEnd.x;
        m.corner.x = 2 * c - m.corner.x;
        m.aftEnd.x = 2 * c - m.aftEnd.x;
        StripLineCross(m, a, b, vertical, found);
      }
    }
  }
  if (found.empty()) return 0;
  size_t pick = 0;
  for (size_t k = 1; k < found.size(); ++k) {
    const double d = Dist2(found[k], b), best = Dist2(found[pick], b);
    if (selector == NearestToEnd ? d < best : d > best) pick = k;
  }
  out = found[pick];
  return static_cast<int>(found.size());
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
