// K factor calculator: K fitted to shoulder points, the conic's Y at X, and
// the picture mapping, against closed forms.
#include "body/k_factor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vx {
namespace {

const double R = 5.0;
// The K through a point is found by iteration to a few parts in a million,
// well inside the four decimals the dialog shows.
const double kFitTol = 1e-5;
// A quarter circle of radius R about the origin from (0, R) to (R, 0), its
// corner (R, R); the circle's K is 1/sqrt(2).
ConicFrame Quadrant() {
  ConicFrame f;
  f.end1 = {0, R};
  f.corner = {R, R};
  f.end2 = {R, 0};
  return f;
}

ShoulderPoints Points(std::initializer_list<Point2> pts) {
  ShoulderPoints p;
  p.fill({NoVal, NoVal});
  size_t i = 0;
  for (const Point2& q : pts) p[i++] = q;
  return p;
}

TEST(KFactor, FitsKToShoulderPointsOfKnownConics) {
  const double c = R / std::sqrt(2.0);
  // On the circle: K = 1/sqrt(2) from the shoulder itself or any other point.
  EXPECT_NEAR(CalcKFactor(Quadrant(), Points({{c, c}})), 0.70710678118654757, kFitTol);
  EXPECT_NEAR(CalcKFactor(Quadrant(), Points({{3, 4}, {4, 3}})), 0.70710678118654757, kFitTol);
  // The parabola y = x - x^2 / 2 from (0, 0) to (2, 0) with corner (1, 1) is K = 0.75.
  ConicFrame parabola;
  parabola.end1 = {0, 0};
  parabola.corner = {1, 1};
  parabola.end2 = {2, 0};
  EXPECT_NEAR(CalcKFactor(parabola, Points({{0.5, 0.375}})), 0.75, kFitTol);
  // Empty rows are skipped.
  ShoulderPoints gap = Points({});
  gap[4] = {c, c};
  EXPECT_NEAR(CalcKFactor(Quadrant(), gap), 0.70710678118654757, kFitTol);
}

TEST(KFactor, NoKWithoutAFullFrameOrAPoint) {
  EXPECT_EQ(CalcKFactor(Quadrant(), Points({})), NoVal);
  ConicFrame f = Quadrant();
  f.corner.y = NoVal;
  EXPECT_EQ(CalcKFactor(f, Points({{3, 4}})), NoVal);
  // A row with one coordinate only is not a point.
  EXPECT_EQ(CalcKFactor(Quadrant(), Points({{3, NoVal}})), NoVal);
}

TEST(KFactor, GiveXGetYOnTheCircle) {
  const double k = 0.70710678118654757;
  for (double x : {0.0, 1.0, 2.5, 3.0, 4.0, 4.5}) EXPECT_NEAR(ConicYAt(Quadrant(), k, x), std::sqrt(R * R - x * x), 1e-6) << x;
  // Outside the span of the ends there is no Y.
  for (double x : {-0.5, 5.5}) EXPECT_EQ(ConicYAt(Quadrant(), k, x), NoHit) << x;
  EXPECT_EQ(ConicYAt(Quadrant(), NoVal, 3), NoHit);
}

TEST(KFactor, StartValuesPassThroughTheirShoulderPoint) {
  const ConicFrame f;
  const double k = CalcKFactor(f, InitialShoulderPoints());
  EXPECT_GT(k, 0);
  EXPECT_LT(k, 1);
  EXPECT_NEAR(ConicYAt(f, k, 15), 2, 1e-5);
}

// The start frame's box is X 0..20, Y -1..10; enlarged: X -1..21, Y
// -1.55..10.55, with 0.022 and 0.0121 world units per logical unit.
TEST(KFactor, PictureMapping) {
  const ConicPictureMap m = PictureMap(ConicFrame{});
  EXPECT_NEAR(m.xMin, -1, 1e-12);
  EXPECT_NEAR(m.xMax, 21, 1e-12);
  EXPECT_NEAR(m.yMin, -1.55, 1e-12);
  EXPECT_NEAR(m.yMax, 10.55, 1e-12);
  struct Case {
    Point2 p;
    int x, y;  // 16 / 0.022 = 727.3, 3.55 / 0.0121 = 293.4 ...
  } cases[] = {{{15, 2}, 728, 706}, {{18, -1}, 864, 954}, {{0, 0}, 46, 871}, {{20, 10}, 955, 45}};
  for (const Case& c : cases) {
    EXPECT_TRUE(m.Inside(c.p));
    EXPECT_EQ(m.Map(c.p).x, c.x) << c.p.x;
    EXPECT_EQ(m.Map(c.p).y, c.y) << c.p.x;
    EXPECT_EQ(m.Raw(c.p).x, c.x - 1);
  }
  EXPECT_FALSE(m.Inside({40, 2}));
  // A frame on one level still has a scale.
  ConicFrame flat;
  flat.corner = {10, 0};
  flat.end2 = {20, 0};
  const ConicPictureMap fm = PictureMap(flat);
  EXPECT_GT(fm.sy, 0);
}

TEST(KFactor, SamplesLieOnTheCircle) {
  const std::vector<Point2> pts = ConicSamples(Quadrant(), 0.70710678118654757);
  ASSERT_GE(pts.size(), 2u);
  EXPECT_LE(pts.size(), 30u);
  for (const Point2& p : pts) EXPECT_NEAR(std::hypot(p.x, p.y), R, 1e-6);
}

}  // namespace
}  // namespace vx
