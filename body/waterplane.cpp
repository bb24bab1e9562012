// The waterplane curve (see waterplane.h).
#include "body/waterplane.h"

#include <cfloat>
#include <cmath>

#include "geometry/body_lines.h"
#include "geometry/bodyint.h"
#include "geometry/plane.h"
#include "platform/messages.h"

namespace vx {
namespace {

constexpr double DegreesPerRadian = 57.29577951308;
// A search that has not closed in this many steps has stalled (a Tolerance
// too small for the coordinates' precision).
constexpr int MaxSearchSteps = 100000;

struct Waterline {
  double bowWl, fore, tp, th;
  bool port;
  // The crossing of the waterline with the section at fs.
  bool At(const SectionParts& parts, double fs, Point2& out) const {
    const double wlc = bowWl - (fs - fore) * tp;
    return SecLineInt(parts, fs, {-1.0, wlc + th}, {10000.0, wlc - 10000.0 * th}, false,
                      port ? FarthestFromEnd : NearestToEnd, out) > 0;
  }
};

// Walks from `start` (a cut station) toward one end: `dir` -1 toward the
// bow, +1 toward the stern. Steps go outward while the station cuts and
// back while it misses, a tenth as long at each reversal. When a step
// shorter than the band (Tolerance, at most a quarter of the step)
// reverses, the end lies within it of the last station that cut, which
// with its crossing is the end point; none when that is `start` itself. A
// step past the bodies' end (lo toward the bow, hi toward the stern) is
// taken at that end: when the end still cuts, the body ends flat there and
// the end is the end point (none when the walk started on it). False when
// the walk goes back past `start`.
bool SearchEnd(const SectionParts& parts, const Waterline& w, double start, Point2 last, int dir,
               double step, double tol, double lo, double hi, Point3& end) {
  double d = dir * step / 10.0;  // outward
  double x = start, lastX = start;
  const double bodyEnd = dir < 0 ? lo : hi;
  const double band = StepBand(tol, d, bodyEnd);
  for (int n = 0; n < MaxSearchSteps; ++n) {
    if (StopRequested()) return false;
    x += d;
    const bool outward = d * dir > 0;
    const bool atEnd = outward && (dir < 0 ? !(x > lo) : !(x < hi));
    if (atEnd)
      x = bodyEnd;
    else if (x < lo || x > hi)
      return false;
    Point2 p;
    const bool found = w.At(parts, x, p);
    if (found) {
      if (atEnd) {
        if (!(std::fabs(bodyEnd - start) > band)) return false;
        end = {bodyEnd, p.x, p.y};
        return true;
      }
      last = p;
      lastX = x;
    }
    if ((outward && !found) || (!outward && found)) {
      if (std::fabs(d) < band || x + d / 10.0 == x) {
        // A waterline within a rounding of a touch (tangent to the body)
        // meets it over a stretch of the order of the root of the rounding
        // (sqrt(2 R ulp) on a radius R): an end within a few times that of
        // the start is the start itself, not a further row.
        if (std::fabs(lastX - start) <= 4 * std::sqrt(DBL_EPSILON) * (1 + std::fabs(start) + std::fabs(step)))
          return false;
        end = {lastX, last.x, last.y};
        return true;
      }
      d /= -10.0;
    }
  }
  return false;
}

WaterplaneStatus WaterplaneRun(const SectionParts& parts, const Records& r, bool port, std::vector<Point3>& curve);

}  // namespace

WaterplaneStatus WaterplaneAt(const SectionParts& parts, const Records& r, bool port,
                              std::vector<Point3>& curve) {
  const WaterplaneStatus status = WaterplaneRun(parts, r, port, curve);
  if (status != WaterplaneStatus::Done || !curve.empty() || r.c(ConstSlot::Heel) != 0 || r.c(ConstSlot::Pitch) != 0)
    return status;
  // A level waterline that cuts nothing, but lies beyond the bodies' top or
  // bottom by no more than the band the Tolerance gives (at most a quarter
  // of Step), lies in a flat face or touches the body there: the waterline
  // is that extreme, bracketed between the level within the band that cuts
  // and the given one, which does not.
  const double wl = r.c(ConstSlot::Waterline);
  const double band = StepBand(r.c(ConstSlot::Tolerance), r.c(ConstSlot::Step), wl);
  Records at = r;
  const auto cut = [&](double level) {
    at.c(ConstSlot::Waterline) = level;
    WaterplaneRun(parts, at, port, curve);
    return !curve.empty();
  };
  for (const double dir : {-1.0, 1.0}) {
    double in = wl + dir * band, out = wl;
    if (!cut(in)) continue;
    for (int k = 0; k < 64; ++k) {
      const double mid = in + (out - in) / 2;
      if (mid == in || mid == out) break;
      (cut(mid) ? in : out) = mid;
    }
    cut(in);
    break;
  }
  return WaterplaneStatus::Done;
}

namespace {

WaterplaneStatus WaterplaneRun(const SectionParts& parts, const Records& r, bool port, std::vector<Point3>& curve) {
  curve.clear();
  const double heel = r.c(ConstSlot::Heel), pitch = r.c(ConstSlot::Pitch);
  if (heel != 0 && !(std::fabs(heel) <= MaxWaterplaneAngle)) return WaterplaneStatus::ExcessiveHeel;
  if (pitch != 0 && !(std::fabs(pitch) <= MaxWaterplaneAngle)) return WaterplaneStatus::ExcessivePitch;
  const double fore = r.c(ConstSlot::RangeFore), aft = r.c(ConstSlot::RangeAft);
  const double step = r.c(ConstSlot::Step), tol = r.c(ConstSlot::Tolerance);
  const Waterline w{r.c(ConstSlot::Waterline), fore, std::tan(pitch / DegreesPerRadian),
                    std::tan(heel / DegreesPerRadian), port};
  const int n = StationCount(fore, aft, r.constants);
  // A station within Tolerance of the aft end (the last one above all,
  // which a rounding may put a hair beyond it) is that end.
  const double band = StepBand(tol, step, aft);
  double x0 = 0, x1 = 0;
  Point2 first{}, lastCut{};
  bool last = false;
  // Esc, or the application quitting, stops the tracing before its next
  // station and the end searches before their next step: a stopped curve
  // is dropped whole.
  BusyScope busy;
  const auto stopped = [&curve] {
    curve.clear();
    return WaterplaneStatus::Stopped;
  };
  for (int i = 0; i < n && !last; ++i) {
    if (StopRequested()) return stopped();
    const double fs = SteppedStation(fore, step, aft, band, i, last);
    Point2 p;
    if (!w.At(parts, fs, p)) {
      if (!curve.empty()) break;
      continue;
    }
    if (curve.empty()) {
      x0 = fs;
      first = p;
    }
    x1 = fs;
    lastCut = p;
    curve.push_back({fs, p.x, p.y});
  }
  if (curve.empty()) return WaterplaneStatus::Done;
  Point3 end;
  if (SearchEnd(parts, w, x0, first, -1, step, tol, fore, x0, end)) curve.insert(curve.begin(), end);
  if (SearchEnd(parts, w, x1, lastCut, +1, step, tol, x1, aft, end)) curve.push_back(end);
  if (g_abortRequest) return stopped();
  return WaterplaneStatus::Done;
}

}  // namespace

}  // namespace vx
