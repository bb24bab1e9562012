#pragma once
// The aircraft performance model: the standard atmosphere, drag from a
// parabolic polar, propeller power or jet thrust available, the derived
// climb, glide, fuel and coefficient values at a true airspeed, the search
// for the maximum level speed and for the best lift-to-drag ratio, and the
// Breguet range and endurance of a propeller aircraft.
//
// Units are the English units of light-aircraft practice whatever the
// program's units setting: speeds in mph, altitudes in ft, weights and
// forces in lb, areas in ft^2, power in hp.
//
// Every evaluation reads the parameters and leaves them as they were: a
// computed prop efficiency or sfc lives in the returned point only.
#include <array>
#include <optional>
#include <string>

namespace vx::perf {

// The 15 parameters, in the order of the dialog's rows and the .per file.
enum Row : int {
  Altitude = 0,
  Weight,
  WingArea,
  Wingspan,
  FlatPlate,      // F, the parasite drag area
  SpanEff,        // Oswald factor e
  Power,          // sea-level horsepower (propeller) or rated thrust (jet)
  CriticalAlt,    // altitude up to which a flat-rated engine keeps its power
  PropEff,
  PropSpeed,      // prop design speed Vprop
  Rpm,
  CompRatio,
  Sfc,
  FuelFraction,
  LiftDrag,       // L/D used by the Breguet range
  RowCount
};

using PerfParams = std::array<double, RowCount>;

struct PerfFlags {
  int jet = 0;
  int flatRated = 1;
  int constantSpeed = 1;
  int calcPropEff = 1;
  int calcSpanEff = 1;
  int calcSfc = 1;
};

// The parameters, the powerplant flags and the density ratio of the
// altitude (kept with them, refreshed with SetAltitude).
struct Performance {
  PerfParams p{};
  PerfFlags f;
  double sigma = 1.0;
  void SetAltitude(double h);
};

// Results of one evaluation at true airspeed v.
struct PerfPoint {
  double v = 0, eas = 0, q = 0;
  double di = 0, dp = 0, drag = 0, parInd = 0;
  double power = 0;          // propeller power available (hp)
  double thpReq = 0, bhpReq = 0, thpAvl = 0;
  double thrAvl = 0;         // thrust available (lb)
  double pctPwr = 0;         // percent power (propeller) or thrust (jet)
  double roc = 0, aoc = 0, aog = 0, sink = 0;
  double propEff = 0;        // prop efficiency in use at this speed
  double sfc = 0, fuelFlow = 0, specRange = 0;
  double cl = 0, cd = 0, mach = 0, liftDrag = 0;
};

// Highest altitude the model accepts (20 km geopotential): the stratosphere
// law and the sfc altitude factor mean nothing above it.
inline constexpr double kMaxAltitude = 65617.0;
// Lowest altitude the model accepts: the standard atmosphere starts 2 km
// below sea level.
inline constexpr double kMinAltitude = -6562.0;
// Start of the isothermal stratosphere (11 km geopotential).
inline constexpr double kTropopause = 36089.0;

// Standard-atmosphere density ratio: the tropospheric law up to the
// tropopause, the isothermal law above it (continuous there).
double StdDensityRatio(double h);
// Temperature ratio; constant in the stratosphere.
double TemperatureRatio(double h);
// Density ratio of the takeoff calculation: a polynomial in whole thousands
// of feet (999 ft is 0 thousands).
double DensityRatio(long altitude);
double MachAt(double h, double v);
double SpeedAtMach(double h, double m);

// Propeller power available (hp) at airspeed v. A naturally aspirated engine
// has no critical altitude; a flat-rated one keeps its power up to it.
double PowerAvailable(const PerfParams& p, bool flatRated, bool constantSpeed, double sigma,
                      double v);
// Jet thrust available (lb): the rated thrust times the Mach lapse B(M) and
// the density ratio, so that it stays positive and falls with altitude.
double JetThrust(double h, double mach, double ratedThrust);
double SpanEfficiency(double f, double b, double s);
// Prop efficiency at v: the parameter, or with "Calculate prop efficiency"
// the estimate of the propeller kind.
double PropEfficiencyAt(const Performance& perf, double v);

PerfPoint PerfAtSpeed(const Performance& perf, double v);

// Rounds down to a multiple of 5 (the table start speed).
double SnapDown(double v);
// The table start speed of a maximum speed: 100 mph below it above 150 mph,
// else a third of it, rounded down to a multiple of 5.
double TableStart(double vmax);

struct VmaxResult {
  bool found = false;
  double vmax = 0;    // 0 when the search gave up
  double vmin = 0;    // the table start speed when found
  int evaluations = 0;
};
// The maximum level speed, by iterating on the ratio of available to
// required thrust (jet) or power (propeller) until the rate of climb is
// within 1 ft/min; gives up after 100 steps.
VmaxResult FindVmax(const Performance& perf);

struct MaxLD {
  bool found = false;
  double liftDrag = 0;
  double speed = 0;
  int evaluations = 0;
};
// The best lift-to-drag ratio and the speed it was found at, by a step
// search from the speed of a lift coefficient near 1. Gives up (found
// false) after kMaxLDEvaluations evaluations, or at a speed or L/D that is
// not a finite number.
inline constexpr int kMaxLDEvaluations = 1000;
MaxLD MaxLiftDrag(const Performance& perf);

// Speed for minimum power of the parabolic polar.
double MinPowerSpeed(const Performance& perf);
// Breguet range (miles) with the L/D given, and endurance (hours). Both are
// the propeller forms: no value for a jet, nor when the result is not a
// finite number.
std::optional<double> BreguetRange(const Performance& perf, double liftDrag);
std::optional<double> BreguetEndurance(const Performance& perf);

// The name of a row as its dialog label shows it (row 6 by the kind).
const char* RowName(int row, bool jet);
// Why a value of a row means nothing to the model ("Weight must be above 0
// lb"), or empty when the model can use it: zero or less where the model
// divides by the value or takes its root, an altitude outside the standard
// atmosphere, an efficiency or fraction outside its range, and any value
// that is not a finite number. The propeller rows 7 to 11 of a jet are not
// used and take any finite value.
std::string ParamRefusal(int row, double v, bool jet);
// The acceptable values of a row: from lo to hi, each end in or out.
struct RowRange {
  double lo, hi;
  bool loIn, hiIn;
  const char* unit;  // "" for none
  bool Holds(double v) const {
    return (loIn ? v >= lo : v > lo) && (hiIn ? v <= hi : v < hi);
  }
};
// The refusal of the first refused row of a parameter set, or empty.
std::string ParamsRefusal(const PerfParams& p, bool jet);

// Start values of the two kinds.
PerfParams PropellerStart();
PerfParams JetStart();

}  // namespace vx::perf
