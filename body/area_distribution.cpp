/*
 * Measures a body's cross-sections along its length. A list of stations is formed from a range and
 * a step, the body is cut at each one, and the cut is closed into an outline, trimmed at the
 * waterline if asked, and integrated for area, girth and centroids. The results become the points
 * of a plot curve, and the plot's vertical limits are estimated separately from the body's
 * extents. A failed section travels in the measure's own flag, since an area of 0 is also a valid
 * answer.
 */
#include "body/area_distribution.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "body/surf_vol.h"
#include "geometry/count_limit.h"
#include "geometry/csec.h"
#include "geometry/plane.h"
#include "platform/messages.h"

namespace vx {

namespace {
constexpr double Pi = 3.141592653589793;
}

// The lists are cut together because they run parallel, one entry a part. The symmetry flag is
// reset even when the set held one part to begin with.
SectionParts PrimaryPartOf(DataSet& set) {
  SectionParts p = PartsOf(set);
  if (p.count() > 1) {
    p.parts = p.parts.first(1);
    p.values = p.values.first(1);
    p.frames = p.frames.first(1);
    p.usesStarboard = p.usesStarboard.first(1);
    p.usesPort = p.usesPort.first(1);
  }
  // Measured alone, the part is symmetric when it is so itself.
  if (p.count() == 1) p.symmetricSet = p.parts[0].symmetric ? 1 : 0;
  return p;
}

// Expects the outline to climb from its first point to index top and then come down the other
// side. Points exactly on wl are kept. With (0,0) (10,10) (0,20) (-10,10) (0,0), top 2 and wl 5,
// the result is (0,0) (5,5) (-5,5) (0,0).
std::vector<Point2> BelowWaterlineOutline(const std::vector<Point2>& outline, std::size_t top, double wl) {
  std::vector<Point2> r;
  if (outline.empty()) return r;
  const std::size_t n = outline.size();
  top = std::min(top, n - 1);
  // Used only where point i-1 and point i lie on different sides of wl, so their heights differ
  // and the interpolation has a span to work on.
  auto crossing = [&](std::size_t i) {
    const Point2& a = outline[i - 1];
    const Point2& b = outline[i];
    return Point2{Interp(a.y, a.x, b.y, b.x, wl), wl};
  };
  r.reserve(n + 2);
  for (std::size_t i = 0; i <= top; ++i) {
    if (outline[i].y <= wl) {
      r.push_back(outline[i]);
      continue;
    }
    if (i == 0) return {};  // dry
    r.push_back(crossing(i));
    break;
  }
  const bool topAbove = outline[top].y > wl;
  bool first = true;
  for (std::size_t i = top + 1; i < n; ++i) {
    if (outline[i].y > wl) continue;
    if (first && topAbove) r.push_back(crossing(i));
    first = false;
    r.push_back(outline[i]);
  }
  return r;
}

double SectionArea(const SectionParts& parts, double fs, Records& records, bool belowWaterline,
                   SectionMeasure& out, std::vector<Point2>* outlineOut, OutlineSides* sides) {
  out = {};
  CSec sec;
  CSecRequest rq = RequestOf(records);
  // The outline and its sides are built where the caller keeps them, when
  // it asks for them, so that their room is reused from section to section.
  std::vector<Point2> own;
  std::vector<Point2>& outline = outlineOut ? *outlineOut : own;
  // Clears the caller's reused buffers, which would otherwise still hold the previous section.
  auto none = [&] {
    outline.clear();
    if (sides) sides->clear();
  };
  if (GetCSec(parts, fs, sec, rq, false) != 1) {
    none();
    out.failed = sec.tooFine;
    return 0;
  }
  if (sec.starboard.empty()) {
    none();
    return 0;
  }
  // Taken before the trim, so the extents describe the whole section even when only the part below
  // the waterline is measured.
  out.extents = sec.box;
  std::size_t top = 0;
  try {
    SectionOutline(sec.starboard, sec.port, outline, top);
    const double wl = records.c(ConstSlot::Waterline);
    if (belowWaterline && wl != NoVal) outline = BelowWaterlineOutline(outline, top, wl);
  } catch (const std::bad_alloc&) {
    none();
    AskOkCancel("Insufficient RAM space");
    out.failed = true;
    return 0;
  }
  const SectionProps p = OutlineProps(outline, sides);
  out.area = p.area;
  out.girth = p.girth;
  // A zero girth or area leaves its centroid at the default instead of dividing by zero.
  if (p.girth > 0) out.girthCentroid = {p.girthMomentBL / p.girth, p.girthMomentWL / p.girth};
  if (p.area > 0) out.areaCentroid = {p.areaMomentBL / p.area, p.areaMomentWL / p.area};
  return p.area;
}

std::vector<double> AreaStations(double first, double last, double step) {
  std::vector<double> xs;
  if (!(step > 0)) {
    ShowMessage("Invalid parameter: STEP must be greater than 0");
    return xs;
  }
  // A Step that makes more stations than a run takes is refused before the
  // list is made (the plot's command says so with the count).
  if (TooMany(StepsOver(last - first, step) + 1)) return xs;
  xs.push_back(first);
  // Counted from the first station, so that a range of whole steps ends on
  // the last station exactly once whatever the rounding of the products.
  const double band = StepBand(0.0, step, last);
  // A range no longer than the band, or a reversed one, yields the first station alone.
  bool end = !(first < last - band);
  for (long i = 1; !end; ++i) xs.push_back(SteppedStation(first, step, last, band, i, end));
  return xs;
}

// All or nothing: a stop request or a failed section discards the points gathered so far, while a
// station with zero area still gets its point.
std::vector<Point2> AreaDistributionCurve(DataSet& set, Records& records, bool belowWaterline) {
  std::vector<Point2> curve;
  const SectionParts parts = PartsOf(set);
  if (parts.count() == 0) return curve;
  const std::vector<double> xs =
      AreaStations(records.c(ConstSlot::RangeFore), records.c(ConstSlot::RangeAft), records.c(ConstSlot::Step));
  curve.reserve(xs.size());
  BusyScope busy;
  for (double x : xs) {
    if (StopRequested()) return {};
    SectionMeasure m;
    double a = SectionArea(parts, x, records, belowWaterline, m);
    if (m.failed) return {};
    if (belowWaterline) {
      if (records.units == UnitSystem::English) a /= 144;
      curve.push_back({x, a});
    } else {
      // The radius of the circle of equal area: 314.16 gives about 10. It is a length, so the area
      // divisor above does not apply.
      curve.push_back({x, a > 0 ? std::sqrt(a / Pi) : 0.0});
    }
  }
  return curve;
}

AreaPlotRange AreaDistributionRange(DataSet& set, const Records& records, bool belowWaterline) {
  AreaPlotRange r;
  const SectionParts parts = PartsOf(set);
  SectionBox box{};
  SectionExtents(parts, records.c(ConstSlot::RequestFore), records.c(ConstSlot::RequestAft), box, 1);
  r.topWL = box[BoxTopWL];
  if (belowWaterline) {
    // The enclosing rectangle stands in for the largest area, so no section is cut here. It takes
    // the same English divisor as the curve: 60 by 48 gives 2880 / 144 = 20, hence limits of -3.33
    // and 20.
    double h = (box[BoxMaxBL] - box[BoxMinBL]) * (box[BoxTopWL] - box[BoxBottomWL]);
    if (records.units == UnitSystem::English) h /= 144;
    r.lo = -h / 6;
    r.hi = h;
  } else {
    // Radii are plotted about zero, a quarter of the range's length each way: a range of 0 to 400
    // gives -100 to 100.
    const double q = (records.c(ConstSlot::RangeAft) - records.c(ConstSlot::RangeFore)) / 4;
    r.lo = -q;
    r.hi = q;
  }
  return r;
}

}  // namespace vx
