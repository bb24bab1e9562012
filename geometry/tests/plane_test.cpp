#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/plane.h"

namespace vx {
namespace {

constexpr double kTwoPi = 6.283185307179586;

void ExpectPt(const Point2& p, double x, double y, double tol = 1e-9) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
}

TEST(PlaneScalars, InterpTreatsCoincidentAbscissasAsMean) {
  EXPECT_DOUBLE_EQ(Interp(0, 1, 2, 5, 1), 3.0);
  EXPECT_DOUBLE_EQ(Interp(0, 1, 2, 5, 4), 9.0);  // extrapolates
  EXPECT_DOUBLE_EQ(Interp(1.0, 2.0, 1.0 + 1e-201, 6.0, 123.0), 4.0);
}

TEST(PlaneScalars, SnapDownToMultiplesOfStep) {
  struct Case {
    double value, step, expected;
  };
  const Case cases[] = {{7.3, 2, 6},   {-7.3, 2, -8}, {-4, 2, -4}, {-4.5, 2, -6},
                        {7.3, -2, 6},  {0, 5, 0},     {10, 2.5, 10}};
  for (const Case& c : cases) {
    double r = 99;
    ASSERT_EQ(SnapDown(c.value, c.step, r), 1) << c.value << " " << c.step;
    EXPECT_NEAR(r, c.expected, 1e-12) << c.value << " " << c.step;
  }
}

// The band is the Tolerance, at most a quarter step, at least a rounding
// of the values' size (also for a Tolerance that is 0, negative or NaN).
TEST(PlaneScalars, StepBandBoundsTheToleranceByTheStep) {
  const struct {
    double tol, step, scale, band;
  } cases[] = {{1e-4, 1, 0, 1e-4}, {0.5, 1, 0, 0.25}, {0.5, -1, 0, 0.25}, {0, 1, 99, 1e-7},
               {-1, 1, 99, 1e-7}, {NAN, 1, 99, 1e-7}, {1e-4, 1e-6, 0, 2.5e-7}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(StepBand(c.tol, c.step, c.scale), c.band) << c.tol << " " << c.step;
}

// Stations from their index end on `to` when within the band of it or past
// it, either way the run goes: 32.7 + 49 x 0.3 is 47.400000000000006.
TEST(PlaneScalars, SteppedStationEndsOnTheEnd) {
  bool last = false;
  EXPECT_EQ(SteppedStation(32.7, 0.3, 47.4, 1e-4, 48, last), 32.7 + 48 * 0.3);
  EXPECT_FALSE(last);
  EXPECT_EQ(SteppedStation(32.7, 0.3, 47.4, 1e-4, 49, last), 47.4);
  EXPECT_TRUE(last);
  EXPECT_EQ(SteppedStation(0, 1, 10.5, 1e-4, 11, last), 10.5);
  EXPECT_TRUE(last);
  EXPECT_EQ(SteppedStation(10, -0.1, 0, 1e-9, 99, last), 10 - 99 * 0.1);
  EXPECT_FALSE(last);
  EXPECT_EQ(SteppedStation(10, -0.1, 0, 1e-9, 100, last), 0);
  EXPECT_TRUE(last);
}

TEST(PlaneScalars, SnapDownRejectsZeroOrNonFiniteStep) {
  double r = 42;
  EXPECT_EQ(SnapDown(7.3, 0.0, r), 0);
  EXPECT_EQ(SnapDown(7.3, -0.0, r), 0);
  EXPECT_EQ(SnapDown(7.3, NAN, r), 0);
  EXPECT_EQ(SnapDown(INFINITY, 1.0, r), 0);
  EXPECT_EQ(r, 42);
}

TEST(PlaneScalars, NormAngleBringsIntoOneTurn) {
  EXPECT_NEAR(NormAngle(-0.1), kTwoPi - 0.1, 1e-12);
  EXPECT_DOUBLE_EQ(NormAngle(kTwoPi), 0.0);
  for (double a : {100.0, -100.0, 13.5, -13.5, 1e6, 1e300, -1e300}) {
    const double r = NormAngle(a);
    EXPECT_GE(r, 0.0) << a;
    EXPECT_LT(r, kTwoPi) << a;
  }
  EXPECT_NEAR(NormAngle(100.0), std::fmod(100.0, kTwoPi), 1e-12);
}

TEST(PlaneScalars, DirAngleIsABearingFromPlusY) {
  struct Case {
    double u, v, expected;
  };
  const Case cases[] = {{0, 0, 0},           {0, 1, 0},
                        {0, -1, 3.141592654}, {1, 0, 1.570796327},
                        {-1, 0, 4.71238898},  {1, 1, 1.570796327 - M_PI / 4},
                        {-1, -1, 4.71238898 - M_PI / 4}};
  for (const Case& c : cases) EXPECT_NEAR(DirAngle(c.u, c.v), c.expected, 1e-12) << c.u << "," << c.v;
  EXPECT_EQ(DirAngle(0, -1), 3.141592654);  // the stored constant, not pi
}

TEST(PlaneScalars, IntPowAndSmallHelpers) {
  EXPECT_EQ(IntPow(2.0, 10), 1024.0);
  EXPECT_EQ(IntPow(5.0, 0), 1.0);
  EXPECT_EQ(IntPow(5.0, -3), 1.0);
  EXPECT_DOUBLE_EQ(Hypot(3, 4), 5.0);
  EXPECT_DOUBLE_EQ(RSin(2, M_PI / 2), 2.0);
  EXPECT_NEAR(RCos(2, M_PI / 2), 0.0, 1e-15);
}

TEST(PlaneCompare, NearIsStrictAndEqualIsExact) {
  EXPECT_TRUE(ValNear(1.0, 1.4, 0.5));
  EXPECT_FALSE(ValNear(1.0, 1.5, 0.5));
  EXPECT_TRUE(Pt2Near({0, 0}, {0.09, -0.09}, 0.1));
  EXPECT_FALSE(Pt3Near({0, 0, 0}, {0, 0, 0.1}, 0.1));
  EXPECT_TRUE(Pt3Equal({1, 2, 3}, {1, 2, 3}));
  EXPECT_FALSE(Pt2Equal({1, 2}, {1, 2 + 1e-15}));

  const std::vector<Point2> close{{0, 0}, {0.05, 0}, {0, -0.05}};
  EXPECT_TRUE(AllPt2Near(close, 0.1));
  EXPECT_FALSE(AllPt2Near(close, 0.05));
  EXPECT_TRUE(AllPt3Near(std::vector<Point3>{}, 0.0));

  EXPECT_DOUBLE_EQ(Dist3({1, 2, 3}, {1, 2, 3}), 0.0);
  EXPECT_DOUBLE_EQ(Dist3({0, 0, 0}, {2, 3, 6}), 7.0);
  const Point3 m = MidPt3({0, 2, 4}, {2, 4, 8});
  EXPECT_EQ(m.x, 1);
  EXPECT_EQ(m.y, 3);
  EXPECT_EQ(m.z, 6);

  // Float twins use double tolerances and results.
  EXPECT_DOUBLE_EQ(Dist2F({0.f, 0.f}, {3.f, 4.f}), 5.0);
  EXPECT_FALSE(ValNearF(1.0f, 1.5f, 0.5));
  EXPECT_TRUE(Pt3NearF({0, 0, 0}, {0.25f, 0.25f, 0.25f}, 0.3));
  EXPECT_TRUE(Pt2EqualF({1.5f, 2.f}, {1.5f, 2.f}));
  const Point3F mf = MidPt3F({0, 0, 0}, {1, 2, 3});
  EXPECT_FLOAT_EQ(mf.z, 1.5f);
}

TEST(PlaneTurn, TurnTestSidesAndTolerance) {
  struct Case {
    Point2 a, b, c;
    int expected;
  };
  const Case cases[] = {
      {{0, 0}, {1, 0}, {0.5, 1}, 2},       // rightward line, point above: left
      {{0, 0}, {1, 0}, {0.5, -1}, 0},      // below: right
      {{1, 0}, {0, 0}, {0.5, -1}, 2},      // leftward line, point below: left
      {{0, 0}, {0, 1}, {-1, 0.5}, 2},      // upward vertical, point to the left
      {{0, 0}, {0, 1}, {1, 0.5}, 0},       // upward vertical, to the right
      {{0, 1}, {0, 0}, {1, 0.5}, 2},       // downward vertical, to the right
      {{0, 0}, {1, 0}, {5, 5e-7}, 1},      // within 1e-6 of the line
      {{0, 0}, {0, 1}, {5e-7, 3}, 1},      // within 1e-6 of a vertical line
      {{0, 0}, {2, 2}, {3, 3.0000005}, 1}, // on the extension
  };
  for (const Case& c : cases)
    EXPECT_EQ(TurnTest(c.a, c.b, c.c), c.expected) << c.c.x << "," << c.c.y;
}

// A prepared edge answers "right of the line" exactly as TurnTest does,
// above all for points at the edge of its tolerance band, where the
// rounding of the slope could tip the answer.
TEST(PlaneTurn, PreparedEdgeAnswersAsTurnTest) {
  const struct {
    Point2 a, b;
  } edges[] = {
      {{0, 0}, {1, 0}},                   // level, rightward
      {{3, 1}, {-2, 0.3}},                // leftward, falling
      {{0.1, 0.2}, {0.7, 9.3}},           // steep
      {{-40.5, -18}, {-22.25, -12.125}},  // section sized
      {{1e5, 3e4}, {1e5 + 7, 3e4 - 2}},   // far out
      {{2, 0}, {2, 5}},                   // vertical
      {{2, 0}, {2 + 1e-250, 5}},          // closer than Interp's 1e-200
      {{0, 0}, {1e-300, 1e300}},          // slope beyond range
  };
  int near = 0;
  for (const auto& e : edges) {
    const TurnEdge edge(e.a, e.b);
    for (double f : {-3.0, -0.5, 0.0, 0.25, 1.0, 2.75}) {
      const double x = e.a.x + f * (e.b.x - e.a.x);
      const double y = Interp(e.a.x, e.a.y, e.b.x, e.b.y, x);
      for (double band : {-1e-6, 1e-6, 0.0, -0.3, 0.3})
        for (double step : {0.0, 1.0, -1.0, 2.0, -2.0, 1e-11, -1e-11, 1e-10, -1e-10}) {
          // Points one or two roundings either side of the band's edge, and
          // a little further off.
          double c = y + band;
          if (std::abs(step) >= 1)
            for (int i = 0; i < std::abs(step); ++i) c = std::nextafter(c, step > 0 ? HUGE_VAL : -HUGE_VAL);
          else
            c += step * (1 + std::abs(y));
          const Point2 p{x, c};
          EXPECT_EQ(edge.RightOf(p), TurnTest(e.a, e.b, p) == 0)
              << e.a.x << "," << e.a.y << " -> " << e.b.x << "," << e.b.y << " at " << p.x << "," << p.y;
          near += band != 0 && std::abs(band) < 1e-3;
        }
    }
  }
  EXPECT_GT(near, 500);
}

TEST(PlaneTurn, InsideConvexAndBox) {
  const std::vector<Point2> tri{{0, 0}, {4, 0}, {0, 4}, {0, 0}};  // counter-clockwise
  EXPECT_EQ(InsideConvex(tri, {1, 1}), 1);
  EXPECT_EQ(InsideConvex(tri, {2, 2}), 1);  // on an edge
  EXPECT_EQ(InsideConvex(tri, {3, 3}), 0);
  const PlaneBox box{2, -1, 0, 3};  // y max, y min, x min, x max
  EXPECT_TRUE(PtInBox({0, -1}, box));
  EXPECT_TRUE(PtInBox({3, 2}, box));
  EXPECT_FALSE(PtInBox({3.0001, 0}, box));
  EXPECT_FALSE(PtInBox({1, 2.0001}, box));
}

TEST(PlaneLines, LinesCrossCases) {
  struct Case {
    Point2 a, b, c, d;
    int status;
    Point2 expected;
  };
  const Case cases[] = {
      {{1, 0}, {1, 5}, {3, 0}, {3, 5}, 0, {}},            // two verticals
      {{0, 2}, {5, 2}, {0, 7}, {1, 7}, 0, {}},            // two horizontals
      {{1, 0}, {1, 5}, {-3, 2}, {7, 2}, 1, {1, 2}},       // vertical and horizontal
      {{-3, 2}, {7, 2}, {1, 0}, {1, 5}, 1, {1, 2}},       // horizontal and vertical
      {{0, 0}, {1, 1}, {0, 4}, {1, 3}, 1, {2, 2}},        // beyond both segments
      {{0, 0}, {2, 1}, {0, 1}, {4, 3}, 0, {}},            // equal slopes
      {{0, 0}, {2, 1}, {6, -1}, {6, 9}, 1, {6, 3}},       // oblique and vertical
      {{0, 0}, {2, 1}, {-9, 2}, {9, 2}, 1, {4, 2}},       // oblique and horizontal
      {{1, 1}, {3, 5}, {0, 6}, {4, 2}, 1, {7.0 / 3, 11.0 / 3}},
  };
  for (const Case& c : cases) {
    Point2 out{-99, -99};
    ASSERT_EQ(LinesCross(c.a, c.b, c.c, c.d, out), c.status);
    if (c.status) ExpectPt(out, c.expected.x, c.expected.y);
  }
}

TEST(PlaneLines, SlopeFormsOfALine) {
  Point2 out;
  ASSERT_EQ(LineIntersect({0, 1}, 2.0, {0, 4}, -1.0, out), 1);
  ExpectPt(out, 1, 3);
  EXPECT_EQ(LineIntersect({0, 1}, 2.0, {5, 4}, 2.0, out), 0);

  double m = 0, c = 0;
  ASSERT_EQ(LineSlopeIntercept({1, 3}, {3, 7}, m, c), 1);
  EXPECT_DOUBLE_EQ(m, 2.0);
  EXPECT_DOUBLE_EQ(c, 1.0);
  EXPECT_EQ(LineSlopeIntercept({1, 3}, {1, 7}, m, c), 0);
}

TEST(PlaneCircles, CircleThroughThreePoints) {
  // Points on the circle of centre (1, 2) and radius 5.
  Point2 centre;
  EXPECT_NEAR(CircleThru3({6, 2}, {1, 7}, {-3, -1}, centre), 5.0, 1e-12);
  ExpectPt(centre, 1, 2);
  // p0 and p1 on one vertical line: the same circle.
  centre = {};
  EXPECT_NEAR(CircleThru3({4, 6}, {4, -2}, {6, 2}, centre), 5.0, 1e-12);
  ExpectPt(centre, 1, 2);

  // Collinear or coincident points: radius 0, centre untouched.
  const Point2 degenerate[][3] = {{{0, 0}, {1, 1}, {2, 2}},
                                  {{3, 0}, {3, 1}, {3, 5}},
                                  {{0, 0}, {1, 1}, {0, 0}},
                                  {{0, 0}, {1, 1}, {1, 1}}};
  for (const auto& p : degenerate) {
    Point2 c{-7, -7};
    EXPECT_EQ(CircleThru3(p[0], p[1], p[2], c), 0.0);
    EXPECT_EQ(c.x, -7);
    EXPECT_EQ(c.y, -7);
  }
}

TEST(PlaneCircles, LineCircleCrossings) {
  std::array<Point2, 2> out{};
  const Point2 o{0, 0};
  // Vertical line: larger y first; tangent; miss.
  ASSERT_EQ(LineCircleInt({0.6, -9}, {0.6, 9}, o, 1.0, nullptr, out), 2);
  ExpectPt(out[0], 0.6, 0.8);
  ExpectPt(out[1], 0.6, -0.8);
  ASSERT_EQ(LineCircleInt({1, -9}, {1, 9}, o, 1.0, nullptr, out), 1);
  ExpectPt(out[0], 1, 0);
  EXPECT_EQ(LineCircleInt({1.5, -9}, {1.5, 9}, o, 1.0, nullptr, out), 0);

  // Oblique line y = x through a circle of radius 5 about (1, 1): larger x first.
  const double r = 5.0 / std::sqrt(2.0);
  ASSERT_EQ(LineCircleInt({-4, -4}, {-3, -3}, {1, 1}, 5.0, nullptr, out), 2);
  ExpectPt(out[0], 1 + r, 1 + r);
  ExpectPt(out[1], 1 - r, 1 - r);
  // The reference point puts the nearer crossing first.
  const Point2 ref{-10, -10};
  ASSERT_EQ(LineCircleInt({-4, -4}, {-3, -3}, {1, 1}, 5.0, &ref, out), 2);
  ExpectPt(out[0], 1 - r, 1 - r);
  // Horizontal tangent and miss.
  ASSERT_EQ(LineCircleInt({-3, 2}, {3, 2}, {0, 0}, 2.0, nullptr, out), 1);
  ExpectPt(out[0], 0, 2);
  EXPECT_EQ(LineCircleInt({-3, 2.5}, {3, 2.5}, {0, 0}, 2.0, nullptr, out), 0);
}

TEST(PlaneCircles, CircleCircleCrossings) {
  std::array<Point2, 2> out{};
  ASSERT_EQ(CircleCircleInt({0, 0}, 5, {8, 0}, 5, out), 2);
  ExpectPt(out[0], 4, 3);  // left of the direction c1 to c2
  ExpectPt(out[1], 4, -3);
  ASSERT_EQ(CircleCircleInt({0, 0}, 2, {4, 0}, 2, out), 1);
  ExpectPt(out[0], 2, 0);
  EXPECT_EQ(CircleCircleInt({0, 0}, 1, {5, 0}, 1, out), 0);
  // Concentric circles, equal or not, have no crossing to report.
  EXPECT_EQ(CircleCircleInt({2, 2}, 1, {2, 2}, 1, out), 0);
  EXPECT_EQ(CircleCircleInt({2, 2}, 1, {2, 2}, 3, out), 0);
}

TEST(PlaneCircles, ArcCentreFromEndBearings) {
  // Clockwise quarter of the unit circle from the top to the right: the
  // bearing of travel turns from +x (pi/2) to -y (pi).
  Point2 centre{9, 9};
  EXPECT_NEAR(ArcCentre({0, 1}, M_PI / 2, {1, 0}, M_PI, centre), 1.0, 1e-9);
  ExpectPt(centre, 0, 0, 1e-9);
  centre = {9, 9};
  EXPECT_EQ(ArcCentre({0, 1}, 0.5, {1, 0}, 0.5, centre), 0.0);
  EXPECT_EQ(centre.x, 9);
}

TEST(PlaneTriangles, TriangleApexOverAnyBase) {
  std::array<Point2, 2> out{};
  std::array<double, 3> sides{0, 6, 8};
  // A base running from right to left.
  ASSERT_EQ(TriangleApex({Point2{10, 0}, Point2{0, 0}}, sides, out, true), 1);
  EXPECT_DOUBLE_EQ(sides[0], 10.0);
  ExpectPt(out[0], 3.6, 4.8);
  ExpectPt(out[1], 3.6, -4.8);
  // Vertical base: the apexes mirror across it.
  sides = {0, 5, 5};
  ASSERT_EQ(TriangleApex({Point2{1, 0}, Point2{1, 8}}, sides, out, false), 1);
  EXPECT_NEAR(std::fabs(out[0].x - 1), 3.0, 1e-12);
  EXPECT_NEAR(out[0].y, 4.0, 1e-12);
  EXPECT_NEAR(out[0].x + out[1].x, 2.0, 1e-12);

  // A zero side puts the apex on a base end.
  sides = {0, 0, 10};
  ASSERT_EQ(TriangleApex({Point2{10, 0}, Point2{0, 0}}, sides, out, true), 1);
  ExpectPt(out[0], 0, 0);
  sides = {0, 10, 0};
  ASSERT_EQ(TriangleApex({Point2{10, 0}, Point2{0, 0}}, sides, out, true), 1);
  ExpectPt(out[1], 10, 0);
}

TEST(PlaneTriangles, TriangleApexRejectsImpossibleInput) {
  std::array<Point2, 2> out{Point2{5, 5}, Point2{5, 5}};
  std::array<double, 3> sides{0, 1, 1};
  EXPECT_EQ(TriangleApex({Point2{0, 0}, Point2{10, 0}}, sides, out, true), 0);
  ExpectPt(out[0], 0, 0);  // the check clears the outputs first
  sides = {0, 3, 4};
  EXPECT_EQ(TriangleApex({Point2{2, 2}, Point2{2, 2}}, sides, out, false), 0);
}

TEST(PlaneTriangles, AreaAndCentroid) {
  EXPECT_NEAR(TriArea({0, 0}, {4, 0}, {4, 3}), 6.0, 1e-12);
  EXPECT_EQ(TriArea({0, 0}, {1, 1}, {2, 2}), 0.0);
  Point2 c;
  ASSERT_EQ(TriCentroid({0, 0}, {4, 0}, {4, 3}, c), 1);
  ExpectPt(c, 8.0 / 3, 1);
  EXPECT_EQ(TriCentroid({0, 0}, {1, 1}, {2, 2}, c), 0);
}

TEST(PlaneOutline, PolyAreaOfClosedOutlines) {
  const std::vector<Point2> ccw{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
  Point2 centroid{-1, -1}, pc;
  double perimeter = 0;
  EXPECT_NEAR(PolyArea(ccw, centroid, &perimeter, &pc), 1.0, 1e-12);
  ExpectPt(centroid, 0.5, 0.5);
  EXPECT_NEAR(perimeter, 4.0, 1e-12);
  ExpectPt(pc, 0.5, 0.5);

  // Clockwise: no left-turning ears, area 0 and a finite centroid.
  const std::vector<Point2> cw{{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}};
  EXPECT_EQ(PolyArea(cw, centroid), 0.0);
  ExpectPt(centroid, 0, 0);

  // Too few points.
  perimeter = 5;
  EXPECT_EQ(PolyArea(std::vector<Point2>{{0, 0}, {1, 0}, {0, 1}}, centroid, &perimeter), 0.0);
  EXPECT_EQ(perimeter, 0.0);

  // A concave L-shape, counter-clockwise.
  const std::vector<Point2> ell{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 0}};
  EXPECT_NEAR(PolyArea(ell, centroid), 3.0, 1e-12);
  ExpectPt(centroid, 2.5 / 3, 2.5 / 3);

  // A pentagon: the first pass ends on the point before the last, which
  // must survive into the second pass.
  const std::vector<Point2> house{{0, 0}, {2, 0}, {2, 2}, {1, 3}, {0, 2}, {0, 0}};
  EXPECT_NEAR(PolyArea(house, centroid), 5.0, 1e-12);
  ExpectPt(centroid, 1, 19.0 / 15);

  // Point3 outlines use x and z.
  const std::vector<Point3> side{{0, 7, 0}, {2, 7, 0}, {2, 7, 3}, {0, 7, 3}, {0, 7, 0}};
  EXPECT_NEAR(PolyArea(side, centroid), 6.0, 1e-12);
  ExpectPt(centroid, 1, 1.5);

  // All points equal: zero perimeter gives a finite perimeter centroid.
  const std::vector<Point2> dot(5, Point2{3, 3});
  EXPECT_EQ(PolyArea(dot, centroid, &perimeter, &pc), 0.0);
  EXPECT_EQ(perimeter, 0.0);
  ExpectPt(pc, 0, 0);
}

TEST(PlaneOutline, OffsetOutlineMovesSideways) {
  const std::vector<Point2> line{{0, 0}, {1, 0}, {2, 0}, {3, 0}};
  std::vector<Point2> out;
  ASSERT_EQ(OffsetOutline(line, out, 1.0), 3);  // to the right of +x travel
  ExpectPt(out[0], 0, -1);
  ExpectPt(out[1], 1.5, -1);
  ExpectPt(out[2], 3, -1);
  ASSERT_EQ(OffsetOutline(line, out, -0.5), 3);
  ExpectPt(out[1], 1.5, 0.5);

  const std::vector<Point2> three{{0, 0}, {0, 1}, {1, 1}};
  ASSERT_EQ(OffsetOutline(three, out, 0.25), 2);
  ExpectPt(out[0], 0.25, 0);   // first point, off the first segment
  ExpectPt(out[1], 1, 0.75);   // last point, off the last segment

  EXPECT_EQ(OffsetOutline(std::vector<Point2>{{0, 0}, {1, 0}}, out, 1.0), 0);
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace vx
