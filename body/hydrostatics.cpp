#include "body/hydrostatics.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "body/area_distribution.h"
#include "geometry/csec.h"
#include "geometry/plane.h"
#include "platform/messages.h"

namespace vx {

namespace {

// Points per outline when two neighbouring sections are matched to measure
// the slope of the surface between them.
constexpr int SlopeSamples = 128;

double EdgeLength(const Point2& a, const Point2& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

// The closed outline at SlopeSamples equal fractions of its length, from its
// first point, given the lengths of its sides; returns the length of the
// sampled polyline.
double SampleByLength(std::span<const Point2> o, std::span<const double> lengths, std::vector<Point2>& out) {
  out.assign(SlopeSamples + 1, o.empty() ? Point2{} : o[0]);
  if (o.size() < 2 || lengths.size() + 1 != o.size()) return 0;
  double total = 0;
  for (double l : lengths) total += l;
  if (!(total > 0)) return 0;
  std::size_t seg = 0;
  double done = 0;  // length before segment seg
  for (int k = 1; k <= SlopeSamples; ++k) {
    const double s = total * k / SlopeSamples;
    while (done + lengths[seg] < s && seg + 1 < lengths.size()) done += lengths[seg++];
    const double len = lengths[seg];
    const double t = len > 0 ? std::clamp((s - done) / len, 0.0, 1.0) : 1.0;
    out[static_cast<std::size_t>(k)] = {o[seg].x + t * (o[seg + 1].x - o[seg].x),
                                        o[seg].y + t * (o[seg + 1].y - o[seg].y)};
  }
  double sampled = 0;
  for (std::size_t k = 0; k < SlopeSamples; ++k) sampled += EdgeLength(out[k], out[k + 1]);
  return sampled;
}

// Area of the ruled surface between two sampled outlines dx apart, point k
// of one joined to point k of the other.
double RuledArea(const std::vector<Point2>& a, const std::vector<Point2>& b, double dx) {
  double area = 0;
  for (std::size_t k = 0; k + 1 < a.size(); ++k) {
    // Half the cross product of the quadrilateral's diagonals.
    const double u1 = b[k + 1].x - a[k].x, u2 = b[k + 1].y - a[k].y;
    const double v1 = b[k].x - a[k + 1].x, v2 = b[k].y - a[k + 1].y;
    const double cx = u1 * v2 - u2 * v1;
    const double cy = u2 * dx - dx * v2;
    const double cz = dx * v1 - u1 * dx;
    area += 0.5 * std::sqrt(cx * cx + cy * cy + cz * cz);
  }
  return area;
}

// A station's surface, held until the slope on both of its sides is known.
struct SurfaceStation {
  double xm = 0;
  double girthDx = 0;  // girth x step
  double momentBL = 0;  // girth moments x step
  double momentWL = 0;
  std::vector<Point2> samples;
  double sampledGirth = 0;
  double slopeSum = 0;
  int slopeCount = 0;
};

void AddSurface(const SurfaceStation& s, HullTotals& totals) {
  const double f = s.slopeCount > 0 ? s.slopeSum / s.slopeCount : 1.0;
  totals.surface += s.girthDx * f;
  totals.surfaceMoments.x += s.xm * s.girthDx * f;
  totals.surfaceMoments.y += s.momentBL * f;
  totals.surfaceMoments.z += s.momentWL * f;
}

// The surface's slope factor between two stations: the ruled area between
// their outlines over the area of the girths carried straight along.
void JoinSlopes(SurfaceStation& fore, SurfaceStation& aft) {
  const double dx = aft.xm - fore.xm;
  const double flat = (fore.sampledGirth + aft.sampledGirth) / 2 * dx;
  if (!(flat > 0)) return;
  const double f = RuledArea(fore.samples, aft.samples, dx) / flat;
  fore.slopeSum += f;
  ++fore.slopeCount;
  aft.slopeSum += f;
  ++aft.slopeCount;
}

}  // namespace

int IntegrateHull(const SectionParts& parts, Records& records, HydroResults& results, HullTotals& totals,
                  const SectionSketch* sketch) {
  totals = HullTotals{};
  totals.volume = totals.surface = 0.001;
  results = HydroResults{};
  results.displacedVolume = results.wettedSurface = 0.001;
  const double start = records.c(ConstSlot::Start);
  const double stop = records.c(ConstSlot::Stop);
  const double step = records.c(ConstSlot::Step);
  if (!(step > 0)) {
    ShowMessage("Invalid parameter: STEP must be greater than 0");
    return 0;
  }
  if (parts.count() == 0) return 0;
  const bool waterlineMode = records.option(HydroOption::WaterlineMode) != 0;
  const bool bottomPath = !waterlineMode && parts.parts[0].kind == BodyKind::Bottom;
  CSecRequest rq = RequestOf(records);

  int count = 0;
  double prevDraft = 0;
  bool prevWet = false;
  SurfaceStation pending, current;
  bool havePending = false;
  std::vector<Point2> outline;
  std::vector<double> lengths;
  for (double x0 = start;;) {
    double x1 = x0 + step;
    if (x1 > stop + step / 2) break;
    x1 = std::min(x1, stop);
    const double xm = (x0 + x1) / 2;
    const double dx = x1 - x0;
    x0 = x1;
    records.c(HydroSlot::Draft) = 0;
    records.c(HydroSlot::WaterlineBeam) = 0;

    SectionProps complete, below;
    int wet = 0;
    if (bottomPath) {
      SectionMeasure m;
      SectionArea(parts, xm, records, false, m, &outline, &lengths);
      if (!outline.empty()) {
        complete.girth = m.girth;
        complete.area = m.area;
        complete.girthMomentBL = m.girth * m.girthCentroid.x;
        complete.girthMomentWL = m.girth * m.girthCentroid.y;
        complete.areaMomentBL = m.area * m.areaCentroid.x;
        complete.areaMomentWL = m.area * m.areaCentroid.y;
        records.c(HydroSlot::WaterlineBeam) = m.extents[BoxMaxBL] - m.extents[BoxMinBL];
      }
    } else {
      CSec sec;
      if (GetCSec(parts, xm, sec, rq, false) == 1 && !sec.starboard.empty())
        wet = surf_vol(sec.starboard, sec.port, records, complete, below, sketch, &outline, &lengths);
      else
        outline.clear();
    }
    if (outline.empty()) {
      // No section here: the surface's slope is not carried across the gap.
      if (havePending) AddSurface(pending, totals);
      havePending = false;
      continue;
    }
    if (wet) ++count;

    if (!bottomPath) {
      const double draft = records.c(HydroSlot::Draft);
      if (wet) {
        results.profileArea += (draft + prevDraft) * dx / 2;
        prevDraft = draft;
      } else if (prevWet) {
        results.profileArea += dx * prevDraft / 2;
        prevDraft = 0;
      }
      prevWet = wet != 0;
    }

    const bool heeled = records.c(ConstSlot::Heel) != 0;
    if (wet && (heeled || waterlineMode)) {
      results.wettedSurface += below.girth * dx;
      results.displacedVolume += below.area * dx;
      results.volumeMoments.x += xm * below.area * dx;
      results.volumeMoments.y += below.areaMomentBL * dx;
      results.volumeMoments.z += below.areaMomentWL * dx;
      results.wettedMoments.x += xm * below.girth * dx;
      results.wettedMoments.y += below.girthMomentBL * dx;
      results.wettedMoments.z += below.girthMomentWL * dx;
    }
    if (wet && heeled) {
      // A heeled hull's stations in the water form no complete-body sums.
      if (havePending) AddSurface(pending, totals);
      havePending = false;
      continue;
    }
    totals.volume += complete.area * dx;
    totals.volumeMoments.x += xm * complete.area * dx;
    totals.volumeMoments.y += complete.areaMomentBL * dx;
    totals.volumeMoments.z += complete.areaMomentWL * dx;

    current.xm = xm;
    current.girthDx = complete.girth * dx;
    current.momentBL = complete.girthMomentBL * dx;
    current.momentWL = complete.girthMomentWL * dx;
    current.sampledGirth = SampleByLength(outline, lengths, current.samples);
    current.slopeSum = 0;
    current.slopeCount = 0;
    if (havePending) {
      JoinSlopes(pending, current);
      AddSurface(pending, totals);
    }
    std::swap(pending, current);
    havePending = true;
  }
  if (havePending) AddSurface(pending, totals);

  if (count != 0) {
    results.buoyancy = {results.volumeMoments.x / results.displacedVolume,
                        results.volumeMoments.y / results.displacedVolume,
                        results.volumeMoments.z / results.displacedVolume};
  }
  if (records.c(ConstSlot::Heel) == 0 && totals.volume != 0 && totals.surface != 0) {
    totals.volumeCentroid = {totals.volumeMoments.x / totals.volume, totals.volumeMoments.y / totals.volume,
                             totals.volumeMoments.z / totals.volume};
    totals.surfaceCentroid = {totals.surfaceMoments.x / totals.surface, totals.surfaceMoments.y / totals.surface,
                              totals.surfaceMoments.z / totals.surface};
  }
  return count;
}

void CopyHullTotals(const HullTotals& t, UnitSystem units, PlainTotals& out) {
  double areaDivisor = 1, volumeDivisor = 1;
  if (units == UnitSystem::English) {
    areaDivisor = 144;
    volumeDivisor = 1728;
  } else if (units == UnitSystem::Millimetric) {
    areaDivisor = 1e6;
    volumeDivisor = 1e9;
  }
  out = {t.surface / areaDivisor, t.volume / volumeDivisor, t.surfaceCentroid.x, t.volumeCentroid.x,
         t.surfaceCentroid.y,    t.volumeCentroid.y,       t.surfaceCentroid.z, t.volumeCentroid.z};
}

int RunHydrostatics(DataSet& set, Records& records, double increment, double step, PlainTotals& plain) {
  const double wl0 = records.c(ConstSlot::Waterline);
  const double savedIncrement = records.c(ConstSlot::Increment);
  const double savedStep = records.c(ConstSlot::Step);
  const double savedPitch = records.c(ConstSlot::Pitch);
  const double savedHeel = records.c(ConstSlot::Heel);
  records.c(ConstSlot::Increment) = increment;
  records.c(ConstSlot::Step) = step;
  records.c(ConstSlot::Heel) = 0;
  HydroResults results;
  HullTotals totals;
  IntegrateHull(PartsOf(set), records, results, totals);
  CopyHullTotals(totals, records.units, plain);
  records.c(ConstSlot::Waterline) = wl0;
  records.c(ConstSlot::Increment) = savedIncrement;
  records.c(ConstSlot::Step) = savedStep;
  records.c(ConstSlot::Pitch) = savedPitch;
  records.c(ConstSlot::Heel) = savedHeel;
  records.c(HydroSlot::WaterlineBeam) = NoVal;
  return 0;
}

}  // namespace vx
