/*
 * Finds where a flap's hinge and two lips lie on the wing section of the current break, then
 * computes the flap's outline point by point. The three Build...Flap functions for a break run in
 * a fixed order: place the hinge, drop a normal from it to the surfaces to get the lips and their
 * radii, store these in FlapState, and hand over to BuildCurrent. BuildCurrent calls
 * BuildFlapSection, which works on plain spans, and copies the result only when it succeeds. The
 * foot searches all rest on ten-point windows of one surface and a secant iteration. A build may
 * stop half way, and by then the break's hinge, lips or radii can already hold new values although
 * FlapSection is unchanged.
 */
#include "flap/flap_section.h"

#include <algorithm>
#include <cmath>

#include "geometry/conic.h"
#include "geometry/cosspace.h"
#include "geometry/curves.h"
#include "geometry/oblique.h"
#include "geometry/plane.h"
#include "geometry/pointlist.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {

namespace {

// The arcs are kept in degrees and RotatePts takes radians, so an arc of 30 is divided by this to
// give about 0.5236.
constexpr double DegPerRad = 57.29577951308;
constexpr const char* MisalignQuestion = "Calculated hingeline misalignment = %.4f. Continue?";

// With no callback set the message is dropped, so callers must go by the return value.
void Show(const FlapPrompts& prompts, const std::string& text) {
  if (prompts.show) prompts.show(text);
}

// An unanswerable question is taken as Cancel: nothing is built on a guess.
bool Ask(const FlapPrompts& prompts, const std::string& text) {
  return prompts.ask ? prompts.ask(text) : false;
}

Point2 Turned(const Point2& p, const Point2& centre, double angle) {
  Point2 one[1] = {p};
  RotatePts(one, one, centre, angle);
  return one[0];
}

// y of the surface (0 upper, 1 lower) at x over its 10-point window.
bool SurfaceY(std::span<const Point2> section, double x, int surface, std::vector<Point2>& window,
              double& y) {
  // The window is filled before Curint reads it and stays with the caller, which can take the
  // slope from the same points.
  return SurfaceWindow(section, x, window, 10, surface) && Curint(window, x, y);
}

// Residual of the foot search at station x: how far along x the surface
// normal at (x, y(x)) meets the horizontal through q from q.
bool FootResidual(std::span<const Point2> window, double h, const Point2& q, double x, Point2& p,
                  double& e) {
  // The residual is zero when the normal at x passes through q. For q = (5, 0), a surface point
  // (4, 1) and a normal of slope -2, the normal reaches y = 0 at x = 4.5, so e = 0.5.
  double y = 0;
  if (!Curint(window, x, y)) return false;
  p = {x, y};
  const double m = NormalSlope(window, h, p);
  Point2 meet = p;
  // A slope of 0 stands for a vertical normal, which meets the horizontal through q at p.x, so
  // `meet` keeps its starting value.
  if (m != 0 && !LineIntersect(p, m, q, 0.0, meet)) return false;
  e = q.x - meet.x;
  // A residual that is not finite ends the search here instead of feeding the next secant step.
  return std::isfinite(e);
}

// The foot search; false (foot untouched) when it fails.
bool FindFoot(std::span<const Point2> section, const Point2& q, int surface, Point2& foot,
              double tolerance, double& distance) {
  const int n = static_cast<int>(section.size());
  if (n < 20) return false;
  const int le = n / 2;
  const double c = 0.5 * (section[0].x + section[n - 1].x) - section[le].x;
  // The step for the normal's secant is a thousandth of the chord, so the search behaves alike at
  // any length unit. The chord runs from the mean of the two trailing-edge points to the leading
  // edge.
  const double h = 0.001 * c;
  std::vector<Point2> window;
  // The window is taken once, about q.x, and serves every step of the search.
  if (!SurfaceWindow(section, q.x, window, 10, surface)) return false;

  Point2 p, p1;
  double e = 0, e1 = 0;
  auto accept = [&](const Point2& at) {
    foot = at;
    distance = Dist2(at, q);
    return true;
  };
  // The secant needs two starting stations: q.x itself, and the first point moved by its own
  // residual. Over a level surface the first residual is already 0 and the foot lies straight
  // above or below q.
  if (!FootResidual(window, h, q, q.x, p, e)) return false;
  if (std::fabs(e) <= tolerance) return accept(p);
  if (!FootResidual(window, h, q, p.x + e, p1, e1)) return false;
  if (std::fabs(e1) <= tolerance) return accept(p1);
  for (int step = 0; step < 100; ++step) {
    // The next station is where the straight line through the last two residuals crosses zero.
    // Residuals of 0.5 at x = 4 and -0.1 at x = 4.5 give x = 4 + 0.5 * 0.5 / 0.6, about 4.417.
    const double x = Interp(e, p.x, e1, p1.x, 0.0);
    p = p1;
    e = e1;
    if (!FootResidual(window, h, q, x, p1, e1)) return false;
    if (std::fabs(e1) <= tolerance) return accept(p1);
  }
  return false;
}

// The lip radius of a surface: the foot's distance, or the distance to the
// lip the break held when no foot is found (the lip is then kept).
double LipRadius(std::span<const Point2> section, const Point2& hinge, int surface, Point2& lip,
                 double tolerance) {
  double d = 0;
  if (FindFoot(section, hinge, surface, lip, tolerance, d)) return d;
  return Dist2(hinge, lip);
}

// Only grows the list, with zero radii for new breaks. Call it before taking a reference to an
// entry, since growing may move the entries.
void EnsureLipRadii(FlapState& state) {
  if (static_cast<int>(state.LipRadii.size()) <= state.CurBreak)
    state.LipRadii.resize(static_cast<size_t>(state.CurBreak) + 1, {0.0, 0.0});
}

// The builders index Breaks and write as many points into FlapSection as BreakSection holds, so
// each of them checks this first.
bool CurrentBreakReady(const FlapState& state) {
  return state.CurBreak >= 0 && state.CurBreak < static_cast<int>(state.Breaks.size()) &&
         state.BreakSection.size() >= static_cast<size_t>(FlapSecPts) &&
         state.FlapSection.size() >= state.BreakSection.size();
}

// Builds the current break's section with its values; on success the copy.
int BuildCurrent(FlapState& state, int flapType, int surface, const FlapPrompts& prompts) {
  FlapBreak& b = state.Breaks[static_cast<size_t>(state.CurBreak)];
  // BuildFlapSection may rewrite the hinge-side lip, so it gets copies, and the break takes them
  // over only after a successful build.
  std::array<Point2, 2> lips = {b.UpperLip, b.LowerLip};
  const auto& radii = state.LipRadii[static_cast<size_t>(state.CurBreak)];
  if (!BuildFlapSection(state.BreakSection, b.Hinge, radii, lips, {b.UpperArc, b.LowerArc}, flapType,
                        surface, b.Offset, b.Bulge, FlapFractions(), state.FlapSection, prompts))
    return 0;
  b.UpperLip = lips[0];
  b.LowerLip = lips[1];
  state.FlapSectionCopy = state.FlapSection;
  return 1;
}

// Where the nose of a surface-hinged flap leaves the hinge's surface.
bool HingeSideLip(std::span<const Point2> section, int surface, const Point2& r, double slope,
                  Point2& lip) {
  const int n = static_cast<int>(section.size());
  const int half = n / 2;
  // The nose line is given to ObCurInt by two points. An infinite slope would spoil the second
  // one, so a vertical line gets a point straight above r.
  const Point2 b = std::isfinite(slope) ? Point2{r.x + 1.0, r.y + slope} : Point2{r.x, r.y + 1.0};
  std::span<const Point2> curve =
      surface == 0 ? section.subspan(0, static_cast<size_t>(half))
                   : section.subspan(static_cast<size_t>(half + 10), static_cast<size_t>(n - half - 11));
  Point2 hit;
  if (!ObCurInt(curve, r, b, hit) || !std::isfinite(hit.x) || !std::isfinite(hit.y)) return false;
  lip = hit;
  return true;
}

}  // namespace

FlapPrompts PlatformFlapPrompts() {
  // The members are filled by position: the question first, then the message.
  return {[](const std::string& text) { return AskOkCancel(text); },
          [](const std::string& text) { ShowMessage(text); }};
}

const std::vector<double>& FlapFractions() {
  // Computed on the first call and then kept, so callers may hold the reference or a span of it.
  static const std::vector<double> f = CosSpace(FlapSurfPts);
  return f;
}

// Works in stages: the type decides the chord and nose, the chord gives the stations, the stations
// aft of the lips take the wing's surface, and the rest are filled from the nose shape. Each
// failure returns before the first write to `out`, and the caller's lips are replaced only at the
// end.
int BuildFlapSection(std::span<const Point2> section, const Point2& hinge,
                     const std::array<double, 2>& lipRadii, std::array<Point2, 2>& lipsInOut,
                     const std::array<double, 2>& arcs, int flapType, int surface, double offset,
                     double bulge, std::span<const double> fractions, std::span<Point2> out,
                     const FlapPrompts& prompts) {
  const int n = static_cast<int>(section.size());
  const int half = n / 2;
  // An odd count leaves one nose point at n/2 with equally many points on both sides; 59 points
  // give half = 29 and need 30 fractions.
  if (n < 21 || n % 2 == 0 || out.size() < section.size() ||
      static_cast<int>(fractions.size()) < half + 1 || flapType < 1 || flapType > 4)
    return 0;
  std::array<Point2, 2> lips = lipsInOut;

  // The trailing edge, and the surfaces aft of the hinge by increasing x.
  const Point2 te = MidPt(section[0], section[n - 1]);
  int stop = 0;
  while (section[stop].x > hinge.x && stop < half) ++stop;
  // Two points more than those aft of the hinge are taken, so that the lists reach forward past
  // it. With 59 points and stop = 10, k is 12: `upper` holds indices 11 down to 0 and `lower` 47
  // to 58, both by increasing x.
  const int k = std::min(half, stop + 2);
  std::vector<Point2> upper, lower;
  for (int i = k - 1; i >= 0; --i) upper.push_back(section[i]);
  for (int i = n - k; i < n; ++i) lower.push_back(section[i]);

  // The flap's chord and nose by its type.
  std::vector<double> x(static_cast<size_t>(half) + 1, 0.0);
  double chord = 0;
  Point2 r;              // types 1, 2: the swung opposite lip, the nose
  double slope = 0;      // types 1, 2: the hinge-side nose line
  const int s = surface == 1 ? 1 : 0, o = 1 - s;
  Point2 r0, r1;                // type 3: the swung lips
  std::vector<Point2> samples;  // type 3: the nose conic
  int nose = 0;
  if (flapType == FlapUpperHinge || flapType == FlapLowerHinge) {
    lips[s] = hinge;
    // The opposite lip swings about the hinge by its own surface's arc, and the sign makes it move
    // forward on either side. Its new place r is the flap's nose.
    const double angle = s == 0 ? arcs[1] / DegPerRad : -arcs[0] / DegPerRad;
    r = Turned(lips[o], hinge, angle);
    chord = te.x - r.x;
    const double dx = r.x - hinge.x, dy = r.y - hinge.y;
    // This is the squared length of the tangent from r to the circle of radius `offset` about the
    // hinge: r at a distance of 5 with an offset of 3 gives 16, so q = 4.
    const double q2 = dx * dx + dy * dy - offset * offset;
    // The hinge must lie nearer its own surface than the opposite one, or
    // no line from the nose touches its circle.
    if (!(q2 > 0)) {
      Show(prompts, "Hingeline distance to surface too large");
      return 0;
    }
    const double q = std::sqrt(q2);
    const double s1 = (dy * q - dx * offset) / (dx * q + dy * offset);
    const double s2 = (dy * q + dx * offset) / (dx * q - dy * offset);
    // Two tangents touch the circle, and the one passing forward of the hinge is wanted. With r 5
    // straight below an upper hinge and an offset of 3, the slopes are 4/3 and -4/3; the smaller
    // one rises forward from r. For a lower hinge the picture is mirrored, hence the larger.
    slope = s == 0 ? std::min(s1, s2) : std::max(s1, s2);
    if (std::isnan(slope)) slope = std::isnan(s1) ? s2 : s1;
  } else if (flapType == FlapOffcenterHinge) {
    r0 = Turned(lips[0], hinge, -arcs[0] / DegPerRad);
    r1 = Turned(lips[1], hinge, arcs[1] / DegPerRad);
    // The tangent at a swung lip is perpendicular to its radius. When the lip is level with the
    // hinge the tangent is vertical and has no finite slope, so it is flagged and the corner takes
    // that lip's x. Two vertical tangents are parallel and have no corner.
    const bool v0 = r0.y == hinge.y, v1 = r1.y == hinge.y;
    const double t0 = v0 ? 0 : (hinge.x - r0.x) / (r0.y - hinge.y);
    const double t1 = v1 ? 0 : (hinge.x - r1.x) / (r1.y - hinge.y);
    Point2 corner;
    bool valid = true;
    if (v0 && v1) {
      valid = false;
    } else if (v0) {
      corner = {r0.x, r1.y + t1 * (r0.x - r1.x)};
    } else if (v1) {
      corner = {r1.x, r0.y + t0 * (r1.x - r0.x)};
    } else {
      // With the hinge at (0, 0) and swung lips at (-1, 2) and (-1, -2), the slopes are 0.5 and
      // -0.5 and the tangents meet at (-5, 0).
      valid = LineIntersect(r0, t0, r1, t1, corner) != 0;
    }
    if (valid) {
      Segment seg;
      seg.corner = corner;
      seg.foreEnd = r0;
      seg.aftEnd = r1;
      // A bulge of 0 gives 0.5 and a bulge of 0.4 gives 0.7. The sampling step below divides the
      // height between the swung lips into 99 intervals for 100 samples.
      seg.k = (1 + bulge) / 2;
      valid = SampleSeg(seg, samples, 100, (r0.y - r1.y) / 99) >= 2;
    }
    if (!valid) {
      Show(prompts, "Invalid conic definition");
      return 0;
    }
    // The nose is the foremost sample, the first of equals.
    for (int i = 1; i < static_cast<int>(samples.size()); ++i)
      if (samples[static_cast<size_t>(i)].x < samples[static_cast<size_t>(nose)].x) nose = i;
    chord = te.x - samples[static_cast<size_t>(nose)].x;
    x[static_cast<size_t>(half)] = samples[static_cast<size_t>(nose)].x;
  } else {
    // The nose is the foremost point of the circle about the hinge: a trailing edge at 100, a
    // hinge at 75 and a radius of 5 give a chord of 30 and a nose at 70.
    chord = te.x - hinge.x + lipRadii[0];
    x[static_cast<size_t>(half)] = hinge.x - lipRadii[0];
  }

  // The stations from the trailing edge (the wing's own points) to the nose.
  for (int i = 0; i < half; ++i) x[static_cast<size_t>(i)] = te.x - fractions[static_cast<size_t>(i)] * chord;
  // The two trailing-edge points are copied as they are, so a blunt trailing edge keeps its gap
  // although the chord is measured from its midpoint.
  out[0] = section[0];
  out[static_cast<size_t>(n - 1)] = section[static_cast<size_t>(n - 1)];
  // Station i counts forward from the trailing edge on both surfaces; with 59 points station 5 is
  // index 5 above and index 53 below.
  auto at = [&](int surf, int i) -> Point2& {
    return out[static_cast<size_t>(surf == 0 ? i : n - 1 - i)];
  };
  auto put = [&](int surf, int i, std::span<const Point2> list) {
    double y = 0;
    const double xi = x[static_cast<size_t>(i)];
    // When the list gives no y at this station, the point in `out` keeps what it held.
    if (Curint(list, xi, y)) at(surf, i) = {xi, y};
  };
  auto onCircle = [&](int surf, int i, double radius) {
    const double xi = x[static_cast<size_t>(i)], dx = xi - hinge.x;
    // The clamp keeps a station at the very edge of the circle from giving the root of a small
    // negative number; the point then falls at the hinge's height.
    const double h = std::sqrt(std::max(0.0, radius * radius - dx * dx));
    at(surf, i) = {xi, surf == 0 ? hinge.y + h : hinge.y - h};
  };

  // The wing's surfaces aft of the lips.
  int iu = 1, il = 1;
  while (iu < half && x[static_cast<size_t>(iu)] >= lips[0].x) put(0, iu++, upper);
  while (il < half && x[static_cast<size_t>(il)] >= lips[1].x) put(1, il++, lower);
  // iu and il are the first stations ahead of each lip. The nose loops start at the smaller one
  // and test each surface's lip again, so the surface that reaches further forward keeps its wing
  // points.
  const int i0 = std::min(iu, il);

  // The nose.
  if (flapType == FlapUpperHinge || flapType == FlapLowerHinge) {
    // The nose line leaves the hinge's surface where it crosses it; when it
    // misses the surface the lip stays at the hinge.
    HingeSideLip(section, s, r, slope, lips[s]);
    // On the hinge's surface the flap is the wing aft of that lip and the
    // nose line ahead of it, wherever the lip lies against the hinge: a lip
    // aft of the hinge takes back the wing points between them, one ahead of
    // it gets the wing's surface up to the lip.
    const int is = s == 0 ? iu : il;
    // `upper` and `lower` end shortly forward of the hinge, but the lip may lie further forward,
    // so this list covers the whole surface from the leading edge back.
    std::vector<Point2> own;
    if (s == 0) {
      for (int i = half; i >= 0; --i) own.push_back(section[static_cast<size_t>(i)]);
    } else {
      for (int i = half; i < n; ++i) own.push_back(section[static_cast<size_t>(i)]);
    }
    for (int i = 1; i < half; ++i) {
      const double xi = x[static_cast<size_t>(i)];
      // The opposite surface follows the arc about the hinge from its lip to r. Turning kept the
      // lip's distance from the hinge, so the arc ends at r.
      if (i >= i0 && xi >= r.x && xi < lips[o].x) onCircle(o, i, lipRadii[static_cast<size_t>(o)]);
      if (xi < lips[s].x) {
        if (xi >= r.x && std::isfinite(slope)) at(s, i) = {xi, r.y + slope * (xi - r.x)};
      } else if (i >= is) {
        put(s, i, own);
      }
    }
    out[static_cast<size_t>(half)] = r;
  } else if (flapType == FlapOffcenterHinge) {
    for (int i = i0; i < half && (x[static_cast<size_t>(i)] >= r0.x || x[static_cast<size_t>(i)] >= r1.x); ++i) {
      const double xi = x[static_cast<size_t>(i)];
      if (xi >= r0.x && xi < lips[0].x) onCircle(0, i, lipRadii[0]);
      if (xi >= r1.x && xi < lips[1].x) onCircle(1, i, lipRadii[1]);
    }
    // The conic covers what lies ahead of the swung lips. It starts where
    // the arcs start: a station ahead of one swung lip but behind the other
    // still has its conic point on the first surface.
    std::span<const Point2> all(samples);
    // Both parts include the nose sample, so each surface can be interpolated right up to the
    // nose.
    std::span<const Point2> fore = all.subspan(0, static_cast<size_t>(nose) + 1);
    std::span<const Point2> aft = all.subspan(static_cast<size_t>(nose));
    for (int j = i0; j < half; ++j) {
      const double xj = x[static_cast<size_t>(j)];
      if (xj < r0.x) put(0, j, fore);
      if (xj < r1.x) put(1, j, aft);
    }
    out[static_cast<size_t>(half)] = samples[static_cast<size_t>(nose)];
  } else {
    // Both surfaces use the upper radius because the centerline builder stores one value for both
    // lips.
    for (int i = iu; i < half; ++i) onCircle(0, i, lipRadii[0]);
    for (int i = il; i < half; ++i) onCircle(1, i, lipRadii[0]);
    out[static_cast<size_t>(half)] = {te.x - chord, hinge.y};
  }
  lipsInOut = lips;
  return 1;
}

// A unit x of 1 lands on the trailing edge. With te = (100, 0) and a chord of 20, the unit point
// (0.25, 0.1) goes to (85, 2) before the turn. An `out` that is too short is left as it is.
void PlaceUnitSection(std::span<const Point2> unit, std::span<Point2> out, const Point2& te,
                      double chord, double angle) {
  if (out.size() < unit.size()) return;
  for (size_t i = 0; i < unit.size(); ++i)
    out[i] = {te.x - (1 - unit[i].x) * chord, te.y + unit[i].y * chord};
  RotatePts(out.first(unit.size()), out.first(unit.size()), te, angle);
}

void PlaceMorphCamberLine(FlapState& state, std::span<const double> fractions) {
  // The shortest of the three lengths limits the loop. MeanLine is enlarged when needed but never
  // cut, so points past m keep their old values.
  const size_t m = std::min<size_t>({fractions.size(), state.MeanLineUnit.size(), FlapSurfPts});
  if (state.MeanLine.size() < m) state.MeanLine.resize(m);
  const double c = state.FlapChord;
  const Point2 te = state.PlacePoint;
  for (size_t i = 0; i < m; ++i)
    state.MeanLine[i] = {te.x - (1 - fractions[i]) * c, te.y + c * state.MeanLineUnit[i].y};
}

void DistortThickness(std::span<const double> fractions, std::span<const double> thickness,
                      std::span<double> out, const Point2& ab) {
  const double a = ab.x, b = ab.y;
  // With a = 0.5 and b = 0.8, k is 0.4: thickness is scaled by 0.9 at station 0.25 and by 1.2 at
  // station 1. A falling line can drop below zero, which the loop turns into zero thickness.
  const double k = a == 0 ? 1000.0 : (1 - b) / a;
  const size_t n = std::min({fractions.size(), thickness.size(), out.size()});
  for (size_t i = 0; i < n; ++i) {
    const double v = (fractions[i] * k + b) * thickness[i];
    out[i] = v < 0 ? 0.0 : v;
  }
}

int SurfaceWindow(std::span<const Point2> section, double x, std::vector<Point2>& out, int count,
                  int surface) {
  const int n = static_cast<int>(section.size());
  if (count < 1 || n < 2 * count) return 0;
  const int le = n / 2, last = n - 1;
  out.clear();
  if (surface == 0) {
    int i = 0;
    while (section[static_cast<size_t>(i)].x > x && i < le) ++i;
    // j is the window's foremost index, clamped so that all points stay between the trailing edge
    // and the leading edge. With 59 points, count 10 and i = 12, j is 16 and the window holds
    // indices 16 down to 7.
    const int j = std::max(count - 1, std::min(le, i + count / 2 - 1));
    for (int m = 0; m < count; ++m) out.push_back(section[static_cast<size_t>(j - m)]);
  } else {
    int i = last;
    while (section[static_cast<size_t>(i)].x > x && i > le) --i;
    // The mirrored case: with i = 46, j is 42 and the window holds indices 42 to 51.
    const int j = std::min(n - count, std::max(le, i - count / 2 + 1));
    for (int m = 0; m < count; ++m) out.push_back(section[static_cast<size_t>(j + m)]);
  }
  return 1;
}

double NormalSlope(std::span<const Point2> list, double h, const Point2& p) {
  if (list.empty()) return 0;
  double x2 = p.x + h;
  if (x2 > list.back().x) x2 = p.x - h;
  double y2 = 0;
  if (!Curint(list, x2, y2)) return 0;
  if (y2 == p.y) return 0;
  // The normal is the negative reciprocal of the secant's slope: a rise of 0.0002 over 0.001 is a
  // slope of 0.2 and gives -5. A level secant returns 0 above, which avoids the division.
  return -(x2 - p.x) / (y2 - p.y);
}

double NormalFoot(std::span<const Point2> section, const Point2& q, int surface, Point2& foot,
                  double tolerance) {
  double d = 0;
  // The result is also 0 when q lies on the surface itself; the foot is then written.
  return FindFoot(section, q, surface, foot, tolerance, d) ? d : 0.0;
}

double HingeYAtOffset(std::span<const Point2> section, double x, double d, int surface) {
  std::vector<Point2> window;
  double y = 0;
  if (!SurfaceY(section, x, surface, window, y)) return NoHit;
  const double m = NormalSlope(window, 0.001, {x, y});
  // The vertical distance that puts the point d from the tangent line, inside
  // the section: below the upper surface, above the lower one. A level
  // surface has no tilt to allow for.
  const double rise = m == 0 ? d : d / std::fabs(std::sin(std::atan(m)));
  return surface == 0 ? y - rise : y + rise;
}

double FindCenterlineHinge(std::span<const Point2> section, int breakIndex, Point2& hinge,
                           Point2& upperLip, Point2& lowerLip, double tolerance,
                           const FlapPrompts& prompts) {
  std::vector<Point2> window;
  double yu = 0, yl = 0;
  if (!SurfaceY(section, hinge.x, 0, window, yu) || !SurfaceY(section, hinge.x, 1, window, yl))
    return NoHit;
  double d0 = 0, d1 = 0;
  // Each evaluation also writes both lips, so after the last one they are the feet for the height
  // just tried, even if the search then fails.
  auto residual = [&](const Point2& at, double& e) {
    if (!FindFoot(section, at, 0, upperLip, tolerance, d0)) return false;
    if (!FindFoot(section, at, 1, lowerLip, tolerance, d1)) return false;
    e = d0 - d1;
    return true;
  };
  Point2 p{hinge.x, 0.5 * (yu + yl)};
  double e = 0, e1 = 0;
  if (!residual(p, e)) return NoHit;
  // Raising the hinge by half the difference evens out the distances between level surfaces: 4
  // above and 3 below become 3.5 each. Sloping surfaces need the secant steps that follow.
  Point2 h{hinge.x, p.y + 0.5 * e};
  if (!residual(h, e1)) return NoHit;
  for (int step = 0; std::fabs(e1) > tolerance; ++step) {
    if (step >= 100) return NoHit;
    const double y = Interp(e, p.y, e1, h.y, 0.0);
    p = h;
    e = e1;
    h.y = y;
    if (!residual(h, e1)) return NoHit;
  }
  const double diff = hinge.y - h.y;
  if (breakIndex >= 2 && std::fabs(diff) > tolerance) {
    // Cancel returns 0 and not NoHit, so that the builder can tell a refusal, which needs no
    // message, from a wing that cannot hold the hinge.
    if (!Ask(prompts, StrFormat(MisalignQuestion, diff))) return 0;
  } else {
    hinge = h;
  }
  return d0;
}

int BuildCenterlineHingeFlap(FlapState& state, double tolerance, const FlapPrompts& prompts) {
  if (!CurrentBreakReady(state)) return 0;
  FlapBreak& b = state.Breaks[static_cast<size_t>(state.CurBreak)];
  const double r = FindCenterlineHinge(state.BreakSection, state.CurBreak, b.Hinge, b.UpperLip,
                                       b.LowerLip, tolerance, prompts);
  if (r == NoHit) {
    Show(prompts, "Centerline hinge is unusable in this wing");
    return 0;
  }
  if (r == 0) return 0;
  EnsureLipRadii(state);
  // Both lips get the same radius, as the nose is a single circle about the hinge.
  state.LipRadii[static_cast<size_t>(state.CurBreak)] = {r, r};
  return BuildCurrent(state, FlapCenterlineHinge, 0, prompts);
}

int BuildInternalHingeFlap(FlapState& state, double tolerance, const FlapPrompts& prompts) {
  if (!CurrentBreakReady(state)) return 0;
  FlapBreak& b = state.Breaks[static_cast<size_t>(state.CurBreak)];
  // The list must have its full size before `radii` refers to an entry. The hinge itself stays
  // where the break holds it; only its lips and radii are found here.
  EnsureLipRadii(state);
  auto& radii = state.LipRadii[static_cast<size_t>(state.CurBreak)];
  radii = {LipRadius(state.BreakSection, b.Hinge, 0, b.UpperLip, tolerance),
           LipRadius(state.BreakSection, b.Hinge, 1, b.LowerLip, tolerance)};
  return BuildCurrent(state, FlapOffcenterHinge, 0, prompts);
}

int BuildSurfaceHingeFlap(FlapState& state, int flapType, double tolerance,
                          const FlapPrompts& prompts) {
  if (!CurrentBreakReady(state) || (flapType != FlapUpperHinge && flapType != FlapLowerHinge)) return 0;
  const int s = flapType == FlapUpperHinge ? 0 : 1, o = 1 - s;
  FlapBreak& b = state.Breaks[static_cast<size_t>(state.CurBreak)];
  std::span<const Point2> section = state.BreakSection;
  (s == 0 ? b.UpperArc : b.LowerArc) = 0;

  const double y = HingeYAtOffset(section, b.Hinge.x, b.Offset, s);
  if (y == NoHit) {
    Show(prompts, "Hinge station out of range");
    return 0;
  }
  b.Hinge.y = y;

  if (state.CurBreak >= 2) {
    const FlapBreak& b0 = state.Breaks[0];
    const FlapBreak& b1 = state.Breaks[1];
    // The first two breaks define the hingeline, and later ones are compared with it at their
    // buttline. Hinge heights of 2.0 at BL 0 and 1.5 at BL 100 give 1.25 at BL 150. A height
    // within the tolerance is set exactly on the line; otherwise OK keeps the height found from
    // the offset.
    const double yl = Interp(b0.BL, b0.Hinge.y, b1.BL, b1.Hinge.y, b.BL);
    if (std::fabs(yl - b.Hinge.y) > tolerance) {
      if (!Ask(prompts, StrFormat(MisalignQuestion, yl - b.Hinge.y))) return 0;
    } else {
      b.Hinge.y = yl;
    }
  }

  // An offset past the opposite surface puts the hinge outside the wing.
  std::vector<Point2> window;
  double yo = 0;
  // This test comes after the hingeline step because that step may have moved the hinge.
  if (!SurfaceY(section, b.Hinge.x, o, window, yo) || (o == 1 ? b.Hinge.y < yo : b.Hinge.y > yo)) {
    Show(prompts, "Hingeline distance to surface too large");
    return 0;
  }

  EnsureLipRadii(state);
  Point2& opposite = o == 0 ? b.UpperLip : b.LowerLip;
  // Only the opposite radius is set, since for these two types BuildFlapSection reads no other.
  state.LipRadii[static_cast<size_t>(state.CurBreak)][static_cast<size_t>(o)] =
      LipRadius(section, b.Hinge, o, opposite, tolerance);
  return BuildCurrent(state, flapType, s, prompts);
}

void SetHingeHeightRatio(FlapState& state, const FlapPrompts& prompts) {
  if (state.CurBreak < 0 || state.CurBreak >= static_cast<int>(state.Breaks.size()) ||
      state.BreakSection.size() < static_cast<size_t>(FlapSecPts))
    return;
  FlapBreak& b = state.Breaks[static_cast<size_t>(state.CurBreak)];
  std::span<const Point2> section(state.BreakSection);
  const size_t le = static_cast<size_t>(state.LeIndex);
  double yu = 0, yl = 0;
  // Both spans include the leading-edge point, so together they cover the section. Equal heights
  // would make the ratio a division by zero and count as out of range.
  if (!Curint(section.subspan(0, le + 1), b.Hinge.x, yu) ||
      !Curint(section.subspan(le, section.size() - le), b.Hinge.x, yl) || yu == yl) {
    Show(prompts, "Hinge station out of range");
    return;
  }
  // With surfaces at 4 and -2 and the hinge at 1, the ratio is 3 / 6 = 0.5.
  b.HingeHeightRatio = (b.Hinge.y - yl) / (yu - yl);
}

}  // namespace vx
