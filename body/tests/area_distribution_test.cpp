// SectionArea below waterlines and the area-distribution curve against the
// circle's closed forms; the plotted stations.
#include "body/area_distribution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "body/surf_vol.h"
#include "body/tests/revolution_bodies.h"
#include "platform/tests/esc_at_pump.h"
#include "platform/tests/script_fixture.h"

namespace vx {
namespace {

using namespace vx::testing;

const double Pi = std::acos(-1.0);

class AreaDist : public Scripted {
 protected:
  Records rec{UnitSystem::English};
  void SetUp() override {
    Scripted::SetUp();
    rec.c(ConstSlot::Increment) = 0.02;
    rec.c(ConstSlot::RangeFore) = 0;
    rec.c(ConstSlot::RangeAft) = 100;
    rec.c(ConstSlot::RequestFore) = 0;
    rec.c(ConstSlot::RequestAft) = 100;
  }
};

TEST_F(AreaDist, StationsEndOnTheLastOnce) {
  const struct {
    double first, last, step;
    std::vector<double> want;
  } cases[] = {
      {0, 10, 3, {0, 3, 6, 9, 10}},
      {0, 10, 5, {0, 5, 10}},
      {0, 10, 20, {0, 10}},  // a step longer than the body
      {0, 0.3, 0.1, {0, 0.1, 0.2, 0.3}},
  };
  for (const auto& c : cases) {
    const std::vector<double> xs = AreaStations(c.first, c.last, c.step);
    ASSERT_EQ(xs.size(), c.want.size()) << c.step;
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.want[i], 1e-12);
    EXPECT_EQ(xs.back(), c.last);
  }
  script.Message(MsgResult::Ok, "Invalid parameter: STEP must be greater than 0");
  EXPECT_TRUE(AreaStations(0, 10, 0).empty());
}

// The circle of radius 10 below waterlines: the segment's area and centroid.
TEST_F(AreaDist, CircleBelowWaterlines) {
  const double r = 10;
  DataSet set = SetOf({CircleBottom(r)});
  for (double w : {-12.0, -10.0, -6.0, 0.0, 4.0, 10.0, 30.0}) {
    SCOPED_TRACE(w);
    rec.c(ConstSlot::Waterline) = w;
    SectionMeasure m;
    const double a = SectionArea(PartsOf(set), 50, rec, true, m);
    const double c = std::clamp(-w, -r, r);
    const double phi = std::acos(c / r);
    const double want = r * r * phi - c * std::sqrt(r * r - c * c);
    EXPECT_NEAR(a, want, Pi * r * r * 1e-5);
    if (want > 0) {
      EXPECT_NEAR(m.areaCentroid.y, -2 * std::pow(r * std::sin(phi), 3) / (3 * want), 1e-3);
    }
    EXPECT_NEAR(m.extents[BoxTopWL], r, 1e-9);
    EXPECT_NEAR(m.extents[BoxMaxBL], r, 1e-9);
  }
  SectionMeasure whole;
  EXPECT_NEAR(SectionArea(PartsOf(set), 50, rec, false, whole), Pi * r * r, Pi * r * r * 1e-5);
  EXPECT_NEAR(whole.girth, 2 * Pi * r, 2 * Pi * r * 1e-5);
  EXPECT_NEAR(whole.girthCentroid.y, 0, 1e-9);
}

// The caller's outline and sides, kept from section to section, hold only
// the last section measured: the whole circle, then the part below a
// waterline, as fresh lists receive them.
TEST_F(AreaDist, ReusedOutlineHoldsOnlyTheLastSection) {
  DataSet set = SetOf({CircleBottom(10)});
  rec.c(ConstSlot::Waterline) = 4;
  std::vector<Point2> outline;
  OutlineSides sides;
  for (bool below : {false, true, false}) {
    SCOPED_TRACE(below);
    SectionMeasure m, freshM;
    std::vector<Point2> fresh;
    OutlineSides freshSides;
    EXPECT_EQ(SectionArea(PartsOf(set), 50, rec, below, m, &outline, &sides),
              SectionArea(PartsOf(set), 50, rec, below, freshM, &fresh, &freshSides));
    ASSERT_EQ(outline.size(), fresh.size());
    for (std::size_t i = 0; i < fresh.size(); ++i) {
      EXPECT_EQ(outline[i].x, fresh[i].x);
      EXPECT_EQ(outline[i].y, fresh[i].y);
    }
    EXPECT_EQ(sides.lengths, freshSides.lengths);
    EXPECT_EQ(sides.before, freshSides.before);
    ASSERT_FALSE(sides.before.empty());
    EXPECT_EQ(sides.before.back(), m.girth);
  }
}

// One crossing on each side is taken for granted: a section whose first
// point lies above the waterline is dry, whatever lies below.
TEST_F(AreaDist, FirstPointAboveTheWaterlineIsDry) {
  const std::vector<Point2> twin{{0, 0.5}, {1, 0.5},  {1, -1},  {3, -1},   {3, 2},   {0, 2},
                                 {-3, 2},  {-3, -1}, {-1, -1}, {-1, 0.5}, {0, 0.5}};
  EXPECT_TRUE(BelowWaterlineOutline(twin, 5, 0).empty());
  // A keel under the water: the starboard side up to its crossing, the port
  // side from its crossing down.
  const std::vector<Point2> diamond{{0, -2}, {2, 0}, {0, 2}, {-2, 0}, {0, -2}};
  const std::vector<Point2> below = BelowWaterlineOutline(diamond, 2, 1);
  ASSERT_EQ(below.size(), 6u);
  EXPECT_EQ(below[2].x, 1);
  EXPECT_EQ(below[2].y, 1);
  EXPECT_EQ(below[3].x, -1);
  EXPECT_EQ(below[3].y, 1);
}

// English units: below a waterline the curve is in square feet; as a body of
// revolution it is the radius of the circle of equal area.
TEST_F(AreaDist, CurvesOfACylinder) {
  const double r = 12;
  DataSet set = SetOf({CircleBottom(r)});
  rec.c(ConstSlot::Step) = 25;
  rec.c(ConstSlot::Waterline) = 100;
  const std::vector<Point2> below = AreaDistributionCurve(set, rec, true);
  const std::vector<Point2> radius = AreaDistributionCurve(set, rec, false);
  ASSERT_EQ(below.size(), 5u);
  ASSERT_EQ(radius.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(below[i].x, 25.0 * static_cast<double>(i));
    EXPECT_NEAR(below[i].y, Pi * r * r / 144, 1e-4);
    EXPECT_NEAR(radius[i].y, r, 1e-4);
  }
  rec.c(ConstSlot::Waterline) = -20;  // under the whole body
  for (const Point2& p : AreaDistributionCurve(set, rec, true)) EXPECT_EQ(p.y, 0);
  {
    // Esc at a station: no curve, and the busy state gone afterwards.
    test::EscAtPump esc(3);
    EXPECT_TRUE(AreaDistributionCurve(set, rec, false).empty());
    EXPECT_EQ(esc.pumps, 3);
    EXPECT_EQ(g_busy, 0);
    EXPECT_EQ(g_abortRequest, 0);
  }

  const AreaPlotRange bor = AreaDistributionRange(set, rec, false);
  EXPECT_EQ(bor.lo, -25);
  EXPECT_EQ(bor.hi, 25);
  const AreaPlotRange wl = AreaDistributionRange(set, rec, true);
  EXPECT_NEAR(wl.hi, 24 * 24 / 144.0, 1e-9);
  EXPECT_NEAR(wl.lo, -wl.hi / 6, 1e-12);
  EXPECT_NEAR(wl.topWL, r, 1e-9);
}

}  // namespace
}  // namespace vx
