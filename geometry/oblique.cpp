#include "geometry/oblique.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "geometry/bodyint.h"
#include "geometry/conic.h"
#include "geometry/crossing.h"
#include "geometry/curves.h"
#include "geometry/forcenod.h"
#include "geometry/holdbuf.h"
#include "geometry/moldline.h"
#include "geometry/nodes.h"
#include "geometry/plane.h"
#include "geometry/pointlist.h"
#include "geometry/seclist.h"
#include "model/records.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegPerRad = 57.29577951308;
// The steps of an oblique walk between two pumps of the message queue: a
// step is cheap, a pump is not.
constexpr long kStepsPerPump = 64;

// Range tests of crossings found after a quarter turn and back allow for the
// rounding of the turn.
bool Within(double x, double a, double b) {
  const double slack = 1e-9 * (1 + std::max(std::abs(a), std::abs(b)));
  return x >= std::min(a, b) - slack && x <= std::max(a, b) + slack;
}

bool HasCrossSection(const Body& part) { return part.kind == BodyKind::Bottom || part.kind == BodyKind::Strips; }

void RefuseVertical() {
  std::fputc(7, stdout);
  std::fflush(stdout);
  ShowMessage("Use 'Normal section' for vertical sections");
}

// The line ObEndPoint crosses for one part: the side-view outline line, or
// the MB line turned into buttlines on one side of the POS line.
bool EndPointLine(const Body& part, bool blTrace, int which, std::vector<Segment>& out) {
  if (blTrace) {
    if (part.kind != BodyKind::Bottom || part.lines.size() < 7) return false;
    const double pos = PartCentreline(part);
    const double sign = which == 2 ? 1.0 : -1.0;
    out = part.lines[3].segments;
    auto turn = [&](double& y) {
      if (y != NoVal) y = pos + sign * y;
    };
    for (Segment& s : out) {
      turn(s.foreEnd.y);
      turn(s.aftEnd.y);
      turn(s.corner.y);
      // Filed points are MB values like the others and are turned alike.
      for (Point2& p : s.filedPoints) turn(p.y);
    }
    return true;
  }
  size_t line;
  if (part.kind == BodyKind::Bottom)
    line = which == 0 ? 0 : 2;
  else
    line = which == 0 ? 1 : part.lines.size() - 1;
  if (part.lines.size() <= line) return false;
  out = part.lines[line].segments;
  return true;
}


// Whether the point of the plane's trace at `fs` lies inside the parts'
// section there: its value (a WL in the side view, a BL in the top view)
// within the section's extents.
bool TraceInSection(const SectionParts& parts, double fs, double value, bool sideView) {
  SectionBox box{};
  ExtentParts which;
  if (SegmentFrame(parts, fs, box, which) == 0) return false;
  return sideView ? value >= box[BoxBottomWL] && value <= box[BoxTopWL]
                  : value >= box[BoxMinBL] && value <= box[BoxMaxBL];
}

// The stretch of FS over which the straight trace a-b ((FS, value) points)
// meets the body: the first and the last station inside a section, found by
// sampling the part of a-b inside the body's FS range and refined by
// halving towards the neighbouring outside sample. False when the trace
// meets no section.
bool MeetingStretch(const SectionParts& parts, const Point2& a, const Point2& b, bool sideView, double& first,
                    double& last) {
  double bodyLo = 0, bodyHi = 0;
  if (!PartsFsRange(parts.parts, bodyLo, bodyHi) || a.x == b.x) return false;
  const double lo = std::max(std::min(a.x, b.x), bodyLo), hi = std::min(std::max(a.x, b.x), bodyHi);
  if (!(lo <= hi)) return false;
  auto valueAt = [&](double fs) { return a.y + (b.y - a.y) * (fs - a.x) / (b.x - a.x); };
  auto inside = [&](double fs) { return TraceInSection(parts, fs, valueAt(fs), sideView); };
  constexpr int kSamples = 200;
  auto station = [&](int i) { return i == kSamples ? hi : lo + (hi - lo) * i / kSamples; };
  // Only the first and the last inside sample count: each is sought from
  // its own end, so a trace that runs mostly inside samples only its ends.
  int firstIn = 0;
  while (firstIn <= kSamples && !inside(station(firstIn))) ++firstIn;
  if (firstIn > kSamples) return false;
  int lastIn = kSamples;
  while (lastIn > firstIn && !inside(station(lastIn))) --lastIn;
  // Halves the step between an inside and an outside station; the inside
  // end is kept, so that every station has a section.
  auto refine = [&](double in, double out) {
    for (int k = 0; k < 60; ++k) {
      const double mid = MidVal(in, out);
      if (mid == in || mid == out) break;
      (inside(mid) ? in : out) = mid;
    }
    return in;
  };
  first = firstIn > 0 ? refine(station(firstIn), station(firstIn - 1)) : station(firstIn);
  last = lastIn < kSamples ? refine(station(lastIn), station(lastIn + 1)) : station(lastIn);
  // The outermost node lines meet the plane at the stretch's very ends:
  // widened a little (within the body) so that rounding cannot put those
  // crossings outside the stations.
  const double pad = 1e-4 * (last - first);
  first = std::max(lo, first - pad);
  last = std::min(hi, last + pad);
  return true;
}

// SectionCrossing at `value` for two queries, the crossings collected once:
// the two picks are those two SectionCrossing calls give.
void CrossingPair(const SectionParts& parts, double value, int code, const CrossingQuery& first,
                  const CrossingQuery& second, double& a, double& b) {
  thread_local std::vector<double> found;
  const int n = CollectCrossings(parts, value, code, found);
  const auto pick = [&](const CrossingQuery& q) {
    return n == 0 ? NoHit : n == 1 ? found[0] : SelectCrossing(found, value, code, q);
  };
  a = pick(first);
  b = pick(second);
}

// The cut's two points where the trace crosses line `which` of part i at
// e (ObEndPoint): e itself on both sides, but where that line bounds a flat
// face of a Bottom part (the half's K is 1, a square corner) the plane
// meets the face along its edge at that station, and the two points are
// the edge's ends: p1 the larger BL (WL trace) or WL (BL trace), p2 the
// smaller.
void EndPair(const SectionParts& parts, int i, bool blTrace, int which, const Point3& e, Point3& p1, Point3& p2) {
  p1 = p2 = e;
  const Body& part = parts.parts[static_cast<size_t>(i)];
  if (part.kind != BodyKind::Bottom || parts.ThroughFrame(i)) return;
  StationValues v;
  if (GetStationValues(part, e.x, v) == 0 || v.size() < 7 || v[0] == NoHit) return;
  if (blTrace) {
    if (v[5] == 1) p1.z = v[2];
    if (v[4] == 1) p2.z = v[0];
    return;
  }
  if (v[which == 0 ? 4 : 5] != 1) return;
  if (parts.UsesStarboard(i)) p1.y = v[6] + v[3];
  if (parts.UsesPort(i)) p2.y = v[6] - v[3];
}

// The value of a flat face, or of a top that is a line, within `band` of
// `level`: a straight outline line that runs level (its two ends' values
// alike as the data gives them) at that value. For a WL plane the bottom and
// top outline lines, for a BL plane the maximum buttline on each side used;
// `level` itself when none is near.
double FaceLevelNear(const SectionParts& parts, bool blTrace, double level, double band) {
  std::vector<Segment> line;
  for (int i = 0; i < parts.count(); ++i) {
    const Body& part = parts.parts[static_cast<size_t>(i)];
    if (!HasCrossSection(part)) continue;
    const int lines[2] = {blTrace ? 2 : 0, blTrace ? 3 : 1};
    for (const int which : lines) {
      if (which == 2 && !parts.UsesStarboard(i)) continue;
      if (which == 3 && !parts.UsesPort(i)) continue;
      if (!EndPointLine(part, blTrace, which, line)) continue;
      for (const Segment& seg : line) {
        if (seg.IsFiled() || seg.k != 0 || seg.foreEnd.y != seg.aftEnd.y || seg.foreEnd.y == NoVal) continue;
        if (std::fabs(level - seg.foreEnd.y) <= band) return seg.foreEnd.y;
      }
    }
  }
  return level;
}

}  // namespace

ObliqueKind ObliqueKindOf(std::span<const int> options) {
  if (options[OptionSlot::CantAboutBl]) return ObliqueYCant;
  if (options[OptionSlot::CantAboutWl]) return ObliqueZCant;
  if (options[OptionSlot::PlaneKind0]) return ObliqueKind0;
  if (options[OptionSlot::BothCants]) return ObliqueBoth;
  return ObliqueNone;
}

double FoldAngle(double a) {
  if (!std::isfinite(a)) return a;
  while (a > kPi / 2) a -= kPi;
  while (a < -kPi / 2) a += kPi;
  return a;
}

int ObCurInt(std::span<const Point2> curve, const Point2& a, const Point2& b, Point2& out) {
  if (curve.empty()) return 0;
  std::vector<Point2> work(curve.begin(), curve.end());
  double theta = 0;
  if (a.x != b.x) {
    theta = DirAngle(b.x - a.x, b.y - a.y);
    RotatePts(work, work, a, -theta);
  }
  // Monotonic in x, in the direction of the first two points.
  bool monotonic = true;
  if (work.size() >= 2 && work[1].x != work[0].x) {
    const bool up = work[1].x > work[0].x;
    for (size_t i = 1; i < work.size() && monotonic; ++i)
      monotonic = up ? work[i].x > work[i - 1].x : work[i].x < work[i - 1].x;
  }
  double y = 0;
  if (monotonic) {
    if (!Curint(work, a.x, y)) return 0;
  } else {
    double lo = work[0].y, hi = work[0].y;
    for (const Point2& p : work) {
      lo = std::min(lo, p.y);
      hi = std::max(hi, p.y);
    }
    const double margin = (hi - lo) / 100;
    const Point2 cut[2] = {{a.x, lo - margin}, {a.x, hi + margin}};
    Point2 hit[1];
    if (PolyIntersect(work, cut, 0.0001, hit) < 1) return 0;
    y = hit[0].y;
  }
  Point2 p[1] = {{a.x, y}};
  if (theta != 0) RotatePts(p, p, a, theta);
  out = p[0];
  return 1;
}

namespace {
// The distance of e from the step p-q.
double DistanceToStep(const Point2& e, const Point2& p, const Point2& q) {
  const double dx = q.x - p.x, dy = q.y - p.y;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((e.x - p.x) * dx + (e.y - p.y) * dy) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return Dist2(e, {p.x + t * dx, p.y + t * dy});
}
}  // namespace

int LineStepCross(std::span<const Segment> segments, const Point2& p, const Point2& q, int max, double tolerance,
                  std::vector<Point2>& out) {
  int found = 0;
  for (const Segment& seg : segments) {
    if (found >= max) break;
    const int before = found;
    // A step that only touches a segment at one of its ends (a line
    // tangent there, or running along a straight piece up to it) meets
    // the segment at that end when it passes within the tolerance of it:
    // whether the solved crossing exists rests on the last bit.
    const auto touchAtEnd = [&](const Point2& fore, const Point2& aft) {
      if (found != before || found >= max || !(tolerance > 0)) return;
      for (const Point2& e : {fore, aft}) {
        if (DistanceToStep(e, p, q) <= tolerance) {
          out.push_back(e);
          ++found;
          return;
        }
      }
    };
    if (seg.IsFiled()) {
      Point2 x;
      if (ObCurInt(seg.filedPoints, p, q, x)) {
        out.push_back(x);
        ++found;
      }
      if (!seg.filedPoints.empty()) touchAtEnd(seg.filedPoints.front(), seg.filedPoints.back());
    } else if (seg.k == 0) {
      Point2 x;
      if (LinesCross(seg.foreEnd, seg.aftEnd, p, q, x) && Within(x.x, seg.foreEnd.x, seg.aftEnd.x) &&
          Within(x.y, seg.foreEnd.y, seg.aftEnd.y) && Within(x.x, p.x, q.x) && Within(x.y, p.y, q.y)) {
        out.push_back(x);
        ++found;
      }
      touchAtEnd(seg.foreEnd, seg.aftEnd);
    } else {
      Point2 hits[2];
      const int n = SegmentLineCross(seg, p, q, p.x == q.x, p, hits);
      std::span<Point2> h(hits, static_cast<size_t>(std::max(n, 0)));
      for (const Point2& x : h) {
        if (found >= max) break;
        if (x.x == NoHit || x.y == NoHit) continue;
        if (Within(x.x, p.x, q.x) && Within(x.y, p.y, q.y)) {
          out.push_back(x);
          ++found;
        }
      }
      touchAtEnd(seg.foreEnd, seg.aftEnd);
    }
  }
  return found;
}

int ObEndPoint(const SectionParts& parts, const Point2& p, const Point2& q, bool blTrace, int which,
               double tolerance, Point3& out) {
  if (blTrace && AnyStripsBody(parts.parts, parts.count())) return -1;
  double best = Dist2(p, q);
  int bestPart = -1;
  Point2 bestHit;
  std::vector<Segment> line;
  std::vector<Point2> hits;
  for (int i = 0; i < parts.count(); ++i) {
    const Body& part = parts.parts[static_cast<size_t>(i)];
    if (!HasCrossSection(part) || part.lines.empty() || part.lines[0].segments.empty()) continue;
    if (which == 2 && !parts.UsesStarboard(i)) continue;
    if (which == 3 && !parts.UsesPort(i)) continue;
    const double start = part.lines[0].segments.front().foreEnd.x;
    const double lastFore = part.lines[0].segments.back().foreEnd.x;
    // The same test, mirrored, for a part given aft to fore.
    const bool descending = part.lines[0].segments.back().aftEnd.x < start;
    if (descending ? !(start >= p.x || start >= q.x) : !(start <= p.x || start <= q.x)) continue;
    if (descending ? !(p.x >= lastFore || lastFore >= q.x) : !(p.x <= lastFore || lastFore <= q.x))
      continue;
    if (!EndPointLine(part, blTrace, which, line)) continue;
    hits.clear();
    LineStepCross(line, p, q, 2 * static_cast<int>(line.size()), tolerance, hits);
    for (const Point2& h : hits) {
      const double d = Dist2(p, h);
      if (d < best) {
        best = d;
        bestPart = i;
        bestHit = h;
      }
    }
  }
  if (bestPart < 0) return -1;
  const Body& part = parts.parts[static_cast<size_t>(bestPart)];
  // A crossing taken within a rounding of the line's fore or aft end (a
  // level plane along a face that ends there) may lie that rounding off the
  // body: it is the end, where the part has its values.
  if (double fore = 0, aft = 0; LineEnds(part, fore, aft)) bestHit.x = std::clamp(bestHit.x, std::min(fore, aft), std::max(fore, aft));
  if (blTrace) {
    double ww = NoVal;
    BodyLineAt(part, 1, bestHit.x, ww);
    out = {bestHit.x, bestHit.y, ww};
  } else {
    out = {bestHit.x, PartCentreline(part), bestHit.y};
  }
  return bestPart;
}

void ObPlaneLine(double fs, double v, bool mainIsA, double t, const SectionBox& box, const PlaneSpec& plane,
                 Point3& p1, Point3& p2, int side) {
  if (mainIsA) {
    const double bound = side == 1 ? box[BoxMaxBL] : box[BoxMinBL];
    p1 = {fs, MidVal(box[BoxMinBL], box[BoxMaxBL]), v};
    p2 = {fs + (bound - plane.origin.y) / t, bound, v};
  } else {
    const double bound = side == 1 ? box[BoxTopWL] : box[BoxBottomWL];
    p1 = {fs, v, MidVal(box[BoxBottomWL], box[BoxTopWL])};
    p2 = {fs + (plane.origin.z - bound) / t, v, bound};
  }
}

namespace {
int ObWalk(std::vector<Point3>& list1, std::vector<Point3>& list2, int capacity, std::span<const double> constants,
           std::span<const int> options, SectionBox& box, const PlaneSpec& plane, const SectionParts& parts);
}  // namespace

int ObSection(std::vector<Point3>& list1, std::vector<Point3>& list2, int capacity,
              std::span<const double> constants, std::span<const int> options, SectionBox& box,
              const PlaneSpec& plane, const SectionParts& parts, bool atFace) {
  const SectionBox extents = box;
  const ObliqueKind kind = ObliqueKindOf(options);
  const bool wl = kind == ObliqueYCant;
  // A level plane within a rounding of a flat face (or of a top that is a
  // line) lies in it. A rounding inside, it would meet the curves that leave
  // the face tangent to it far off the face's ends (the rounding grows to
  // its square root there), and those ends would stand as rows of their own
  // beside the face's; a rounding outside it would miss the body.
  PlaneSpec onFace = plane;
  if ((kind == ObliqueYCant || kind == ObliqueZCant) && (wl ? plane.aboutY : plane.aboutZ) == 0) {
    double& v = wl ? onFace.origin.z : onFace.origin.y;
    v = FaceLevelNear(parts, !wl, v, StepBand(0.0, constants[ConstSlot::Increment], v));
  }
  const int got = ObWalk(list1, list2, capacity, constants, options, box, onFace, parts);
  if (got != 0 || !atFace || (kind != ObliqueYCant && kind != ObliqueZCant) || (wl ? plane.aboutY : plane.aboutZ) != 0 ||
      StopRequested())
    return got;
  // A level plane (no cant) that misses the body, but lies beyond its top,
  // bottom or side by no more than the band the Tolerance gives (at most a
  // quarter of Increment), lies in its face or touches it: the cut is the
  // one at the extreme, bracketed between the level toward the body's
  // middle by the band, which cuts, and the plane's own, which does not.
  const double level = wl ? plane.origin.z : plane.origin.y;
  const double middle = wl ? MidVal(extents[BoxBottomWL], extents[BoxTopWL]) : MidVal(extents[BoxMinBL], extents[BoxMaxBL]);
  const double band = StepBand(constants[ConstSlot::Tolerance], constants[ConstSlot::Increment], level);
  if (level == middle || !(band > 0)) return 0;
  PlaneSpec at = plane;
  double& v = wl ? at.origin.z : at.origin.y;
  double in = level + std::copysign(band, middle - level), out = level;
  const auto cut = [&](double value) {
    v = value;
    box = extents;
    return ObWalk(list1, list2, capacity, constants, options, box, at, parts);
  };
  if (cut(in) == 0) return 0;
  for (int k = 0; k < 64; ++k) {
    const double mid = in + (out - in) / 2;
    if (mid == in || mid == out) break;
    (cut(mid) == 0 ? out : in) = mid;
  }
  return cut(in);
}

namespace {
int ObWalk(std::vector<Point3>& list1, std::vector<Point3>& list2, int capacity, std::span<const double> constants,
           std::span<const int> options, SectionBox& box, const PlaneSpec& plane, const SectionParts& parts) {
  const ObliqueKind kind = ObliqueKindOf(options);
  // Kind 0 defines no step along the trace; a walk would never advance.
  if (kind == ObliqueNone || kind == ObliqueKind0) {
    ShowMessage("Unhandled cant(s)");
    return 0;
  }
  if ((kind == ObliqueYCant && plane.aboutY == 90) || (kind == ObliqueZCant && plane.aboutZ == 90)) {
    RefuseVertical();
    return 0;
  }
  const bool usesA = kind != ObliqueZCant, usesB = kind != ObliqueYCant;
  if ((usesA && plane.aboutY == AngleNotGiven) || (usesB && plane.aboutZ == AngleNotGiven)) {
    ShowMessage("Unhandled cant(s)");
    return 0;
  }
  const double a = FoldAngle(plane.aboutY / kDegPerRad);
  const double b = FoldAngle(plane.aboutZ / kDegPerRad);
  // With both cants each angle divides the trace; a cant of 0 is a plane of
  // one cant only.
  if (kind == ObliqueBoth && (std::tan(a) == 0 || std::tan(b) == 0)) {
    ShowMessage("Unhandled cant(s)");
    return 0;
  }
  const bool mainIsA = kind == ObliqueYCant || (kind == ObliqueBoth && a <= b);
  const double m = mainIsA ? a : b;
  // A folded angle of -90 degrees is a station plane too: no step in FS.
  if (std::abs(std::cos(m)) < 1e-9) {
    RefuseVertical();
    return 0;
  }
  const double inc = constants[ConstSlot::Increment];
  if (!(inc > 0) || capacity < 2) return 0;
  const bool wlTrace = mainIsA;
  const double dv = std::abs(std::sin(m)) * inc;
  double dfs = std::cos(m) * inc;
  if (wlTrace ? m > 0 : m < 0) dfs = -dfs;
  const double fsLo = std::max(constants[ConstSlot::RangeFore], constants[ConstSlot::Start]);
  const double fsHi = std::min(constants[ConstSlot::RangeAft], constants[ConstSlot::Stop]);
  const double x0 = plane.origin.x, y0 = plane.origin.y, z0 = plane.origin.z;

  double fs = 0, v = 0;
  if (m == 0 && kind != ObliqueBoth) {
    fs = fsLo;
    v = kind == ObliqueYCant ? z0 : y0;
  } else if (kind == ObliqueYCant) {
    const double ta = std::tan(a);
    v = box[BoxBottomWL];
    fs = x0 + (z0 - v) / ta;
    if (fs < fsLo) {
      v += (fs - fsLo) * ta;
      fs = fsLo;
    } else if (fs > fsHi) {
      v += (fs - fsHi) * ta;
      fs = fsHi;
    }
  } else if (kind == ObliqueZCant) {
    const double tb = std::tan(b);
    v = box[BoxMinBL];
    fs = x0 - (y0 - v) / tb;
    if (fs < fsLo) {
      v += (fsLo - fs) * tb;
      fs = fsLo;
    } else if (fs > fsHi) {
      v += (fsHi - fs) * tb;
      fs = fsHi;
    }
  } else {
    double d;
    if (mainIsA) {
      d = (z0 - box[BoxBottomWL]) / std::tan(a);
      fs = x0 + d;
      v = box[BoxBottomWL];
    } else {
      d = (y0 - box[BoxMinBL]) / std::tan(b);
      fs = x0 - d;
      v = box[BoxMinBL];
    }
    fs = std::clamp(fs, std::min(fsLo + d, fsHi + d), std::max(fsLo + d, fsHi + d));
  }
  const double tOther = kind == ObliqueBoth ? std::tan(mainIsA ? b : a) : 0.0;
  const double tol = constants[ConstSlot::Tolerance];

  HoldBuffer hold;
  if (HoldMode == 1 && BeginHold(hold) != 1) return 0;
  hold.sidesMayEndApart = true;
  if (HoldMode == 0) {
    list1.assign(static_cast<size_t>(capacity), Point3{});
    list2.assign(static_cast<size_t>(capacity), Point3{});
  }
  int pairs = 0;
  // A pair equal to the one before it, within a rounding, adds nothing: a
  // point of the body met twice (an end point at a station the walk has
  // cut) is stored once.
  Point3 last1{}, last2{};
  auto store = [&](const Point3& p1, const Point3& p2) {
    // Within a rounding: a sliver's tip met a rounding from the station cut
    // before it is that station's point.
    const auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-9 * (1 + std::fabs(a) + std::fabs(b)); };
    const auto same = [&near](const Point3& a, const Point3& b) { return near(a.x, b.x) && near(a.y, b.y) && near(a.z, b.z); };
    if (pairs > 0 && same(p1, last1) && same(p2, last2)) return;
    const size_t i = static_cast<size_t>(pairs);
    HoldPair(hold, HoldMode == 0 ? &list1[i] : nullptr, HoldMode == 0 ? &list2[i] : nullptr, p1, p2);
    last1 = p1;
    last2 = p2;
    ++pairs;
  };
  // A level plane (no cant) walks the station window from its fore end by
  // Increment: its last station is the window's aft end, also where the
  // steps do not land on it (a station within the band of that end, or
  // beyond it, is that end), so that a flat aft end, and a plane that
  // meets the body only there, is cut.
  const bool level = m == 0 && kind != ObliqueBoth;
  const double endBand = StepBand(constants[ConstSlot::Tolerance], inc, fsHi);
  double prevFs = fs;
  auto advance = [&]() {
    prevFs = fs;
    fs += dfs;
    v += dv;
    if (level && prevFs < fsHi && fs > fsHi - endBand) fs = fsHi;
  };
  auto inSection = [&]() {
    ExtentParts which;
    if (SegmentFrame(parts, fs, box, which) == 0) return false;
    return kind == ObliqueYCant ? (v >= box[BoxBottomWL] && v <= box[BoxTopWL])
                                : (v >= box[BoxMinBL] && v <= box[BoxMaxBL]);
  };
  auto abandon = [&]() {
    if (HoldMode == 1) AbandonHold(hold);
    list1.clear();
    list2.clear();
    return 0;
  };

  // The crossings of one step of a Y or Z cant: the largest and the smallest
  // BL (Y cant) or WL (Z cant) at the trace point, when the point lies in
  // the station window and inside a section that the probe line crosses.
  const int code = kind == ObliqueYCant ? CrossAtWL : CrossAtBL;
  const CrossingQuery largeQuery{0, 0, 0, kind == ObliqueYCant ? 2 : 1};
  const CrossingQuery smallQuery{0, 0, 0, kind == ObliqueYCant ? 3 : 0};
  auto cutAt = [&](double f, double value, double& large, double& small) {
    if (!(f >= fsLo && f <= fsHi)) return false;
    SectionBox at{};
    ExtentParts which;
    if (SegmentFrame(parts, f, at, which) == 0) return false;
    if (kind == ObliqueYCant ? !(value >= at[BoxBottomWL] && value <= at[BoxTopWL])
                             : !(value >= at[BoxMinBL] && value <= at[BoxMaxBL]))
      return false;
    CrossingPair(parts, value, code, largeQuery, smallQuery, large, small);
    return large != NoHit && small != NoHit;
  };
  auto storeCut = [&](double f, double value, double large, double small) {
    // Sides within a rounding of each other are one point: the plane
    // touches the body there (a top that is a line or a point).
    if (large != small && std::fabs(large - small) <= 1e-9 * (1 + std::fabs(large) + std::fabs(small)))
      large = small = MidVal(large, small);
    if (kind == ObliqueYCant)
      store({f, large, value}, {f, small, value});
    else
      store({f, value, large}, {f, value, small});
  };
  // Where the cut meets the body's edge between a step point that is cut
  // (in) and one that is not (out): the step is halved until the two are
  // within rounding of each other and the crossings of the last point cut
  // are stored. Without it a cut whose end points cannot be had from the
  // body's outline lines stops up to a step short of the edge.
  auto storeEdge = [&](Point2 in, Point2 out) {
    double large = 0, small = 0;
    if (!cutAt(in.x, in.y, large, small)) return false;
    for (int k = 0; k < 60; ++k) {
      const Point2 mid{MidVal(in.x, out.x), MidVal(in.y, out.y)};
      if ((mid.x == in.x && mid.y == in.y) || (mid.x == out.x && mid.y == out.y)) break;
      double l = 0, sm = 0;
      if (cutAt(mid.x, mid.y, l, sm)) {
        in = mid;
        large = l;
        small = sm;
      } else {
        out = mid;
      }
    }
    storeCut(in.x, in.y, large, small);
    return true;
  };

  // Messages are pumped every so many steps of the walk: Esc, or the
  // application quitting, abandons the cut.
  BusyScope busy;
  long walked = 0;
  const auto stopped = [&walked] { return ++walked % kStepsPerPump == 0 && StopRequested(); };

  const bool endPoints = kind != ObliqueBoth && !(kind == ObliqueZCant && AnyStripsBody(parts.parts, parts.count()));
  const bool blTrace = kind == ObliqueZCant;
  // The step before the current station: for a level plane the station
  // walked before it (the last step may be short of Increment).
  const auto prevPoint = [&]() { return level ? Point2{prevFs, v} : Point2{fs - dfs, v - dv}; };
  // Where the step prev-cur crosses line `first` of a part, else line
  // `second`: the pair of EndPair there; false when it crosses neither.
  auto endCross = [&](const Point2& prev, const Point2& cur, int first, int second, Point3& p1, Point3& p2) {
    Point3 e;
    int which = first;
    int part = ObEndPoint(parts, prev, cur, blTrace, first, tol, e);
    if (part < 0) part = ObEndPoint(parts, prev, cur, blTrace, which = second, tol, e);
    if (part < 0) return false;
    EndPair(parts, part, blTrace, which, e, p1, p2);
    return true;
  };
  // Along the trace until the body is reached.
  const long searchLimit = 10L * capacity + 1000;
  long step = 0;
  for (;; ++step) {
    if (fs < fsLo || fs > fsHi || step > searchLimit || stopped()) return abandon();
    bool reached;
    if (kind == ObliqueBoth) {
      Point3 p1, p2, hit;
      ObPlaneLine(fs, v, mainIsA, tOther, box, plane, p1, p2, 1);
      reached = LineBodyInt(parts, p1, p2, tol, NearestToEnd, hit);
    } else {
      ExtentParts which;
      reached = SegmentFrame(parts, fs, box, which) == 0 ||
                (kind == ObliqueYCant ? (v >= box[BoxBottomWL] && v <= box[BoxTopWL])
                                      : (v >= box[BoxMinBL] && v <= box[BoxMaxBL]));
      // A level plane that meets the body between two stations only (a top
      // that is a point, or a touch narrower than a step) crosses its
      // outline line within the step.
      if (!reached && level && endPoints && step > 0) {
        Point3 p1, p2;
        reached = kind == ObliqueYCant ? endCross(prevPoint(), Point2{fs, v}, 0, 1, p1, p2)
                                       : endCross(prevPoint(), Point2{fs, v}, 3, 2, p1, p2);
      }
    }
    if (reached) break;
    advance();
  }

  auto endPoint = [&](int first, int second) {
    Point3 p1, p2;
    if (!endCross(prevPoint(), Point2{fs, v}, first, second, p1, p2)) return false;
    store(p1, p2);
    prevFs = p1.x;
    fs = p1.x + dfs;
    v = (blTrace ? p1.y : p1.z) + dv;
    if (level && prevFs < fsHi && fs > fsHi - endBand) fs = fsHi;
    return true;
  };
  // A level plane that cuts the window's first station begins there: the
  // plane meets the fore end along a chord of its section, not at a point
  // of the outline lines.
  bool startCut = false;
  if (level && step == 0) {
    double large = 0, small = 0;
    startCut = cutAt(fs, v, large, small);
  }
  bool startStored = false;
  if (endPoints && !startCut) startStored = kind == ObliqueYCant ? endPoint(0, 1) : endPoint(3, 2);
  // The walk came in from outside the body: its edge lies within the last step.
  // A level plane (no cant) runs the whole window and keeps its walk as it is.
  const bool seekEdges = kind != ObliqueBoth && m != 0;
  if (!startStored && seekEdges && step > 0) {
    double large = 0, small = 0;
    if (!cutAt(fs - dfs, v - dv, large, small)) storeEdge({fs, v}, {fs - dfs, v - dv});
  }

  bool ended = false;
  bool lastCut = false;  // the step before the current one stored a pair
  while (pairs < capacity - 1) {
    if (stopped()) return abandon();
    if (kind == ObliqueBoth) {
      Point3 p1, p2, first, second;
      ObPlaneLine(fs, v, mainIsA, tOther, box, plane, p1, p2, 1);
      if (!LineBodyInt(parts, p1, p2, tol, NearestToEnd, first)) {
        ended = true;
        break;
      }
      ObPlaneLine(fs, v, mainIsA, tOther, box, plane, p1, p2, 0);
      LineBodyInt(parts, p1, p2, tol, NearestToEnd, second);  // the fallback point when not pierced
      store(first, second);
    } else {
      if (!(fs >= fsLo && fs <= fsHi) || !inSection()) {
        ended = true;
        break;
      }
      double large = 0, small = 0;
      CrossingPair(parts, v, code, largeQuery, smallQuery, large, small);
      lastCut = large != NoHit && small != NoHit;
      if (lastCut) storeCut(fs, v, large, small);
    }
    advance();
  }
  if (ended && pairs < capacity) {
    const Point2 prev = prevPoint(), cur{fs, v};
    bool endStored = false;
    if (endPoints) {
      const int first = kind == ObliqueYCant ? 1 : 2, second = kind == ObliqueYCant ? 0 : 3;
      Point3 p1, p2;
      if (endCross(prev, cur, first, second, p1, p2)) {
        // A level plane's end lies beyond the last station it cut: one met
        // at that station (the outline line touched at its end) is the
        // station's own cut, not a further point.
        if (!(level && lastCut && !(p1.x > prev.x))) store(p1, p2);
        endStored = true;
      }
    }
    // The walk left the body within the last step: its edge lies there.
    if (!endStored && seekEdges && lastCut) storeEdge(prev, cur);
  }
  if (HoldMode == 1 && EndHold(hold) < 0) return 0;
  return pairs;
}

}  // namespace

int ObNodes(std::vector<Point3>& list1, std::vector<Point3>& list2, CSecRequest& request,
            const SectionBox& box, const PlaneSpec& plane, const SectionParts& parts,
            const ObliqueForcedPoint* forced) {
  const double x0 = plane.origin.x, y0 = plane.origin.y, z0 = plane.origin.z;
  // The side view serves a plane without a cant about the WL axis.
  const bool sideView = plane.aboutZ == 90 || plane.aboutZ == AngleNotGiven;
  Point2 A, B;
  if (sideView) {
    const double t = std::tan((90 - plane.aboutY) / kDegPerRad);
    A = {x0 + t * (z0 - box[BoxBottomWL]), box[BoxBottomWL]};
    B = {x0 + t * (z0 - box[BoxTopWL]), box[BoxTopWL]};
  } else {
    const double t = std::tan((90 - plane.aboutZ) / kDegPerRad);
    A = {x0 + t * (box[BoxMaxBL] - y0), box[BoxMaxBL]};
    B = {x0 + t * (box[BoxMinBL] - y0), box[BoxMinBL]};
  }
  // The stations run over the stretch where the plane meets the body, not
  // over the whole trace through the box, which may reach past the body's
  // ends where no section can be had.
  double lo = std::min(A.x, B.x), span = std::abs(A.x - B.x);
  if (double first, last; MeetingStretch(parts, A, B, sideView, first, last)) {
    lo = first;
    span = last - first;
  } else if (span > 0) {
    // The plane misses the body.
    list1.clear();
    list2.clear();
    return 0;
  }
  const double hiStation = lo + span;
  std::span<const int> options = request.options;
  if (!options[OptionSlot::ForcedThroughPoint]) forced = nullptr;
  // The forced point splits one side only: starboard with [20], else port.
  const bool forcedFirst = forced && options[OptionSlot::StarboardOnly];
  const bool keepFirst = forced ? forcedFirst : !options[OptionSlot::PortOnly];
  const bool keepSecond = forced ? !forcedFirst : !options[OptionSlot::StarboardOnly];
  auto fail = [&]() {
    list1.clear();
    list2.clear();
    return 0;
  };

  NodeOptions spacing;
  if (forced) {
    spacing.bunch = request.constants[ConstSlot::Bunch];
    spacing.stripChords = options[OptionSlot::StripPanelSpacing] != 0;
    spacing.stripCountSetting = request.intConstants[IntSlot::StripPanelling];
    spacing.stripPanels = request.stripPanels;
  }
  // The respacing treats each side on its own: no mirroring of the set.
  SectionParts oneSide = parts;
  oneSide.symmetricSet = 0;

  constexpr int kStations = 7;
  // Per side, per station, the nodes of that side.
  std::vector<std::vector<Point3>> sides[2];
  size_t nodes = 0;
  // The stations pump messages: Esc, the application quitting or Cancel at
  // the too-many-points message (said once for the run) stops the cut
  // before its next station, with no nodes and nothing more said.
  BusyScope busy;
  for (int i = 0; i < kStations; ++i) {
    if (StopRequested()) return fail();
    const double fs = i < kStations - 1 ? lo + i * span / 6 : hiStation;
    CSec sec;
    const int r = GetCSec(parts, fs, sec, request, false);
    std::vector<Point3>& list = forcedFirst ? sec.starboard : sec.port;
    // A missing section is reported below like any other.
    if (forced && r == 1 && !sec.spilled && list.size() >= 2) {
      const double wl = forced->point.z;
      const double bl = SectionCrossing(parts, wl, CrossAtWL, {0, 0, 0, forcedFirst ? 2 : 3});
      if (bl == NoHit) return fail();
      ForcedNodes record;
      SplitForcedNodes(record, list, {fs, bl, wl}, forced->panelsBelow, forced->panelsAbove);
      const int n = Nodes(list, oneSide, fs, record, spacing);
      if (n < 2 || static_cast<size_t>(n) != list.size()) return fail();
      // n - 1 nodes: the stretch of one panel beside the point is dropped.
      if (forced->panelsAbove == 1)
        list.pop_back();
      else
        list.erase(list.begin());
    }
    const size_t count = keepFirst ? sec.starboard.size() : sec.port.size();
    // Every station must give the same nodes on each kept side.
    const bool ok = r == 1 && !sec.spilled && count > 0 && (i == 0 || count == nodes) &&
                    (!keepFirst || sec.starboard.size() == count) && (!keepSecond || sec.port.size() == count);
    if (!ok) {
      // An increment too small for the body is said by GetCSec, once.
      if (!sec.tooFine) ShowMessage("GetCSec() failure in ObNodes()");
      return fail();
    }
    nodes = count;
    sides[0].push_back(keepFirst ? sec.starboard : std::vector<Point3>{});
    sides[1].push_back(keepSecond ? sec.port : std::vector<Point3>{});
  }
  list1.assign(nodes, Point3{});
  list2.assign(nodes, Point3{});
  std::vector<Point2> fsBL(kStations), fsWL(kStations);
  for (int s = 0; s < 2; ++s) {
    if (s == 0 ? !keepFirst : !keepSecond) continue;
    std::vector<Point3>& list = s == 0 ? list1 : list2;
    for (size_t j = 0; j < nodes; ++j) {
      for (int i = 0; i < kStations; ++i) {
        const Point3& p = sides[s][static_cast<size_t>(i)][j];
        fsBL[static_cast<size_t>(i)] = {p.x, p.y};
        fsWL[static_cast<size_t>(i)] = {p.x, p.z};
      }
      Point2 hit;
      double other = 0;
      const bool ok = ObCurInt(sideView ? fsWL : fsBL, A, B, hit) &&
                      Curint(sideView ? fsBL : fsWL, hit.x, other);
      if (!ok) return fail();
      list[j] = sideView ? Point3{hit.x, other, hit.y} : Point3{hit.x, hit.y, other};
    }
  }
  return static_cast<int>(nodes);
}

namespace {

// The first place, from lo to hi, where the lines of a Bottom part cross:
// at 11 even stations and at the ends of every segment.
std::string CrossedLinesAlong(const SectionParts& parts, double lo, double hi) {
  std::vector<double> stations;
  for (int i = 0; i <= 10; ++i) stations.push_back(lo + (hi - lo) * i / 10);
  for (const Body& part : parts.parts)
    if (part.kind == BodyKind::Bottom)
      for (const Moldline& line : part.lines)
        for (const Segment& s : line.segments) stations.insert(stations.end(), {s.foreEnd.x, s.aftEnd.x});
  std::sort(stations.begin(), stations.end());
  StationValues values;
  for (double fs : stations) {
    for (int i = 0; i < parts.count(); ++i) {
      const Body& part = parts.parts[static_cast<size_t>(i)];
      if (part.kind != BodyKind::Bottom || GetStationValues(part, fs, values) == 0) continue;
      const std::string crossed = BottomLinesCrossed(values, parts.precision);
      if (!crossed.empty()) return StrFormat("at FS %.*f ", parts.precision, fs) + crossed;
    }
  }
  return {};
}

}  // namespace

std::string ObliqueIncrementTooSmall(double increment, double pairs, int limit) {
  return StrFormat("Increment %g is too small for the body: a section would need %.0f point pairs (at most %d)",
                   increment, pairs, limit);
}

int GetObSec(std::vector<Point3>& list1, std::vector<Point3>& list2, CSecRequest& request,
             bool holderAllowed, SectionBox& box, const PlaneSpec& plane, const SectionParts& parts) {
  std::span<double> constants = request.constants;
  std::span<const int> options = request.options;
  list1.clear();
  list2.clear();
  HoldMode = 0;
  double lo = 0, hi = 0;
  if (!PartsFsRange(parts.parts, lo, hi)) return 0;
  // Lines that cross give every station an upside-down box and no cut:
  // say where instead of returning nothing.
  if (const std::string crossed = CrossedLinesAlong(parts, lo, hi); !crossed.empty()) {
    ShowMessage("No oblique section: " + crossed);
    return 0;
  }
  constants[ConstSlot::RangeFore] = lo;
  constants[ConstSlot::RangeAft] = hi;
  box = {0, 0, 0, 0};
  SectionExtents(parts, lo, hi, box, 1.1);

  const double inc = constants[ConstSlot::Increment];
  if (!(inc > 0)) {
    ShowMessage("Increment must be greater than 0");
    return 0;
  }
  // The trace runs across the FS range and the BL range (a Z cant) or the
  // WL range (a Y cant): the box's diagonal bounds its length. Room for a
  // station at both ends of that length (the count rounded up, so that a
  // length a rounding short of a whole number of steps keeps its last
  // station) and for the two end points where the plane leaves the
  // outline: a capacity of the stations alone stopped the walk one station
  // short of the body's end on a slender body.
  double blRange = box[BoxMaxBL] - box[BoxMinBL];
  const double wlRange = box[BoxTopWL] - box[BoxBottomWL];
  // The curved cut walks out from the first part's centreline to the
  // farther side of the box, over the top, and back under the bottom: twice
  // that reach, which is more than the box's breadth where the centreline
  // does not lie in the middle of the box.
  if (options[OptionSlot::CurvedOblique] && parts.count() > 0) {
    const double c = PartCentreline(parts.parts[0]);
    blRange = std::max(blRange, 2 * std::max(box[BoxMaxBL] - c, c - box[BoxMinBL]));
  }
  const double fsRange = hi - lo, across = std::max(blRange, wlRange);
  const double steps = std::sqrt(across * across + fsRange * fsRange) / inc;
  double n = std::ceil(steps) + 1 + 2;
  if (constants[ConstSlot::ObliqueYRadius] != 0) n += std::floor(n / 2);
  // More pairs than the lists may hold go to holder 1 when the caller
  // allows it (not for the node cut, which needs its lists).
  const bool mayHold = holderAllowed && !options[OptionSlot::PanelNodes];
  if (!(n <= (mayHold ? MaxSectionPoints : MaxObliquePairs))) {
    ShowMessage(ObliqueIncrementTooSmall(inc, n, mayHold ? MaxSectionPoints : MaxObliquePairs));
    return 0;
  }
  // An increment longer than the body leaves no step to walk.
  if (steps < 1 && !options[OptionSlot::PanelNodes]) {
    ShowMessage("INCREMENT too large");
    return 0;
  }
  int capacity = 0;
  if (n <= MaxObliquePairs) {
    capacity = static_cast<int>(n);
  } else if (OpenHolderOne()) {
    // The holder file takes every pair the cut needs (n is within
    // MaxSectionPoints here), not only as many as the lists could.
    HoldMode = 1;
    capacity = static_cast<int>(n);
  } else {
    // No holder file: the lists are all there is.
    ShowMessage(ObliqueIncrementTooSmall(inc, n, MaxObliquePairs));
    return 0;
  }

  int result;
  if (options[OptionSlot::CurvedOblique])
    result = CurvedSection(parts, list1, list2, capacity, constants, box, plane);
  else if (options[OptionSlot::PanelNodes])
    result = ObNodes(list1, list2, request, box, plane, parts);
  else
    result = ObSection(list1, list2, capacity, constants, options, box, plane, parts);

  if (result > 0) {
    if (HoldMode == 1) {
      CloseHolderOne();
    } else {
      list1.resize(static_cast<size_t>(result));
      list2.resize(static_cast<size_t>(result));
    }
  } else {
    if (HoldMode == 1) {
      RemoveHolderOne();
      HoldMode = 0;
    }
    list1.clear();
    list2.clear();
    result = 0;
  }
  return result;
}

}  // namespace vx
