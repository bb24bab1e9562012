/*
 * Checks the performance model against numbers obtained another way: tabulated atmosphere values,
 * closed formulas of the parabolic polar and a bisection of the power balance. PropellerAt
 * supplies a start aircraft at a chosen altitude, and tests then change parameters or flags before
 * calling the model. Searches are also tried on input that has no answer, where they must report
 * that nothing was found within a bounded number of evaluations.
 */
#include "performance/perf_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

using namespace vx::perf;

namespace {

Performance PropellerAt(double h) {
  Performance perf;
  // The parameters come first: assigning p after SetAltitude would replace the whole array,
  // altitude included.
  perf.p = PropellerStart();
  perf.SetAltitude(h);
  return perf;
}

}  // namespace

TEST(Atmosphere, DensityRatioAgainstStandardAtmosphere1976) {
  struct Case {
    double h, sigma, tol;
  };
  // Tabulated density ratios of the U.S. Standard Atmosphere 1976.
  const Case cases[] = {{0, 1.0, 1e-12},     {10000, 0.7386, 1e-3}, {20000, 0.5332, 1e-3},
                        {30000, 0.3747, 1e-3}, {36089, 0.29708, 1e-4}, {40000, 0.2471, 1e-3}};
  for (const Case& c : cases) EXPECT_NEAR(StdDensityRatio(c.h), c.sigma, c.tol) << c.h;
  // The isothermal law in the stratosphere, continuous at the tropopause.
  EXPECT_NEAR(StdDensityRatio(40000), 0.24617, 2e-5);
  // The two heights lie on either side of the tropopause, so a jump between the two density laws
  // would show here.
  EXPECT_NEAR(StdDensityRatio(36089.001), StdDensityRatio(36089), 1e-7);
  EXPECT_DOUBLE_EQ(TemperatureRatio(40000), 0.751874);
  EXPECT_DOUBLE_EQ(TemperatureRatio(60000), 0.751874);
}

// Heights are cut down to whole thousands of feet, so 999 reads as 0 and 2500 as 2000. At height 0
// the polynomial yields 1.00038, not exactly 1.
TEST(Atmosphere, TakeoffDensityPolynomialUsesWholeThousands) {
  EXPECT_DOUBLE_EQ(DensityRatio(999), 1.00038);
  EXPECT_DOUBLE_EQ(DensityRatio(0), 1.00038);
  EXPECT_NEAR(DensityRatio(5000), 0.8617, 1e-3);
  EXPECT_DOUBLE_EQ(DensityRatio(2500), DensityRatio(2000));
}

TEST(PowerAvailable, FlatRatedLapseAndClamp) {
  PerfParams p = PropellerStart();
  p[Power] = 200;
  p[CriticalAlt] = 10000;
  struct Case {
    double above, fraction;
  };
  // Heights are relative to the critical altitude. Of 200 hp, 188 remain 3000 ft above it and 164
  // at 7000 ft, so the loss is not linear. The outer rows check the clamps at full power and at
  // zero.
  const Case cases[] = {{-2000, 1.0}, {0, 1.0}, {3000, 0.94}, {7000, 0.82}, {30000, 0.0}, {60000, 0.0}};
  for (const Case& c : cases) {
    p[Altitude] = 10000 + c.above;
    // Sigma and speed do not enter a flat-rated engine's power.
    EXPECT_NEAR(PowerAvailable(p, true, true, 0.3, 123), 200 * c.fraction, 1e-9) << c.above;
  }
}

TEST(PowerAvailable, NaturallyAspiratedFollowsDensity) {
  PerfParams p = PropellerStart();
  const double sigma = StdDensityRatio(p[Altitude]);
  EXPECT_NEAR(PowerAvailable(p, false, true, sigma, 100), 210 * sigma, 1e-9);
  // At the design speed a propeller that is not constant-speed gets the full 210 x sigma; standing
  // still it gets 0.82 of that.
  EXPECT_NEAR(PowerAvailable(p, false, false, sigma, p[PropSpeed]), 210 * sigma, 1e-9);
  EXPECT_NEAR(PowerAvailable(p, false, false, sigma, 0), 210 * sigma * 0.82, 1e-9);
}

TEST(PerfAtSpeed, CompressibilityRaisesParasiteDragAboveMach075) {
  Performance perf = PropellerAt(12000);
  const double v1 = SpeedAtMach(12000, 0.75);
  // Factor 1.0 sits on Mach 0.75, where drag is not raised yet; 1.5 gives Mach 1.125, where it has
  // doubled. Dividing dp by q times the flat plate leaves just that multiplier.
  for (double factor : {1.0, 1.5}) {
    const PerfPoint pt = PerfAtSpeed(perf, factor * v1);
    EXPECT_NEAR(pt.dp / (pt.q * perf.p[FlatPlate]), factor == 1.0 ? 1.0 : 2.0, 1e-12);
  }
}

TEST(PerfAtSpeed, CalculatedPropEfficiencyDoesNotTouchTheParameters) {
  Performance perf = PropellerAt(5000);
  perf.f.flatRated = 0;
  perf.f.constantSpeed = 0;
  // The copy shows that a computed efficiency goes into the returned point and not into p. With
  // calcPropEff at 0, the value in p[PropEff] is used instead.
  const PerfParams before = perf.p;
  const PerfPoint pt = PerfAtSpeed(perf, perf.p[PropSpeed]);
  EXPECT_NEAR(pt.propEff, 0.85 * std::sin(1.57), 1e-12);
  EXPECT_EQ(perf.p, before);
  perf.f.calcPropEff = 0;
  perf.p[PropEff] = 0.7;
  EXPECT_DOUBLE_EQ(PerfAtSpeed(perf, 150).propEff, 0.7);
}

TEST(PerfAtSpeed, FuelFlowIsThatOfLevelFlight) {
  Performance prop = PropellerAt(8000);
  prop.f.calcSfc = 0;
  const PerfPoint pp = PerfAtSpeed(prop, 150);
  // Brake power required times a brake sfc, 6 lb per gallon.
  EXPECT_NEAR(pp.fuelFlow, pp.drag * 150 / 375 / pp.propEff * 0.42 / 6.0, 1e-9);
  // A jet's sfc is per pound of thrust, and level flight needs thrust equal to drag, so neither
  // speed nor propeller efficiency enters its fuel flow.
  Performance jet;
  jet.p = JetStart();
  jet.f.jet = 1;
  jet.SetAltitude(25000);
  const PerfPoint jp = PerfAtSpeed(jet, 300);
  EXPECT_NEAR(jp.fuelFlow, jp.drag * 0.55, 1e-9);
  EXPECT_NEAR(jp.specRange, 300 / (jp.drag * 0.55), 1e-12);
}

TEST(JetThrust, PositiveAndFallingWithAltitude) {
  const double m = 0.5;
  // At Mach 0.5 the polynomial gives about 0.664, so 1500 lb becomes about 996 lb at sea level.
  const double b = 1.000117 - 1.098159 * m + 1.046194 * m * m - 0.3870386 * m * m * m;
  EXPECT_NEAR(JetThrust(0, m, 1500), 1500 * b, 1e-9);
  double previous = JetThrust(0, m, 1500);
  for (double h : {5000.0, 25000.0, 40000.0, 60000.0}) {
    const double t = JetThrust(h, m, 1500);
    EXPECT_GT(t, 0) << h;
    EXPECT_LT(t, previous) << h;
    previous = t;
  }
}

TEST(MaxLiftDrag, MatchesTheParabolicPolar) {
  Performance perf = PropellerAt(0);
  perf.p[WingArea] = 100;
  perf.p[FlatPlate] = 2;
  perf.p[Wingspan] = std::sqrt(800.0);
  perf.p[SpanEff] = 0.8;
  // The span squared over the area is 800 / 100 = 8, and cd0 is 2 / 100. The best ratio of such a
  // polar is 1 / (2 sqrt(k cd0)), here 15.85.
  const double k = 1 / (std::numbers::pi * 0.8 * 8), cd0 = 0.02;
  const MaxLD best = MaxLiftDrag(perf);
  const double expected = 1 / (2 * std::sqrt(k * cd0));
  EXPECT_NEAR(expected, 15.8533, 1e-4);
  EXPECT_NEAR(best.liftDrag, expected, expected * 1e-3);
  EXPECT_DOUBLE_EQ(PerfAtSpeed(perf, best.speed).liftDrag, best.liftDrag);
}

// Values the dialog and the .per reader refuse still reach the model from
// code: the search ends, says it found nothing, and so do the Breguet forms.
TEST(MaxLiftDrag, EndsWithoutAnAnswerForValuesWithoutMeaning) {
  struct Case {
    Row row;
    double value;
  };
  const Case cases[] = {{WingArea, 0},  {Wingspan, 0}, {FlatPlate, 0},   {FlatPlate, -2.5},
                        {Weight, -2200}, {Weight, -100}, {Weight, 1e300}, {SpanEff, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + " = " + std::to_string(c.value));
    Performance perf = PropellerAt(12000);
    perf.p[c.row] = c.value;
    const MaxLD best = MaxLiftDrag(perf);
    EXPECT_FALSE(best.found);
    // The bound matters as much as the refusal: a search that keeps chasing a better speed must
    // still stop.
    EXPECT_LE(best.evaluations, kMaxLDEvaluations);
  }
  Performance perf = PropellerAt(12000);
  perf.p[FlatPlate] = 0;
  EXPECT_FALSE(BreguetEndurance(perf));
  // The flat plate is made usable again so that the next refusal comes from the fuel fraction
  // alone: with 1, no weight is left after the burn and the logarithm has no finite value.
  perf.p[FlatPlate] = 2.5;
  perf.p[FuelFraction] = 1;
  EXPECT_FALSE(BreguetRange(perf, 15));
  EXPECT_TRUE(MaxLiftDrag(PropellerAt(12000)).found);
}

TEST(FindVmax, MatchesBisectedPowerBalanceOfAConstantSpeedPropeller) {
  for (double h : {0.0, 8000.0}) {
    Performance perf = PropellerAt(h);
    perf.f.flatRated = 0;
    perf.f.calcPropEff = 0;
    perf.p[PropEff] = 0.8;
    // Independently: ISA density, q = rho V^2 / 2 with V in ft/s, induced drag
    // W^2 / (q pi e b^2).
    const double hm = h * 0.3048;
    const double sigma = std::pow(1 - 2.25577e-5 * hm, 4.25588);
    const double rho = 0.0023769 * sigma;
    const PerfParams& p = perf.p;
    auto excess = [&](double vmph) {
      const double v = vmph * 5280.0 / 3600.0;
      const double q = 0.5 * rho * v * v;
      const double d = q * p[FlatPlate] + p[Weight] * p[Weight] / (q * std::numbers::pi * p[SpanEff] * p[Wingspan] * p[Wingspan]);
      return p[Power] * sigma * 0.8 - d * vmph / 375.0;
    };
    // lo stays at a speed with power to spare and hi at one without, so both close in on the
    // maximum speed. This needs the answer to lie between 100 and 400 mph.
    double lo = 100, hi = 400;
    for (int i = 0; i < 200; ++i) {
      const double mid = (lo + hi) / 2;
      (excess(mid) > 0 ? lo : hi) = mid;
    }
    const VmaxResult r = FindVmax(perf);
    ASSERT_TRUE(r.found) << h;
    EXPECT_NEAR(r.vmax, lo, 0.1) << h;
    // The table start is 100 mph below the maximum, rounded down to a multiple of 5: 183 gives 80.
    EXPECT_EQ(r.vmin, std::floor((r.vmax - 100) / 5) * 5);
  }
}

TEST(FindVmax, GivesUpAfter101Evaluations) {
  // Flat-rated far above the critical altitude: no power, no level flight.
  Performance perf = PropellerAt(50000);
  perf.p[CriticalAlt] = 0;
  const PerfParams before = perf.p;
  const VmaxResult r = FindVmax(perf);
  EXPECT_FALSE(r.found);
  EXPECT_EQ(r.vmax, 0);
  EXPECT_EQ(r.evaluations, 101);
  EXPECT_EQ(perf.p, before);
}

TEST(TableStart, RoundsDownToFive) {
  EXPECT_EQ(TableStart(320), 220);
  // Low speeds do not simply lose 100: 140 gives 45, not 40, and 12 gives 0 instead of a negative
  // start.
  EXPECT_EQ(TableStart(140), 45);
  EXPECT_EQ(TableStart(12), 0);
}

TEST(Breguet, PropellerFormsAtTheSpeedsFlown) {
  Performance perf = PropellerAt(12000);
  // The speed for minimum power of the parabolic polar, computed with the
  // drag of the model's own dynamic-pressure constant.
  const PerfParams& p = perf.p;
  const double k = 1 / (std::numbers::pi * p[SpanEff] * p[Wingspan] * p[Wingspan] / p[WingArea]);
  const double cd0 = p[FlatPlate] / p[WingArea];
  // At minimum power the induced drag is three times the parasite drag, which is where the 3 under
  // the fourth root comes from.
  const double vmp = std::sqrt(p[Weight] / (0.0025577 * perf.sigma * p[WingArea])) *
                     std::pow(k / (3 * cd0), 0.25);
  EXPECT_NEAR(MinPowerSpeed(perf), vmp, vmp * 2e-3);
  perf.f.calcPropEff = 0;
  const double range = *BreguetRange(perf, 15);
  // The two 0.85 differ in meaning: the first is the propeller efficiency, the one in the
  // logarithm the weight left after burning a fuel fraction of 0.15.
  EXPECT_NEAR(range, 375 * 15 * 0.85 * std::log(1 / 0.85) / 0.42, 1e-9);
  // With the efficiency computed, the range flies at the best-L/D speed.
  perf.f.calcPropEff = 1;
  // Dividing by the earlier range and multiplying by its 0.85 leaves the computed efficiency. Best
  // L/D lies at the fourth root of 3, 1.31607, times the minimum-power speed; 238 is the design
  // speed of 170 plus 68.
  EXPECT_NEAR(*BreguetRange(perf, 15) / range * 0.85,
              0.86 * std::sin(1.571 * (1.31607 * MinPowerSpeed(perf) + 68) / 238), 1e-4);
  EXPECT_GT(*BreguetEndurance(perf), 0);
}

TEST(Breguet, JetHasNoPropellerForm) {
  Performance perf;
  perf.p = JetStart();
  perf.f.jet = 1;
  perf.SetAltitude(25000);
  EXPECT_FALSE(BreguetRange(perf, 15));
  EXPECT_FALSE(BreguetEndurance(perf));
  // Even with a propeller efficiency filled in, the jet flag alone rules the form out.
  perf.p[PropEff] = 0.8;
  EXPECT_FALSE(BreguetRange(perf, 20));
}
