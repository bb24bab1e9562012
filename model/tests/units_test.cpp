/*
 * Checks unit conversion of run constants and of body geometry, which is done in place on the
 * caller's objects. Each test fills a record or a body with values in one system, converts it, and
 * compares what it then holds. Lengths must scale, while ratios and undefined values must come
 * through exactly, hence EXPECT_EQ for those.
 */
#include "model/units.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(Units, ConstantsFromEnglishToMetric) {
  Records r(UnitSystem::English);
  r.c(ConstSlot::Step) = 1.0;
  r.c(ConstSlot::Increment) = 0.1;
  r.c(ConstSlot::Start) = 10.0;
  r.c(ConstSlot::Stop) = 100.0;
  r.c(ConstSlot::Tolerance) = 0.004;
  r.c(ConstSlot::Bunch) = 0.3;
  ConvertConstantsUnits(r, UnitSystem::English, UnitSystem::Metric);
  // Step, Increment and Tolerance use the rounded 0.025 m per inch: 0.004 becomes 0.0001, where
  // 0.0254 would give 0.0001016 and fail.
  EXPECT_NEAR(r.c(ConstSlot::Step), 0.025, 1e-12);
  EXPECT_NEAR(r.c(ConstSlot::Increment), 0.0025, 1e-12);
  EXPECT_NEAR(r.c(ConstSlot::Tolerance), 0.0001, 1e-12);
  EXPECT_NEAR(r.c(ConstSlot::Start), 0.254, 1e-5);
  EXPECT_NEAR(r.c(ConstSlot::Stop), 2.540005, 1e-5);
  // PlotScale and RingWidth are not assigned above, so these two values come from the Records
  // constructor.
  EXPECT_EQ(r.c(ConstSlot::PlotScale), 0.2);
  EXPECT_EQ(r.c(ConstSlot::RingWidth), 0.1);
  EXPECT_EQ(r.c(ConstSlot::Bunch), 0.3);  // not a length
}

TEST(Units, RoundedFactorsOfEveryPair) {
  struct Case {
    UnitSystem from, to;
    double step, stop;  // Step 1 and Stop 1 after conversion
  };
  const Case cases[] = {
      {UnitSystem::Metric, UnitSystem::English, 40.0, 1.0 / 0.0254},
      {UnitSystem::Millimetric, UnitSystem::English, 0.04, 1.0 / 25.4},
      {UnitSystem::English, UnitSystem::Millimetric, 25.0, 25.4},
      {UnitSystem::Metric, UnitSystem::Millimetric, 1000.0, 1000.0},
      {UnitSystem::Millimetric, UnitSystem::Metric, 0.001, 0.001},
  };
  for (const Case& c : cases) {
    Records r(c.from);
    r.c(ConstSlot::Step) = 1.0;
    r.c(ConstSlot::Stop) = 1.0;
    ConvertConstantsUnits(r, c.from, c.to);
    // The bounds are relative because the expected values run from 0.001 to 1000; Stop's is
    // looser, so 39.37 passes for 1/0.0254.
    EXPECT_NEAR(r.c(ConstSlot::Step), c.step, 1e-9 * c.step);
    EXPECT_NEAR(r.c(ConstSlot::Stop), c.stop, 1e-4 * c.stop);
  }
}

// A Bottom part in inches to metres: BL/WL lines scale whole, K lines only
// along FS; filed points scale with their segment; undefined stays undefined.
TEST(Units, BodyLinesKLinesAndFiledPoints) {
  Body b;
  b.kind = BodyKind::Bottom;
  b.lines.resize(7);
  // 39.37 inches must give 1 m within 1e-12, so the factor has to be 1/39.37; 39.37 * 0.0254 is
  // 0.999998 and would fail.
  Segment conic = ConicSegment({0, 0}, {0, 39.37}, {78.74, 39.37}, 0.7);
  Segment filed = StraightSegment({0, 0}, {39.37, 3.937});
  filed.filedPoints = {{0, 0}, {3.937, 0.3937}, {19.685, 1.9685}, {39.37, 3.937}};
  Segment kSeg = StraightSegment({0, 0.5}, {78.74, 0.75});
  b.lines[1].segments = {conic};
  b.lines[2].segments = {filed};
  b.lines[4].segments = {kSeg};
  ConvertBodyUnits(std::span<Body>(&b, 1), UnitSystem::English, UnitSystem::Metric);

  // A reference into `b`, so these checks have to come before the second conversion.
  const Segment& c = b.lines[1].segments[0];
  EXPECT_NEAR(c.corner.y, 1.0, 1e-12);
  EXPECT_NEAR(c.aftEnd.x, 2.0, 1e-12);
  EXPECT_EQ(c.k, 0.7);
  const Segment& f = b.lines[2].segments[0];
  EXPECT_EQ(f.corner.x, NoVal);
  EXPECT_EQ(f.corner.y, NoVal);
  ASSERT_EQ(f.filedCount(), 4);
  EXPECT_NEAR(f.filedPoints[2].x, 0.5, 1e-12);
  EXPECT_NEAR(f.filedPoints[2].y, 0.05, 1e-12);
  EXPECT_NEAR(f.filedPoints[3].y, f.aftEnd.y, 1e-12);  // still ends on the segment end
  const Segment& k = b.lines[4].segments[0];
  EXPECT_NEAR(k.aftEnd.x, 2.0, 1e-12);
  EXPECT_EQ(k.foreEnd.y, 0.5);
  EXPECT_EQ(k.aftEnd.y, 0.75);

  // Metric to Millimetric scales by 1000, the same way.
  ConvertBodyUnits(std::span<Body>(&b, 1), UnitSystem::Metric, UnitSystem::Millimetric);
  // Starts from the 1.0 m left by the first conversion.
  EXPECT_NEAR(b.lines[1].segments[0].corner.y, 1000.0, 1e-9);
  EXPECT_EQ(b.lines[4].segments[0].aftEnd.y, 0.75);
}

}  // namespace
}  // namespace vx
