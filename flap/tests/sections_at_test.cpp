#include "flap/sections_at.h"

#include <gtest/gtest.h>

#include <cmath>

#include "flap/tests/flap_wings.h"
#include "formats/tests/test_files.h"

namespace vx {
namespace {

using test::BreakSpec;

const std::string kDemoDir = std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/";

class SectionsAt : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    dirs.current = {dir.path(), dir.path(), dir.path(), dir.path()};
    dirs.permanent = dirs.current;
    dirs.permanent.sd = kDemoDir;
  }
  Wing Read(const std::vector<BreakSpec>& specs) {
    Wing wing;
    EXPECT_EQ(test::WriteAndRead(specs, dir / "W.WI", dirs, wing), static_cast<int>(specs.size()));
    return wing;
  }
  DirSettings dirs;
};

// A wing with dihedral: its breaks' planes are canted, so a break's own
// points do not lie in the plane of constant BL that a cut would use.
TEST_F(SectionsAt, AtABreakTheWingSectionIsThatBreaksOwnPoints) {
  const Wing wing = Read({{100.0, 0.0, 0.0, 20.0, 2.0, 5.0, "NACA2412"},
                          {105.0, 40.0, 3.5, 14.0, 0.0, 5.0, "N0012"},
                          {110.0, 80.0, 7.0, 8.0, -2.0, 5.0, "NACA0009"}});
  const WingBreak& mid = wing.breaks[1];
  SectionAt s;
  ASSERT_EQ(WingSectionAt(wing, mid.axis.y, dirs, PlatformFlapPrompts(), s), BreakPointCount);
  bool leavesThePlane = false;
  for (int i = 0; i < BreakPointCount; ++i) {
    EXPECT_EQ(s.points3[i].x, mid.points[i].x);
    EXPECT_EQ(s.points3[i].y, mid.points[i].y);
    EXPECT_EQ(s.points3[i].z, mid.points[i].z);
    leavesThePlane = leavesThePlane || std::abs(mid.points[i].y - mid.axis.y) > 1e-3;
  }
  EXPECT_TRUE(leavesThePlane);
  EXPECT_DOUBLE_EQ(s.chord, 14.0);
  // In the chord plane the leading edge lies a quarter chord ahead of the
  // axis point and the trailing edge three quarters behind it.
  EXPECT_NEAR(s.points[BreakLeadingEdge].x, mid.axis.x - 0.25 * 14.0, 1e-6);
  EXPECT_NEAR(s.te.x, mid.axis.x + 0.75 * 14.0, 1e-3);

  // Between the breaks the section is a cut in the plane of the station.
  SectionAt between;
  ASSERT_EQ(WingSectionAt(wing, 60.0, dirs, PlatformFlapPrompts(), between), BreakPointCount);
  for (const Point3& p : between.points3) EXPECT_NEAR(p.y, 60.0, 1e-9);
  EXPECT_EQ(between.chord, between.rib.chord);
  EXPECT_NEAR(between.chord, 11.0, 1e-2);
}

TEST_F(SectionsAt, TheFlapSectionLiesWithItsNoseAtTheOriginAndItsChordOnX) {
  for (double incidence : {-12.0, 0.0, 7.5}) {
    SCOPED_TRACE(incidence);
    const Wing flap = Read({{100.0, 10.0, 0.0, 5.0, incidence, 0.0, "NACA2412"},
                            {101.0, 30.0, 0.5, 4.0, incidence + 4.0, 0.0, "N0012"}});
    for (double station : {10.0, 17.0, 30.0}) {
      SCOPED_TRACE(station);
      SectionAt plain;
      ASSERT_EQ(WingSectionAt(flap, station, dirs, PlatformFlapPrompts(), plain), BreakPointCount);
      const Point2 extra = plain.points[10];
      FlapSectionAtResult s;
      ASSERT_EQ(FlapSectionAt(flap, station, dirs, PlatformFlapPrompts(), extra, s), BreakPointCount);
      EXPECT_NEAR(s.points[BreakLeadingEdge].x, 0.0, 1e-12);
      EXPECT_NEAR(s.points[BreakLeadingEdge].y, 0.0, 1e-12);
      EXPECT_GT(s.te.x, 0.0);
      EXPECT_NEAR(s.te.y, 0.0, 1e-9);
      // Laid flat without a change of shape: the chord is the nose to
      // trailing-edge distance, and the caller's point moved with the section.
      EXPECT_NEAR(s.te.x, std::hypot(s.trailingEdge.x - s.nose.x, s.trailingEdge.y - s.nose.y), 1e-9);
      EXPECT_NEAR(s.extra.x, s.points[10].x, 1e-12);
      EXPECT_NEAR(s.extra.y, s.points[10].y, 1e-12);
      EXPECT_NEAR(s.incidence,
                  std::atan((s.nose.y - s.trailingEdge.y) / (s.trailingEdge.x - s.nose.x)) * 57.29577951308,
                  1e-9);
    }
  }
}

}  // namespace
}  // namespace vx
