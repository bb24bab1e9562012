/*
 * Computes the fuel volume of a wing's tank bays and turns it into text. ComputeTanks cuts each
 * bay into spanwise strips, has SectionFuelArea measure the fuel in the section at a strip's
 * middle, and sums area times width into volumes and a centroid. It must run first: the three text
 * functions work from what it left in the tank set and the result. InUnits converts volumes just
 * for listing.
 */
#include "wing/tanks.h"

#include <algorithm>
#include <cmath>

#include "geometry/airfoil.h"
#include "geometry/curves.h"
#include "geometry/plane.h"
#include "platform/messages.h"
#include "platform/strformat.h"
#include "wing/wing_info.h"
#include "wingshape/wingsec.h"

namespace vx {
namespace {

// A strip start closer to the bay's end than this share of the increment
// is rounding of the steps, not another strip.
constexpr double kStepTolerance = 1e-9;

// Strips of a bay of that span.
std::size_t StripCount(double span, double increment) {
  if (!(span > 0.0)) return 0;
  // A part strip counts as a whole one: a span of 10 at 3 gives 4 strips, while a ratio of
  // 3.0000000001 still gives 3.
  return static_cast<std::size_t>(std::ceil(span / increment - kStepTolerance));
}

// Volume in the listed units: {English cubic inches and US gallons, else
// cubic centimetres and liters}.
struct Volumes {
  double big;
  double small;
};
Volumes InUnits(double v, UnitSystem units) {
  switch (units) {
    case UnitSystem::English:
      return {v, v / 231.0};
    case UnitSystem::Metric:
      return {v * 1000000.0, v * 1000.0};
    case UnitSystem::Millimetric:
      break;
  }
  return {v / 1000.0, v / 1000000.0};
}

// A centroid coordinate as listed with two decimals: one that rounds to
// zero is listed as 0.00, not as -0.00 (a symmetric section's WL sums to
// rounding noise of either sign).
double Listed(double v) { return std::fabs(v) < 0.005 ? 0.0 : v; }

}  // namespace

// Walks from the aft baffle forward in vertical slabs bounded by the upper-surface points. Point
// n-1-i is taken as the lower partner of upper point i, so the two surfaces must carry matching
// stations.
double SectionFuelArea(std::span<const Point3> points, double fore, double aft, double skin, double fuelFs,
                       double fuelWl, double pitch, double moments[2]) {
  moments[0] = moments[1] = 0.0;
  const int n = static_cast<int>(points.size());
  if (n < 7 || fore >= aft) return 0.0;
  fore = std::max(fore, 0.0);
  aft = std::min(aft, 100.0);
  // A limit above 1 is read as a percentage: 65 becomes 0.65, and 1 stays the whole chord.
  if (fore > 1.0) fore /= 100.0;
  if (aft > 1.0) aft /= 100.0;
  const int h = n / 2;
  const auto x = [&](int i) { return points[static_cast<std::size_t>(i)].x; };
  const double xl = x(h);
  const double c = x(0) - xl;
  const double xf = xl + fore * c;
  // Neither surface reaches beyond its trailing edge.
  const double xTe = std::min(x(0), x(n - 1));
  // A full-chord aft limit takes xTe itself, since xl + c differs from it when the lower surface
  // ends further forward.
  const double xa = aft == 1.0 ? xTe : std::min(xl + aft * c, xTe);
  const std::span<const Point3> upper = points.subspan(0, static_cast<std::size_t>(h + 1));
  const std::span<const Point3> lower = points.subspan(static_cast<std::size_t>(h));
  const double t = std::tan(pitch / DegPerRad);

  int i = 1;
  while (i <= h && !(x(i) < xa)) ++i;
  Point3 p, q;
  if (!Interp3(upper, xa, p) || !Interp3(lower, xa, q)) return 0.0;
  p.z -= skin;
  q.z += skin;
  double area = 0.0;
  // Stops once the last edge has reached xf. From an aft limit of 30, with points at 24 and 17 and
  // xf at 20, the slabs run 30 to 24 and 24 to 20.
  while (i <= h && x(i - 1) > xf) {
    Point3 u, b;
    if (x(i) > xf) {
      u = points[static_cast<std::size_t>(i)];
      b = points[static_cast<std::size_t>(n - 1 - i)];
    } else if (!Interp3(upper, xf, u) || !Interp3(lower, xf, b)) {
      break;
    }
    u.z -= skin;
    b.z += skin;
    const double dx = p.x - u.x;
    const double xm = (u.x + p.x) / 2.0;
    // The fuel level is taken at the slab's middle: with a pitch tangent of 0.1, it stands 2 above
    // fuelWl at 20 behind fuelFs.
    const double zf = (xm - fuelFs) * t + fuelWl;
    const double top = std::min((u.z + p.z) / 2.0, zf);
    const double bottom = (b.z + q.z) / 2.0;
    // A slab whose bottom lies above the fuel, or whose skins meet, is skipped; its negative
    // height would take area from the others.
    if (top > bottom) {
      const double da = (top - bottom) * dx;
      area += da;
      // With xm 10, top 5, bottom 3 and dx 2, the slab adds 4 to the area, 40 to the FS moment and
      // 16 to the WL moment.
      moments[0] += xm * da;
      moments[1] += (top + bottom) / 2.0 * da;
    }
    p = u;
    q = b;
    ++i;
  }
  return std::max(area, 0.0);
}

bool ComputeTanks(const Wing& wing, TankSet& set, const FuelSurface& fuel, double increment, const Point3& cg,
                  const DirSettings& dirs, const WingPrompts& prompts, TankResult& result) {
  result = {};
  if (!(increment > 0.0) || wing.breakCount() < 2) return false;
  // Worked on a copy, which takes the set's place once complete: a run
  // stopped by Esc leaves the set as it was.
  TankSet tanks = set;
  tanks.count = ClampBayCount(tanks.count);
  std::size_t strips = 0;
  for (int b = 0; b < tanks.count; ++b) {
    const TankBay& bay = tanks.bays[static_cast<std::size_t>(b)];
    strips += StripCount(bay.outboard - bay.inboard, increment);
  }
  result.strips.reserve(strips);

  const double rollSlope = std::tan(-fuel.roll / DegPerRad);
  double sx = 0.0, sy = 0.0, sz = 0.0;
  tanks.total = 0.0;
  tanks.centroid = {};
  std::vector<Point3> section;
  BusyScope busy;
  for (int b = 0; b < tanks.count; ++b) {
    TankBay& bay = tanks.bays[static_cast<std::size_t>(b)];
    bay.volume = 0.0;
    const double o = bay.outboard;
    const std::size_t count = StripCount(o - bay.inboard, increment);
    for (std::size_t k = 0; k < count; ++k) {
      if (StopRequested()) {
        // Drops the strips gathered so far, so that a stopped run hands back no partial result.
        result = {};
        result.stopped = true;
        return false;
      }
      // Stations are taken from the bay's start, so that rounding does not
      // build up over the strips.
      const double y = bay.inboard + static_cast<double>(k) * increment;
      double end = y + increment;
      double mid = y + increment / 2.0;
      // The last strip ends on the outboard rib: a bay from 0 to 10 at 3 has strips from 0, 3, 6
      // and 9, the last 1 wide and sampled at 9.5.
      if (k + 1 == count) {
        end = o;
        mid = (y + o) / 2.0;
      }
      double area = 0.0, m[2] = {0.0, 0.0};
      // The middle decides for the whole strip. One outside the wing still enters the list, with
      // no volume, and the first such bay is remembered.
      if (!InWingSpan(wing, mid)) {
        if (result.outsideBay < 0) result.outsideBay = b;
      } else {
        const int panel = FindPanel(wing, mid);
        WingBreak rib;
        bool haveSection = false;
        if (RibAt(wing, mid, rib, false, true, dirs, prompts) > 0) {
          const WingBreak& inner = wing.breaks[static_cast<std::size_t>(panel)];
          // A curved panel uses the stored points of this break for every strip in it; other
          // panels are cut at the rib's own place.
          if (inner.curved) {
            section.assign(inner.points.begin(), inner.points.end());
            haveSection = true;
          } else {
            // A section with another point count is refused, because SectionFuelArea pairs upper
            // and lower points by index.
            haveSection = WingSecAt(wing, PlaneSpec{rib.axis, 0.0, AngleNotGiven, 0.0}, section, false, dirs,
                                    prompts) == BreakPointCount;
          }
        }
        if (haveSection) {
          const double fore = Interp(bay.inboard, bay.foreIn, bay.outboard, bay.foreOut, mid);
          const double aft = Interp(bay.inboard, bay.aftIn, bay.outboard, bay.aftOut, mid);
          const double wl0 = fuel.point.z + (rib.axis.y - fuel.point.y) * rollSlope;
          area = SectionFuelArea(section, fore, aft, bay.skin, fuel.point.x, wl0, fuel.pitch, m);
        }
      }
      const double w = end - y;
      const double v = area * w;
      bay.volume += v;
      sy += v * mid;
      sx += m[0] * w;
      sz += m[1] * w;
      // The last member holds the strip's volume for now; it can become a fraction only when the
      // total of all bays is known.
      result.strips.push_back({y, end, area > 0.0 ? m[0] / area : 0.0, area > 0.0 ? m[1] / area : 0.0, v});
    }
    tanks.total += bay.volume;
  }
  // Without fuel there is no centroid and no share of it.
  if (tanks.total > 0.0) tanks.centroid = {sx / tanks.total, sy / tanks.total, sz / tanks.total};
  // Volumes of 30 and 10 become fractions 0.75 and 0.25; at distances of 2 and 6 from the cg they
  // give an inertia of 3 + 9 = 12, in squared length units.
  for (TankStrip& s : result.strips) {
    s.fraction = tanks.total > 0.0 ? s.fraction / tanks.total : 0.0;
    if (s.fraction == 0.0) continue;
    const double d = Dist2({(s.start + s.end) / 2.0, s.wl}, {cg.y, cg.z});
    result.inertia += s.fraction * d * d;
  }
  set = tanks;
  return true;
}

// Both metric settings list liters alone here; the printed report shows cc as well.
std::vector<std::string> TankResultLines(const TankSet& tanks, const TankResult& result, UnitSystem units) {
  std::vector<std::string> lines{"TANK VOLUME", ""};
  const bool english = units == UnitSystem::English;
  for (int b = 0; b < tanks.count; ++b) {
    const Volumes v = InUnits(tanks.bays[static_cast<std::size_t>(b)].volume, units);
    lines.push_back(english ? StrFormat("Bay %d: %.1f cubic inches (%.1f US gallons)", b + 1, v.big, v.small)
                            : StrFormat("Bay %d: %.1f liters", b + 1, v.small));
  }
  lines.emplace_back();
  const Volumes total = InUnits(tanks.total, units);
  lines.push_back(english ? StrFormat("Total: %.1f cubic inches (%.1f US gallons)", total.big, total.small)
                          : StrFormat("Total: %.1f liters", total.small));
  lines.emplace_back("Centroid:");
  if (tanks.total > 0.0) {
    lines.push_back(StrFormat("   FS %.2f", Listed(tanks.centroid.x)));
    lines.push_back(StrFormat("   BL %.2f", Listed(tanks.centroid.y)));
    lines.push_back(StrFormat("   WL %.2f", Listed(tanks.centroid.z)));
  }
  lines.emplace_back();
  lines.push_back(StrFormat("Moment of Inertia (normalized): %.1f", result.inertia));
  return lines;
}

bool LoadDistributionText(std::span<const TankStrip> strips, double interval, std::string& text,
                          std::string& message) {
  text.clear();
  message.clear();
  if (!(interval > 0.0) || !std::isfinite(interval)) {
    message = "The interval must be above 0";
    return false;
  }
  if (strips.empty()) return true;
  double lo = strips.front().start, hi = strips.front().end;
  for (const TankStrip& s : strips) {
    lo = std::min(lo, s.start);
    hi = std::max(hi, s.end);
  }
  double a0 = 0.0;
  const double intervals = (hi - lo) / interval;
  // The count is tested as a double before the cast to long, which is undefined for a value out of
  // range. The grid start a0 may lie below lo, so n can exceed this count by one.
  if (!SnapDown(lo, interval, a0) || !std::isfinite(intervals) || intervals > static_cast<double>(MaxLoadIntervals)) {
    message = StrFormat("An interval of %g gives more than %ld lines", interval, MaxLoadIntervals);
    return false;
  }
  // A span ending on an interval end, up to rounding, ends that interval.
  const long n = std::max(1L, static_cast<long>(std::ceil((hi - a0) / interval - kStepTolerance)));
  std::vector<double> share(static_cast<std::size_t>(n), 0.0);
  const auto startOf = [&](long k) { return a0 + static_cast<double>(k) * interval; };
  for (const TankStrip& s : strips) {
    if (s.fraction == 0.0) continue;
    long k = std::clamp(static_cast<long>(std::floor((s.start - a0) / interval)), 0L, n - 1);
    const double width = s.end - s.start;
    // A strip without width would divide by zero below; its whole fraction goes to the interval it
    // starts in.
    if (!(width > 0.0)) {
      share[static_cast<std::size_t>(k)] += s.fraction;
      continue;
    }
    for (; k < n; ++k) {
      const double from = std::max(s.start, startOf(k));
      // The last interval takes the strip to its own end, so the sliver that kStepTolerance lets
      // run past the grid is not lost.
      const double to = k + 1 == n ? s.end : std::min(s.end, startOf(k + 1));
      // A strip from 8 to 13 holding 0.5 gives 0.5 * 2 / 5 = 0.2 to an interval from 5 to 10, and
      // 0.3 to the next.
      if (to > from) share[static_cast<std::size_t>(k)] += s.fraction * (to - from) / width;
      if (startOf(k + 1) >= s.end) break;
    }
  }
  for (long k = 0; k < n; ++k)
    text += StrFormat("%12.4f%12.4f%14.6f\n", startOf(k), startOf(k + 1), share[static_cast<std::size_t>(k)]);
  return true;
}

std::string TankReportText(const TankSet& tanks, const FuelSurface& fuel, const TankResult& result,
                           const std::string& wingName, const Date& date, bool full, int baffleMode,
                           UnitSystem units) {
  std::string s = "WING TANK VOLUME\n\n";
  s += StrFormat("Wing file: %s\n\n", wingName.c_str());
  s += StrFormat("\nDate: %d/%d/%02d\n\n", date.month, date.day, date.year);
  // The fuel surface is printed for a partial fill only; a pitch or roll of 0 reads as nose up and
  // right wing down.
  if (!full) {
    s += "Partial fuel:\n";
    s += StrFormat("\tFuel level at FS%.1f and BL%.1f: %.2f\n", fuel.point.x, fuel.point.y, fuel.point.z);
    s += StrFormat("\tPitch angle (nose %s): %.2f\n", fuel.pitch >= 0.0 ? "up" : "down", fuel.pitch);
    s += StrFormat("\tRoll angle (right wing %s): %.2f\n\n", fuel.roll >= 0.0 ? "down" : "up", fuel.roll);
  }
  s += StrFormat("Segments: %d\n\n", tanks.count);
  const bool english = units == UnitSystem::English;
  for (int b = 0; b < tanks.count; ++b) {
    const TankBay& bay = tanks.bays[static_cast<std::size_t>(b)];
    s += StrFormat("Segment %d:\n\n", b + 1);
    s += StrFormat("\tEnd ribs at %.2f and %.2f\n", bay.inboard, bay.outboard);
    // The mode changes only which positions are printed; ComputeTanks works from the chord
    // fractions in both modes.
    if (baffleMode == BafflesAtFraction) {
      s += "\tSpanwise baffles (fraction of chord):\n";
      s += StrFormat("\t\tFront inboard %.2f, outboard %.2f\n", bay.foreIn, bay.foreOut);
      s += StrFormat("\t\tRear inboard %.2f, outboard %.2f\n", bay.aftIn, bay.aftOut);
    } else {
      s += "\tFuselage stations of spanwise baffles:\n";
      s += StrFormat("\t\tFront inboard %.2f, outboard %.2f\n", bay.foreFsIn, bay.foreFsOut);
      s += StrFormat("\t\tRear inboard %.2f, outboard %.2f\n", bay.aftFsIn, bay.aftFsOut);
    }
    s += StrFormat("\tSkin thickness: %.3f\n\n", bay.skin);
    const Volumes v = InUnits(bay.volume, units);
    s += english ? StrFormat("\tCapacity: %.1f cu. in. (%.1f USgal.)\n\n", v.big, v.small)
                 : StrFormat("\tCapacity: %.1f cc (%.1f liters)\n\n", v.big, v.small);
  }
  const Volumes total = InUnits(tanks.total, units);
  s += english ? StrFormat("\nTOTAL: %.1f cu. in. (%.1f USgal.)\n\n", total.big, total.small)
               : StrFormat("\nTOTAL: %.1f cc (%.1f liter)\n\n", total.big, total.small);
  if (tanks.total > 0.0) {
    s += StrFormat("\tCentroid of volume: FS %.2f\n", Listed(tanks.centroid.x));
    s += StrFormat("\t                    BL %.2f\n", Listed(tanks.centroid.y));
    s += StrFormat("\t                    WL %.2f\n", Listed(tanks.centroid.z));
  }
  s += StrFormat("\n\tMoment of Inertia (normalized): %.1f\n", result.inertia);
  s += "\n";
  return s;
}

}  // namespace vx
