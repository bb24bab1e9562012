#include "flap/nose_offsets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "formats/tests/naca.h"

namespace vx {
namespace {

// The offsets of the deflected NACA 0012 found on a dense sampling of its
// defining formula: the section turned clockwise by the angle about the
// origin (its leading edge), (-(smallest x), -(largest y)).
Point2 DenseOffsets(double angleDeg) {
  const std::vector<Point2> dense = test::Naca4("0012", 20001);
  const double a = angleDeg * std::numbers::pi / 180.0;
  double xMin = 1e300, yMax = -1e300;
  for (const Point2& p : dense) {
    xMin = std::min(xMin, p.x * std::cos(a) + p.y * std::sin(a));
    yMax = std::max(yMax, p.y * std::cos(a) - p.x * std::sin(a));
  }
  return {-xMin, -yMax};
}

TEST(NoseOffsets, UndeflectedNacaSectionGivesItsLargestHalfThickness) {
  // Published largest half-thickness of the NACA 0012: 0.060017 near x = 0.30.
  const Point2 o = NoseOffsets(test::Naca4("0012", 30), 0.0);
  EXPECT_NEAR(o.x, 0.0, 1e-4);
  EXPECT_NEAR(o.y, -0.0600, 1e-4);
}

// Steep deflections put the uppermost point at either end of the section
// (point 0 at -30 degrees, point 58 at -90) or behind the foremost one.
TEST(NoseOffsets, AnyDeflectionMatchesTheDenseSection) {
  const std::vector<Point2> naca = test::Naca4("0012", 30);
  struct Case {
    double angle;
    Point2 closed;  // closed form where there is one
    bool hasClosed;
  };
  const std::vector<Case> cases = {
      {90.0, {0.0600, 0.0}, true},    // nose up: the lower surface leads, the nose is on top
      {-90.0, {0.0600, -1.0}, true},  // trailing edge up
      {180.0, {1.0, -0.0600}, true},  // turned over
      {-30.0, {}, false},
      {30.0, {}, false},
      {60.0, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    const Point2 o = NoseOffsets(naca, c.angle);
    const Point2 want = DenseOffsets(c.angle);
    EXPECT_NEAR(o.x, want.x, 2e-4);
    EXPECT_NEAR(o.y, want.y, 2e-4);
    if (c.hasClosed) {
      EXPECT_NEAR(o.x, c.closed.x, 2e-4);
      EXPECT_NEAR(o.y, c.closed.y, 2e-4);
    }
  }
}

TEST(NoseOffsets, ShortSectionsGiveNoOffsets) {
  const std::vector<Point2> one = {{1.0, 2.0}};
  const Point2 o = NoseOffsets(one, 10.0);
  EXPECT_EQ(o.x, 0.0);
  EXPECT_EQ(o.y, 0.0);
  // Two points: the stretch is the whole section.
  const std::vector<Point2> two = {{1.0, 0.0}, {0.0, 0.5}};
  const Point2 t = NoseOffsets(two, 0.0);
  EXPECT_NEAR(t.x, 0.0, 1e-12);
  EXPECT_NEAR(t.y, -0.5, 1e-12);
}

}  // namespace
}  // namespace vx
