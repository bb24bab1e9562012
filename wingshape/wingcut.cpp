#include "wingshape/wingcut.h"

#include <algorithm>
#include <cmath>

#include "geometry/curves.h"
#include "geometry/oblique.h"
#include "geometry/plane.h"
#include "geometry/space.h"
#include "geometry/transform.h"
#include "formats/sd_file.h"
#include "model/records.h"
#include "model/request_slots.h"
#include "wingshape/wingsec.h"
#include "formats/sense.h"
#include "platform/files.h"
#include "platform/strformat.h"

namespace vx {

int LineWingInt(const Point3& p1, const Point3& p2, bool aboutYNotGiven, const Wing& wing, std::span<const int> options,
                Point3& out, const DirSettings& dirs, const WingPrompts& prompts) {
  out = {};
  const bool upper = options[OptionSlot::StarboardOnly] || options[OptionSlot::FirstSurface];
  const bool lower = options[OptionSlot::PortOnly] || options[OptionSlot::SecondSurface];
  if (!upper && !lower) return 0;  // no surface chosen: nothing to pierce
  PlaneSpec plane;
  plane.origin = p1;
  if (std::abs(p1.y - p2.y) < 0.0001)
    plane.aboutX = 0;
  else if (std::abs(p1.z - p2.z) < 0.0001)
    plane.aboutX = -90;
  else
    plane.aboutX = -std::atan((p2.y - p1.y) / (p2.z - p1.z)) * DegPerRad;
  plane.aboutY = aboutYNotGiven ? AngleNotGiven : 0;
  plane.aboutZ = aboutYNotGiven ? 0 : AngleNotGiven;
  std::vector<Point3> section;
  if (WingSecAt(wing, plane, section, false, dirs, prompts) < BreakPointCount) return 0;
  const bool alongY = wing.spanAxis == 0;
  std::vector<Point2> surface;
  const int from = upper ? 0 : BreakLeadingEdge, to = upper ? BreakLeadingEdge : BreakPointCount - 1;
  for (int i = from; i <= to; ++i) {
    const Point3& p = section[static_cast<size_t>(i)];
    surface.push_back({p.x, alongY ? p.z : p.y});
  }
  const Point2 a{p1.x, alongY ? p1.z : p1.y}, b{p2.x, alongY ? p2.z : p2.y};
  Point2 hit;
  if (!ObCurInt(surface, a, b, hit)) return 0;
  if (alongY)
    out = {hit.x, Interp(p1.z, p1.y, p2.z, p2.y, hit.y), hit.y};
  else
    out = {hit.x, hit.y, Interp(p1.y, p1.z, p2.y, p2.z, hit.y)};
  return 1;
}

int NearestBreakSec(const Wing& wing, PlaneSpec& cutPlane, std::vector<Point3>& out, int maxPoints, int& index,
                    bool readSD, const DirSettings& dirs, const WingPrompts& prompts) {
  if (wing.breaks.empty()) return 0;
  index = NearestBreak(wing, SpanCoordinate(cutPlane.origin, wing.spanAxis));
  const WingBreak& brk = wing.breaks[static_cast<size_t>(index)];
  int count;
  if (readSD) {
    const std::string path = FindSectionFile(brk.sectionFile, dirs);
    const int n = path.empty() ? 0 : CountSdPoints(path);
    if (n == 0) {
      const std::string shown = path.empty() ? dirs.current.sd + brk.sectionFile + ".SD" : path;
      prompts.show(StrFormat("%s not found", fs::ShownName(shown).c_str()));
      return 0;
    }
    if (n > maxPoints) {
      prompts.show(StrFormat("Too many points in %s", fs::ShownName(path).c_str()));
      return 0;
    }
    std::vector<Point2> section;
    count = ReadSd(path, section, nullptr, nullptr, nullptr, n);
    if (const std::string fault = SectionFault(section, fs::ShownName(path)); !fault.empty()) {
      prompts.show(fault);
      return 0;
    }
    out.assign(static_cast<size_t>(count), Point3{});
    count = PlaceSection(section, brk, out);
  } else {
    out.assign(brk.points.begin(), brk.points.end());
    count = BreakPointCount;
  }
  cutPlane.origin = brk.axis;
  cutPlane.aboutX = brk.cant;
  if (wing.spanAxis != 0) {
    cutPlane.aboutZ = 0;
    cutPlane.aboutY = AngleNotGiven;
  } else {
    cutPlane.aboutY = 0;
    cutPlane.aboutZ = AngleNotGiven;
  }
  return count;
}

namespace {

void KeepPlane(const RibCut& rq, const PlaneSpec& cutPlane, RibPlaneList& list) {
  if (rq.keepPlanes && static_cast<int>(list.planes.size()) < RibPlaneList::Capacity) {
    list.planes.push_back(cutPlane);
    ++list.added;
  }
}

bool TakePlane(PlaneSpec& cutPlane, RibPlaneList& list) {
  if (list.planes.empty()) return false;
  cutPlane = list.planes.back();
  list.planes.pop_back();
  return true;
}

PlaneSpec RibPlane(const WingBreak& rib) { return {rib.axis, rib.ribAngles[0], rib.ribAngles[1], rib.ribAngles[2]}; }

}  // namespace

RibCut RibCutOf(const Records& r) {
  RibCut cut;
  cut.keepPlanes = r.objectFlags[FlagSlot::KeepRibPlanes] != 0;
  cut.nearestBreak = r.option(OptionSlot::BreakRib) != 0;
  cut.ownPlane = r.option(OptionSlot::DefaultRib) != 0;
  cut.streamwise = r.option(OptionSlot::MeshDisplay) != 0;
  cut.singleStation = r.ic(IntSlot::WingStations) == 1;
  cut.tolerance = r.c(ConstSlot::Tolerance);
  return cut;
}

int RibSecAt(const Wing& wing, const RibCut& rq, double station, PlaneSpec& cutPlane, RibPlaneList& list,
             std::vector<Point3>& out, int maxPoints, bool readSD, const DirSettings& dirs,
             const WingPrompts& prompts) {
  const bool alongY = wing.spanAxis == 0;
  // A rib at a flat root or tip, or at a break, is cut there whichever side
  // of it a rounding, or less than the Tolerance, put the station.
  station = WingStation(wing, station, rq.tolerance);
  (alongY ? cutPlane.origin.y : cutPlane.origin.z) = station;
  WingBreak rib;
  const int r = RibAt(wing, station, rib, false, false, dirs, prompts);
  if (r <= 0) return r;
  if (rq.nearestBreak || (r == 1 && rq.ownPlane)) {
    if (!rq.replaying)
      KeepPlane(rq, cutPlane, list);
    else if (rq.singleStation)
      TakePlane(cutPlane, list);
    else
      cutPlane = RibPlane(rib);
    int index = 0;
    return NearestBreakSec(wing, cutPlane, out, maxPoints, index, readSD, dirs, prompts);
  }
  if (rq.ownPlane && (r == 2 || r == 3)) {
    cutPlane = RibPlane(rib);
    if (rq.streamwise) (alongY ? cutPlane.aboutZ : cutPlane.aboutY) = 0;
    if (r == 3) {
      out.assign(rib.points.begin(), rib.points.end());
      return BreakPointCount;
    }
    return WingSecAt(wing, cutPlane, out, readSD, dirs, prompts);
  }
  // A curved panel has no section in the caller's plane.
  if (r == 3) {
    out.clear();
    return 0;
  }
  if (!rq.replaying)
    KeepPlane(rq, cutPlane, list);
  else
    TakePlane(cutPlane, list);
  return WingSecAt(wing, cutPlane, out, false, dirs, prompts);
}

namespace {

// Most stations of a spar cut; a vanishing Increment that asks for more
// gets no cut, as a failed allocation of the outline would.
constexpr double kMaxSparStations = 1e6;
// Points inserted per interval when a station's section is splined.
constexpr int kSparSplinePoints = 10;

// Coincidence of two crossings of the planform edges (the plane through a
// corner crosses both edges there).
bool SameCrossing(const Point3& p, const Point3& q) {
  const double scale = 1 + std::max({std::abs(p.x), std::abs(p.y), std::abs(p.z)});
  return Dist3(p, q) < 1e-9 * scale;
}

}  // namespace

int SpanwiseSection(const Wing& wing, std::span<const double> constants, const PlaneSpec& cutPlane,
                    std::vector<Point3>& outline, const DirSettings& dirs, const WingPrompts& prompts) {
  outline.clear();
  const bool alongY = wing.spanAxis == 0;
  if (alongY && cutPlane.aboutY == 0) {
    prompts.show("Illegal Y angle for spar");
    return 0;
  }
  if (!alongY && cutPlane.aboutZ == 0) {
    prompts.show("Illegal Z angle for spar");
    return 0;
  }
  const int n = wing.breakCount();
  // The plane is the one of its angles about y and z; without both there is none.
  if (n < 2 || cutPlane.aboutY == AngleNotGiven || cutPlane.aboutZ == AngleNotGiven) return 0;
  const double ay = cutPlane.aboutY / DegPerRad, az = cutPlane.aboutZ / DegPerRad;
  auto span = [&](const Point3& p) { return SpanCoordinate(p, wing.spanAxis); };
  // The range, the stations and the ends are worked in u = dir * span, which
  // grows from root to tip also on a fin whose span runs along -z; there
  // Start and Stop bound the range from the root side and the tip side, so
  // the stations lie at or below Start and at or above Stop.
  const double dir = wing.spanAxis < 0 ? -1.0 : 1.0;
  auto u = [&](const Point3& p) { return dir * span(p); };
  const WingBreak& root = wing.breaks.front();
  const WingBreak& tip = wing.breaks.back();
  double uLo = std::max(dir * constants[ConstSlot::Start], u(root.axis));
  double uHi = std::min(dir * constants[ConstSlot::Stop], u(tip.axis));

  // A crossing within the data's Tolerance of a corner of the planform is
  // that corner, and an end within it of the span range lies on the range:
  // a plane through a corner, or along an edge line, so cuts the same
  // whichever side of it a rounding puts the crossing. The band stays
  // below a quarter of the chord, panel or station step it decides within.
  const double tolerance = constants[ConstSlot::Tolerance];

  // Where the plane crosses the planform's edges.
  const PlaneSpec plane{cutPlane.origin, AngleNotGiven, cutPlane.aboutY, cutPlane.aboutZ};
  double a = 0, b = 0, c = 0, d = 0;
  if (!PlaneThru3(PlanePoints(plane), a, b, c, d)) return 0;
  std::vector<Point3> ends;
  auto store = [&](const Point3& x) {
    for (const Point3& e : ends)
      if (SameCrossing(e, x)) return;
    ends.push_back(x);
  };
  // x, a point of the line p-q found by the value v (v(p) to v(q) along
  // the segment), on the segment: within the band of an end it becomes that
  // end; false when it lies further off the segment.
  auto onSegment = [&](const Point3& p, const Point3& q, Point3& x, auto v) {
    const double band = StepBand(tolerance, v(q) - v(p), std::max(std::abs(v(p)), std::abs(v(q))));
    if (std::abs(v(x) - v(p)) <= band) x = p;
    else if (std::abs(v(x) - v(q)) <= band) x = q;
    else if (!Between(v(x), v(p), v(q))) return false;
    return true;
  };
  auto chordCrossing = [&](const WingBreak& brk) {
    Point3 x;
    if (!LinePlaneInt(brk.leadingEdge, brk.trailingEdge, cutPlane.origin, a, b, c, x) ||
        !onSegment(brk.leadingEdge, brk.trailingEdge, x, [](const Point3& e) { return e.x; }))
      return false;
    store(x);
    return true;
  };
  // Along one edge line, panel by panel; a later crossing replaces an earlier.
  auto edgeCrossing = [&](bool leading, bool outward) {
    bool found = false;
    Point3 kept;
    for (int k = 0; k < n - 1; ++k) {
      const int i = outward ? k : n - 2 - k;
      const Point3& p = leading ? wing.breaks[i].leadingEdge : wing.breaks[i].trailingEdge;
      const Point3& q = leading ? wing.breaks[i + 1].leadingEdge : wing.breaks[i + 1].trailingEdge;
      Point3 x;
      if (LinePlaneInt(p, q, cutPlane.origin, a, b, c, x) && onSegment(p, q, x, span)) {
        kept = x;
        found = true;
      }
    }
    if (found) store(kept);
  };
  const bool rootHit = chordCrossing(root);
  edgeCrossing(true, true);
  const bool tipHit = chordCrossing(tip);
  edgeCrossing(false, false);
  // The cut needs the two ends where it enters and leaves the planform.
  if (ends.size() < 2) return 0;
  const bool firstIsRoot = u(ends[0]) <= u(ends[1]);
  const Point3 rootEnd = firstIsRoot ? ends[0] : ends[1];
  const Point3 tipEnd = firstIsRoot ? ends[1] : ends[0];
  // Stations one Increment apart along the plane. A plane given by the
  // opposite direction (a negative angle) steps the same way.
  const double t = std::abs(std::sin(alongY ? az : ay) * constants[ConstSlot::Increment]);
  if (!(t > 0)) return 0;
  // An end beyond the range by no more than the band is on it.
  const double endBand = StepBand(tolerance, t, std::max(std::abs(uLo), std::abs(uHi)));
  const bool rootCut = u(rootEnd) < uLo - endBand;
  const bool tipCut = u(tipEnd) > uHi + endBand;
  uLo = std::max(uLo, u(rootEnd));
  uHi = std::min(uHi, u(tipEnd));
  if (!(uHi - uLo > endBand)) return 0;
  const double stations = std::abs(std::round((uHi - uLo) / t)) + 3;
  if (!(stations < kMaxSparStations)) return 0;
  const int N = static_cast<int>(stations);

  const double tanY = std::tan((90 - cutPlane.aboutY) / DegPerRad);
  const double tanZ = std::tan((90 - cutPlane.aboutZ) / DegPerRad);
  const Point3& o = cutPlane.origin;
  std::vector<Point3> upper, lower;  // station by station from the root
  std::vector<Point3> section;
  std::vector<Point2> flat, dense;
  const double first = rootHit ? uLo : uLo + t;
  for (int k = 0; k < N - 1; ++k) {
    double us = first + k * t;
    bool last = false;
    // A station within the band of the range's end is that end.
    if (us >= uHi - endBand) {
      if (tipHit) {
        us = uHi;
        last = true;
      } else if (us > uHi) {
        break;  // beyond the tip end the plane is off the wing
      }
    }
    const double s = dir * us;
    WingBreak rib;
    const int r = RibAt(wing, s, rib, false, false, dirs, prompts);
    if (r <= 0) break;
    if (r == 3) {
      section.assign(rib.points.begin(), rib.points.end());
    } else {
      const PlaneSpec station = alongY ? PlaneSpec{rib.axis, 0, AngleNotGiven, 0}
                                       : PlaneSpec{rib.axis, 90, 0, AngleNotGiven};
      if (WingSecAt(wing, station, section, false, dirs, prompts) < 4) break;
    }
    flat.clear();
    for (const Point3& p : section) flat.push_back({p.x, alongY ? p.z : p.y});
    if (Spline(flat, kSparSplinePoints, dense) < 4) break;
    const size_t half = dense.size() / 2;
    const std::span<const Point2> top(dense.data(), half + 1);
    const std::span<const Point2> bottom(dense.data() + half, dense.size() - half);
    // The plane's trace in the station plane.
    Point2 p0, p1;
    if (alongY) {
      p0 = {o.x + tanZ * (s - o.y), o.z};
      p1 = {p0.x - std::cos(ay), p0.y + std::sin(ay)};
    } else {
      p0 = {o.x - tanY * (s - o.z), o.y};
      p1 = {p0.x + std::cos(az), p0.y + std::sin(az)};
    }
    Point2 hu, hl;
    bool gotUpper = ObCurInt(top, p0, p1, hu) == 1;
    bool gotLower = ObCurInt(bottom, p0, p1, hl) == 1;
    // A trace through the section's leading or trailing edge (a plane along
    // an edge line, or through a corner of the planform) meets both
    // surfaces there, whichever side of the edge a rounding puts it.
    if (!gotUpper || !gotLower) {
      const Point2& le = top.back();
      const Point2& te = top.front();
      const double chord = std::hypot(te.x - le.x, te.y - le.y);
      const double band = StepBand(tolerance, chord, std::max(std::abs(le.x), std::abs(te.x)));
      auto onTrace = [&](const Point2& q) {
        return std::abs((p1.x - p0.x) * (q.y - p0.y) - (p1.y - p0.y) * (q.x - p0.x)) <= band;
      };
      for (const Point2& edge : {le, te}) {
        if (!onTrace(edge)) continue;
        if (!gotUpper) hu = edge, gotUpper = true;
        if (!gotLower) hl = edge, gotLower = true;
      }
    }
    if ((!gotUpper && !upper.empty()) || (!gotLower && !lower.empty())) break;
    auto place = [&](const Point2& h) { return alongY ? Point3{h.x, s, h.y} : Point3{h.x, h.y, s}; };
    if (gotUpper) upper.push_back(place(hu));
    if (gotLower) lower.push_back(place(hl));
    if (last) break;
  }
  // Without a cut surface there is nothing between the two ends.
  if (upper.empty() || lower.empty()) return 0;

  outline.reserve(upper.size() + lower.size() + 3);
  outline.push_back(rootEnd);
  outline.insert(outline.end(), upper.begin(), upper.end());
  const size_t tipIndex = outline.size();
  outline.push_back(tipEnd);
  outline.insert(outline.end(), lower.rbegin(), lower.rend());
  // An end cut off by the station range closes the outline across it.
  if (rootCut) outline[0] = MidPt3(upper.front(), lower.front());
  if (tipCut) outline[tipIndex] = MidPt3(upper.back(), lower.back());
  outline.push_back(outline[0]);
  return static_cast<int>(outline.size());
}

}  // namespace vx
