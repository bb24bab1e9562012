#include "performance/perf_model.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace vx::perf {

namespace {

constexpr double kDegPerRad = 57.29577951308;
// Density ratio at the tropopause by the tropospheric law.
const double kSigmaTropopause = std::pow(1.0 - 6.87535e-6 * kTropopause, 4.2561);
// R T / g at 216.65 K, in feet: the scale height of the isothermal layer.
constexpr double kStratosphereScale = 20806.0;

}  // namespace

void Performance::SetAltitude(double h) {
  p[Altitude] = h;
  sigma = StdDensityRatio(h);
}

double StdDensityRatio(double h) {
  if (h > kTropopause) return kSigmaTropopause * std::exp(-(h - kTropopause) / kStratosphereScale);
  return std::pow(1.0 - 6.87535e-6 * h, 4.2561);
}

double TemperatureRatio(double h) {
  return h <= kTropopause ? 1.0 - 6.87539e-6 * h : 0.751874;
}

double DensityRatio(long altitude) {
  const double k = static_cast<double>(altitude / 1000);
  return 1.00038 - 0.0296206 * k + 0.000373223 * k * k - 3.38684e-6 * k * k * k +
         1.98096e-8 * k * k * k * k;
}

double MachAt(double h, double v) { return v / (760.7 * std::sqrt(TemperatureRatio(h))); }

double SpeedAtMach(double h, double m) { return m * 760.7 * std::sqrt(TemperatureRatio(h)); }

double PowerAvailable(const PerfParams& p, bool flatRated, bool constantSpeed, double sigma,
                      double v) {
  const double hp = p[Power];
  if (flatRated) {
    const double d = p[Altitude] - p[CriticalAlt];
    if (d <= 0) return hp;
    double power = hp * (1.0 - 2e-5 * d);
    if (d > 5000) power -= hp * 2e-5 * (d - 5000);
    // Far above the critical altitude the linear loss would go below zero.
    return power > 0 ? power : 0.0;
  }
  if (constantSpeed) return hp * sigma;
  return hp * sigma * (0.82 + 0.18 * v / p[PropSpeed]);
}

double JetThrust(double h, double mach, double ratedThrust) {
  const double m = mach;
  const double b = 1.000117 - 1.098159 * m + 1.046194 * m * m - 0.3870386 * m * m * m;
  return ratedThrust * b * StdDensityRatio(h);
}

double SpanEfficiency(double f, double b, double s) { return 1.0 / (1.0 + 2.0 * f * b * b / (s * s)); }

double PropEfficiencyAt(const Performance& perf, double v) {
  const PerfParams& p = perf.p;
  if (perf.f.jet || !perf.f.calcPropEff) return p[PropEff];
  if (perf.f.constantSpeed)
    return 0.86 * std::sin(1.571 * (v + 0.4 * p[PropSpeed]) / (1.4 * p[PropSpeed]));
  return 0.85 * std::sin(1.57 * v / p[PropSpeed]);
}

PerfPoint PerfAtSpeed(const Performance& perf, double v) {
  const PerfParams& p = perf.p;
  const double h = p[Altitude], w = p[Weight], s = p[WingArea], b = p[Wingspan];
  const double sigma = perf.sigma;
  PerfPoint pt;
  pt.v = v;
  pt.eas = std::sqrt(sigma) * v;
  pt.q = 0.0025577 * pt.eas * pt.eas;
  pt.mach = MachAt(h, v);
  pt.di = (124.5 / (sigma * p[SpanEff])) * (w / b) * (w / b) / (v * v);
  pt.dp = pt.q * p[FlatPlate];
  const double v1 = SpeedAtMach(h, 0.75);
  if (v > v1) pt.dp *= 1.0 + 2.0 * (v - v1) / v1;
  pt.drag = pt.di + pt.dp;
  pt.parInd = pt.dp / pt.di;
  pt.thpReq = pt.drag * v / 375.0;
  if (!perf.f.jet) {
    pt.power = PowerAvailable(p, perf.f.flatRated, perf.f.constantSpeed, sigma, v);
    pt.propEff = PropEfficiencyAt(perf, v);
    pt.bhpReq = pt.thpReq / pt.propEff;
    pt.thpAvl = pt.power * pt.propEff;
    pt.thrAvl = pt.thpAvl * 375.0 / v;
    pt.pctPwr = 100.0 * pt.bhpReq / p[Power];
  } else {
    pt.propEff = p[PropEff];
    pt.thrAvl = JetThrust(h, pt.mach, p[Power]);
    pt.pctPwr = 100.0 * pt.thrAvl / p[Power];
  }
  pt.roc = (pt.thrAvl - pt.drag) * 88.2 * v / w;
  pt.liftDrag = w / pt.drag;
  pt.aoc = std::atan(pt.roc / (88.2 * v)) * kDegPerRad;
  pt.aog = std::atan(1.0 / pt.liftDrag) * kDegPerRad;
  pt.sink = std::sin(pt.aog / kDegPerRad) * v * 88.2;
  pt.sfc = p[Sfc];
  if (!perf.f.jet && perf.f.calcSfc) {
    const double unused = 1.0 - pt.pctPwr / 100.0;
    pt.sfc = (0.69 + 0.32407 * unused * unused * unused - 0.03 * p[CompRatio]) * (1.0 - h / 180000.0);
  }
  // Fuel flow of level flight: the thrust that balances the drag (jet, lb/hr),
  // or the brake power required (propeller, gal/hr at 6 lb/gal).
  pt.fuelFlow = perf.f.jet ? pt.drag * pt.sfc : pt.bhpReq * pt.sfc / 6.0;
  pt.specRange = v / pt.fuelFlow;
  pt.cl = w / (pt.q * s);
  pt.cd = pt.drag / (pt.q * s);
  return pt;
}

double SnapDown(double v) { return std::floor(v / 5.0) * 5.0; }

double TableStart(double vmax) { return SnapDown(vmax > 150 ? vmax - 100 : vmax / 3); }

VmaxResult FindVmax(const Performance& perf) {
  const PerfParams& p = perf.p;
  VmaxResult r;
  double v = perf.f.jet ? SpeedAtMach(p[Altitude], 0.95) : 10.0 * p[Weight] / p[WingArea];
  PerfPoint pt = PerfAtSpeed(perf, v);
  r.evaluations = 1;
  // A rate of climb that is not a number (a step to a speed of 0) counts as
  // not converged.
  while (!(std::fabs(pt.roc) <= 1.0)) {
    double ratio;
    if (perf.f.jet) {
      ratio = 1.0 + pt.roc * p[Weight] / (88.2 * v * pt.drag);
      v = pt.parInd < 1 ? v / ratio : v * std::sqrt(ratio);
    } else {
      ratio = std::pow(pt.thpAvl / pt.thpReq, 0.25);
      v = pt.parInd < 1 ? v / ratio : v * ratio;
    }
    pt = PerfAtSpeed(perf, v);
    ++r.evaluations;
    if (!(v > 0)) v = 200.0;
    // Gives up after the 100th step without testing it.
    if (r.evaluations > 100) return r;
  }
  r.found = true;
  r.vmax = v;
  r.vmin = TableStart(v);
  return r;
}

MaxLD MaxLiftDrag(const Performance& perf) {
  const PerfParams& p = perf.p;
  const double v0 = 100.0 * std::sqrt((p[Weight] / p[WingArea]) / 25.57);
  double step = 10.0;
  MaxLD best;
  best.speed = v0;
  best.liftDrag = PerfAtSpeed(perf, v0).liftDrag;
  best.evaluations = 1;
  // The step halves only when the L/D falls, which a value that is not a
  // number never does: such a search has no answer.
  if (!std::isfinite(v0) || !std::isfinite(best.liftDrag)) return best;
  double previous = best.liftDrag;
  double v = v0 + step;
  while (std::fabs(step) > 0.5) {
    if (best.evaluations >= kMaxLDEvaluations) return best;
    const double ld = PerfAtSpeed(perf, v).liftDrag;
    ++best.evaluations;
    if (!std::isfinite(v) || !std::isfinite(ld)) return best;
    if (ld < previous) step *= -0.5;
    previous = ld;
    if (ld > best.liftDrag) {
      best.liftDrag = ld;
      best.speed = v;
    }
    v += step;
  }
  best.found = true;
  return best;
}

double MinPowerSpeed(const Performance& perf) {
  const PerfParams& p = perf.p;
  return std::sqrt(p[Weight] / (perf.sigma * p[Wingspan])) * 11.28 /
         std::pow(p[FlatPlate] * p[SpanEff], 0.25);
}

std::optional<double> BreguetRange(const Performance& perf, double liftDrag) {
  if (perf.f.jet) return std::nullopt;
  // The polar's best L/D is flown at 3^(1/4) times the speed for minimum power.
  const double eta = PropEfficiencyAt(perf, std::pow(3.0, 0.25) * MinPowerSpeed(perf));
  const PerfParams& p = perf.p;
  const double range = 375.0 * liftDrag * eta * std::log(1.0 / (1.0 - p[FuelFraction])) / p[Sfc];
  if (!std::isfinite(range)) return std::nullopt;
  return range;
}

std::optional<double> BreguetEndurance(const Performance& perf) {
  if (perf.f.jet) return std::nullopt;
  const PerfParams& p = perf.p;
  const double vmp = MinPowerSpeed(perf);
  const PerfPoint pt = PerfAtSpeed(perf, vmp);
  const double hours = 37.9 * (pt.propEff / p[Sfc]) * (std::pow(pt.cl, 1.5) / pt.cd) *
                       std::sqrt(perf.sigma * p[WingArea] / p[Weight]) *
                       (std::sqrt(1.0 / (1.0 - p[FuelFraction])) - 1.0);
  if (!std::isfinite(hours)) return std::nullopt;
  return hours;
}

namespace {

constexpr double kNoEnd = std::numeric_limits<double>::infinity();

// Positive: the model divides by the value or takes its root.
constexpr RowRange Positive(const char* unit) { return {0, kNoEnd, false, false, unit}; }

constexpr RowRange kRanges[RowCount] = {
    {kMinAltitude, kMaxAltitude, true, true, "ft"},  // altitude: the standard atmosphere
    Positive("lb"),                                  // weight
    Positive("sq ft"),                               // wing area
    Positive("ft"),                                  // wingspan
    Positive("sq ft"),                               // equivalent flat plate
    {0.01, 3.0, true, true, ""},                     // span efficiency
    Positive(""),                                    // horsepower or rated thrust (unit by kind)
    {kMinAltitude, kMaxAltitude, true, true, "ft"},  // critical altitude
    {0.01, 1.0, true, true, ""},                     // prop efficiency
    Positive("mph"),                                 // prop design speed
    Positive("rpm"),                                 // RPM (the takeoff thrust divides by it)
    // The sfc estimate turns negative at full power from 23 on.
    {0, 23, false, false, ""},                       // compression ratio
    Positive(""),                                    // sfc
    {0, 1, true, false, ""},                         // fuel fraction: ln(1 / (1 - f))
    Positive(""),                                    // L/D
};

const char* const kRowNames[RowCount] = {
    "Altitude",  "Weight", "Wing area",         "Wingspan", "Equivalent flat plate",
    "Span efficiency", "Horsepower", "Critical altitude", "Prop efficiency", "Prop design speed",
    "RPM",       "Compression ratio", "SFC",   "Fuel fraction", "L/D"};

std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

}  // namespace

const char* RowName(int row, bool jet) {
  if (row == Power && jet) return "Rated thrust";
  return kRowNames[row];
}

std::string ParamRefusal(int row, double v, bool jet) {
  // A jet does not use the propeller rows, but they are still numbers.
  if (jet && row >= CriticalAlt && row <= CompRatio && std::isfinite(v)) return {};
  const RowRange r = kRanges[row];
  if (std::isfinite(v) && r.Holds(v)) return {};
  std::string range;
  if (r.hi == kNoEnd) {
    range = (r.loIn ? "at least " : "above ") + Number(r.lo);
  } else if (r.loIn && r.hiIn) {
    range = "from " + Number(r.lo) + " to " + Number(r.hi);
  } else {
    range = (r.loIn ? "at least " : "above ") + Number(r.lo) + (r.hiIn ? " and at most " : " and below ") +
            Number(r.hi);
  }
  const char* unit = row == Power ? (jet ? "lb" : "hp") : r.unit;
  if (*unit) range += std::string(" ") + unit;
  return std::string(RowName(row, jet)) + " must be " + range;
}

std::string ParamsRefusal(const PerfParams& p, bool jet) {
  for (int row = 0; row < RowCount; ++row) {
    std::string why = ParamRefusal(row, p[row], jet);
    if (!why.empty()) return why;
  }
  return {};
}

PerfParams PropellerStart() {
  return {12000, 2200, 105, 35, 2.5, 0.8, 210, 17000, 0.85, 170, 2400, 8.0, 0.42, 0.15, 15};
}

PerfParams JetStart() { return {25000, 3000, 105, 30, 3.0, 0.8, 1500, 0, 0, 0, 0, 0, 0.55, 0.15, 15}; }

}  // namespace vx::perf
