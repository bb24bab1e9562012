/*
 * Checks the takeoff roll's table and the speeds and coefficients derived for it. The roll is held
 * against an independent closed-form ground roll, then against cases where the outcome is known: a
 * repeated run, a liftoff placed inside a chosen second, and an aircraft that cannot move. The
 * tests start either from Opened, which lets OpenTakeoff derive the values, or from
 * ClosedFormCase, which fills them in by hand. They read results back out of the tab-separated
 * rows, so they depend on the column order and on the four lines ahead of the first row.
 */
#include "performance/takeoff.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "performance/perf_tables.h"

using namespace vx::perf;

namespace {

TakeoffSetup Opened() {
  TakeoffSetup s;
  s.p = PropellerStart();
  // The propeller data and the gear value (3.75) must be in place before OpenTakeoff, which leaves
  // the stall and liftoff speeds and Ct/Cp that the derived tests read.
  s.t.fGear = 1.5 * 2.5;
  OpenTakeoff(s);
  return s;
}

double Column(const std::string& row, int column) {
  size_t pos = 0;
  // Each pass moves just past the next tab, so column 0 is the start of the row and stod stops at
  // the tab that ends the number. The row needs at least `column` tabs: a failed find gives npos,
  // and npos + 1 wraps to 0.
  for (int i = 0; i < column; ++i) pos = row.find('\t', pos) + 1;
  return std::stod(row.substr(pos));
}

// A heavy four-engined transport with constant thrust, set up so that the
// roll's terms are those of the closed form.
TakeoffSetup ClosedFormCase() {
  const double lbPerN = 1 / 4.44822, ft2PerM2 = 1 / (0.3048 * 0.3048);
  TakeoffSetup s;
  s.constantSpeed = true;
  s.flatRated = true;
  s.p = PropellerStart();
  s.p[Weight] = 362875 * 9.81 * lbPerN;
  s.p[WingArea] = 511 * ft2PerM2;
  // Chosen so that 2.51 * span^2 / area equals pi * 0.75 * 6.98, about 16.45, the divisor of cl^2
  // in the closed form.
  s.p[Wingspan] = std::sqrt(std::numbers::pi * 0.75 * 6.98 * s.p[WingArea] / 2.51);
  s.t.fGear = 0.06 * s.p[WingArea];
  s.t.avgCl = 0.411156;
  // 80.923 m/s, the closed form's liftoff speed, in miles per hour.
  s.t.liftoff = 181.02;
  s.t.tirePressure = 1e12;
  // About 7.69; times 0.0065 it gives back the closed form's friction coefficient of 0.05.
  s.t.mu = 0.05 / 0.0065;
  s.t.densityAlt = 0;
  s.sigmaT = DensityRatio(0);
  // Both thrusts are the same 937 kN, about 210,646 lb, because the closed form holds for constant
  // thrust alone. OpenTakeoff is not called here, so nothing derives other values over these.
  s.t0 = s.tlo = 937000 * lbPerN;
  return s;
}

}  // namespace

TEST(TakeoffRoll, ReachesTheClosedFormGroundRoll) {
  // S_G = ln((K_T + K_A V^2) / K_T) / (2 g K_A), in SI units.
  const double g = 9.81, m = 362875, w = m * g, t = 937e3, s = 511, rho = 1.2255;
  const double cd0 = 0.06, ar = 6.98, e = 0.75, mu = 0.05, cl = 0.411156, vlof = 80.923;
  const double kt = t / w - mu;
  const double ka = rho * (mu * cl - cd0 - cl * cl / (std::numbers::pi * e * ar)) / (2 * w / s);
  const double sg = std::log((kt + ka * vlof * vlof) / kt) / (2 * g * ka);
  // Guards the reference itself: kt is about 0.2132 and ka about -4.37e-6, which gives 1681 m. A
  // slip in the constants above fails here and not in the table check.
  EXPECT_NEAR(sg, 1681.0, 0.5);

  TakeoffSetup setup = ClosedFormCase();
  const TableLines lines = BuildTakeoffTable(setup);
  ASSERT_GT(lines.size(), 6u);
  // The table ends with an empty line, so the last row is the one before it.
  const std::string& last = lines[lines.size() - 2];
  EXPECT_GE(Column(last, 2), 181.02);
  // The distance column is in feet: about 5515, with 2 % or some 110 feet allowed for the stepwise
  // roll.
  EXPECT_NEAR(Column(last, 9), sg / 0.3048, 0.02 * sg / 0.3048);
}

TEST(TakeoffRoll, SecondTabulateGivesTheSameTable) {
  TakeoffSetup s = Opened();
  const TableLines first = BuildTakeoffTable(s);
  // The same setup goes in twice, so anything the first run left behind in it that changes the
  // roll would show up here.
  EXPECT_EQ(BuildTakeoffTable(s), first);
  EXPECT_EQ(first[0], "TAKEOFF");
  EXPECT_EQ(first[2], "Time\tGS\tIAS\tBhpa\tThrust\tDrag\tLift\tResist\tAccel\tDistance");
  EXPECT_EQ(first.back(), "");
}

TEST(TakeoffRoll, LiftoffEndsTheTableWithinItsSecond) {
  // Constant thrust, so that the liftoff speed only decides where the roll ends.
  for (int step : {3, 10}) {
    TakeoffSetup s = ClosedFormCase();
    // Out of reach, so the five calls below run through whole seconds and leave the roll's state
    // at 5 s.
    s.t.liftoff = 1e6;
    RollState r;
    std::string row;
    for (int t = 0; t < 5; ++t) TakeoffRoll(s, r, t, row);
    const double dv = r.accel * 0.1 / 1.47;  // speed gained per step, nearly constant
    // Puts the liftoff speed midway between two steps, so that small changes in acceleration
    // cannot shift the step that ends the roll. For step 3 it lies 1.5 gains above the speed at 5
    // s and the last row is expected at 5.3; for step 10 it lies 8.5 gains above, with the row at
    // 6.0.
    s.t.liftoff = std::sqrt(s.sigmaT) * (r.v + (step - 1.5) * dv);
    const TableLines lines = BuildTakeoffTable(s);
    // Four heading lines, five whole seconds plus the one with the liftoff, and the closing empty
    // line.
    ASSERT_EQ(lines.size(), 4u + 6u + 1u) << step;
    EXPECT_DOUBLE_EQ(Column(lines[lines.size() - 2], 0), 5 + step / 10.0) << step;
  }
}

TEST(TakeoffRoll, QuicksandHoldsTheAircraftStanding) {
  TakeoffSetup s = Opened();
  s.t.mu = 20;
  const TableLines lines = BuildTakeoffTable(s);
  ASSERT_EQ(lines.size(), 4u + 120u + 1u);
  // Resistance at standstill is the weight times 0.22, or 484 for a weight of 2200. It exceeds the
  // thrust, so the roll goes through all its 120 seconds with speed, drag, lift, acceleration and
  // distance at zero.
  const double rest = s.p[Weight] * 0.2 * (0.65 + 18.0 / 40);
  for (int t = 0; t < 120; ++t) {
    const std::string& row = lines[4 + t];
    EXPECT_DOUBLE_EQ(Column(row, 0), t + 1.0);
    for (int c : {1, 2, 5, 6, 8, 9}) EXPECT_EQ(Column(row, c), 0) << row;
    EXPECT_NEAR(Column(row, 4), s.t0, 0.05);
    EXPECT_NEAR(Column(row, 7), rest, 0.05);
  }
}

TEST(TakeoffDerived, StallAndLiftoffSpeeds) {
  TakeoffSetup s = Opened();
  // Comes to about 70.3, and the liftoff speed to 1.1 times that, about 77.3. An edited stall
  // speed carries through to liftoff (70 gives 77), while an edited liftoff speed stands as typed.
  EXPECT_NEAR(s.t.stall, std::sqrt(2200 / (105 * 1.65 * 0.00119)) / 1.47, 1e-9);
  EXPECT_NEAR(s.t.liftoff, 1.1 * s.t.stall, 1e-9);
  s.t.stall = 70;
  UpdateTakeoffDerived(s, TakeoffField::Stall);
  EXPECT_NEAR(s.t.liftoff, 77, 1e-9);
  s.t.liftoff = 90;
  UpdateTakeoffDerived(s, TakeoffField::Liftoff);
  EXPECT_EQ(s.t.liftoff, 90);
}

// Data that give no power coefficient keep the last Ct/Cp, so the live box
// never shows nan; data that give one again replace it.
TEST(TakeoffDerived, CtCpWithoutAPowerCoefficientKeepsTheLastValue) {
  struct Case {
    const char* what;
    void (*spoil)(TakeoffSetup&);
    TakeoffField changed;
  };
  const Case cases[] = {
      {"0 propellers", [](TakeoffSetup& s) { s.t.props = 0; }, TakeoffField::Props},
      {"-1 propellers", [](TakeoffSetup& s) { s.t.props = -1; }, TakeoffField::Props},
      {"diameter 0", [](TakeoffSetup& s) { s.t.propDiameter = 0; }, TakeoffField::Diameter},
      {"diameter 1e-300", [](TakeoffSetup& s) { s.t.propDiameter = 1e-300; }, TakeoffField::Diameter},
      {"RPM 0", [](TakeoffSetup& s) { s.p[Rpm] = 0; }, TakeoffField::Props},
  };
  for (const Case& c : cases) {
    TakeoffSetup s = Opened();
    const TakeoffSetup opened = s;
    const double before = s.t.ctcp;
    ASSERT_TRUE(std::isfinite(before));
    c.spoil(s);
    UpdateTakeoffDerived(s, c.changed);
    EXPECT_EQ(s.t.ctcp, before) << c.what;
    // Set right again, the coefficient is the one the dialog opened with.
    s.t.props = opened.t.props;
    s.t.propDiameter = opened.t.propDiameter;
    s.p[Rpm] = opened.p[Rpm];
    // Cleared so that the value checked next must have been computed afresh and cannot be the one
    // kept from before.
    s.t.ctcp = 0;
    UpdateTakeoffDerived(s, TakeoffField::Props);
    EXPECT_EQ(s.t.ctcp, before) << c.what;
  }
}

TEST(TakeoffDerived, PropellerDataThatGiveNoThrustAreRefused) {
  // Spoils one input per pass, leaving the others as opened; an empty table is the sign of
  // refusal.
  for (int field = 0; field < 4; ++field) {
    TakeoffSetup s = Opened();
    if (field == 0) s.t.props = 0;
    if (field == 1) s.p[Rpm] = 0;
    if (field == 2) s.t.propDiameter = 0;
    if (field == 3) s.t.liftoff = -1;
    EXPECT_TRUE(BuildTakeoffTable(s).empty()) << field;
  }
}
