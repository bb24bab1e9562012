#include "wingshape/wing_lines.h"

#include <gtest/gtest.h>

#include <cmath>

#include "formats/break_sections.h"
#include "formats/tests/test_files.h"
#include "formats/wi_file.h"
#include "geometry/plane.h"
#include "platform/tests/esc_at_pump.h"
#include "wingshape/wingsec.h"

namespace vx {
namespace {

const std::string kDemoDir = std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/";

// The demo wing: four breaks at BL 0, 40, 100 and 150; the panel from BL
// 40 to 100 is curved.
class WingLines : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    dirs.current = {kDemoDir, kDemoDir, kDemoDir, dir.path()};
    dirs.permanent = dirs.current;
    ASSERT_EQ(ReadWi("DEMO", wing, dirs, SectionStations(), missing), 4);
    ASSERT_EQ(wing.breaks[1].curved, 1);
  }
  DirSettings dirs;
  MissingSections missing;
  Wing wing;
};

void ExpectSame(const Point3& a, const Point3& b, const char* what, int i) {
  EXPECT_NEAR(Dist3(a, b), 0.0, 1e-9) << what << " " << i;
}

TEST_F(WingLines, OutlineRootToTipAndBack) {
  std::vector<Point3> outline, axis;
  // Step 10 puts ribs at BL 50 to 90 in the curved panel (none on BL 100).
  ASSERT_EQ(WingLELine(wing, 59, outline, axis, 10.0, 0.0, dirs, PlatformWingPrompts()), 18);
  ASSERT_EQ(axis.size(), 9u);
  const auto& b = wing.breaks;
  ExpectSame(outline[0], b[0].points[29], "LE", 0);
  ExpectSame(outline[1], b[1].points[29], "LE", 1);
  for (int j = 0; j < 5; ++j) {
    WingBreak rib;
    ASSERT_EQ(RibAt(wing, 50.0 + 10 * j, rib, false, true, dirs, PlatformWingPrompts()), 3);
    ExpectSame(outline[2 + j], rib.leadingEdge, "rib LE", j);
    // The axis line runs at the rib's axis fraction of its chord line.
    const Point3& le = rib.leadingEdge;
    const Point3& te = rib.trailingEdge;
    const double f = rib.axisChord;
    ExpectSame(axis[2 + j], {le.x + f * (te.x - le.x), le.y + f * (te.y - le.y), le.z + f * (te.z - le.z)},
               "rib axis", j);
    ExpectSame(outline[15 - j], rib.trailingEdge, "rib TE", j);
  }
  ExpectSame(outline[7], b[2].points[29], "LE", 2);
  ExpectSame(outline[8], b[3].points[29], "LE", 3);
  ExpectSame(outline[9], b[3].points[0], "TE", 3);
  ExpectSame(outline[10], b[2].points[0], "TE", 2);
  ExpectSame(outline[16], b[1].points[0], "TE", 1);
  ExpectSame(outline[17], b[0].points[0], "TE", 0);
  for (int k = 0; k < 2; ++k) ExpectSame(axis[k], b[k].axis, "axis", k);
  ExpectSame(axis[8], b[3].axis, "axis", 3);

  // No step: the breaks alone, each edge half of the outline.
  ASSERT_EQ(WingLELine(wing, 59, outline, axis, 0.0, 0.0, dirs, PlatformWingPrompts()), 8);
  EXPECT_EQ(axis.size(), 4u);
}

// A rib of the curved panel (BL 40 to 100) that falls on the next break,
// exactly or within the Tolerance short of it, is that break: the outline
// holds the break once, not a rib beside it. A rib further off than the
// Tolerance is a rib of its own.
TEST_F(WingLines, RibOnTheNextBreakIsThatBreak) {
  struct Case {
    const char* what;
    double step, tolerance;
    int ribs;  // in the curved panel
  } cases[] = {
      {"step 12: the fifth rib on BL 100", 12, 0, 4},
      {"step 0.1 * 120: a rounding beyond BL 100", 0.1 * 120, 0, 4},
      {"step 60 / 5.000000000000001: a rounding short of BL 100", 60 / std::nextafter(5.0, 6.0), 0, 4},
      {"0.0005 short of BL 100, Tolerance 0.001", 11.9999, 0.001, 4},
      {"0.0005 short of BL 100, Tolerance 0.0001", 11.9999, 0.0001, 5},
      {"0.0005 short of BL 100, Tolerance of half the step", 11.9999, 6, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Point3> outline, axis;
    ASSERT_EQ(WingLELine(wing, 59, outline, axis, c.step, c.tolerance, dirs, PlatformWingPrompts()), 8 + 2 * c.ribs);
    ASSERT_EQ(axis.size(), static_cast<size_t>(4 + c.ribs));
    // The leading edges: breaks 0 and 1, the ribs, breaks 2 and 3.
    ExpectSame(outline[1], wing.breaks[1].points[29], "LE", 1);
    ExpectSame(outline[static_cast<size_t>(2 + c.ribs)], wing.breaks[2].points[29], "LE", 2);
    for (int j = 0; j < c.ribs; ++j) {
      const double bl = outline[static_cast<size_t>(2 + j)].y;
      EXPECT_NEAR(bl, 40 + (j + 1) * std::fabs(c.step), 1e-9) << j;
      EXPECT_LT(bl, 100 - c.tolerance) << j;
    }
  }
}

TEST_F(WingLines, FailedRibGivesNothing) {
  wing.curvedPanelBodies[0].lines[0].segments.front().foreEnd.x = 55;
  script.Message(MsgResult::Ok, "out of range");
  std::vector<Point3> outline{{1, 2, 3}}, axis;
  EXPECT_EQ(WingLELine(wing, 59, outline, axis, 10.0, 0.0, dirs, PlatformWingPrompts()), 0);
  EXPECT_TRUE(outline.empty());
  EXPECT_TRUE(axis.empty());
  EXPECT_EQ(WingLELine(Wing{}, 59, outline, axis, 10.0, 0.0, dirs, PlatformWingPrompts()), 0);
}

// A step that would build more ribs in the curved panel (BL 40 to 100)
// than a run makes is refused with the count before the first rib: no pump,
// nothing made. Either sign of the step counts the same.
TEST_F(WingLines, StepPastTheLimitIsRefusedBeforeAnyRib) {
  struct Case {
    double step;
    const char* said;
  };
  const Case cases[] = {
      {1e-7, "Too many stations: 600000000 (at most 1000000)"},
      {-1e-9, "Too many stations: 60000000000 (at most 1000000)"},
      // 60 / 5.9e-5 = 1016949.15: just past the limit.
      {5.9e-5, "Too many stations: 1016949 (at most 1000000)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    EXPECT_EQ(WingLineRibCount(wing, c.step), std::round(60.0 / std::fabs(c.step)));
    script.Message(MsgResult::Ok, c.said);
    test::EscAtPump pumps(0);
    std::vector<Point3> outline{{1, 2, 3}}, axis;
    EXPECT_EQ(WingLELine(wing, 59, outline, axis, c.step, 0.0, dirs, PlatformWingPrompts()), 0);
    EXPECT_EQ(pumps.pumps, 0);
    EXPECT_TRUE(script.Empty()) << script.Pending();
  }
  // No step: no ribs.
  EXPECT_EQ(WingLineRibCount(wing, 0.0), 0.0);
}

}  // namespace
}  // namespace vx
