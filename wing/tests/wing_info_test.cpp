// Misc > Wing info > Section data and > WLs/slopes: the section lines at a
// break and between breaks, the area against the NACA 0012 trapezoid and
// its exact value, the FS extents of a shorter body, spar lines of panels
// whose breaks differ in spars, a fin's labels; surface heights and slopes
// against the thickness formula, the edges, the span ends; and both
// dialogs as a person uses them.
#include "wing/wing_info.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "wing/commands.h"
#include "wing/tests/info_wings.h"

using namespace vx;

namespace {

constexpr double c = 100, L = 50, k = 0.05;

class WingInfoTest : public test::InfoWingTest {
 protected:
  // The FS extents of the wing alone.
  void WingAlone() {
    records.c(ConstSlot::ModelFsMin) = 0;
    records.c(ConstSlot::ModelFsMax) = c;
  }
  void Run(const Wing& wing, CommandFunction command) {
    data.wing = wing;
    CommandContext context{records, data, list, stations, dirs};
    command(context);
  }
};

TEST_F(WingInfoTest, RectSectionAtABreakAndBetweenShowsTheBreakValuesAndTheTrapezoidArea) {
  const Wing wing = Rect({0.25, 0.6});
  WingAlone();
  const double trapezoid = test::Naca0012TrapezoidArea();
  ASSERT_NEAR(trapezoid, 0.082052, 1e-6);
  // Within 0.2 % of the exact area 0.685083 t of the formula's profile.
  EXPECT_NEAR(trapezoid / (0.685083 * 0.12), 1.0, 0.002);
  for (const double station : {0.0, 20.0, L}) {
    SCOPED_TRACE(station);
    WingSectionData d;
    ASSERT_EQ(WingSectionDataAt(wing, station, records, dirs, PlatformWingPrompts(), d), 11);
    EXPECT_EQ(d.lines[0], "Axis:     x = 0.0000, y = " + std::string(station == 0 ? "0.0000" : station == L ? "50.0000" : "20.0000") +
                              ", z = 0.0000");
    EXPECT_EQ(d.lines[1], "LE FS:     0.0000");
    EXPECT_EQ(d.lines[2], "LE WL:     0.0000");
    EXPECT_EQ(d.lines[3], "TE FS:     100.0000");
    EXPECT_EQ(d.lines[4], "TE WL:     0.0000");
    EXPECT_EQ(d.lines[5], "Chord:     100.0000");
    EXPECT_EQ(d.lines[6], "T/C:       0.1200");
    EXPECT_EQ(d.lines[7], "Incidence: 0.0000");
    EXPECT_EQ(d.lines[8], "Spar 1:    0.2500 (25.0000)");
    EXPECT_EQ(d.lines[9], "Spar 2:    0.6000 (60.0000)");
    EXPECT_EQ(d.lines[10], "Rib angles:  x = 0.0000, z = 0.0000");
    EXPECT_NEAR(d.area, trapezoid * c * c, 1e-6 * c * c);
    EXPECT_EQ(records.c(ConstSlot::ChordFrom), 0.0);
    EXPECT_EQ(records.c(ConstSlot::ChordTo), 1.0);
    // The unit-chord polyline runs round both surfaces: a little over 2.
    EXPECT_GT(d.perimeterOverChord, 2.0);
    EXPECT_LT(d.perimeterOverChord, 2.1);
  }
}

TEST_F(WingInfoTest, AShorterBodyCountsOnlyThePartWithinItsExtents) {
  const Wing wing = Rect();
  records.c(ConstSlot::ModelFsMin) = 30;
  records.c(ConstSlot::ModelFsMax) = 70;
  WingSectionData d;
  ASSERT_GT(WingSectionDataAt(wing, 10, records, dirs, PlatformWingPrompts(), d), 0);
  EXPECT_NEAR(records.c(ConstSlot::ChordFrom), 0.3, 1e-12);
  EXPECT_NEAR(records.c(ConstSlot::ChordTo), 0.7, 1e-12);
  // The formula's thickness integrated over 0.3 .. 0.7, fine-grained.
  double exact = 0;
  const int n = 4000;
  for (int i = 0; i < n; ++i) exact += 2 * test::Naca0012Half(0.3 + 0.4 * (i + 0.5) / n) * 0.4 / n;
  EXPECT_NEAR(d.area / (c * c), exact, 2e-4);
}

TEST_F(WingInfoTest, OutsideTheSpanGivesNothingAndTheEndsAreInside) {
  const Wing wing = Rect();
  WingAlone();
  WingSectionData d;
  EXPECT_EQ(WingSectionDataAt(wing, -1, records, dirs, PlatformWingPrompts(), d), 0);
  EXPECT_TRUE(d.lines.empty());
  EXPECT_EQ(WingSectionDataAt(wing, L + 1, records, dirs, PlatformWingPrompts(), d), 0);
  EXPECT_GT(WingSectionDataAt(wing, 0, records, dirs, PlatformWingPrompts(), d), 0);
  EXPECT_GT(WingSectionDataAt(wing, L, records, dirs, PlatformWingPrompts(), d), 0);
}

TEST_F(WingInfoTest, SparLinesFollowTheOutboardBreakWithoutReadingPastTheInboardOnes) {
  // A first break without spars and a second with four: the list holds
  // four spar lines; the spars run at the outboard fractions.
  const Wing wing = test::ReadTestWing(dir.path(), "SPARS.WI",
                                       {{{0, 0, 0}, c, {}}, {{0, L, 0}, c, {0.1, 0.3, 0.5, 0.7}}}, "N0012", dirs);
  WingAlone();
  WingSectionData d;
  ASSERT_EQ(WingSectionDataAt(wing, 25, records, dirs, PlatformWingPrompts(), d), 13);
  EXPECT_EQ(d.lines[8], "Spar 1:    0.1000 (10.0000)");
  EXPECT_EQ(d.lines[11], "Spar 4:    0.7000 (70.0000)");
  EXPECT_EQ(d.lines[12].substr(0, 11), "Rib angles:");
  // Without spars the rib angles follow the incidence.
  const Wing bare = Rect();
  ASSERT_EQ(WingSectionDataAt(bare, 25, records, dirs, PlatformWingPrompts(), d), 9);
  EXPECT_EQ(d.lines[8].substr(0, 11), "Rib angles:");
}

TEST_F(WingInfoTest, IncidenceRaisesTheLeadingEdgeAndAFinLabelsBls) {
  // 5 degrees of incidence about the leading edge (axis/chord 0): the TE
  // lies c sin 5 below the axis.
  const Wing tilted = test::ReadTestWing(dir.path(), "TILT.WI", {{{0, 0, 0}, c, {}, 5}, {{0, L, 0}, c, {}, 5}},
                                         "N0012", dirs);
  WingAlone();
  WingSectionData d;
  ASSERT_GT(WingSectionDataAt(tilted, 10, records, dirs, PlatformWingPrompts(), d), 0);
  EXPECT_EQ(d.lines[2], "LE WL:     0.0000");
  char te[60];
  std::snprintf(te, sizeof te, "TE WL:     %4.4f", -c * std::sin(5 / 57.29577951308));
  EXPECT_EQ(d.lines[4], te);

  const Wing fin = test::ReadTestWing(dir.path(), "FIN.WI", {{{0, 0, 0}, c, {}, 0, 90}, {{0, 0, L}, c, {}, 0, 90}},
                                      "N0012", dirs, true);
  ASSERT_NE(fin.spanAxis, 0);
  ASSERT_GT(WingSectionDataAt(fin, 10, records, dirs, PlatformWingPrompts(), d), 0);
  EXPECT_EQ(d.lines[2].substr(0, 6), "LE BL:");
  EXPECT_EQ(d.lines[4].substr(0, 6), "TE BL:");
  EXPECT_EQ(d.lines.back().substr(0, 26), "Rib angles:  x = 90.0000, ");
  EXPECT_NE(d.lines.back().find(", y = "), std::string::npos);
}

TEST_F(WingInfoTest, SurfaceHeightsAndSlopesFollowTheThicknessFormula) {
  const Wing wing = Rect();
  // The formula's slope at x by a fine central difference.
  const auto slope = [](double x) { return (test::Naca0012Half(x + 1e-7) - test::Naca0012Half(x - 1e-7)) / 2e-7; };
  for (const double station : {0.0, 17.0, L}) {
    for (const double fs : {10.0, 30.0, 70.0}) {
      SCOPED_TRACE(std::to_string(station) + " " + std::to_string(fs));
      WingPointValues v;
      ASSERT_EQ(WingPointCompute(wing, fs, station, dirs, PlatformWingPrompts(), v), 1);
      const double x = fs / c;
      EXPECT_NEAR(v.first, c * test::Naca0012Half(x), 2e-4 * c);
      EXPECT_NEAR(v.second, -c * test::Naca0012Half(x), 2e-4 * c);
      EXPECT_NEAR(v.firstSlope, slope(x), 3e-3);
      EXPECT_NEAR(v.secondSlope, -slope(x), 3e-3);
      EXPECT_NEAR(v.depth, v.first - v.second, 1e-9);
    }
  }
}

TEST_F(WingInfoTest, NearTheEdgesTheEdgeStationTakesThePlaceOfTheDifferencePoint) {
  const Wing wing = Wedge();
  // The wedge's surfaces are straight: the slope is k within the sampling
  // of the section's spline, also where the trailing edge takes the place
  // of FS + 0.01, and the edge station keeps the query inside the section.
  const struct {
    double fs, tolerance;
  } cases[] = {{50.0, 1e-4}, {c - 0.005, 5e-4}};
  for (const auto& q : cases) {
    SCOPED_TRACE(q.fs);
    WingPointValues v;
    ASSERT_EQ(WingPointCompute(wing, q.fs, 20, dirs, PlatformWingPrompts(), v), 1);
    EXPECT_NEAR(v.first, k * q.fs, q.tolerance * q.fs);
    EXPECT_NEAR(v.firstSlope, k, q.tolerance);
    EXPECT_NEAR(v.secondSlope, -k, q.tolerance);
  }
  // Next to the leading edge the edge station takes the place of FS - 0.01.
  WingPointValues v;
  ASSERT_EQ(WingPointCompute(wing, 0.005, 20, dirs, PlatformWingPrompts(), v), 1);
  EXPECT_NEAR(v.first, k * 0.005, 2e-3);
  EXPECT_GT(v.firstSlope, 0.0);
  EXPECT_LT(v.secondSlope, 0.0);
}

TEST_F(WingInfoTest, OutsideTheWingOrWithoutAQueryValueEveryResultIsEmpty) {
  const Wing wing = Rect();
  const struct {
    double fs, station;
  } cases[] = {{NoVal, 10}, {50, NoVal}, {50, -0.5}, {50, L + 0.5}, {-1, 10}, {c + 1, 10}};
  for (const auto& k : cases) {
    WingPointValues v;
    EXPECT_EQ(WingPointCompute(wing, k.fs, k.station, dirs, PlatformWingPrompts(), v), 0);
    EXPECT_EQ(v.first, NoVal);
    EXPECT_EQ(v.firstSlope, NoVal);
    EXPECT_EQ(v.second, NoVal);
    EXPECT_EQ(v.secondSlope, NoVal);
    EXPECT_EQ(v.depth, NoVal);
  }
}

TEST_F(WingInfoTest, SectionDataDialogEmptiesOutsideAndFillsBackInside) {
  records.precision = 2;
  script.Dialog("RIBDAT").Text(100, "0").Show(104).Text(100, "-1").Show(104).Text(100, "25").Show(104).Ok();
  WingAlone();
  Run(Rect(), &WingSectionDataCommand);
  char area[40];
  std::snprintf(area, sizeof area, "show 104: %.2f", test::Naca0012TrapezoidArea() * c * c);
  EXPECT_EQ(shown, (std::vector<std::string>{area, "show 104: ", area}));
  EXPECT_EQ(records.c(ConstSlot::QueryWl), 25.0);
  // A station that no request has set (as every request leaves it while
  // bodies are loaded) shows an empty box, and OK keeps it unset.
  records.c(ConstSlot::QueryWl) = NoHit;
  script.Dialog("RIBDAT").ExpectText(100, "").Ok();
  Run(Rect(), &WingSectionDataCommand);
  EXPECT_EQ(records.c(ConstSlot::QueryWl), NoHit);
  // Without a wing the dialog does not open.
  script.Message(MsgResult::Ok, "No wing data");
  Run(Wing{}, &WingSectionDataCommand);
}

TEST_F(WingInfoTest, WingPointDialogShowsAndClearsTheResults) {
  records.precision = 2;
  // A span that is not a number as a whole shows nothing, not the values at 0.
  script.Dialog("WINGPT")
      .Text(100, "40").Text(101, "20").Show(102).Show(103).Show(106)
      .Text(101, "").Show(102).Show(106)
      .Text(101, "2,0").Show(102).Text(101, "20x").Show(102).Text(101, "1e999").Show(102)
      .Ok();
  Run(Wedge(), &WingPointCommand);
  EXPECT_EQ(shown, (std::vector<std::string>{"show 102: 2.00", "show 103: 0.05", "show 106: 4.00", "show 102: ",
                                             "show 106: ", "show 102: ", "show 102: ", "show 102: "}));
}

}  // namespace
