#include "body/hydrostatics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "body/area_distribution.h"
#include "geometry/count_limit.h"
#include "display/draw.h"
#include "display/view.h"
#include "geometry/csec.h"
#include "geometry/plane.h"
#include "geometry/pointlist.h"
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
// first point, given its sides; returns the length of the sampled polyline.
// sideOf holds the side each sample was found on at the station before, and
// receives this station's.
double SampleByLength(std::span<const Point2> o, const OutlineSides& sides, std::vector<Point2>& out,
                      std::array<std::size_t, SlopeSamples + 1>& sideOf) {
  const std::vector<double>& lengths = sides.lengths;
  const double total = sides.before.empty() ? 0 : sides.before.back();
  if (o.size() < 2 || lengths.size() + 1 != o.size() || sides.before.size() != o.size() || !(total > 0)) {
    out.assign(SlopeSamples + 1, o.empty() ? Point2{} : o[0]);
    return 0;
  }
  // Every sample is written below: the list keeps its size from station to
  // station and is not filled first.
  out.resize(SlopeSamples + 1);
  out[0] = o[0];
  // before[seg + 1] is the girth to the end of side seg.
  const double* before = sides.before.data();
  const std::size_t last = lengths.size() - 1;
  for (int k = 1; k <= SlopeSamples; ++k) {
    const double s = total * k / SlopeSamples;
    // The sample lies on the first side whose end, before[seg + 1], is not
    // short of s. The walk to it starts from the sample's side at the
    // station before: the sections change little from one station to the
    // next, so that it is most often the same side or a near one, and the
    // samples' walks do not wait on each other. No s passes the whole
    // girth, before[lengths.size()], and the girths only grow: the walk
    // stops at the last side at the latest.
    std::size_t seg = std::min(sideOf[static_cast<std::size_t>(k)], last);
    while (before[seg + 1] < s) ++seg;
    while (seg > 0 && !(before[seg] < s)) --seg;
    sideOf[static_cast<std::size_t>(k)] = seg;
    const double done = before[seg];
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
  const std::size_t n = std::min(a.size(), b.size()) > 0 ? std::min<std::size_t>(a.size() - 1, SlopeSamples) : 0;
  double area = 0;
  for (std::size_t k = 0; k < n; ++k) {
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

// A station's surface, held until the slope on both of its sides is known:
// its complete girth (unless a heeled hull's wet station forms no complete
// sums) and its wetted girth, each times the step, with their moments.
struct SurfaceStation {
  double xm = 0;
  bool complete = false;
  double girthDx = 0;
  double momentBL = 0;
  double momentWL = 0;
  bool wet = false;
  double wetGirthDx = 0;
  double wetMomentBL = 0;
  double wetMomentWL = 0;
  std::vector<Point2> samples;
  double sampledGirth = 0;
  double slopeSum = 0;
  int slopeCount = 0;
};

void AddSurface(const SurfaceStation& s, HullTotals& totals, HydroResults& results) {
  const double f = s.slopeCount > 0 ? s.slopeSum / s.slopeCount : 1.0;
  if (s.complete) {
    totals.surface += s.girthDx * f;
    totals.surfaceMoments.x += s.xm * s.girthDx * f;
    totals.surfaceMoments.y += s.momentBL * f;
    totals.surfaceMoments.z += s.momentWL * f;
  }
  if (s.wet) {
    results.wettedSurface += s.wetGirthDx * f;
    results.wettedMoments.x += s.xm * s.wetGirthDx * f;
    results.wettedMoments.y += s.wetMomentBL * f;
    results.wettedMoments.z += s.wetMomentWL * f;
  }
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

// The ends of the waterline along the body, from where the keel (the
// lowest WL of each section) crosses the waterline between stations.
struct WaterlineEnds {
  bool started = false;
  bool prevWet = false;
  double prevFs = 0;
  double prevClearance = 0;  // keel WL minus waterline
  bool aftFound = false;
  double lastWetEnd = 0;  // aft end of the last wet step

  void Station(double x0, double xm, double x1, bool wet, double clearance, HydroResults& r) {
    if (wet && !prevWet) {
      // A hull already in the water at the first station floats from the
      // fore end of its step.
      r.wlFore = started ? Interp(prevClearance, prevFs, clearance, xm, 0.0) : x0;
      r.wlAft = r.wlFore;
      aftFound = false;
    } else if (!wet && prevWet) {
      r.wlAft = Interp(prevClearance, prevFs, clearance, xm, 0.0);
      aftFound = true;
    }
    if (wet) lastWetEnd = x1;
    started = true;
    prevWet = wet;
    prevFs = xm;
    prevClearance = clearance;
  }
};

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
  // A mistyped Step would integrate and draw for hours: one that makes more
  // stations than a run takes is refused before the first.
  if (const double count = StepsOver(stop - start, step) + 1; TooMany(count)) {
    ShowMessage(TooManyMessage("stations", count));
    return -1;  // as a stopped pass: nothing to report
  }
  if (parts.count() == 0) return 0;
  const bool waterlineMode = records.option(OptionSlot::WaterlineMode) != 0;
  const bool reportMode = records.option(OptionSlot::ReportMode) != 0;
  const bool bottomPath = !waterlineMode && parts.parts[0].kind == BodyKind::Bottom;
  const bool deck = reportMode && parts.parts[0].kind == BodyKind::Strips && parts.Symmetric(0);
  CSecRequest rq = RequestOf(records);

  // The waterline at a station: WL0 at the pitch pivot, sloping by the pitch.
  const double wl0 = records.c(ConstSlot::Waterline);
  const bool floating = waterlineMode && wl0 != NoVal;
  double& pivot = records.c(ConstSlot::PitchPivot);
  if (waterlineMode && pivot == NoVal)
    pivot = (records.c(ConstSlot::RangeFore) + records.c(ConstSlot::RangeAft)) / 2;
  const double tanPitch = std::tan(records.c(ConstSlot::Pitch));

  int count = 0;
  double prevDraft = 0;
  bool prevWet = false;
  double waterplaneMoment = 0, waterplaneX2 = 0;
  WaterlineEnds ends;
  SurfaceStation pending, current;
  bool havePending = false;
  std::vector<Point2> outline;
  OutlineSides sides;
  std::array<std::size_t, SlopeSamples + 1> sampleSides{};
  BusyScope busy;
  // Each step's end is taken from its index, so that no rounding builds up
  // over the steps, and one within a rounding of Stop is Stop.
  const double band = StepBand(0.0, step, stop);
  double x0 = start;
  for (long n = 1;; ++n) {
    double x1 = start + static_cast<double>(n) * step;
    if (x1 > stop + step / 2) break;
    if (StopRequested()) {
      records.c(ConstSlot::Waterline) = wl0;
      return -1;
    }
    if (!(x1 < stop - band)) x1 = stop;
    const double xm = (x0 + x1) / 2;
    const double dx = x1 - x0;
    const double stepStart = x0;
    x0 = x1;
    if (floating) records.c(ConstSlot::Waterline) = wl0 + (xm - pivot) * tanPitch;
    const double wl = records.c(ConstSlot::Waterline);

    SectionProps complete, below;
    int wet = 0;
    double deckWidth = 0;
    if (bottomPath) {
      SectionMeasure m;
      SectionArea(parts, xm, records, false, m, &outline, &sides);
      if (m.failed) {
        records.c(ConstSlot::Waterline) = wl0;
        return -1;
      }
      if (!outline.empty()) {
        complete.girth = m.girth;
        complete.area = m.area;
        complete.girthMomentBL = m.girth * m.girthCentroid.x;
        complete.girthMomentWL = m.girth * m.girthCentroid.y;
        complete.areaMomentBL = m.area * m.areaCentroid.x;
        complete.areaMomentWL = m.area * m.areaCentroid.y;
      }
    } else {
      CSec sec;
      const int got = GetCSec(parts, xm, sec, rq, false);
      // An increment too small for the body (said once) ends the pass as a
      // stop: every later station would say the same again. Another
      // station without a section is left out and the pass goes on.
      if (got != 1 && sec.tooFine) {
        records.c(ConstSlot::Waterline) = wl0;
        return -1;
      }
      if (got == 1 && !sec.starboard.empty()) {
        if (deck && !parts.frames[0].segments.empty()) {
          const Segment& last = parts.frames[0].segments.back();
          deckWidth = 2 * (last.foreEnd.x - last.aftEnd.x);
        }
        wet = surf_vol(sec.starboard, sec.port, records, complete, below, sketch, &outline, &sides);
      } else {
        outline.clear();
      }
    }
    if (outline.empty()) {
      // No section here: the surface's slope is not carried across the gap.
      if (havePending) AddSurface(pending, totals, results);
      havePending = false;
      continue;
    }
    if (wet) ++count;
    totals.deckArea += deckWidth * dx;

    if (!bottomPath) {
      const double draft = below.draft;
      if (wet) {
        results.profileArea += (draft + prevDraft) * dx / 2;
        prevDraft = draft;
      } else if (prevWet) {
        results.profileArea += dx * prevDraft / 2;
        prevDraft = 0;
      }
      prevWet = wet != 0;
    }

    if (floating) {
      ends.Station(stepStart, xm, x1, wet != 0, below.lowestWL - wl, results);
      if (wet) {
        const double w = below.waterlineWidth;
        const double beam = below.waterlineBeam;
        results.waterplaneArea += w * dx;
        waterplaneMoment += w * dx * xm;
        waterplaneX2 += w * dx * xm * xm;
        results.waterplaneIT += beam * beam * beam * dx / 12;
        // The first of equal maxima is kept.
        if (beam > results.maxBeam) {
          results.maxBeam = beam;
          results.maxBeamFs = xm;
        }
        if (below.area > results.maxSectionArea) {
          results.maxSectionArea = below.area;
          results.maxSectionFs = xm;
          // Forward of the section at xm: the half of its own step before it.
          results.volumeFwdMaxSection = results.displacedVolume + below.area * dx / 2;
        }
        const double draft = below.draft;
        if (draft > results.maxDraft) {
          results.maxDraft = draft;
          results.maxDraftFs = xm;
        }
      }
    }

    const bool heeled = records.c(ConstSlot::Heel) != 0;
    const bool countsWet = wet && (heeled || waterlineMode);
    if (countsWet) {
      results.displacedVolume += below.area * dx;
      results.volumeMoments.x += xm * below.area * dx;
      results.volumeMoments.y += below.areaMomentBL * dx;
      results.volumeMoments.z += below.areaMomentWL * dx;
    }
    // A heeled hull's stations in the water form no complete-body sums.
    const bool completeSums = !(wet && heeled);
    if (completeSums) {
      totals.volume += complete.area * dx;
      totals.volumeMoments.x += xm * complete.area * dx;
      totals.volumeMoments.y += complete.areaMomentBL * dx;
      totals.volumeMoments.z += complete.areaMomentWL * dx;
    }

    current.xm = xm;
    current.complete = completeSums;
    current.girthDx = complete.girth * dx;
    current.momentBL = complete.girthMomentBL * dx;
    current.momentWL = complete.girthMomentWL * dx;
    current.wet = countsWet;
    current.wetGirthDx = below.girth * dx;
    current.wetMomentBL = below.girthMomentBL * dx;
    current.wetMomentWL = below.girthMomentWL * dx;
    current.sampledGirth = SampleByLength(outline, sides, current.samples, sampleSides);
    current.slopeSum = 0;
    current.slopeCount = 0;
    if (havePending) {
      JoinSlopes(pending, current);
      AddSurface(pending, totals, results);
    }
    std::swap(pending, current);
    havePending = true;
  }
  if (havePending) AddSurface(pending, totals, results);
  if (floating) records.c(ConstSlot::Waterline) = wl0;

  if (count != 0) {
    results.buoyancy = {results.volumeMoments.x / results.displacedVolume,
                        results.volumeMoments.y / results.displacedVolume,
                        results.volumeMoments.z / results.displacedVolume};
    if (results.waterplaneArea != 0) results.lcf = waterplaneMoment / results.waterplaneArea;
    // A hull still in the water at the last station floats to the end of
    // its step.
    if (floating && !ends.aftFound) results.wlAft = ends.lastWetEnd;
    // The longitudinal second moment about the centre of flotation.
    results.waterplaneIL = waterplaneX2 - results.lcf * results.lcf * results.waterplaneArea;
  }
  if (records.c(ConstSlot::Heel) == 0) {
    if (totals.volume != 0 && totals.surface != 0) {
      totals.volumeCentroid = {totals.volumeMoments.x / totals.volume, totals.volumeMoments.y / totals.volume,
                               totals.volumeMoments.z / totals.volume};
      totals.surfaceCentroid = {totals.surfaceMoments.x / totals.surface, totals.surfaceMoments.y / totals.surface,
                                totals.surfaceMoments.z / totals.surface};
    }
    if (waterlineMode && count != 0) {
      results.wettedCentroid = {results.wettedMoments.x / results.wettedSurface,
                                results.wettedMoments.y / results.wettedSurface,
                                results.wettedMoments.z / results.wettedSurface};
    }
  }
  return count;
}

namespace {

// What a run hands back to the caller's records from its own copy: the
// pitch pivot (set to the middle of the body when it was unset), the draft
// of the last section measured, and the waterline beam, unset after every
// run.
void HandBack(const Records& run, Records& records) {
  records.c(ConstSlot::PitchPivot) = run.c(ConstSlot::PitchPivot);
  records.c(ConstSlot::Draft) = run.c(ConstSlot::Draft);
  records.c(ConstSlot::WaterlineBeam) = NoVal;
}

}  // namespace

void CopyHullTotals(const HullTotals& t, UnitSystem units, PlainTotals& out) {
  const HydroUnits u = HydroUnitsOf(units);
  out = {t.surface / u.area, t.volume / u.volume, t.surfaceCentroid.x, t.volumeCentroid.x,
         t.surfaceCentroid.y, t.volumeCentroid.y, t.surfaceCentroid.z, t.volumeCentroid.z};
}

int RunHydrostatics(DataSet& set, Records& records, double increment, double step, PlainTotals& plain) {
  // The run works on its own copy of the records: the run's increment and
  // step, no heel, and the waterline of each station stay there.
  Records run = records;
  run.c(ConstSlot::Increment) = increment;
  run.c(ConstSlot::Step) = step;
  run.c(ConstSlot::Heel) = 0;
  HydroResults results;
  HullTotals totals;
  if (IntegrateHull(PartsOf(set), run, results, totals) < 0) return -1;
  CopyHullTotals(totals, run.units, plain);
  HandBack(run, records);
  return 0;
}

}  // namespace vx

namespace vx {

HydroUnits HydroUnitsOf(UnitSystem units) {
  HydroUnits u;
  switch (units) {
    case UnitSystem::English:
      u = {12, 144, 1728, "ft", "ft.", 0.027767857142857143, 0.02857142857142857, "long tons", 1.0 / 12};
      break;
    case UnitSystem::Metric:
      u = {1, 1, 1, "m", "m", 1.0, 1.028793, "tonnes", 1 / 0.3048};
      break;
    case UnitSystem::Millimetric:
      u = {1000, 1e6, 1e9, "m", "m", 1.0, 1.028793, "tonnes", 1 / 304.8};
      break;
  }
  return u;
}

double FreshDisplacement(double volume, UnitSystem units) {
  const HydroUnits u = HydroUnitsOf(units);
  return volume / u.volume * u.fresh;
}

Point2 MetacentrePoint(const HydroResults& r, const Records& records) {
  const double bmt = r.displacedVolume != 0 ? std::fabs(r.waterplaneIT / r.displacedVolume) : 0.0;
  // The hull's centre line points up, turned with the sections by the heel
  // (clockwise for a positive heel).
  const double heel = records.c(ConstSlot::Heel);
  return {r.buoyancy.y + bmt * std::sin(heel), r.buoyancy.z + bmt * std::cos(heel)};
}

double RightingArm(const HydroResults& r, const Records& records) {
  const double heel = records.c(ConstSlot::Heel);
  const double above = records.c(ConstSlot::CgWl) - records.c(ConstSlot::Waterline);
  // G on the centre line, turned by the heel about the waterline at BL 0.
  const double gBL = above * std::sin(heel);
  const double arm = r.buoyancy.y - gBL;
  return heel < 0 ? -arm : arm;
}

namespace {

constexpr double PitchLimit = 0.5235987755983201;   // 30 degrees
constexpr double PitchFirstStep = 0.017453292519944003;  // 1 degree
constexpr int MaxSearchSteps = 100;

// One secant search: `value(x)` integrates the hull at x and returns the
// quantity searched for (nullopt ends the search as a failure). Starts from
// (x0, v0) with a first step of `first` toward the target, keeps x within
// [lo, hi]; stops within `band` of the target. Returns the x found, or
// nullopt.
template <class F>
std::optional<double> Secant(double x0, double v0, double target, double first, double lo, double hi,
                             double band, F&& value) {
  double xPrev = x0, vPrev = v0;
  double x = target < v0 ? std::max(x0 - first, lo) : std::min(x0 + first, hi);
  std::optional<double> v = value(x);
  if (!v) return std::nullopt;
  for (int steps = 0; std::fabs(target - *v) > band && steps < MaxSearchSteps; ++steps) {
    double next = Interp(vPrev, xPrev, *v, x, target);
    next = std::max(std::min(next, hi), lo);
    xPrev = x;
    vPrev = *v;
    x = next;
    v = value(x);
    if (!v) return std::nullopt;
  }
  if (std::fabs(target - *v) > band) return std::nullopt;
  return x;
}

}  // namespace

int RunHydrostatics(DataSet& set, Records& records, double increment, double step, const HydroReportFn& report) {
  // The pass works on its own copy of the records: the pass's increment and
  // step, Heel and Pitch in radians, and the waterline of each station and
  // of each search step stay there. The report writes its search requests
  // and targets into it too.
  Records r = records;
  double wl0 = r.c(ConstSlot::Waterline);
  r.c(ConstSlot::Increment) = increment;
  r.c(ConstSlot::Step) = step;
  const bool reportMode = r.option(OptionSlot::ReportMode) != 0;
  double& heel = r.c(ConstSlot::Heel);
  double& pitch = r.c(ConstSlot::Pitch);
  if (reportMode) {
    heel /= DegreesPerRadian;
    pitch /= DegreesPerRadian;
  }
  const double enteredPitch = pitch;

  const SectionParts parts = PartsOf(set);
  SectionBox box{};
  SectionExtents(parts, r.c(ConstSlot::RequestFore), r.c(ConstSlot::RequestAft), box, 1.5);
  DisplayDC display(r.option(OptionSlot::PrinterPage));
  DeviceContext* dc = reportMode ? display.Get() : nullptr;
  if (reportMode) {
    View().viewCode = Views::Front;
    SetViewAngles(Views::Front);
    SetViewArea(ViewBox{box[BoxTopWL], box[BoxBottomWL], box[BoxMinBL], box[BoxMaxBL]}, 1.05, 0);
    if (dc != nullptr && wl0 != NoVal) {
      const ViewArea& area = View().area;
      const double inset = (area.xMax - area.xMin) / 10;
      // Drawn with the context's own pen.
      const int y = WorldToPlotY(wl0);
      dc->Polyline({IPoint{WorldToPlotX(area.xMin + inset), y}, IPoint{WorldToPlotX(area.xMax - inset), y}});
    }
  }
  const SectionSketch sketch = [dc](std::span<const Point2> outline, int colour) {
    ShowLine(*dc, outline, colour, PenSolid, 0, 0);
  };

  HydroResults results;
  HullTotals totals;
  const int count = IntegrateHull(parts, r, results, totals, dc != nullptr ? &sketch : nullptr);
  // A stopped pass reports nothing and hands nothing back.
  if (count < 0) return 0;
  if (count != 0) {
    const Point2 m = MetacentrePoint(results, r);
    results.metacentreBL = m.x;
    results.metacentreWL = m.y;
  }
  r.c(ConstSlot::Waterline) = wl0;
  if (dc != nullptr) DrawHydroMarks(*dc, results, r);

  int rerun = 0;
  if (reportMode && MessageBoxEx("Report results?", "Hydrostatics", MsgButtons::YesNo, MsgIcon::Question) ==
                        MsgResult::Yes)
    rerun = report ? report(totals, results, r, count) : 0;

  const double band = 10 * r.c(ConstSlot::Tolerance);
  bool stopped = false;  // a search step was stopped: its failure is not said
  // A search's integrations make one run: a message that would come at
  // every one of them is said once.
  std::optional<BusyScope> searching;
  if (rerun) searching.emplace();
  if (rerun && r.option(OptionSlot::WaterlineSearch) != 0) {
    const double target = r.c(ConstSlot::TargetDisplacement);
    const double d = FreshDisplacement(results.displacedVolume, r.units);
    if (std::fabs(target - d) >= band) {
      const double h = box[BoxTopWL] - box[BoxBottomWL];
      const double hi = box[BoxTopWL] - h / 6, lo = box[BoxBottomWL] + h / 6;
      const auto found = Secant(wl0, d, target, r.c(ConstSlot::Increment), lo, hi, band, [&](double wl) {
        r.c(ConstSlot::Waterline) = wl;
        stopped = IntegrateHull(parts, r, results, totals) < 0;
        if (stopped) return std::optional<double>();
        return std::optional<double>(FreshDisplacement(results.displacedVolume, r.units));
      });
      if (found) wl0 = *found;
      else if (!stopped) ShowMessage("Failed to find waterline");
    }
    r.option(OptionSlot::WaterlineSearch) = 0;
  } else if (rerun && r.option(OptionSlot::PitchSearch) != 0) {
    const double target = r.c(ConstSlot::TargetLcb);
    if (std::fabs(target - results.buoyancy.x) >= band) {
      const auto found =
          Secant(pitch, results.buoyancy.x, target, PitchFirstStep, -PitchLimit, PitchLimit, band, [&](double p) {
            pitch = p;
            r.c(ConstSlot::Waterline) = wl0;
            const int wet = IntegrateHull(parts, r, results, totals);
            stopped = wet < 0;
            if (wet <= 0) return std::optional<double>();
            return std::optional<double>(results.buoyancy.x);
          });
      pitch = found ? *found : enteredPitch;
      if (!found && !stopped) ShowMessage("Failed to find pitch angle");
    }
    r.option(OptionSlot::PitchSearch) = 0;
  }

  if (reportMode) {
    heel *= DegreesPerRadian;
    pitch *= DegreesPerRadian;
  }
  // Handed back: the waterline found by a waterline search (else as
  // entered), the pitch found by a pitch search, the heel (cleared by the
  // sections when no waterline is set), the report's requests and targets.
  records.c(ConstSlot::Waterline) = wl0;
  records.c(ConstSlot::Heel) = heel;
  records.c(ConstSlot::Pitch) = pitch;
  records.c(ConstSlot::TargetDisplacement) = r.c(ConstSlot::TargetDisplacement);
  records.c(ConstSlot::TargetLcb) = r.c(ConstSlot::TargetLcb);
  records.option(OptionSlot::WaterlineSearch) = r.option(OptionSlot::WaterlineSearch);
  records.option(OptionSlot::PitchSearch) = r.option(OptionSlot::PitchSearch);
  HandBack(r, records);
  return rerun;
}

void DrawHydroMarks(DeviceContext& dc, const HydroResults& results, const Records& records) {
  const double s = static_cast<double>(std::lround(results.maxBeam / 100));
  const Point3& b = results.buoyancy;
  DrawSquareMark(b.y, b.z, 2 * s, LineColorOf(13), dc);
  const double cg = records.c(ConstSlot::CgWl);
  const double heel = records.c(ConstSlot::Heel);
  if (cg != 0 && cg != NoVal) {
    const double wl = records.c(ConstSlot::Waterline);
    const Point2 g[1] = {{0.0, cg}};
    Point2 turned[1];
    RotatePts(g, turned, {0.0, wl}, heel);
    DrawCentroidMark(dc, turned[0].x, turned[0].y, 3 * s);
  }
  if (heel != 0) DrawTriangleMark(results.metacentreBL, results.metacentreWL, 5 * s, LineColorOf(12), dc);
}

}  // namespace vx
