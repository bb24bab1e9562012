#include <gtest/gtest.h>

#include <cmath>

#include "geometry/csec.h"
#include "geometry/forcenod.h"
#include "geometry/tests/panelled_request.h"
#include "geometry/tests/section_bodies.h"

using namespace vx;
using namespace vx::testing;

namespace {

// Without a way to ask (no dialog in the request) a panelled section with
// forced nodes takes the rows kept from the last run, or the default nodes
// when they make no split; a replay without kept rows fails the section.
class ForcedNodesKept : public ::testing::Test, protected PanelledRequest {
 protected:
  void TearDown() override { KeptForcedNodeRows() = ForcedNodeRows{}; }
};

TEST_F(ForcedNodesKept, KeptRowsOrTheDefaultNodes) {
  // Nothing kept: the default stretch of Panels (10) panels.
  CSec sec;
  ASSERT_EQ(GetCSec(PartsOf(set), 50, sec, rq, false), 1);
  EXPECT_EQ(sec.starboard.size(), 11u);
  EXPECT_EQ(StarboardForcedNodes().count, 1);
  // One kept row makes no split: still the default stretch.
  ForcedNodeRows& kept = KeptForcedNodeRows();
  kept.panels[0] = 3;
  kept.rowCount = 1;
  ASSERT_EQ(GetCSec(PartsOf(set), 50, sec, rq, false), 1);
  EXPECT_EQ(sec.starboard.size(), 11u);
  EXPECT_EQ(StarboardForcedNodes().panels[0], 10);
  // Two kept rows: 4 panels to (8, 6), which lies on the circle, and 6 on.
  kept.panels[0] = 4;
  kept.panels[1] = 6;
  kept.endpoints[0] = {8, 6};
  kept.rowCount = 2;
  ASSERT_EQ(GetCSec(PartsOf(set), 50, sec, rq, false), 1);
  ASSERT_EQ(sec.starboard.size(), 11u);
  EXPECT_NEAR(sec.starboard[4].y, 8, 1e-3);
  EXPECT_NEAR(sec.starboard[4].z, 6, 1e-3);
}

TEST_F(ForcedNodesKept, ReplayWithoutKeptRowsFailsTheSection) {
  rq.replaying = true;
  CSec sec;
  EXPECT_EQ(GetCSec(PartsOf(set), 50, sec, rq, false), 0);
  EXPECT_TRUE(sec.starboard.empty());
}

TEST(SnapToSection, ConvergesOnTheSectionAndIsBounded) {
  DataSet set = SetOf({CircleBottom(10)});
  SectionParts parts = PartsOf(set);
  SectionBox box;
  ExtentParts which;
  SegmentFrame(parts, 50, box, which);
  Point2 p{5, 2};
  EXPECT_EQ(SnapToSection(p, parts, 1e-6), 1);
  EXPECT_NEAR(Radius(p.x, p.y), 10, 1e-5);
  // Far outside the section nothing is crossed: the point stays.
  Point2 away{50, 50};
  EXPECT_EQ(SnapToSection(away, parts, 1e-6), 0);
  EXPECT_EQ(away.x, 50);
  // A tolerance that can never be met ends after the bounded number of steps.
  Point2 q{5, 2};
  EXPECT_EQ(SnapToSection(q, parts, 0), 0);
  EXPECT_NEAR(Radius(q.x, q.y), 10, 1e-6);
}

}  // namespace
