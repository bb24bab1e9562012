/*
 * Works out a propeller aircraft's takeoff thrusts and steps its ground roll through time.
 * OpenTakeoff fills the density ratio, stall speed and lift coefficient; later edits go through
 * UpdateTakeoffDerived, which leaves power, Ct/Cp and both thrusts in the setup. TakeoffRoll then
 * advances the caller's RollState by one second and formats a row from it. Seconds must run in
 * order from 0 with the same state, since speed and distance carry over between calls.
 */
#include "performance/takeoff.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vx::perf {

namespace {

// Static and liftoff thrust of the power P with the current Ct/Cp.
void DeriveThrusts(TakeoffSetup& s) {
  // The diameter is in inches, so 2400 rpm and 76 in give nd = 15200 ft/min; with Ct/Cp 2.27 and
  // 200 hp, t0 is about 986 lb. RPM, diameter and liftoff speed are divisors here, hence
  // TakeoffDataValid.
  const double nd = s.p[Rpm] * s.t.propDiameter / 12.0;
  s.t0 = s.t.ctcp * s.power * 33000.0 / nd;
  s.tlo = s.t.etaLiftoff * 326.0 * s.power / (s.t.liftoff / 1.15);
}

void FormatRow(std::string& line, double time, const TakeoffSetup& s, const RollState& r) {
  char buf[256];
  std::snprintf(buf, sizeof buf, "%.1f\t%.*f\t%.*f\t%.*f\t%.*f\t%.*f\t%.*f\t%.*f\t%.*f\t%.*f", time,
                1, r.v, 1, r.eas, 0, s.power, 1, r.thrust, 1, r.drag, 1, r.lift, 1, r.resist, 3,
                r.accel, 0, r.dist);
  line = buf;
}

}  // namespace

double TakeoffStall(const PerfParams& p) {
  return std::sqrt(p[Weight] / (p[WingArea] * 1.65 * 0.00119)) / 1.47;
}

double TakeoffCl(const PerfParams& p, double mu) {
  return mu * 0.0251 * p[Wingspan] * p[Wingspan] / p[WingArea];
}

void OpenTakeoff(TakeoffSetup& s) {
  s.sigmaT = DensityRatio(static_cast<long>(s.t.densityAlt));
  // The stall speed must be set before the update, which takes the liftoff speed as 1.1 times it.
  s.t.stall = TakeoffStall(s.p);
  s.t.avgCl = TakeoffCl(s.p, s.t.mu);
  UpdateTakeoffDerived(s, TakeoffField::Open);
}

void UpdateTakeoffDerived(TakeoffSetup& s, TakeoffField changed) {
  s.power = PowerAvailable(s.p, s.flatRated, s.constantSpeed, s.sigmaT, 0.0);
  if (changed != TakeoffField::Liftoff) s.t.liftoff = 1.1 * s.t.stall;
  if (changed == TakeoffField::Open || changed == TakeoffField::Props ||
      changed == TakeoffField::DensityAlt || changed == TakeoffField::Diameter) {
    // Propellers, RPM, diameter or density that give no power coefficient
    // (none at all, or one past the double range) leave the last Ct/Cp in
    // place: the box never shows nan, and the table refuses such data.
    if (s.t.props > 0 && s.p[Rpm] > 0 && s.t.propDiameter > 0 && s.sigmaT > 0) {
      // For 200 hp, one propeller, 2400 rpm, 76 in and sigma 1, cp is 0.1 / (13.824 x 0.1019) =
      // 0.071, which the cubic turns into a Ct/Cp of 2.27.
      const double rpm = s.p[Rpm] / 1000.0, d = s.t.propDiameter / 120.0;
      const double cp = (s.power / s.t.props / 2000.0) / (s.sigmaT * rpm * rpm * rpm * std::pow(d, 5));
      const double ctcp = -72.96376 * cp * cp * cp + 69.90913 * cp * cp - 24.05709 * cp + 3.65088;
      if (std::isfinite(ctcp)) s.t.ctcp = ctcp;
    }
  }
  DeriveThrusts(s);
}

bool TakeoffDataValid(const TakeoffSetup& s) {
  return s.p[Rpm] > 0 && s.t.propDiameter > 0 && s.t.props > 0 && s.t.liftoff > 0;
}

int RollSecond(TakeoffSetup& s, RollState& r, int t) {
  const double w = s.p[Weight], area = s.p[WingArea], b = s.p[Wingspan];
  const double mu = s.t.mu / 100.0, tire = s.t.tirePressure, vlo = s.t.liftoff;
  if (t == 0 || s.t.mu == 20) {
    r = RollState{};
  }
  if (s.t.mu == 20) {
    // Quicksand: the aircraft stands for the whole second and never lifts off.
    r.thrust = r.net = s.t0;
    r.resist = w * mu * (0.65 + 18.0 / tire);
    return 10;
  }
  int steps = 0;
  while (steps < 10) {
    ++steps;
    r.va = r.v + 1.15 * s.t.wind;
    r.eas = std::sqrt(s.sigmaT) * r.va;
    // Without a constant-speed propeller the power varies with airspeed, so t0 and tlo are derived
    // anew before the thrust is taken from them.
    if (!s.constantSpeed) {
      s.power = PowerAvailable(s.p, false, false, s.sigmaT, r.va);
      DeriveThrusts(s);
    }
    r.q = 0.0025577 * r.eas * r.eas;
    r.drag = r.q * s.t.fGear;
    if (r.eas < 0) {
      // A tailwind faster than the aircraft pushes it.
      r.drag = -r.drag;
      r.lift = 0;
    } else {
      r.drag += r.q * s.t.avgCl * s.t.avgCl * area * area / (2.51 * b * b);
      // Lift is capped at the weight so that the wheel load cannot go negative.
      r.lift = std::min(r.q * s.t.avgCl * area, w);
    }
    r.load = w - r.lift;
    r.resist = r.load * mu * (0.65 + 18.0 / tire + 0.005 * r.v * r.v / tire);
    if (r.resist < 0) r.resist = 0;
    // Thrust falls with the square of the airspeed, from t0 at rest to tlo at vlo; at half of vlo
    // a quarter of the drop has happened.
    r.thrust = s.t0 - (s.t0 - s.tlo) * r.va * r.va / (vlo * vlo);
    r.net = r.thrust - w * std::sin(s.t.gradient / 57.29577951308);
    r.accel = (r.net - r.drag - r.resist) * 32.2 / w;
    r.v = (1.47 * r.v + 0.1 * r.accel) / 1.47;
    r.dist += 1.47 * r.v * 0.1;
    // eas dates from the start of the step, so v and dist already include one more increment.
    if (r.eas >= vlo) break;
  }
  return steps;
}

double TakeoffRoll(TakeoffSetup& s, RollState& r, int t, std::string& line) {
  const int steps = RollSecond(s, r, t);
  // Second 12 ended after 4 steps is shown as 12.4.
  FormatRow(line, t + steps / 10.0, s, r);
  return r.eas;
}

}  // namespace vx::perf
