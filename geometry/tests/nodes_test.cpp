#include <gtest/gtest.h>

#include <cmath>

#include "geometry/csec.h"
#include "geometry/forcenod.h"
#include "geometry/nodes.h"
#include "geometry/tests/section_bodies.h"
#include "platform/tests/script_fixture.h"

using namespace vx;
using namespace vx::testing;

namespace {

// The dense starboard half of a circle of radius 10 at FS 50 with its parts
// prepared for probing.
struct Circle {
  DataSet set = SetOf({CircleBottom(10)});
  SectionParts parts = PartsOf(set);
  std::vector<Point3> dense;
  Circle() {
    double c[70] = {};
    int ints[40] = {};
    int options[200] = {};
    c[2] = 0.1;
    c[36] = 1e-4;  // Tolerance
    CSecRequest rq;
    rq.constants = c;
    rq.intConstants = ints;
    rq.options = options;
    CSec sec;
    GetCSec(parts, 50, sec, rq, false);
    dense = sec.starboard;
  }
};

double Bearing(const Point3& p) { return std::atan2(p.z, p.y); }

class NodesTest : public Scripted {};

TEST_F(NodesTest, EqualArcsWithoutBunchingAndBunchedOtherwise) {
  for (double bunch : {0.0, 0.6}) {
    Circle c;
    ForcedNodes forced;
    DefaultForcedNodes(forced, c.dense, 12);
    NodeOptions o;
    o.bunch = bunch;
    std::vector<Point3> list = c.dense;
    ASSERT_EQ(Nodes(list, c.parts, 50, forced, o), 13);
    ASSERT_EQ(list.size(), 13u);
    EXPECT_EQ(list.front().z, -10);
    EXPECT_EQ(list.back().z, 10);
    const double pi = std::acos(-1.0);
    for (size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(list[i].x, 50);
      EXPECT_NEAR(Radius(list[i].y, list[i].z), 10, 1e-6) << i;
      if (bunch == 0) {
        EXPECT_NEAR(Bearing(list[i]), -pi / 2 + i * pi / 12, 2e-3) << i;
      }
    }
  }
}

TEST_F(NodesTest, ForcedNodesAreReproducedExactly) {
  Circle c;
  ForcedNodes forced;
  const double s = 10 / std::sqrt(2.0);
  SplitForcedNodes(forced, c.dense, {50, s, -s}, 3, 7);
  NodeOptions o;
  std::vector<Point3> list = c.dense;
  ASSERT_EQ(Nodes(list, c.parts, 50, forced, o), 11);
  EXPECT_EQ(list[3].y, s);
  EXPECT_EQ(list[3].z, -s);
  EXPECT_EQ(forced.nodeIndex[2], static_cast<int>(c.dense.size()) - 1);
}

// Two panels on the half circle put the middle node on the waist point of
// the list. With the top end a hair lower or higher the halfway length falls
// a rounding's width before or after that point: the node is still the
// waist point itself, (10, 0), not a point a hair below or above it: at
// Tolerance 0 too (a rounding is merged whatever the Tolerance), and at half
// the nodes' spacing and the spacing, the band being a quarter of it.
TEST_F(NodesTest, ANodeWithinToleranceOfAListPointIsThatPoint) {
  Circle c;
  size_t waist = 0;
  while (waist < c.dense.size() && !(c.dense[waist].z == 0 && c.dense[waist].y == 10)) ++waist;
  ASSERT_LT(waist, c.dense.size());
  for (double nudge : {-1e-9, 1e-9}) {
    // Half the circumference in two panels: nodes 5 pi apart.
    for (double tolerance : {0.0, 1e-4, 2.5 * std::acos(-1.0), 5 * std::acos(-1.0)}) {
      std::vector<Point3> list = c.dense;
      list.back().z += nudge;
      ForcedNodes forced;
      DefaultForcedNodes(forced, list, 2);
      NodeOptions o;
      o.tolerance = tolerance;
      ASSERT_EQ(Nodes(list, c.parts, 50, forced, o), 3);
      EXPECT_EQ(list[1].y, 10) << nudge;
      EXPECT_EQ(list[1].z, 0) << nudge;
      EXPECT_FALSE(std::signbit(list[1].z)) << nudge;
    }
  }
}

TEST_F(NodesTest, TooFewPointsAskForADenserList) {
  Circle c;
  ForcedNodes forced;
  std::vector<Point3> list(c.dense.begin(), c.dense.begin() + 20);
  DefaultForcedNodes(forced, list, 40);
  NodeOptions o;
  EXPECT_EQ(Nodes(list, c.parts, 50, forced, o), -1);
  EXPECT_EQ(list.size(), 20u);
}

TEST_F(NodesTest, PointAndStraightSectionsGetAllTheirNodes) {
  Circle c;
  ForcedNodes forced;
  NodeOptions o;
  // All points on one spot.
  std::vector<Point3> point(4, Point3{50, 1, 2});
  DefaultForcedNodes(forced, point, 6);
  ASSERT_EQ(Nodes(point, c.parts, 50, forced, o), 7);
  for (const Point3& p : point) EXPECT_EQ(p.y, 1);
  // A flat plate out and back with far more panels than points: the list
  // grows to hold every node.
  std::vector<Point3> plate{{50, 0, 0}, {50, 5, 0}, {50, 10, 0}, {50, 5, 0}, {50, 0, 0}};
  DefaultForcedNodes(forced, plate, 20);
  ASSERT_EQ(Nodes(plate, c.parts, 50, forced, o), 21);
  ASSERT_EQ(plate.size(), 21u);
  EXPECT_EQ(plate[10].y, 10);
  EXPECT_EQ(plate[0].y, 0);
  EXPECT_EQ(plate[20].y, 0);
  EXPECT_NEAR(plate[3].y, 3, 1e-12);
  // A vertical line that does not return: equal steps to its far end.
  std::vector<Point3> post{{50, 2, 0}, {50, 2, 1}, {50, 2, 2}, {50, 2, 4}};
  DefaultForcedNodes(forced, post, 8);
  ASSERT_EQ(Nodes(post, c.parts, 50, forced, o), 9);
  EXPECT_EQ(post.back().z, 4);
  EXPECT_NEAR(post[1].z, 0.5, 1e-12);
}

TEST_F(NodesTest, StripChordsNeedTheStripCountTheyWereSetFor) {
  Circle c;
  ForcedNodes forced;
  NodeOptions o;
  o.stripChords = true;
  o.stripCountSetting = 3;
  std::vector<Point3> plate{{50, 0, 0}, {50, 5, 0}, {50, 10, 0}};
  DefaultForcedNodes(forced, plate, 4);
  script.Message(MsgResult::Ok, "Strip count error");
  EXPECT_EQ(Nodes(plate, c.parts, 50, forced, o), 0);
  EXPECT_EQ(plate.size(), 3u);
}

TEST_F(NodesTest, NewabscResamplesAClosedSection) {
  // An ellipse-like profile from the trailing edge over the top and back.
  std::vector<Point2> section;
  const double pi = std::acos(-1.0);
  for (int i = 0; i <= 40; ++i) {
    const double a = 2 * pi * i / 40;
    section.push_back({0.5 + 0.5 * std::cos(a), 0.1 * std::sin(a)});
  }
  std::vector<Point2> out;
  const double two[] = {0, 1};
  script.Message(MsgResult::Ok, "Failed in Newabsc(): at least 3 stations needed");
  EXPECT_EQ(Newabsc(section, two, out), 0);
  const double stations[] = {0, 0.25, 0.5, 0.75, 1};
  ASSERT_EQ(Newabsc(section, stations, out), 9);
  EXPECT_EQ(out[0].x, section[0].x);
  EXPECT_EQ(out[4].x, section[20].x);
  EXPECT_EQ(out[8].y, section[40].y);
  for (int k : {1, 2, 3}) {
    const double x = out[static_cast<size_t>(k)].x;
    EXPECT_NEAR(out[static_cast<size_t>(k)].y, 0.1 * std::sqrt(1 - std::pow((x - 0.5) / 0.5, 2)), 2e-3) << k;
    EXPECT_NEAR(out[static_cast<size_t>(8 - k)].y, -out[static_cast<size_t>(k)].y, 2e-3) << k;
  }
  EXPECT_NEAR(out[1].x, 0.75, 1e-12);
}

}  // namespace
