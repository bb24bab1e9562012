#pragma once
// The takeoff ground roll of a propeller aircraft: stall and liftoff speeds,
// the propeller's static thrust and thrust at liftoff, and the roll
// integrated in steps of 0.1 s, one table row per second.
#include <string>

#include "performance/perf_model.h"

namespace vx::perf {

// The takeoff values the user edits, kept from one opening of the dialog to
// the next.
struct TakeoffValues {
  double stall = 0;          // stall speed in takeoff configuration (mph)
  double liftoff = 0;        // liftoff speed (mph)
  double fGear = 0;          // F with gear down and takeoff flaps (ft^2)
  double tirePressure = 40;  // psi
  double avgCl = 0;          // average lift coefficient during the roll
  double propDiameter = 76;  // in
  double ctcp = 0;           // static Ct/Cp
  double mu = 1.0;           // rolling friction (percent)
  double wind = 0;           // wind component (knots, headwind positive)
  double densityAlt = 0;     // ft
  double gradient = 0;       // runway gradient (degrees)
  double etaLiftoff = 0.65;  // prop efficiency at liftoff
  int props = 1;             // number of propellers
};

// Which value changed, for UpdateTakeoffDerived.
enum class TakeoffField { Open, Props, Liftoff, Stall, Diameter, Ctcp, DensityAlt, EtaLiftoff };

// Everything the roll reads: the aircraft (the performance parameters and
// flags), the takeoff values and the derived values.
struct TakeoffSetup {
  PerfParams p{};
  bool flatRated = true;
  bool constantSpeed = true;
  TakeoffValues t;
  double sigmaT = 1.0;  // density ratio at the density altitude
  double power = 0;     // takeoff power P (hp)
  double t0 = 0;        // static thrust (lb)
  double tlo = 0;       // thrust at liftoff (lb)
};

// State of the roll carried from one second to the next.
struct RollState {
  double v = 0, va = 0, eas = 0, q = 0, drag = 0, lift = 0, load = 0, resist = 0;
  double thrust = 0, net = 0, accel = 0, dist = 0;
};

// Stall speed of the weight and wing area with a lift coefficient of 1.65.
double TakeoffStall(const PerfParams& p);
// Average lift coefficient of the rolling friction (percent) and the wing.
double TakeoffCl(const PerfParams& p, double mu);
// Sets the density ratio, the stall speed, the average Cl and the derived
// values of a dialog that opens.
void OpenTakeoff(TakeoffSetup& s);
// Recomputes power, liftoff speed (unless it is the field changed), static
// Ct/Cp (when the number of propellers, density altitude or diameter changed;
// kept as it was when they give no power coefficient) and the two thrusts.
void UpdateTakeoffDerived(TakeoffSetup& s, TakeoffField changed);
// False when the propeller data cannot give a thrust (RPM, diameter, number
// of propellers or liftoff speed at 0 or below).
bool TakeoffDataValid(const TakeoffSetup& s);

// Integrates second t of the roll (t = 0 starts from rest) in steps of a
// tenth of a second, ending at the step that reaches the liftoff speed.
// Returns the steps taken; 10 for a friction of 20 %, where the aircraft
// stands for the whole second (its state all 0 but thrust and resistance).
int RollSecond(TakeoffSetup& s, RollState& r, int t);

// RollSecond, then the row of the second. Returns the equivalent airspeed
// reached.
double TakeoffRoll(TakeoffSetup& s, RollState& r, int t, std::string& line);

}  // namespace vx::perf
