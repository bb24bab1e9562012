// BL/WL query: crossings and slopes of bodies with closed-form sections.
#include "body/blwl_query.h"

#include <gtest/gtest.h>

#include <cmath>

#include "body/tests/revolution_bodies.h"
#include "platform/tests/script_fixture.h"

namespace vx {
namespace {

using namespace vx::testing;

class BlWlQueryTest : public Scripted {
 protected:
  Records rec{UnitSystem::English};
  void SetUp() override {
    Scripted::SetUp();
    rec.c(ConstSlot::Increment) = 0.1;  // slope steps of 0.001
    rec.c(ConstSlot::RangeFore) = 0;
    rec.c(ConstSlot::RangeAft) = 100;
  }
};

// A cylinder of radius 5 (Bottom body): at BL b the section is crossed at
// WL -+sqrt(25 - b^2), at WL w at BL -+sqrt(25 - w^2); the circle's slope
// dWL/dBL at (b, w) is -b / w, and nothing changes along FS.
TEST_F(BlWlQueryTest, CylinderCrossingsAndSlopes) {
  DataSet set = SetOf({CircleBottom(5)});
  BlWlResult r;
  ASSERT_EQ(BlWlQuery(set, rec, 50, 3, NoHit, BlWlGivenBl, r), BlWlStatus::Result);
  EXPECT_NEAR(r.aWl, -4, 1e-9);
  EXPECT_NEAR(r.bWl, 4, 1e-9);
  EXPECT_EQ(r.aBl, 3);
  EXPECT_EQ(r.bBl, 3);
  ASSERT_TRUE(r.firstOk && r.secondOk);
  EXPECT_NEAR(r.first.yz, 0.75, 1e-5);  // at (3, -4)
  EXPECT_NEAR(r.second.yz, -0.75, 1e-5);
  EXPECT_NEAR(r.first.xz, 0, 1e-9);
  EXPECT_NEAR(r.first.xy, 0, 1e-9);
  StoreBlWlResult(rec, 50, r);
  // Stored for later commands: A's BL, B's BL, B's WL, A's WL, FS.
  EXPECT_EQ(rec.c(ConstSlot::BlWlABl), 3);
  EXPECT_EQ(rec.c(ConstSlot::BlWlBBl), 3);
  EXPECT_NEAR(rec.c(ConstSlot::BlWlBWl), 4, 1e-9);
  EXPECT_NEAR(rec.c(ConstSlot::BlWlAWl), -4, 1e-9);
  EXPECT_EQ(rec.c(ConstSlot::Fs), 50);

  // A WL: the first column is the largest BL, the second the smallest.
  ASSERT_EQ(BlWlQuery(set, rec, 50, NoHit, 3, BlWlGivenWl, r), BlWlStatus::Result);
  EXPECT_NEAR(r.aBl, -4, 1e-9);
  EXPECT_NEAR(r.bBl, 4, 1e-9);
  EXPECT_NEAR(r.first.yz, -4.0 / 3.0, 1e-5);  // at (4, 3)
  EXPECT_NEAR(r.second.yz, 4.0 / 3.0, 1e-5);  // at (-4, 3)
  // At the widest WL the side is vertical.
  ASSERT_EQ(BlWlQuery(set, rec, 50, NoHit, 0, BlWlGivenWl, r), BlWlStatus::Result);
  EXPECT_EQ(r.first.yz, VerticalSlope);
}

TEST_F(BlWlQueryTest, NoResultCases) {
  DataSet set = SetOf({CircleBottom(5)});
  BlWlResult r;
  struct Case {
    double fs, bl, wl;
    int code;
  } cases[] = {
      {50, 6, NoHit, BlWlGivenBl},   // a BL outside the section
      {50, NoHit, -7, BlWlGivenWl},  // a WL below it
      {150, 3, NoHit, BlWlGivenBl},  // a station outside the body
      {50, 3, 3, BlWlNone},          // nothing given with the FS
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BlWlQuery(set, rec, c.fs, c.bl, c.wl, c.code, r), BlWlStatus::NoResult) << c.fs << " " << c.bl;
    EXPECT_EQ(r.aBl, NoHit);
  }
}

// At the very top of the section there is no width and nothing above: the
// YZ slope is 0.
TEST_F(BlWlQueryTest, TopOfSectionHasZeroSlope) {
  DataSet set = SetOf({CircleBottom(5)});
  BlWlResult r;
  ASSERT_EQ(BlWlQuery(set, rec, 50, NoHit, 5, BlWlGivenWl, r), BlWlStatus::Result);
  EXPECT_NEAR(r.aBl, 0, 1e-6);
  EXPECT_NEAR(r.bBl, 0, 1e-6);
  EXPECT_EQ(r.first.yz, 0);
  EXPECT_EQ(r.second.yz, 0);
}

// A cone (Strips body of revolution) of radius R(x) = 5 + 0.1 x about the
// axis: at BL b the top WL is w = sqrt(R^2 - b^2) with dw/dx = R R' / w,
// and at that WL the BL is b with db/dx = R R' / b; dWL/dBL = -b / w.
TEST_F(BlWlQueryTest, ConeSlopesAlongTheBody) {
  DataSet set = SetOf({Revolution({Line(0, 5, 100, 15)})});
  struct Case {
    double fs, bl;
    double tol;  // one-sided differences at the ends are first order
  } cases[] = {
      {50, 6, 1e-5},
      {20, 4, 1e-5},
      {0, 3, 1e-3},       // the fore end: forward difference
      {0.0005, 3, 1e-3},  // the fore step leaves the body: taken 3/4 of the way to the end
      {100, 9, 1e-3},     // the aft end: backward difference
  };
  for (const Case& c : cases) {
    const double R = 5 + 0.1 * c.fs, w = std::sqrt(R * R - c.bl * c.bl);
    BlWlResult r;
    ASSERT_EQ(BlWlQuery(set, rec, c.fs, c.bl, NoHit, BlWlGivenBl, r), BlWlStatus::Result) << c.fs;
    EXPECT_NEAR(r.bWl, w, 1e-6) << c.fs;
    EXPECT_NEAR(r.aWl, -w, 1e-6) << c.fs;
    ASSERT_TRUE(r.secondOk);
    EXPECT_NEAR(r.second.yz, -c.bl / w, 1e-4) << c.fs;
    EXPECT_NEAR(r.second.xz, R * 0.1 / w, c.tol) << c.fs;
    EXPECT_NEAR(r.second.xy, R * 0.1 / c.bl, c.tol) << c.fs;
    // The bottom point falls as the top rises.
    EXPECT_NEAR(r.first.xz, -R * 0.1 / w, c.tol) << c.fs;
  }
}

}  // namespace
}  // namespace vx
