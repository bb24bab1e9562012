// Misc > Wing info > Tanks: bay volumes against closed forms on WEDGE (a
// straight-sided section, so every chordwise step is exact) and on RECT
// (the NACA 0012 trapezoid), the taper's convergence, a level partial fuel
// surface, the narrow last strip, bays reaching past the tip, the empty
// tank, the spanwise load file, and the command as a person runs it: the
// defaults of the first run, typed percentages, DIM files read back, the
// saved files and the printed report.
#include "wing/tanks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/printer.h"
#include "platform/tests/esc_at_pump.h"
#include "wing/commands.h"
#include "wing/tests/info_wings.h"

using namespace vx;

namespace {

constexpr double c = 100, L = 50, k = 0.05;

class TanksTest : public test::InfoWingTest {
 protected:
  static TankSet OneBay(double in, double out, double a, double b, double skin) {
    TankSet t;
    t.count = 1;
    t.bays[0] = {in, out, a, a, b, b, 0, 0, 0, 0, skin, 0};
    return t;
  }
  static FuelSurface Full() { return {{50, 0, FullTankWl}, 0, 0}; }
  void Run() {
    data.wing = wing;
    data.WingFileName = dir / "WEDGE.WI";
    CommandContext context{records, data, list, stations, dirs};
    context.resetRequest = [this] { ++resets; };
    TanksCommand(context);
  }
  // The TANKOUT lines the last Show(105) echoed.
  std::vector<std::string> ListLines() const {
    std::vector<std::string> lines;
    for (const std::string& s : shown)
      if (s.rfind("show 105: ", 0) == 0) lines.push_back(s.substr(10));
    return lines;
  }

  Wing wing;
  int resets = 0;
};

// Full bay of WEDGE between fractions a and b with skin s.
double WedgeFull(double a, double b, double s, double span) {
  return span * (k * c * c * (b * b - a * a) - 2 * s * c * (b - a));
}

TEST_F(TanksTest, FullWedgeBaysHoldTheClosedFormWhateverTheIncrement) {
  const Wing w = Wedge();
  const struct {
    double a, b, s, increment;
  } cases[] = {{0.0, 1.0, 0.0, 5.0}, {0.2, 0.7, 0.5, 5.0}, {0.2, 0.7, 0.5, 7.0}, {0.35, 1.0, 1.2, 0.9},
               {0.1, 0.55, 0.3, 50.0}};
  for (const auto& q : cases) {
    SCOPED_TRACE(std::to_string(q.a) + " " + std::to_string(q.b) + " " + std::to_string(q.s) + " " +
                 std::to_string(q.increment));
    if (q.s > 0) {
      ASSERT_GT(k * q.a * c, q.s);
    }
    TankSet t = OneBay(0, L, q.a, q.b, q.s);
    TankResult r;
    ASSERT_TRUE(ComputeTanks(w, t, Full(), q.increment, {}, dirs, PlatformWingPrompts(), r));
    const double expected = WedgeFull(q.a, q.b, q.s, L);
    EXPECT_NEAR(t.bays[0].volume / expected, 1.0, 1e-9);
    EXPECT_NEAR(t.total / expected, 1.0, 1e-9);
    EXPECT_NEAR(t.centroid.y / (L / 2), 1.0, 1e-12);
    // The fuel's FS centroid of a wedge strip: the first moment of
    // (2 k x - 2 s) over a c .. b c, divided by the area.
    const double x1 = q.a * c, x2 = q.b * c;
    const double moment = 2 * k * (x2 * x2 * x2 - x1 * x1 * x1) / 3 - q.s * (x2 * x2 - x1 * x1);
    // Each chordwise step puts its area at its middle: within the steps.
    EXPECT_NEAR(t.centroid.x, moment / (expected / L), 1e-3 * c);
    EXPECT_NEAR(t.centroid.z, 0.0, 1e-9);
  }
}

TEST_F(TanksTest, TaperedWedgeConvergesAsTheSquareOfTheIncrement) {
  const double cr = 100, ct = 40, a = 0.1, b = 0.9;
  const Wing w = Wedge(cr, ct, "TAPER");
  const double exact = k * (b * b - a * a) * L * (cr * cr + cr * ct + ct * ct) / 3;
  double previous = 0;
  for (const double inc : {10.0, 5.0, 2.5}) {
    TankSet t = OneBay(0, L, a, b, 0);
    TankResult r;
    ASSERT_TRUE(ComputeTanks(w, t, Full(), inc, {}, dirs, PlatformWingPrompts(), r));
    const double error = exact - t.total;
    // The midpoint rule on the quadratic k (b^2 - a^2) c(y)^2 falls short
    // by exactly k (b^2 - a^2) (ct - cr)^2 / L^2 * L inc^2 / 12.
    const double predicted = k * (b * b - a * a) * (ct - cr) * (ct - cr) / (L * L) * L * inc * inc / 12;
    EXPECT_NEAR(error, predicted, 1e-9 * exact);
    if (previous != 0) {
      EXPECT_NEAR(previous / error, 4.0, 1e-6);
    }
    previous = error;
  }
}

TEST_F(TanksTest, TheLastNarrowerStripUsesItsOwnWidthAndMiddle) {
  const double cr = 100, ct = 40;
  const Wing w = Wedge(cr, ct, "TAPER");
  TankSet t = OneBay(0, L, 0, 1, 0);
  TankResult r;
  ASSERT_TRUE(ComputeTanks(w, t, Full(), 15, {}, dirs, PlatformWingPrompts(), r));
  ASSERT_EQ(r.strips.size(), 4u);
  EXPECT_EQ(r.strips[3].start, 45.0);
  EXPECT_EQ(r.strips[3].end, 50.0);
  // The section area k c(y)^2 at the narrow strip's middle 47.5, over 5.
  const double chord = cr + (ct - cr) * 47.5 / L;
  EXPECT_NEAR(r.strips[3].fraction * t.total, k * chord * chord * 5, 1e-9 * t.total);
}

// Esc at a strip stops the run: nothing computed, the tank set as it was,
// and the busy state gone afterwards.
TEST_F(TanksTest, EscStopsTheStripsAndKeepsTheSet) {
  const Wing w = Wedge(100, 40, "TAPER");
  TankSet t = OneBay(0, L, 0, 1, 0);
  const double before = t.bays[0].volume;
  TankResult r;
  test::EscAtPump esc(3);
  EXPECT_FALSE(ComputeTanks(w, t, Full(), 5, {}, dirs, PlatformWingPrompts(), r));
  EXPECT_EQ(esc.pumps, 3);
  EXPECT_TRUE(r.stopped);
  EXPECT_TRUE(r.strips.empty());
  EXPECT_EQ(t.bays[0].volume, before);
  EXPECT_EQ(t.total, 0.0);
  EXPECT_EQ(g_busy, 0);
  EXPECT_EQ(g_abortRequest, 0);
}

TEST_F(TanksTest, ALevelFuelSurfaceHoldsTheWettedPartOnly) {
  const Wing w = Wedge();
  // The largest chordwise step of the section (at mid-chord of the cosine
  // stations) bounds the error of the steps the fuel surface and the skin
  // cross.
  const double pi = std::acos(-1.0), step = c * std::sin(pi / 58);
  const struct {
    double a, b, s, h;
  } cases[] = {{0.1, 0.9, 0.5, 0.0}, {0.1, 0.9, 0.5, 1.0}, {0.1, 0.9, 0.5, 2.5}, {0.1, 0.9, 0.5, 10.0},
               {0.0, 1.0, 0.0, 1.0}};
  for (const auto& q : cases) {
    SCOPED_TRACE(std::to_string(q.a) + " " + std::to_string(q.b) + " " + std::to_string(q.s) + " " +
                 std::to_string(q.h));
    // L times the integral of (min(k x - s, h) + k x - s) over the chord
    // positions x in a c .. b c where k x > s.
    const double x0 = std::max(q.a * c, q.s / k), x1 = q.b * c, xh = std::clamp((q.h + q.s) / k, x0, x1);
    const double wetUpper = (k * (xh * xh - x0 * x0) / 2 - q.s * (xh - x0)) + q.h * (x1 - xh);
    const double lower = k * (x1 * x1 - x0 * x0) / 2 - q.s * (x1 - x0);
    const double expected = L * (wetUpper + lower);
    TankSet t = OneBay(0, L, q.a, q.b, q.s);
    TankResult r;
    ASSERT_TRUE(ComputeTanks(w, t, {{50, 0, q.h}, 0, 0}, 10, {}, dirs, PlatformWingPrompts(), r));
    EXPECT_NEAR(t.total, expected, L * k * step * step / 2 + 1e-9 * expected);
  }
}

TEST_F(TanksTest, RollAndPitchTiltTheFuelSurface) {
  // Pitch 0, roll 0 at WL h is the same as a fuel point BL away at a roll
  // whose slope brings the surface back to h at every rib of a 1-wide
  // strip; and a pitch that lifts the aft end holds more than level.
  const Wing w = Wedge();
  TankSet level = OneBay(20, 21, 0.1, 0.9, 0), rolled = level, pitched = level;
  TankResult r;
  ASSERT_TRUE(ComputeTanks(w, level, {{50, 0, 1.0}, 0, 0}, 1, {}, dirs, PlatformWingPrompts(), r));
  // Rib at BL 20.5: WL0 = WL + (20.5 - 0) tan(-roll); roll -45 gives +20.5.
  ASSERT_TRUE(ComputeTanks(w, rolled, {{50, 0, 1.0 - 20.5}, 0, -45}, 1, {}, dirs, PlatformWingPrompts(), r));
  EXPECT_NEAR(rolled.total, level.total, 1e-9 * level.total);
  ASSERT_TRUE(ComputeTanks(w, pitched, {{50, 0, 1.0}, 2, 0}, 1, {}, dirs, PlatformWingPrompts(), r));
  EXPECT_GT(pitched.total, level.total);
}

TEST_F(TanksTest, RectFullFromLeadingToTrailingEdgeHoldsTheNacaTrapezoid) {
  const Wing w = Rect();
  TankSet t = OneBay(0, L, 0, 1, 0);
  TankResult r;
  ASSERT_TRUE(ComputeTanks(w, t, Full(), 5, {}, dirs, PlatformWingPrompts(), r));
  EXPECT_NEAR(t.total / (c * c * L), test::Naca0012TrapezoidArea(), 1e-6);
  EXPECT_NEAR(t.total / (c * c * L), 0.082052, 2e-6);
}

TEST_F(TanksTest, BaysOutsideTheFractionsOrSpanHoldNothingAndAnEmptyTankHasNoNan) {
  const Wing w = Wedge();
  const struct {
    double in, out, a, b;
  } empty[] = {{0, L, 0.5, 0.5}, {0, L, 0.7, 0.3}, {30, 30, 0, 1}, {40, 10, 0, 1}};
  for (const auto& q : empty) {
    TankSet t = OneBay(q.in, q.out, q.a, q.b, 0);
    TankResult r;
    ASSERT_TRUE(ComputeTanks(w, t, Full(), 5, {0, 10, 3}, dirs, PlatformWingPrompts(), r));
    EXPECT_EQ(t.total, 0.0);
    EXPECT_EQ(r.inertia, 0.0);
    EXPECT_FALSE(std::isnan(t.centroid.x) || std::isnan(t.centroid.y) || std::isnan(t.centroid.z));
    for (const TankStrip& s : r.strips) EXPECT_EQ(s.fraction, 0.0);
    const std::vector<std::string> lines = TankResultLines(t, r, UnitSystem::English);
    EXPECT_EQ(lines, (std::vector<std::string>{"TANK VOLUME", "", "Bay 1: 0.0 cubic inches (0.0 US gallons)", "",
                                               "Total: 0.0 cubic inches (0.0 US gallons)", "Centroid:", "",
                                               "Moment of Inertia (normalized): 0.0"}));
    std::string text, message;
    ASSERT_TRUE(LoadDistributionText(r.strips, 10, text, message));
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(TankFileText(t, Full(), "WEDGE", 1).find("nan"), std::string::npos);
    const std::string report = TankReportText(t, Full(), r, "WEDGE", {1, 2, 26}, true, 1, UnitSystem::English);
    EXPECT_EQ(report.find("nan"), std::string::npos);
    EXPECT_EQ(report.find("Centroid"), std::string::npos);
  }
}

TEST_F(TanksTest, ABayPastTheTipHoldsWhatItsPartInsideHoldsAndIsNamed) {
  const Wing w = Wedge();
  TankSet inside = OneBay(10, L, 0, 1, 0), past = OneBay(10, L + 20, 0, 1, 0);
  TankResult r;
  ASSERT_TRUE(ComputeTanks(w, inside, Full(), 5, {}, dirs, PlatformWingPrompts(), r));
  EXPECT_EQ(r.outsideBay, -1);
  ASSERT_TRUE(ComputeTanks(w, past, Full(), 5, {}, dirs, PlatformWingPrompts(), r));
  EXPECT_EQ(r.outsideBay, 0);
  EXPECT_NEAR(past.total, inside.total, 1e-9 * inside.total);
  // The increment must be a length.
  EXPECT_FALSE(ComputeTanks(w, past, Full(), 0, {}, dirs, PlatformWingPrompts(), r));
}

TEST_F(TanksTest, TenBaysAtAThousandthOfTheSpanHoldTheWholeWing) {
  // The strip table follows the bays: ten bays over the span with strips
  // of L / 1000 make 1000 strips, and together hold the whole wedge.
  const Wing w = Wedge();
  TankSet t;
  t.count = MaxTankBays;
  for (int i = 0; i < MaxTankBays; ++i)
    t.bays[static_cast<std::size_t>(i)] = OneBay(L * i / MaxTankBays, L * (i + 1) / MaxTankBays, 0, 1, 0).bays[0];
  TankResult r;
  ASSERT_TRUE(ComputeTanks(w, t, Full(), L / 1000, {}, dirs, PlatformWingPrompts(), r));
  EXPECT_EQ(r.strips.size(), 1000u);
  EXPECT_NEAR(t.total / WedgeFull(0, 1, 0, L), 1.0, 1e-9);
  for (int i = 0; i < MaxTankBays; ++i)
    EXPECT_NEAR(t.bays[static_cast<std::size_t>(i)].volume / WedgeFull(0, 1, 0, L / MaxTankBays), 1.0, 1e-9) << i;
}

TEST_F(TanksTest, TheMomentOfInertiaIsTheFractionWeightedSquareDistanceToTheCg) {
  const Wing w = Wedge();
  TankSet t = OneBay(0, L, 0, 1, 0);
  TankResult r;
  ASSERT_TRUE(ComputeTanks(w, t, Full(), 10, {0, 0, 0}, dirs, PlatformWingPrompts(), r));
  // Five equal strips at mids 5 .. 45, each at WL 0: the mean of mid^2.
  EXPECT_NEAR(r.inertia, (25.0 + 225 + 625 + 1225 + 2025) / 5, 1e-9);
}

TEST_F(TanksTest, AnAftFractionOfOneEndsAtTheForwardTrailingEdge) {
  // Upper surface to x = 100, lower only to x = 90, both straight.
  std::vector<Point3> p;
  const std::vector<double> x = SectionStations();
  for (std::size_t i = x.size(); i-- > 0;) p.push_back({100 * x[i], 0, k * 100 * x[i]});
  for (std::size_t i = 1; i < x.size(); ++i) p.push_back({90 * x[i], 0, -k * 90 * x[i]});
  double m[2];
  // Exactly 1 ends at x = 90, as 0.9 of the upper chord does; a percentage
  // of 100 is the same fraction.
  const double at90 = SectionFuelArea(p, 0, 0.9, 0, 0, FullTankWl, 0, m);
  EXPECT_GT(at90, 0.0);
  EXPECT_NEAR(SectionFuelArea(p, 0, 1, 0, 0, FullTankWl, 0, m), at90, 1e-9 * at90);
  EXPECT_NEAR(SectionFuelArea(p, 0, 100, 0, 0, FullTankWl, 0, m), at90, 1e-9 * at90);
  EXPECT_LT(SectionFuelArea(p, 0, 0.8, 0, 0, FullTankWl, 0, m), at90);
  EXPECT_EQ(SectionFuelArea(p, 0.5, 0.5, 0, 0, FullTankWl, 0, m), 0.0);
}

TEST_F(TanksTest, LoadFileSplitsStripsByPositionOverTheWholeSpan) {
  // One bay of 0.5-wide strips from 1.2 to 3.0, each holding a share in
  // proportion to its width (a rectangular wing).
  const Wing w = Rect();
  TankSet one = OneBay(1.2, 3.0, 0, 1, 0);
  TankResult r;
  ASSERT_TRUE(ComputeTanks(w, one, Full(), 0.5, {}, dirs, PlatformWingPrompts(), r));
  std::string text, message;
  ASSERT_TRUE(LoadDistributionText(r.strips, 1.0, text, message));
  EXPECT_EQ(text, "      1.0000      2.0000      0.444444\n      2.0000      3.0000      0.555556\n");

  // A front and a rear bay over the same span give the same file.
  TankSet two = one;
  two.count = 2;
  two.bays[0].aftIn = two.bays[0].aftOut = 0.4;
  two.bays[1] = two.bays[0];
  two.bays[1].foreIn = two.bays[1].foreOut = 0.4;
  two.bays[1].aftIn = two.bays[1].aftOut = 1;
  ASSERT_TRUE(ComputeTanks(w, two, Full(), 0.5, {}, dirs, PlatformWingPrompts(), r));
  std::string twoText;
  ASSERT_TRUE(LoadDistributionText(r.strips, 1.0, twoText, message));
  EXPECT_EQ(twoText, text);

  // Bays entered outboard first, and strips wider than the interval.
  const std::vector<TankStrip> strips{{3, 6, 0, 0, 0.5}, {0.5, 3, 0, 0, 0.5}};
  ASSERT_TRUE(LoadDistributionText(strips, 1.0, text, message));
  EXPECT_EQ(text,
            "      0.0000      1.0000      0.100000\n      1.0000      2.0000      0.200000\n"
            "      2.0000      3.0000      0.200000\n      3.0000      4.0000      0.166667\n"
            "      4.0000      5.0000      0.166667\n      5.0000      6.0000      0.166667\n");

  // Intervals of 0, below 0 or too small to bound are refused.
  for (const double h : {0.0, -1.0, 1e-9}) {
    EXPECT_FALSE(LoadDistributionText(strips, h, text, message)) << h;
    EXPECT_FALSE(message.empty());
  }
}

TEST_F(TanksTest, ResultLinesAndReportInEachUnitSystem) {
  TankSet t = OneBay(0, 10, 0.25, 0.75, 0.1);
  t.bays[0].volume = t.total = 2310;
  t.centroid = {40, 5, 0.25};
  TankResult r;
  r.inertia = 12.34;
  EXPECT_EQ(TankResultLines(t, r, UnitSystem::English)[2], "Bay 1: 2310.0 cubic inches (10.0 US gallons)");
  EXPECT_EQ(TankResultLines(t, r, UnitSystem::Metric)[2], "Bay 1: 2310000.0 liters");
  EXPECT_EQ(TankResultLines(t, r, UnitSystem::Millimetric)[2], "Bay 1: 0.0 liters");
  const std::vector<std::string> lines = TankResultLines(t, r, UnitSystem::English);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.end()),
            (std::vector<std::string>{"Total: 2310.0 cubic inches (10.0 US gallons)", "Centroid:", "   FS 40.00",
                                      "   BL 5.00", "   WL 0.25", "", "Moment of Inertia (normalized): 12.3"}));

  // A WL of rounding noise below zero is listed as 0.00, not -0.00.
  TankSet noise = t;
  noise.centroid.z = -1e-13;
  EXPECT_EQ(TankResultLines(noise, r, UnitSystem::English)[8], "   WL 0.00");

  const struct {
    double pitch, roll;
    const char* pitchLine;
    const char* rollLine;
  } angles[] = {{-2, 3, "\tPitch angle (nose down): -2.00\n", "\tRoll angle (right wing down): 3.00\n\n"},
                {0, 0, "\tPitch angle (nose up): 0.00\n", "\tRoll angle (right wing down): 0.00\n\n"},
                {1, -1, "\tPitch angle (nose up): 1.00\n", "\tRoll angle (right wing up): -1.00\n\n"}};
  for (const auto& q : angles) {
    const std::string report =
        TankReportText(t, {{40, 5, 2}, q.pitch, q.roll}, r, "WEDGE", {6, 1, 25}, false, 1, UnitSystem::English);
    EXPECT_NE(report.find(q.pitchLine), std::string::npos) << report;
    EXPECT_NE(report.find(q.rollLine), std::string::npos) << report;
  }
  const std::string metric =
      TankReportText(t, Full(), r, "WEDGE", {6, 1, 25}, true, BafflesAtFs, UnitSystem::Metric);
  EXPECT_EQ(metric,
            "WING TANK VOLUME\n\nWing file: WEDGE\n\n\nDate: 6/1/25\n\nSegments: 1\n\nSegment 1:\n\n"
            "\tEnd ribs at 0.00 and 10.00\n\tFuselage stations of spanwise baffles:\n"
            "\t\tFront inboard 0.00, outboard 0.00\n\t\tRear inboard 0.00, outboard 0.00\n"
            "\tSkin thickness: 0.100\n\n\tCapacity: 2310000000.0 cc (2310000.0 liters)\n\n"
            "\nTOTAL: 2310000000.0 cc (2310000.0 liter)\n\n\tCentroid of volume: FS 40.00\n"
            "\t                    BL 5.00\n\t                    WL 0.25\n"
            "\n\tMoment of Inertia (normalized): 12.3\n\n");
}

// ---- the command -------------------------------------------------------------

TEST_F(TanksTest, TheFirstRunHoldsTheWholeWingAndTypedPercentagesAreFractions) {
  wing = Wedge();
  records.c(ConstSlot::Increment) = 5;
  script.Dialog("TANK").ExpectText(101, "1").Ok();
  script.Dialog("SEGMENT")
      .ExpectTitle("Bay 1")
      .ExpectText(103, "0.0000")
      .ExpectText(110, "50.0000")
      .ExpectText(104, "0.0000")
      .ExpectText(105, "1.0000")
      .Ok();
  script.Dialog("TANKOUT").Show(105).Click(1);
  Run();
  char whole[80];
  std::snprintf(whole, sizeof whole, "Total: %.1f cubic inches (%.1f US gallons)", WedgeFull(0, 1, 0, L),
                WedgeFull(0, 1, 0, L) / 231);
  ASSERT_GT(ListLines().size(), 4u);
  EXPECT_EQ(ListLines()[4], whole);
  EXPECT_EQ(resets, 1);

  // Fore 25 with the aft 1 kept: 0.25 to 1; an aft of 150 reads 1.
  shown.clear();
  script.Dialog("TANK").Ok();
  script.Dialog("SEGMENT").Text(104, "25").Text(111, "25").Text(112, "150").Ok();
  script.Dialog("TANKOUT").Show(105).Click(1);
  Run();
  std::snprintf(whole, sizeof whole, "Total: %.1f cubic inches (%.1f US gallons)", WedgeFull(0.25, 1, 0, L),
                WedgeFull(0.25, 1, 0, L) / 231);
  EXPECT_EQ(ListLines()[4], whole);
}

TEST_F(TanksTest, BayCountsOutsideTheirRangeAreRefusedAndCancelEndsTheCommand) {
  wing = Wedge();
  records.c(ConstSlot::Increment) = 5;
  // 12 bays and 0 bays are refused with the dialog open; 10 are taken and
  // Cancel in the second bay ends the run.
  script.Dialog("TANK").Text(101, "12").Ok().Text(101, "0").Ok().Text(101, "10").Ok();
  script.Message(MsgResult::Ok, "Number of bays: \"12\" is outside 1 to 10");
  script.Message(MsgResult::Ok, "Number of bays: \"0\" is outside 1 to 10");
  script.Dialog("SEGMENT").Ok();
  script.Dialog("SEGMENT").ExpectTitle("Bay 2").Cancel();
  Run();
  EXPECT_EQ(resets, 0);
  // Cancel in TANK computes nothing.
  script.Dialog("TANK").Cancel();
  Run();
  EXPECT_EQ(resets, 0);
}

// Ribs typed in the wrong order, or at one station, are refused in the bay
// dialog with both stations named; Cancel then computes nothing.
TEST_F(TanksTest, ABayWhoseOutboardRibIsNotOutboardIsRefused) {
  wing = Wedge();
  records.c(ConstSlot::Increment) = 5;
  script.Dialog("TANK").Ok();
  script.Dialog("SEGMENT").Text(103, "0").Text(110, "50").Ok();
  script.Dialog("TANKOUT").Click(1);
  Run();
  resets = 0;
  shown.clear();
  const struct {
    const char* inboard;
    const char* outboard;
    const char* message;
  } cases[] = {
      {"50", "0", "Bay 1: the outboard rib (BL 0.0000) must lie outboard of the inboard rib (BL 50.0000)"},
      {"20", "20", "Bay 1: the outboard rib (BL 20.0000) must lie outboard of the inboard rib (BL 20.0000)"},
      {"10", "-5", "Bay 1: the outboard rib (BL -5.0000) must lie outboard of the inboard rib (BL 10.0000)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    script.Dialog("TANK").Ok();
    script.Dialog("SEGMENT").Text(103, c.inboard).Text(110, c.outboard).Ok().Cancel();
    script.Message(MsgResult::Ok, c.message);
    Run();
    EXPECT_EQ(resets, 0);
    EXPECT_TRUE(ListLines().empty());
  }
  // The refused stations were not kept: the next run shows the whole wing.
  script.Dialog("TANK").Ok();
  script.Dialog("SEGMENT").ExpectText(103, "0.0000").ExpectText(110, "50.0000").Cancel();
  Run();
}

TEST_F(TanksTest, AFinIsRefusedAndAWingIsNeeded) {
  wing = test::ReadTestWing(dir.path(), "FIN.WI", {{{0, 0, 0}, c, {}, 0, 90}, {{0, 0, L}, c, {}, 0, 90}}, "WEDGE",
                            dirs, true);
  script.Message(MsgResult::Ok, "rib stations are BLs");
  Run();
  wing = {};
  script.Message(MsgResult::Ok, "No wing in use");
  Run();
}

TEST_F(TanksTest, RerunWithAPartialFuelSurfaceAndAPastTheTipBay) {
  wing = Wedge();
  records.c(ConstSlot::Increment) = 10;
  script.Dialog("TANK").Ok();
  script.Dialog("SEGMENT").Text(110, "70").Ok();
  script.Message(MsgResult::Ok, "Bay 1 reaches outside the wing");
  script.Dialog("TANKOUT").Click(4);
  script.Dialog("FUEL").Radio(101).Text(103, "50").Text(105, "0").Text(107, "1").Text(109, "0").Text(111, "0").Ok();
  script.Message(MsgResult::Ok, "Bay 1 reaches outside the wing");
  script.Dialog("TANKOUT").Show(105).Click(1);
  Run();
  // Level at WL 1 with no skin: (min(k x, 1) + k x) over the chord.
  const double xh = 1 / k;
  const double expected = L * (k * xh * xh / 2 + 1 * (c - xh) + k * c * c / 2);
  const std::vector<std::string> lines = ListLines();
  ASSERT_GT(lines.size(), 4u);
  const double total = std::stod(lines[4].substr(7));
  const double pi = std::acos(-1.0), step = c * std::sin(pi / 58);
  EXPECT_NEAR(total, expected, L * k * step * step / 4 + 0.05);
}

std::string BayLine(int bay, double volume) {
  char line[100];
  std::snprintf(line, sizeof line, "Bay %d: %.1f cubic inches (%.1f US gallons)", bay, volume, volume / 231);
  return line;
}

TEST_F(TanksTest, SaveDataWritesTheTankAndLoadFilesAndAsksBeforeReplacing) {
  wing = Wedge();
  records.c(ConstSlot::Increment) = 5;
  records.c(ConstSlot::Step) = 10;
  // Fuselage-station mode: baffles at FS 20 and 70 at both ribs.
  script.Dialog("TANK").Text(101, "2").Radio(104).Ok();
  script.Dialog("SEGMENT").Text(103, "0").Text(110, "20").Text(104, "20").Text(111, "20").Text(105, "70")
      .Text(112, "70").Ok();
  script.Dialog("SEGMENT").ExpectText(103, "20.0000").ExpectText(104, "20.0000").Text(110, "50").Ok();
  script.Dialog("TANKOUT").Show(105).Click(2).Click(2).Click(1);
  // A name longer than the box takes is refused whole with the dialog kept,
  // never cut to another file's name.
  script.Dialog("SAVEFUEL").ExpectText(105, "10.0000").Text(102, std::string(256, 'D')).Ok()
      .Text(102, "DIMTANK").Check(103, true).Ok();
  script.Message(MsgResult::Ok, "File is 256 characters long: at most 255 are taken");
  script.Dialog("SAVEFUEL").Text(102, "DIMTANK").Ok();
  script.Message(MsgResult::Cancel, "DIMTANK.tnk exists. Overwrite?");
  Run();
  const std::vector<std::string> lines = ListLines();
  ASSERT_GT(lines.size(), 4u);
  EXPECT_EQ(lines[2], BayLine(1, WedgeFull(0.2, 0.7, 0, 20)));
  EXPECT_EQ(lines[3], BayLine(2, WedgeFull(0.2, 0.7, 0, 30)));
  const std::string tnk = test::ReadAll(dir / "DIMTANK.tnk");
  EXPECT_NE(tnk.find("@ffil\nWEDGE\n@fsty\nDIM\n"), std::string::npos) << tnk;
  EXPECT_NE(tnk.find("@ffis [front baffle, inboard end]\n0.200000 0.200000\n"), std::string::npos) << tnk;
  // Equal sections: each interval of 10 holds a fifth.
  EXPECT_EQ(test::ReadAll(dir / "DIMTANK.sfd"), std::string(
      "      0.0000     10.0000      0.200000\n     10.0000     20.0000      0.200000\n"
      "     20.0000     30.0000      0.200000\n     30.0000     40.0000      0.200000\n"
      "     40.0000     50.0000      0.200000\n"));
}

TEST_F(TanksTest, ADimFileReadAfterARestartFillsTheBaffleStationsAndKeepsTheVolume) {
  // What Save data wrote in fuselage-station mode: fractions only.
  TankSet t = OneBay(0, 20, 0.2, 0.7, 0);
  t.count = 2;
  t.bays[1] = OneBay(20, 50, 0.2, 0.7, 0).bays[0];
  test::WriteAll(dir / "DIMTANK.TNK", TankFileText(t, Full(), "WEDGE", BafflesAtFs));
  wing = Wedge();
  records.c(ConstSlot::Increment) = 5;
  script.Dialog("TANK").Click(106).Ok();
  script.File(dir / "DIMTANK.TNK");
  script.Dialog("SEGMENT").ExpectText(104, "20.0000").ExpectText(105, "70.0000").ExpectText(112, "70.0000").Ok();
  script.Dialog("SEGMENT").ExpectText(103, "20.0000").ExpectText(111, "20.0000").Ok();
  script.Dialog("TANKOUT").Show(105).Click(1);
  Run();
  const std::vector<std::string> lines = ListLines();
  ASSERT_GT(lines.size(), 3u);
  EXPECT_EQ(lines[2], BayLine(1, WedgeFull(0.2, 0.7, 0, 20)));
  EXPECT_EQ(lines[3], BayLine(2, WedgeFull(0.2, 0.7, 0, 30)));
}

TEST_F(TanksTest, GetDataFromFileAsksAboutAnotherWingAndCancelStillEnds) {
  TankSet t = OneBay(0, 20, 0.2, 0.7, 0);
  test::WriteAll(dir / "OTHER.TNK", TankFileText(t, Full(), "OTHER", BafflesAtFraction));
  wing = Wedge();
  records.c(ConstSlot::Increment) = 5;
  // No: the command ends.
  script.Dialog("TANK").Click(106);
  script.File(dir / "OTHER.TNK");
  script.Message(MsgResult::No, "Wing file name does not match.\nContinue?");
  Run();
  // Yes, then Cancel: nothing is computed either.
  script.Dialog("TANK").Click(106).Cancel();
  script.File(dir / "OTHER.TNK");
  script.Message(MsgResult::Yes, "Wing file name does not match.");
  Run();
  EXPECT_EQ(resets, 0);
}

TEST_F(TanksTest, PrintWritesTheReportToThePrinterDevice) {
  wing = Wedge();
  data.WingFileName = dir / "WEDGE.WI";
  records.c(ConstSlot::Increment) = 10;
  const std::string device = PrinterDevice();
  PrinterDevice() = dir / "report.txt";
  script.Dialog("TANK").Ok();
  script.Dialog("SEGMENT").Ok();
  script.Dialog("TANKOUT").Click(3).Click(1);
  Run();
  PrinterDevice() = device;
  const std::string report = test::ReadAll(dir / "report.txt");
  EXPECT_EQ(report.rfind("WING TANK VOLUME\n\nWing file: WEDGE\n\n\nDate: ", 0), 0u) << report;
  EXPECT_NE(report.find("\tEnd ribs at 0.00 and 50.00\n"), std::string::npos) << report;
  EXPECT_EQ(report.back(), '\f');
}

}  // namespace
