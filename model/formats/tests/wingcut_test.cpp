/*
 * Checks the line piercing and the rib cuts, first on a made-up slab whose answers can be worked
 * out by hand, then on the DEMO wing read from the demo directory. Besides the point counts, the
 * tests look at what a cut leaves behind: the caller's plane, the list of stored planes and the
 * output vector. The rib tests share one fixture, which loads the wing and ties a request to
 * arrays that start at zero, so each test sets just the entries it depends on.
 */
#include "model/formats/wingcut.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/plane.h"
#include "model/formats/break_sections.h"
#include "model/formats/tests/test_files.h"
#include "model/formats/wi_file.h"
#include "model/formats/wingsec.h"

namespace vx {
namespace {

// The trailing '/' matters because a directory and a file name are joined by plain concatenation.
const std::string kDemoDir = std::string(VX_SOURCE_DIR) + "/demo/";

// Two equal breaks at BL 0 and 20 of a section with the upper surface
// z = 0.04 x (10 - x) and its mirror below, chord 10 from x = 0.
Wing SlabWing() {
  Wing w;
  for (double y : {0.0, 20.0}) {
    WingBreak b;
    b.axis = {0, y, 0};
    b.chord = 10;
    b.leadingEdge = {0, y, 0};
    b.trailingEdge = {10, y, 0};
    b.ribAngles = {0, 0, AngleNotGiven};
    for (int i = 0; i < BreakPointCount; ++i) {
      // k falls to 0 at the leading edge and then climbs again, so the points run from x = 10
      // along the upper surface to x = 0 and back along the lower one. At x = 5 the surface height
      // is 0.04 * 5 * 5 = 1, the value the piercings expect.
      const int k = i <= BreakLeadingEdge ? BreakLeadingEdge - i : i - BreakLeadingEdge;
      const double x = 10.0 * k / BreakLeadingEdge;
      const double z = 0.04 * x * (10 - x);
      b.points[static_cast<size_t>(i)] = {x, y, i <= BreakLeadingEdge ? z : -z};
    }
    w.breaks.push_back(b);
  }
  return w;
}

TEST(LineWingInt, HandComputedPiercings) {
  const Wing w = SlabWing();
  DirSettings dirs;
  std::array<int, 200> upper{}, lower{}, none{};
  upper[20] = 1;
  lower[67] = 1;
  struct {
    Point3 p1, p2;
    const std::array<int, 200>* options;
    int found;
    Point3 expect;
  } cases[] = {
      {{5, 10, 5}, {5, 10, -5}, &upper, 1, {5, 10, 1}},
      {{5, 10, 5}, {5, 10, -5}, &lower, 1, {5, 10, -1}},
      {{0, 10, 3}, {10, 10, -1}, &upper, 1, {5, 10, 1}},  // z = 3 - 0.4 x meets it at x = 5
      {{0, 10, 5}, {10, 10, 5}, &upper, 0, {}},          // above the wing
      {{5, 10, 5}, {5, 10, -5}, &none, 0, {}},            // no surface chosen
  };
  for (const auto& c : cases) {
    // Starts nonzero so that a miss proves the output is zeroed and not merely left alone.
    Point3 out{7, 7, 7};
    ASSERT_EQ(LineWingInt(c.p1, c.p2, false, w, *c.options, out, dirs), c.found) << c.p1.x << " " << c.p1.z;
    EXPECT_NEAR(out.x, c.expect.x, 1e-3);
    EXPECT_NEAR(out.y, c.expect.y, 1e-9);
    EXPECT_NEAR(out.z, c.expect.z, 1e-3);
  }
}

class RibCuts : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    dirs.current = {kDemoDir, kDemoDir, kDemoDir, dir.path()};
    dirs.permanent = dirs.current;
    ASSERT_EQ(ReadWi("DEMO", wing, dirs, SectionStations(), missing), 4);
    // The request has to refer to these arrays, not copy them: the tests set entries after this
    // point and expect the cut to see them.
    rq.objectFlags = flags;
    rq.outputOptions = options;
    rq.constants = constants;
    rq.intConstants = ints;
  }
  DirSettings dirs;
  MissingSections missing;
  Wing wing;
  std::array<int, 100> flags{};
  std::array<int, 200> options{};
  std::array<double, 70> constants{};
  std::array<int, 40> ints{};
  RibRequest rq;
  RibPlaneList list;
  std::vector<Point3> out;
};

TEST_F(RibCuts, NearestBreakAndStoredPlanes) {
  const WingBreak& b1 = wing.breaks[1];
  options[28] = 1;
  flags[2] = 1;
  constants[8] = b1.axis.y + 1;
  PlaneSpec cutPlane{{0, 0, 0}, 5, 0, AngleNotGiven};
  ASSERT_EQ(RibSecAt(wing, rq, b1.axis.y + 1, cutPlane, list, out, 200, false, dirs), 59);
  EXPECT_EQ(list.planes.size(), 1u);
  EXPECT_EQ(list.planes[0].aboutX, 5);  // the caller's plane is kept
  EXPECT_EQ(cutPlane.origin.y, b1.axis.y);  // and replaced by the break's
  for (int p = 0; p < 59; ++p) EXPECT_EQ(Dist3(out[p], b1.points[p]), 0.0);
  // A replay with one station takes the stored plane back.
  rq.replaying = true;
  ints[12] = 1;
  list.planes[0].origin.y = b1.axis.y + 1;
  ASSERT_EQ(RibSecAt(wing, rq, b1.axis.y + 1, cutPlane, list, out, 200, false, dirs), 59);
  EXPECT_TRUE(list.planes.empty());
  // Taking a plane back does not lower this count, which only grows as planes are stored.
  EXPECT_EQ(list.added, 1);
}

TEST_F(RibCuts, CaughtPlanesNeverExceedTwenty) {
  flags[2] = 1;
  PlaneSpec cutPlane;
  for (int i = 0; i < 25; ++i) {
    constants[8] = 20;
    cutPlane = {{0, 20, 0}, 0, 0, AngleNotGiven};
    // The last five cuts find the list full and still return their points; only the storing is
    // skipped.
    ASSERT_EQ(RibSecAt(wing, rq, 20, cutPlane, list, out, 200, false, dirs), 59);
  }
  EXPECT_EQ(list.planes.size(), 20u);
  EXPECT_EQ(list.added, 20);
}

TEST_F(RibCuts, CurvedPanelWithoutAPlaneGivesNoPoints) {
  constants[8] = 70;
  PlaneSpec cutPlane{{0, 70, 0}, 0, 0, AngleNotGiven};
  // Stale points, to show that a refused cut empties the vector.
  out.assign(3, Point3{});
  EXPECT_EQ(RibSecAt(wing, rq, 70, cutPlane, list, out, 200, false, dirs), 0);
  EXPECT_TRUE(out.empty());
  options[64] = 1;  // in the rib's own plane: the curved rib's points
  EXPECT_EQ(RibSecAt(wing, rq, 70, cutPlane, list, out, 200, false, dirs), 59);
}

TEST_F(RibCuts, NearestBreakSecReadsTheSectionFile) {
  PlaneSpec cutPlane{{0, 1, 0}, 0, 0, AngleNotGiven};
  int index = -1;
  const int n = NearestBreakSec(wing, cutPlane, out, 500, index, true, dirs);
  EXPECT_GT(n, 0);
  EXPECT_EQ(index, 0);
  // The section has more than 3 points, so the next call stops with this message, which must be
  // scripted before it.
  script.Message(MsgResult::Ok, "Too many points in");
  EXPECT_EQ(NearestBreakSec(wing, cutPlane, out, 3, index, true, dirs), 0);
}

}  // namespace
}  // namespace vx
