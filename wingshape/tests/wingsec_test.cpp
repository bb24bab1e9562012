/*
 * Checks how a wing is divided into panels, how section points are placed and respaced, and how
 * ribs and plane cuts come out at, between and beyond the breaks. The early tests need no files:
 * they build small wings or point lists by hand and compare with numbers worked out from the
 * inputs. The fixture tests read section files or the demo wing, then call RibAt and WingSecAt on
 * it. Where a call should raise a message, the expected text and the button pressed are scripted
 * just before that call, so the order of those lines matters.
 */
#include "wingshape/wingsec.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/plane.h"
#include "geometry/pointlist.h"
#include "geometry/transform.h"
#include "formats/break_sections.h"
#include "formats/sd_file.h"
#include "formats/tests/naca.h"
#include "formats/tests/test_files.h"
#include "formats/wi_file.h"

namespace vx {
namespace {

// The closing slash is needed because a directory setting is joined to a file name by plain
// concatenation, as NearestBreakSec does with dirs.current.sd.
const std::string kDemoDir = std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/";

// Only the span axis and one axis coordinate are set: y for spanAxis 0, z for either sign
// otherwise. Such a wing serves station lookups, not cuts, since its sections and edges are never
// filled.
Wing Stations(std::vector<double> spans, int spanAxis = 0) {
  Wing w;
  w.spanAxis = spanAxis;
  for (double s : spans) {
    WingBreak b;
    (spanAxis == 0 ? b.axis.y : b.axis.z) = s;
    w.breaks.push_back(b);
  }
  return w;
}

TEST(WingPanels, FindPanelAndNearestBreak) {
  struct Case {
    std::vector<double> spans;
    int spanAxis;
    double station;
    int panel, nearest;
  };
  // Stations off either end stay in the end panel: 35 on breaks 0 to 30 gives panel 2, break 3. A
  // station on an inner break belongs to the outboard panel, so 10 gives panel 1. The midpoint 5
  // is a tie, and the inboard break 0 wins. The negative spans check that order follows the
  // breaks, not increasing z.
  const Case cases[] = {
      {{0, 10}, 0, 25, 0, 1},          {{0, 10}, 0, -3, 0, 0},
      {{0, 10, 20, 30}, 0, 35, 2, 3},  {{0, 10, 20, 30}, 0, 10, 1, 1},
      {{0, 10, 20, 30}, 0, 14, 1, 1},  {{0, 10, 20, 30}, 0, 16, 1, 2},
      {{0, 10, 20, 30}, 0, -5, 0, 0},  {{0, 10, 20, 30}, 0, 5, 0, 0},
      {{0, -10, -20, -30}, -1, -14, 1, 1}, {{0, -10, -20, -30}, -1, 3, 0, 0},
      {{0, -10, -20, -30}, -1, -35, 2, 3}, {{0, 10, 20, 30}, 1, 26, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.station);
    const Wing w = Stations(c.spans, c.spanAxis);
    EXPECT_EQ(FindPanel(w, c.station), c.panel);
    EXPECT_EQ(NearestBreak(w, c.station), c.nearest);
  }
}

TEST(WingPanels, SegmentSide) {
  struct Case {
    Point3 a, x, b;
    int side;
  };
  // The sign follows the direction from a to b, not the coordinate: x = 11 is past the end for 0
  // to 10 (1) but before the start for 10 to 0 (-1). Segments along y and z are covered too, and
  // one of zero length gives 0 wherever x lies.
  const Case cases[] = {
      {{0, 0, 0}, {-1, 0, 0}, {10, 0, 0}, -1}, {{0, 0, 0}, {11, 0, 0}, {10, 0, 0}, 1},
      {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, 0},   {{10, 0, 0}, {11, 0, 0}, {0, 0, 0}, -1},
      {{10, 0, 0}, {-1, 0, 0}, {0, 0, 0}, 1},  {{5, 0, 0}, {5, 12, 0}, {5, 10, 0}, 1},
      {{5, 0, 0}, {5, 0, -1}, {5, 0, 4}, -1},  {{5, 1, 1}, {9, 9, 9}, {5, 1, 1}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(SegmentSide(c.a, c.x, c.b), c.side);
}

TEST(WingSections, PlaceSection) {
  WingBreak b;
  b.axis = {100, 50, 10};
  b.axisChord = 0.25;
  b.chord = 4;
  const std::vector<Point2> pts = {{1, 0}, {0.25, 0.1}};
  std::vector<Point3> out(2);
  // The axis fraction is the section's fixed point, so the trailing edge lands (1 - 0.25) * 4 = 3
  // behind the axis at x = 103. The second point sits on the axis fraction, which leaves only its
  // thickness 0.1 * 4 = 0.4 to show the effect of cant.
  ASSERT_EQ(PlaceSection(pts, b, out), 2);
  EXPECT_DOUBLE_EQ(out[0].x, 103);
  EXPECT_DOUBLE_EQ(out[0].y, 50);
  EXPECT_DOUBLE_EQ(out[0].z, 10);
  b.incidence = 30;  // positive incidence lowers the trailing edge
  PlaceSection(pts, b, out);
  EXPECT_NEAR(out[0].x, 100 + 3 * std::cos(30 / DegPerRad), 1e-12);
  EXPECT_NEAR(out[0].z, 10 - 3 * std::sin(30 / DegPerRad), 1e-12);
  b.incidence = 0;
  b.cant = 90;  // a vertical break: thickness along -y
  PlaceSection(pts, b, out);
  EXPECT_NEAR(out[1].x, 100, 1e-12);
  EXPECT_NEAR(out[1].y, 50 - 0.4, 1e-12);
  EXPECT_NEAR(out[1].z, 10, 1e-12);
}

TEST(WingSections, NormAirfoilAndRespacing) {
  std::vector<Point2> profile = test::Naca4("0012", 30);
  std::vector<Point2> tilted(profile.size());
  ScalePts(profile, tilted, {5, 2}, {0, 0}, {3, 3});
  RotatePts(tilted, tilted, {5, 2}, 10 / DegPerRad);
  // The result is the chord before normalising, here the scale factor 3. The profile has 2 * 30 -
  // 1 = 59 points with the leading edge at index 29. The end values below are compared exactly, so
  // a result that is merely close to 0 or 1 fails.
  EXPECT_NEAR(NormAirfoil(tilted, 30), 3.0, 1e-3);
  ASSERT_EQ(tilted.size(), 59u);
  EXPECT_EQ(tilted[29].x, 0.0);
  EXPECT_EQ(tilted[29].y, 0.0);
  EXPECT_EQ(tilted[0].x, 1.0);
  EXPECT_EQ(tilted[58].x, 1.0);
  for (size_t i = 0; i < 59; ++i) EXPECT_NEAR(tilted[i].y, profile[i].y, 2e-4) << i;

  std::vector<Point3> placed(59), out;
  for (size_t i = 0; i < 59; ++i) placed[i] = {profile[i].x * 2, 7, profile[i].y * 2};
  // With 20 stations per surface the shared leading edge is counted once, giving 2 * 20 - 1 = 39
  // points and index 19 for the nose.
  EXPECT_EQ(CosRespace(placed, 20, out), 39);
  EXPECT_EQ(out[19].x, 0.0);
  EXPECT_EQ(CosRespaceSection(placed, 20, out), 39);
}

class BreakSections : public test::FileTest {};

TEST_F(BreakSections, ReabscAndLeadingEdge) {
  // x never turns back here, so there is no separate upper and lower surface to respace and the
  // result is 0.
  const std::vector<Point2> rising = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
  std::vector<Point2> out;
  script.Message(MsgResult::Ok, "Faulty coordinate set in Reabsc()");
  EXPECT_EQ(Reabsc(rising, out, 30, false), 0);
  std::vector<Point2> coarse = test::Naca4("2412", 21);
  // Input and output are the same vector, so Reabsc must cope with growing it in place from 41
  // points to 59.
  ASSERT_EQ(Reabsc(coarse, coarse, 30, false), 59);
  EXPECT_EQ(coarse[29].x, 0.0);
  EXPECT_NEAR(coarse[15].y, test::Naca4("2412", 30)[15].y, 2e-3);
  std::vector<Point2> even = test::Naca4("0012", 30);
  ASSERT_EQ(Reabsc(even, even, 20, true, true), 39);
  EXPECT_EQ(even[19].x, 0.0);  // normalised: leading edge at the origin
  EXPECT_EQ(even[0].x, 1.0);
  EXPECT_LT(even[1].x, 1.0);

  std::vector<Point3> placed(59);
  const std::vector<Point2> fine = test::Naca4("0012", 30);
  const double a = 5 / DegPerRad;
  for (size_t i = 0; i < 59; ++i)  // turned by 5 degrees about the leading edge
    placed[i] = {fine[i].x * std::cos(a) + fine[i].y * std::sin(a), 0,
                 fine[i].y * std::cos(a) - fine[i].x * std::sin(a)};
  Point3 le;
  // After the turn, points just below the nose can have a negative x, so the foremost point need
  // not be index 29. The checks therefore compare with every point instead of a fixed index.
  ASSERT_EQ(le_pt(placed, le), 1);
  EXPECT_LE(le.x, 0.0);
  for (const Point3& p : placed) EXPECT_LE(le.x, p.x + 1e-12);
}

TEST_F(BreakSections, SectionFilesOfOtherCountsAndDefectiveOnes) {
  DirSettings dirs;
  dirs.current.sd = dir.path();
  dirs.permanent.sd = kDemoDir;
  // The file holds 41 points while the break needs 59, so BreakSection has to respace it. The
  // lower-case name set on the break must still find this file.
  ASSERT_EQ(WriteSd(dir / "COARSE", test::Naca4("0012", 21), 1, 0, 0.12), 41);
  ASSERT_EQ(WriteSd(dir / "BROKEN", std::vector<Point2>{{1, 0}, {0, 0}, {1, 0}}, 1, 0, 0), 3);
  WingBreak b;
  b.axisChord = 0.25;
  b.chord = 10;
  b.sectionFile = "coarse";
  MissingSections missing;
  const std::vector<double> stations = SectionStations();
  ASSERT_EQ(BreakSection(b, dirs, stations, missing), 1);
  // With chord 10 and the axis at a quarter of it, the edges lie at -0.25 * 10 = -2.5 and 0.75 *
  // 10 = 7.5.
  EXPECT_NEAR(b.points[29].x, -2.5, 1e-9);
  EXPECT_NEAR(b.points[0].x, 7.5, 1e-9);
  b.sectionFile = "broken";
  script.Message(MsgResult::Ok, "BROKEN.SD is defective");
  EXPECT_EQ(BreakSection(b, dirs, stations, missing), 0);
}

// Each test gets a freshly read wing, so a test may alter breaks or curved bodies without
// affecting another.
class WingAtStation : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    dirs.current = {kDemoDir, kDemoDir, kDemoDir, dir.path()};
    dirs.permanent = dirs.current;
    ASSERT_EQ(ReadWi("DEMO", wing, dirs, SectionStations(), missing), 4);
  }
  DirSettings dirs;
  MissingSections missing;
  Wing wing;
};

TEST_F(WingAtStation, AtBreaksTheBreakItself) {
  for (int i = 0; i < wing.breakCount(); ++i) {
    SCOPED_TRACE(i);
    const WingBreak& b = wing.breaks[i];
    WingBreak rib;
    // A result of 1 means the station is a break. The first flag goes with the spars: where it is
    // true the rib has two, and at break 3, where it is false, none.
    ASSERT_EQ(RibAt(wing, b.axis.y, rib, i != 3, true, dirs, PlatformWingPrompts()), 1);
    EXPECT_EQ(rib.sparCount(), i != 3 ? 2 : 0);
    // The plane of the break (turned by its cant) cuts its own section.
    PlaneSpec plane;
    plane.origin = b.axis;
    plane.aboutX = b.cant;
    std::vector<Point3> cut;
    ASSERT_EQ(WingSecAt(wing, plane, cut, false, dirs, PlatformWingPrompts()), 59);
    for (int p = 0; p < 59; ++p) {
      EXPECT_NEAR(Dist3(cut[p], b.points[p]), 0.0, 1e-9) << p;
      EXPECT_EQ(rib.points[p].x, b.points[p].x);
    }
    // The same plane is cut again from the section files instead of the stored points; only the
    // point count is checked.
    ASSERT_EQ(WingSecAt(wing, plane, cut, true, dirs, PlatformWingPrompts()), 59);
  }
}

TEST_F(WingAtStation, BetweenBreaks) {
  PlaneSpec plane;
  plane.origin = {0, 20, 0};
  std::vector<Point3> cut;
  ASSERT_EQ(WingSecAt(wing, plane, cut, false, dirs, PlatformWingPrompts()), 59);
  const WingBreak& a = wing.breaks[0];
  const WingBreak& b = wing.breaks[1];
  for (int p = 0; p < 59; ++p) {  // on the line between the breaks' points, at BL 20
    EXPECT_NEAR(cut[p].y, 20.0, 1e-9);
    // The fraction is taken point by point because a canted break spreads its section points over
    // different y values, so one fraction for the whole section would be wrong.
    const double t = (20.0 - a.points[p].y) / (b.points[p].y - a.points[p].y);
    EXPECT_NEAR(cut[p].x, a.points[p].x + t * (b.points[p].x - a.points[p].x), 1e-9);
    EXPECT_NEAR(cut[p].z, a.points[p].z + t * (b.points[p].z - a.points[p].z), 1e-9);
  }
  // Beyond the tip the end panel is extrapolated.
  plane.origin = {0, 130, 0};
  EXPECT_EQ(WingSecAt(wing, plane, cut, false, dirs, PlatformWingPrompts()), 59);

  // Two breaks that differ only in their span station, canted and inclined.
  Wing plain;
  for (double y : {0.0, 10.0}) {
    WingBreak br = wing.breaks[0];
    br.axis = {50, y, 0};
    br.cant = 10;
    br.ribAngles = {10, 999, 0};
    br.incidence = 3;
    br.tc = 0.1;
    // The two edge points are built in the section plane with the axis at the origin. The fixed
    // 0.75 fits only an axis fraction of 0.25; with another fraction the distance between them
    // would no longer equal br.chord.
    std::array<Point2, 2> uv = {Point2{-br.chord * br.axisChord, 0}, Point2{br.chord * 0.75, 0}};
    RotatePts(uv, uv, {0, 0}, 3 / DegPerRad);
    std::array<Point3, 2> e = {Point3{uv[0].x, 0, uv[0].y}, Point3{uv[1].x, 0, uv[1].y}};
    // Incidence is applied first, then cant, and the move to the axis comes last. Turning after
    // the move would swing the edges about the global x axis instead of the break's own axis
    // point.
    TransformPts(e, RotAxis({1, 0, 0}, 10 / DegPerRad));
    TranslatePts3(e, br.axis, 1);
    br.leadingEdge = e[0];
    br.trailingEdge = e[1];
    plain.breaks.push_back(br);
  }
  WingBreak rib;
  // Station 5 lies inside a straight panel, hence result 2. Both breaks share their chord, angles
  // and spars, so interpolation must return those values unchanged.
  ASSERT_EQ(RibAt(plain, 5.0, rib, true, false, dirs, PlatformWingPrompts()), 2);
  EXPECT_NEAR(rib.chord, plain.breaks[0].chord, 1e-9);
  EXPECT_NEAR(rib.axisChord, 0.25, 1e-9);
  EXPECT_NEAR(rib.tc, 0.1, 1e-12);
  EXPECT_NEAR(rib.incidence, 3.0, 1e-9);
  EXPECT_EQ(rib.cant, 10.0);
  EXPECT_EQ(rib.axis.y, 5.0);
  ASSERT_EQ(rib.sparCount(), 2);
  EXPECT_NEAR(rib.spars[1], 0.65, 1e-9);
}

TEST_F(WingAtStation, CurvedPanel) {
  WingBreak rib;
  // Result 3 marks a curved panel. With the second flag true the leading edge comes straight from
  // axis and chord, 117.5 - 0.25 * 37.5 = 108.125, without the turn by incidence. With it false,
  // as further down, it is point 29 of the built section.
  ASSERT_EQ(RibAt(wing, 70.0, rib, false, true, dirs, PlatformWingPrompts()), 3);
  EXPECT_EQ(rib.curved, 1);
  EXPECT_DOUBLE_EQ(rib.axis.x, 117.5);
  EXPECT_EQ(rib.axis.y, 70.0);
  EXPECT_DOUBLE_EQ(rib.chord, 37.5);
  EXPECT_DOUBLE_EQ(rib.incidence, 0.5);
  // Thickness is averaged, not the ratio: (5.4 + 3.0) / 2 = 4.2, and 4.2 / 37.5 = 0.112 rather
  // than 0.11.
  EXPECT_NEAR(rib.tc, (0.12 * 45 + 0.10 * 30) / 2 / 37.5, 1e-12);
  EXPECT_NEAR(rib.leadingEdge.x, 117.5 - 0.25 * 37.5, 1e-12);
  EXPECT_EQ(rib.ribAngles[1], 999.0);
  ASSERT_EQ(RibAt(wing, 70.0, rib, false, false, dirs, PlatformWingPrompts()), 3);
  EXPECT_EQ(rib.leadingEdge.x, rib.points[29].x);
  EXPECT_NEAR(rib.leadingEdge.x, 117.5 - 0.25 * 37.5, 0.05);

  // Moving the fore end to 50 leaves station 45 outside the curved body. The button then decides
  // the result: 0 after OK, -1 after Cancel. Callers such as RibSecAt treat both as no rib.
  wing.curvedPanelBodies[0].lines[0].segments.front().foreEnd.x = 50;
  script.Message(MsgResult::Ok, "Station 45.0000 out of range\nin curved panel");
  EXPECT_EQ(RibAt(wing, 45.0, rib, false, true, dirs, PlatformWingPrompts()), 0);
  script.Message(MsgResult::Cancel, "out of range");
  EXPECT_EQ(RibAt(wing, 45.0, rib, false, true, dirs, PlatformWingPrompts()), -1);

  wing.breaks[2].sectionFile = "GONE";
  script.Message(MsgResult::Ok, "GONE.SD not found");
  EXPECT_EQ(RibAt(wing, 70.0, rib, false, false, dirs, PlatformWingPrompts()), -1);
}

TEST_F(WingAtStation, SectionFilesOfACut) {
  PlaneSpec plane;
  plane.origin = {0, 106, 0};
  std::vector<Point3> cut;
  wing.breaks[3].sectionFile = "GONE";
  script.Message(MsgResult::Ok, "GONE.SD not found");
  EXPECT_EQ(WingSecAt(wing, plane, cut, true, dirs, PlatformWingPrompts()), 0);
  ASSERT_EQ(WriteSd(dir / "SHORT", test::Naca4("0009", 21), 1, 0, 0.09), 41);
  // Only the current directory changes, so SHORT is found there while the other break's file can
  // still come from the permanent one. Unlike BreakSection, a cut from files does not respace:
  // differing point counts are refused, and the message numbers breaks from 1.
  dirs.current.sd = dir.path();
  wing.breaks[3].sectionFile = "SHORT";
  script.Message(MsgResult::Ok, "Point count mismatch between breaks 3 and 4");
  EXPECT_EQ(WingSecAt(wing, plane, cut, true, dirs, PlatformWingPrompts()), 0);
}

}  // namespace
}  // namespace vx
