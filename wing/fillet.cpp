/*
 * Walks the points where the wing meets the body and fairs each one with a conic section of equal
 * point count, shaped by six control lines. For each root point, FilletSections steps out along
 * the wing to W, takes the chordwise tangent there, swings a line about that tangent until it
 * strikes the body at the wanted distance from the root point, and hands the result to
 * FilletConic. A Run carries the warning flag and the stop request between these steps. A root
 * point that fails at one of them keeps a placeholder section, so later indexing still holds.
 */
#include "wing/fillet.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "display/export/intersections.h"
#include "formats/lft_file.h"
#include "geometry/conic.h"
#include "geometry/curves.h"
#include "geometry/frames.h"
#include "geometry/moldline.h"
#include "geometry/plane.h"
#include "geometry/seclist.h"
#include "geometry/space.h"
#include "geometry/transform.h"
#include "geometry/bodyint.h"
#include "model/filenames.h"
#include "platform/messages.h"
#include "platform/strformat.h"
#include "wing/const_fraction.h"
#include "wing/wing_body_int.h"
#include "wingshape/wingsec.h"

namespace vx {
namespace {

constexpr double Deg = 57.29577951308232;
// Most body parts loaded beside a fillet's control lines.
constexpr int MaxPartsWithFillet = 9;
constexpr int TangencyTrials = 200;

Point3 Sub(const Point3& a, const Point3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point3 Add(const Point3& a, const Point3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Point3 Scale(const Point3& a, double s) { return {a.x * s, a.y * s, a.z * s}; }

Segment OwnSegment(Point2 fore, Point2 aft, Point2 corner, double k, bool straight) {
  Segment s;
  s.foreEnd = fore;
  s.aftEnd = aft;
  s.corner = corner;
  s.k = k;
  s.straight = s.linear = straight;
  return s;
}

// The value of control line k at chord fraction f; 0 where the line does
// not reach f.
double LineValue(const Body& lines, int k, double f) {
  // A negative k casts to a huge size_t and fails this test as well. A file with fewer than six
  // lines reads as 0 for the missing ones, and a width of 0 means no conic in FilletSections.
  if (static_cast<size_t>(k) >= lines.lines.size()) return 0;
  const Moldline& line = lines.lines[static_cast<size_t>(k)];
  if (line.segments.empty() || !Between(f, line.segments.front().foreEnd.x, line.segments.back().aftEnd.x)) return 0;
  double v = 0;
  if (LineAt(line, f, v) < 0) return 0;
  return v;
}

// The run's shared state: the caller's questions and messages, the warned
// flag and the stop asked for.
struct Run {
  const WingPrompts& prompts;
  // Set by a failed corner or body tangency, so those messages appear once in a run and not at
  // each root point.
  bool warned = false;
  bool stop = false;
};

// The point of the rib for root point i (WingDirectionPoint).
bool DirectionPoint(const WingBreak& rib, int i, int m, double f, Point3& q) {
  if (i == m / 2) {
    q = rib.points[BreakLeadingEdge];
    return true;
  }
  if (i == 0) {
    q = rib.points[0];
    return true;
  }
  if (i == m - 1) {
    q = rib.points[BreakPointCount - 1];
    return true;
  }
  // Carries the root point's chord fraction over to this rib: leading edge at x 100, chord 50 and
  // f 0.4 give x 120.
  const double x = rib.leadingEdge.x + f * rib.chord;
  const std::span<const Point3> all(rib.points);
  // The same x occurs on both surfaces, so the half must be picked before interpolating. Both
  // halves include the leading-edge point, so either one reaches the nose.
  const auto surface = i < m / 2 ? all.first(BreakLeadingEdge + 1) : all.subspan(BreakLeadingEdge);
  return Interp3(surface, x, q) == 1;
}

// The chordwise tangent of the wing surface at W (ChordwiseTangent).
bool ChordwiseTangent(const Wing& wing, int k, const Point3& w, const Point3& q, int i, int m, bool first,
                      const DirSettings& dirs, const WingPrompts& prompts, Point3& t) {
  const WingBreak& brk = wing.breaks[static_cast<size_t>(k)];
  PlaneSpec plane;
  plane.origin = w;
  if (brk.panelVertical) {
    // The equality tests here and below keep 0/0, and so a NaN angle, out of the plane. Deg turns
    // the arctangent into degrees.
    plane.aboutX = w.y == q.y ? 90.0 : std::atan((q.z - w.z) / (q.y - w.y)) * Deg;
    plane.aboutY = w.x == q.x ? 0.0 : std::atan((q.x - w.x) / (q.z - w.z)) * Deg;
    plane.aboutZ = AngleNotGiven;
  } else {
    plane.aboutX = w.z == q.z ? 0.0 : std::atan((q.z - w.z) / (q.y - w.y)) * Deg;
    plane.aboutY = AngleNotGiven;
    plane.aboutZ = w.x == q.x ? 0.0 : std::atan((w.x - q.x) / (q.y - w.y)) * Deg;
  }
  std::vector<Point3> sec;
  if (WingSecAt(wing, plane, sec, false, dirs, prompts) < 5) return false;
  // Half-width of the difference that approximates the tangent: a chord of 2000 gives 0.2. Panel k
  // needs a break after it.
  const double h = wing.breaks[static_cast<size_t>(k + 1)].chord / 10000;
  std::array<Point3, 2> pts{};
  int sides[2] = {first ? 0 : 1, first ? 0 : 1};
  if (i == 0 || i == m - 1) {
    // The ends of the root curve are at the trailing edge, with no surface aft of W, so the
    // difference is taken from a point just ahead to W itself.
    pts = {Point3{w.x - h, w.y, w.z}, w};
    Point3 one[1] = {pts[0]};
    if (SecSurfacePts(one, sec, sides[0], false) < 1) return false;
    pts[0] = one[0];
  } else {
    // At the nose a fore-and-aft difference would leave the section. Both points sit slightly aft
    // instead, one on each surface, and the tangent runs across the nose between them.
    if (i == m / 2) {
      pts = {Point3{w.x + h, w.y, w.z}, Point3{w.x + h, w.y, w.z}};
      sides[0] = 1;
      sides[1] = 0;
    } else {
      pts = {Point3{w.x - h, w.y, w.z}, Point3{w.x + h, w.y, w.z}};
    }
    for (int j = 0; j < 2; ++j) {
      Point3 one[1] = {pts[static_cast<size_t>(j)]};
      if (SecSurfacePts(one, sec, sides[j], false) < 1) return false;
      pts[static_cast<size_t>(j)] = one[0];
    }
  }
  double len = 0;
  return UnitVec3(pts[0], pts[1], t, len) == 1;
}

// The body point B at distance v from R, on the line from W turned about
// the axis through W along T (BodyTangency). 1 found, 0 not found.
int BodyTangency(const SectionParts& parts, const BodyBracket& whole, const Point3& r, const Point3& w,
                 const Point3& t, double v, double wd, bool first, double tol, int selector, Point3& b,
                 Point3& bPrev) {
  // Starts at a tenth of the angle whose tangent is v / wd: equal widths give 45 degrees, so a
  // first turn of 4.5. The caller has already skipped widths of 0 or less. The sign turns the line
  // opposite ways for the two surfaces.
  double theta = std::atan(v / wd) / 10;
  if (first) theta = -theta;
  double step = theta;
  double dPrev = v;
  bool any = false;
  // The halved and turned steps can bring the search back to an angle it
  // tried before (it may circle one there); the line there is the same, and
  // so is where it pierces the body, which is taken again.
  struct Tried {
    std::uint64_t theta;
    bool pierced;
    Point3 hit;
  };
  std::vector<Tried> tried;
  tried.reserve(TangencyTrials);
  for (int trial = 0; trial < TangencyTrials; ++trial) {
    const std::uint64_t key = std::bit_cast<std::uint64_t>(theta);
    const auto same = std::find_if(tried.begin(), tried.end(), [key](const Tried& e) { return e.theta == key; });
    Point3 hit;
    bool pierced;
    if (same != tried.end()) {
      pierced = same->pierced;
      hit = same->hit;
    } else {
      Point3 m[1] = {Sub(r, w)};
      TransformPts(m, RotAxis(t, theta));
      const Point3 mp = Add(m[0], w);
      pierced = LineBodyInt(parts, w, mp, tol, selector, hit, &whole);
      tried.push_back({key, pierced, hit});
    }
    if (pierced) {
      const double d = std::fabs(Dist3(hit, r) - v);
      if (d < tol) {
        // bPrev trails b by one hit. The line through both stands for the body's tangent at B,
        // which FilletConic extends to find the corner.
        bPrev = any ? b : hit;
        b = hit;
        return 1;
      }
      // A worse miss than the last hit means the angle went past the target, so the search turns
      // back at half the step: 0.08, then -0.04, then 0.02.
      if (d > dPrev) step = step / -2;
      theta += step;
      dPrev = d;
      bPrev = any ? b : hit;
      b = hit;
      any = true;
    } else {
      // The line missed the body: move halfway back towards the line from W to R, leaving the step
      // and the last distance as they were.
      theta *= 0.5;
    }
  }
  return 0;
}

// Outcome of the conic step.
enum class Conic { Made, Failed, Stop };

// Finds the corner C where the body tangent meets line W-R, lays triangle W, C, B flat, samples
// the conic there and maps the samples back into space. On success, out holds exactly g points.
Conic FilletConic(const Point3& w, const Point3& r, const Point3& b, const Point3& bPrev, double k, int g,
                  Run& run, std::vector<Point3>& out, Point3& corner) {
  Point3 c;
  if (LinesCross3(bPrev, b, w, r, -1, c) == 0) {
    if (!run.warned) {
      run.prompts.show("Failed to find segment frame corner");
      run.warned = true;
    }
    return Conic::Failed;
  }
  corner = c;
  const double wc = Dist3(w, c), bc = Dist3(b, c), wb = Dist3(w, b);
  const Point2 w2{-wc, 0}, c2{0, 0};
  std::array<Point2, 2> ends{};
  // Places B by its distances from C and W: with WC 3, BC 4 and WB 5, W is (-3, 0) and B is (0, 4)
  // or (0, -4). Either mirror image serves, as only ratios of lengths are carried back.
  if (CircleCircleInt(c2, bc, w2, wb, ends) == 0) {
    if (!run.prompts.ask("Failed to find segment frame end 2, l. 569")) run.stop = true;
    return Conic::Failed;
  }
  const Point2 b2 = ends[0];
  const Segment seg = OwnSegment(w2, b2, c2, k, false);
  std::vector<Point2> samples;
  double step = wb / g;
  SampleSeg(seg, samples, g, step);
  // Every section holds g points: a step that gave fewer is shortened.
  for (int tries = 0; tries < 60 && !samples.empty() && static_cast<int>(samples.size()) < g; ++tries) {
    // Sixty cuts bring the step down to about 0.2 % of its first length before giving up.
    step *= 0.9;
    SampleSeg(seg, samples, g, step);
  }
  if (static_cast<int>(samples.size()) != g) return Conic::Failed;
  out.clear();
  for (const Point2& s : samples) {
    // W itself gives no direction for the line below, so it is copied directly.
    if (Dist2(s, w2) == 0) {
      out.push_back(w);
      continue;
    }
    Point2 x;
    if (LinesCross(w2, s, c2, b2, x) == 0) return Conic::Failed;
    // u is how far along C-B the ray from W through the sample crosses, and tt how far along that
    // ray the sample lies. Both ratios survive the move to space; at B both are 1, which lands on
    // B.
    const double u = Dist2(x, c2) / bc;
    const double tt = Dist2(s, w2) / Dist2(x, w2);
    const Point3 p = Add(c, Scale(Sub(b, c), u));
    out.push_back(Add(w, Scale(Sub(p, w), tt)));
  }
  return Conic::Made;
}

}  // namespace

void DefaultFilletLines(Body& body) {
  body = Body{};
  body.kind = BodyKind::Fillet;
  body.symmetric = true;
  body.lines.resize(FilletLineCount);
  for (int k = 0; k < FilletLineCount; ++k) {
    Moldline& line = body.lines[static_cast<size_t>(k)];
    line.copyOf = OwnSegments;
    const bool kLine = k == 2 || k == 5;
    line.segments.push_back(kLine ? OwnSegment({0, 0.7071}, {1, 0.7071}, {0, 0}, 0, true)
                                  : OwnSegment({0, 0.03}, {1, 0}, {0.5, 0.05}, 0.7071, false));
  }
}

int FilletSections(DataSet& data, const Wing& wing, Records& r, const DirSettings& dirs, const WingPrompts& prompts,
                   const std::string& wrfPath, std::vector<std::vector<Point3>>& sections,
                   std::vector<FilletFrame>* frames) {
  sections.clear();
  if (frames) frames->clear();
  if (data.BodyCount > MaxPartsWithFillet) {
    prompts.show("Reduce the number of bodies currently loaded");
    return 0;
  }
  Body lines;
  if (ReadLft(SetExt(wrfPath, "WRF"), lines, dirs) == 0) {
    prompts.show(StrFormat("Error reading %s", wrfPath.c_str()));
    return 0;
  }
  // The parts are read at station after station and stay as they are
  // meanwhile: their lines are made ready once.
  const ReadyParts ready(PartsOf(data));
  const SectionParts& parts = ready.parts();
  const int n = std::max(r.ic(IntSlot::StationCount), 2);
  const int g = std::max(r.ic(IntSlot::FilletPoints), 2);
  std::vector<Point3> root;
  WingBodyRequest request;
  request.perSurface = n;
  const int m = WingBodyInt(parts, wing, r, dirs, prompts, request, &root, {});
  if (m <= 0) return 0;
  for (int i = 0; i < m; ++i)
    if (IsBreakMarker(root[static_cast<size_t>(i)])) {
      prompts.show(StrFormat("Wing/body intersection point %d could not be placed", i));
      return 0;
    }
  // Root chord, from the trailing-edge end to the leading-edge point. It scales the width lines:
  // 0.03 on a chord of 200 is 6.
  const double cR = root[0].x - root[static_cast<size_t>(m / 2)].x;
  const double tol = r.c(ConstSlot::Tolerance);
  const int selector = r.option(WingBodyOption::TowardPort) ? FarthestFromEnd : NearestToEnd;
  const BodyBracket whole = WholeBodyBracket(parts);
  Run run{prompts};
  int processed = 0;
  BusyScope busy;
  for (int i = 0; i < m && !run.stop; ++i) {
    // Messages are pumped after each section: Esc, or the application
    // quitting, stops the construction with nothing built.
    if (i > 0 && StopRequested()) {
      sections.clear();
      if (frames) frames->clear();
      return 0;
    }
    const Point3 ri = root[static_cast<size_t>(i)];
    // Filled with copies of the root point first, so each "continue" below still leaves a section
    // of g points and frames stays in step with sections.
    sections.emplace_back(static_cast<size_t>(g), ri);
    if (frames) frames->emplace_back();
    ++processed;
    const bool first = i < n;
    const int base = first ? 0 : 3;
    const char* surface = first ? "upper-surface" : "lower-surface";
    const double span = SpanCoordinate(ri, wing.spanAxis);
    const int k = FindPanel(wing, span);
    WingBreak rib;
    if (RibAt(wing, span, rib, false, true, dirs, prompts) <= 0 || rib.chord == 0) continue;
    double f = (ri.x - rib.leadingEdge.x) / rib.chord;
    // Snaps small overshoots to the ends, because a fraction outside a control line's range reads
    // as 0 and would drop the fillet there.
    if (f < tol) f = 0;
    if (f > 1 - tol) f = 1;
    const double w = LineValue(lines, base, f) * cR;
    const double v = LineValue(lines, base + 1, f) * cR;
    const double kf = LineValue(lines, base + 2, f);
    if (w <= 0 || v <= 0 || kf == 1.0) continue;

    const WingBreak& inner = wing.breaks[static_cast<size_t>(k)];
    WingBreak moved;
    const WingBreak* dirRib = &wing.breaks[static_cast<size_t>(k + 1)];
    if (inner.curved) {
      // On a curved panel the outer break gives the wrong direction, so a rib is cut one wing
      // width further out, which is down the axis when spanAxis is -1.
      const double s = wing.spanAxis == -1 ? span - w : span + w;
      if (RibWithSection(wing, s, moved, dirs, prompts) <= 0) continue;
      dirRib = &moved;
    }
    Point3 q;
    if (!DirectionPoint(*dirRib, i, m, f, q)) continue;
    Point3 unit;
    double len = 0;
    const Point3 wp = UnitVec3(ri, q, unit, len) ? Add(ri, Scale(unit, w)) : ri;
    Point3 t;
    if (!ChordwiseTangent(wing, k, wp, q, i, m, first, dirs, prompts, t)) continue;
    Point3 b, bPrev;
    if (!BodyTangency(parts, whole, ri, wp, t, v, w, first, tol, selector, b, bPrev)) {
      if (!run.warned) {
        run.warned = true;
        if (!prompts.ask(StrFormat("No %s body tangency found at FS%.3f", surface, ri.x))) run.stop = true;
      }
      continue;
    }
    std::vector<Point3> made;
    Point3 corner;
    const Conic conic = FilletConic(wp, ri, b, bPrev, kf, g, run, made, corner);
    if (conic != Conic::Made) {
      // A corner failure has already set warned and shown its message, so this second question is
      // skipped for it.
      if (!run.stop && !run.warned &&
          !prompts.ask(StrFormat("No %s conic points found at FS%.3f", surface, ri.x)))
        run.stop = true;
      continue;
    }
    sections.back() = std::move(made);
    if (frames) frames->back() = {true, wp, corner, b, bPrev};
  }
  return processed;
}

}  // namespace vx
