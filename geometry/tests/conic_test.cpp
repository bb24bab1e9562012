#include <gtest/gtest.h>

#include <cmath>

#include "geometry/conic.h"

using namespace vx;

namespace {

double Y(const Segment& s, double x, int turned = 0) {
  ConicCoeffs cc;
  EXPECT_NE(ConicSetup(s, cc, turned), nullptr);
  return ConicY(cc, x);
}

TEST(Conic, KnownCurvesThroughTheirValues) {
  struct {
    Point2 e;
    double k, x, y;
  } cases[] = {
      {{3, 0}, 0.75, 1, 0.485281},  // quadratic Bezier with control point (1, 1)
      {{3, 0}, 0.75, 2, 0.392305},
      {{2, 0}, 0.75, 1, 0.5},  // corner midway: evaluated 1e-5 further aft
      {{2, 0}, 0.75, 0.5, 0.375},
      {{2, 0}, 0.70710678118654757, 1, 0.414214},  // circle of centre (1, -1)
      {{2, 0}, 0.5, 1, 0},
      {{2, 0}, 0.5, 0.3, 0},
      {{2, 0}, 1, 0.5, 0.5},  // the corner polyline
      {{2, 0}, 0.3, 1, -0.4},  // mirror of K = 0.7
  };
  for (const auto& c : cases) EXPECT_NEAR(Y(ConicSegment({0, 0}, {1, 1}, c.e, c.k), c.x), c.y, 1e-5) << c.k << " at " << c.x;
  // K = 0.3 mirrors K = 0.7 (up to the shift of the midway corner).
  EXPECT_NEAR(Y(ConicSegment({0, 0}, {1, 1}, {2, 0}, 0.3), 0.7), -Y(ConicSegment({0, 0}, {1, 1}, {2, 0}, 0.7), 0.7), 1e-5);
}

TEST(Conic, EndsAreExactAndOutsideIsNoHit) {
  const Segment s = ConicSegment({10, 2}, {12, 5}, {17, 4}, 0.6);
  EXPECT_EQ(Y(s, 10), 2.0);
  EXPECT_EQ(Y(s, 17), 4.0);
  EXPECT_EQ(Y(s, 9.999), NoHit);
  EXPECT_EQ(Y(s, 17.001), NoHit);
  // The midway corner is shifted for the computation only.
  Segment mid = ConicSegment({0, 0}, {1, 1}, {2, 0}, 0.75);
  ConicCoeffs cc;
  ConicSetup(mid, cc, 0);
  EXPECT_EQ(mid.corner.x, 1.0);
}

TEST(Conic, TurnedSegmentGivesTheAbscissaAsValue) {
  // A quarter circle of radius 10 from (0, -10) to (10, 0), read by WL.
  const Segment s = ConicSegment({0, -10}, {10, -10}, {10, 0}, 0.70710678118654757);
  for (double wl : {-9.0, -5.0, -1.0}) EXPECT_NEAR(Y(s, wl, 1), std::sqrt(100 - wl * wl), 1e-4) << wl;
  EXPECT_NEAR(Y(s, 6, 0), -8, 1e-4);
}

TEST(Conic, FailuresAreReported) {
  ConicCoeffs cc;
  EXPECT_EQ(ConicSetup(ConicSegment({0, 1}, {2, 1}, {5, 1}, 0.7), cc, 1), nullptr);  // no extent in y, turned
  EXPECT_NE(ConicSetup(ConicSegment({0, 0}, {0, 0}, {2, 0}, 0.7), cc, 0), nullptr);  // corner on an end: polyline
  EXPECT_EQ(cc.kind, kConicCorner);
}

TEST(Conic, SamplingCountsAndSpacing) {
  std::vector<Point2> pts;
  EXPECT_EQ(SampleSeg(ConicSegment({1, 1}, {2, 2}, {1, 1}, 0.7), pts, 100, 1), 1);
  EXPECT_EQ(SampleSeg(ConicSegment({0, 0}, {0.1, 0.1}, {0.2, 0}, 0.7), pts, 100, 1), 2);
  EXPECT_EQ(SampleStraight(ConicSegment({0, 0}, {NoVal, NoVal}, {10, 0}, 0), pts, 100, 1), 10);
  EXPECT_NEAR(pts[1].x, 10.0 / 9, 1e-12);
  EXPECT_EQ(pts.back().x, 10.0);
  EXPECT_EQ(SampleStraight(ConicSegment({0, 0}, {}, {10, 0}, 0), pts, 5, 1), 4);  // room for 5
  EXPECT_EQ(SampleSeg(ConicSegment({0, 0}, {1, 1}, {2, 0}, 0.7), pts, 100, 0), 0);  // no step: nothing

  // A quarter circle sampled in its bisector frame stays on the circle.
  const int n = SampleSeg(ConicSegment({0, -10}, {10, -10}, {10, 0}, 0.70710678118654757), pts, 200, 0.5);
  ASSERT_GT(n, 20);
  EXPECT_NEAR(pts.front().x, 0, 1e-9);  // the end turned into the bisector frame and back
  EXPECT_NEAR(pts.front().y, -10, 1e-9);
  EXPECT_NEAR(pts.back().x, 10, 1e-9);
  for (const Point2& p : pts) EXPECT_NEAR(std::hypot(p.x, p.y), 10, 1e-4);
}

TEST(Conic, BottomBodyHalfSections) {
  const double v[7] = {-10, 0, 10, 10, 0.70710678118654757, 0.70710678118654757, 5};  // POS 5
  EXPECT_NEAR(ConicValueAt(v, 6, 2), 5 + 8, 1e-4);
  EXPECT_NEAR(ConicValueAt(v, -6, 1), 5 - 8, 1e-4);
  EXPECT_EQ(ConicValueAt(v, 0, 2), 15);
  EXPECT_EQ(ConicValueAt(v, 10, 2), 5);
  EXPECT_EQ(ConicValueAt(v, 10.5, 2), NoHit);
  EXPECT_NEAR(ConicHeightAt(v, 5 + 6, 1), 8, 1e-4);
  EXPECT_NEAR(ConicHeightAt(v, 5 - 6, 0), -8, 1e-4);
  EXPECT_EQ(ConicHeightAt(v, 5, 0), -10);
  EXPECT_EQ(ConicHeightAt(v, 15, 1), 0);
  EXPECT_EQ(ConicHeightAt(v, 16, 1), NoHit);
}

TEST(Conic, StripFrameMarksUndefinedKAsLinear) {
  const double v[7] = {0, 0, 5, 0, NoVal, 5, 5};
  Segment s;
  LoadSegFrame(v, 1, 0, s);
  EXPECT_EQ(s.linear, 1);
  EXPECT_EQ(s.aftEnd.x, 5);
  const double w[7] = {0, 0, 5, 0, 0.7, 5, 5};
  LoadSegFrame(w, 1, 0, s);
  EXPECT_EQ(s.linear, 0);
}

TEST(Conic, LineCrossings) {
  Point2 out[2];
  ConicCoeffs cc;
  // Quarter circle around (0, 10) seen from below: the line y = x crosses once.
  ConicSetup(ConicSegment({-10, 10}, {-10, 0}, {0, 0}, 0.70710678118654757), cc, 0);
  ASSERT_EQ(ConicLineCross(cc, {-10, 0}, {0, 10}, out), 1);
  EXPECT_NEAR(std::hypot(out[0].x, out[0].y - 10), 10, 1e-4);
  EXPECT_EQ(ConicLineCross(cc, {-5, -1}, {-5, 20}, out), 0);  // vertical line
  // A nearly vertical line still finds the circle accurately.
  ASSERT_EQ(ConicLineCross(cc, {-5, -1}, {-5 + 1e-6, 20}, out), 1);
  EXPECT_NEAR(out[0].y, 10 - std::sqrt(75.0), 1e-6);
  // The corner polyline crossed by a horizontal line hits one leg.
  ConicSetup(ConicSegment({0, 0}, {1, 2}, {2, 0}, 1), cc, 0);
  ASSERT_EQ(ConicLineCross(cc, {-1, 1}, {3, 1}, out), 2);
  EXPECT_NEAR(out[0].x + out[1].x, 2, 1e-4);  // corner evaluated 1e-5 aft
  // Coefficients made ready for many crossings give the same crossings,
  // bit for bit, near the ends and tangents too.
  for (const Segment& seg : {ConicSegment({-10, 10}, {-10, 0}, {0, 0}, 0.70710678118654757),
                             ConicSegment({0, 0}, {1, 1}, {3, 0}, 0.3), ConicSegment({2, 5}, {4, 1}, {1, -2}, 0.85)}) {
    ConicCoeffs plain;
    ASSERT_TRUE(ConicSetup(seg, plain, 0));
    const ConicEdges ready = ConicCrossingEdges(plain);
    EXPECT_TRUE(ready.ready);
    int hits = 0;
    for (double y = -12; y <= 12; y += 0.037)
      for (double slope : {0.0, 0.4, -3.0, 1e-9}) {
        Point2 a[2], b[2];
        const Point2 p1{-20, y}, p2{20, y + 40 * slope};
        const int n = ConicLineCross(plain, p1, p2, a);
        ASSERT_EQ(ConicLineCross(plain, ready, p1, p2, b), n) << y << " " << slope;
        for (int i = 0; i < n; ++i) EXPECT_TRUE(a[i].x == b[i].x && a[i].y == b[i].y);
        hits += n;
      }
    EXPECT_GT(hits, 20);
  }
  // The chord.
  ConicSetup(ConicSegment({0, 0}, {1, 1}, {2, 0}, 0.5), cc, 0);
  ASSERT_EQ(ConicLineCross(cc, {1, -1}, {1.5, 1}, out), 1);
  EXPECT_NEAR(out[0].x, 1.25, 1e-12);
}

// A segment read as a graph over one axis gives, at an abscissa, the
// crossing of the line across that axis: the circle's closed form where the
// segment is a quarter circle, else the solved crossing. Segments that run
// back along the axis are not read as graphs, nor is the stretch next to an
// end whose tangent lies across the axis.
TEST(Conic, GraphValuesAreTheCrossings) {
  constexpr double K = 0.70710678118654757;
  auto solved = [](const Segment& seg, int axis, double at) {
    Point2 hits[2];
    const Point2 p1 = axis == 0 ? Point2{at, -50} : Point2{-50, at};
    const Point2 p2 = axis == 0 ? Point2{at, 50} : Point2{50, at};
    const int n = SegmentLineCross(seg, p1, p2, axis == 0, seg.foreEnd, hits);
    EXPECT_EQ(n, 1) << at;
    return n < 1 ? NoHit : axis == 0 ? hits[0].y : hits[0].x;
  };
  const struct {
    const char* what;
    Segment seg;
    int axis;
    double (*exact)(double);  // nullptr: compared with the solved crossing
  } cases[] = {
      {"lower quarter, WL at BL", ConicSegment({0, -10}, {10, -10}, {10, 0}, K), 0,
       [](double x) { return -std::sqrt(100 - x * x); }},
      {"lower quarter, BL at WL", ConicSegment({0, -10}, {10, -10}, {10, 0}, K), 1,
       [](double y) { return std::sqrt(100 - y * y); }},
      {"upper quarter run backwards, WL at BL", ConicSegment({10, 0}, {10, 10}, {0, 10}, K), 0,
       [](double x) { return std::sqrt(100 - x * x); }},
      {"upper quarter run backwards, BL at WL", ConicSegment({10, 0}, {10, 10}, {0, 10}, K), 1,
       [](double y) { return std::sqrt(100 - y * y); }},
      {"offset quarter", ConicSegment({40, -18}, {50, -18}, {50, -8}, K), 1,
       [](double y) { return 40 + std::sqrt(100 - (y + 8) * (y + 8)); }},
      {"mirrored bulge", ConicSegment({0, 0}, {3, 1}, {4, 4}, 0.3), 0, nullptr},
      {"mirrored bulge by WL", ConicSegment({0, 0}, {3, 1}, {4, 4}, 0.3), 1, nullptr},
      {"full K", ConicSegment({2, 5}, {4, 1}, {5, -2}, 0.85), 0, nullptr},
      {"full K by WL", ConicSegment({2, 5}, {4, 1}, {5, -2}, 0.85), 1, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ConicGraph g = ConicGraphOf(c.seg, c.axis);
    ASSERT_TRUE(g.ready);
    const double a = c.axis == 0 ? c.seg.foreEnd.x : c.seg.foreEnd.y;
    const double b = c.axis == 0 ? c.seg.aftEnd.x : c.seg.aftEnd.y;
    int read = 0;
    for (int i = 0; i <= 400; ++i) {
      const double at = a + (b - a) * i / 400;
      double v;
      if (!ConicGraphAt(g, at, v)) continue;
      ++read;
      const double expect = c.exact ? c.exact(at) : solved(c.seg, c.axis, at);
      EXPECT_NEAR(v, expect, 1e-12 * (1 + std::fabs(expect))) << at;
    }
    EXPECT_GE(read, 395);
    // The ends are the segment's own.
    double v;
    if (ConicGraphAt(g, a, v)) {
      EXPECT_EQ(v, c.axis == 0 ? c.seg.foreEnd.y : c.seg.foreEnd.x);
    }
    if (ConicGraphAt(g, b, v)) {
      EXPECT_EQ(v, c.axis == 0 ? c.seg.aftEnd.y : c.seg.aftEnd.x);
    }
    // Outside the segment nothing is read.
    EXPECT_FALSE(ConicGraphAt(g, a - (b - a) * 0.01, v));
    EXPECT_FALSE(ConicGraphAt(g, b + (b - a) * 0.01, v));
  }
  // Next to a tangent across the axis the crossing is left to the solver.
  const ConicGraph quarter = ConicGraphOf(ConicSegment({0, -10}, {10, -10}, {10, 0}, K), 0);
  double v;
  EXPECT_FALSE(ConicGraphAt(quarter, 10 - 1e-4, v));
  EXPECT_TRUE(ConicGraphAt(quarter, 0, v));
  EXPECT_EQ(v, -10.0);
  // Not graphs: running back along the axis, a corner midway (moved by the
  // setup), a chord, a corner polyline, no K.
  const struct {
    Segment seg;
    int axis;
  } none[] = {
      {ConicSegment({2, 5}, {4, 1}, {1, -2}, 0.85), 0}, {ConicSegment({0, 0}, {1, 1}, {2, 0}, 0.75), 1},
      {ConicSegment({0, 0}, {1, 1}, {2, 0}, 0.75), 0},  {ConicSegment({0, 0}, {3, 1}, {4, 4}, 0.5), 0},
      {ConicSegment({0, 0}, {3, 1}, {4, 4}, 1), 0},     {ConicSegment({0, 0}, {3, 1}, {4, 4}, 0), 1},
  };
  for (const auto& c : none) EXPECT_FALSE(ConicGraphOf(c.seg, c.axis).ready) << c.seg.k << " axis " << c.axis;
}

TEST(Conic, KFactorsThroughPoints) {
  const Segment s = ConicSegment({0, 0}, {1, 1}, {3, 0}, 0.75);
  const double y = Y(s, 1.5);
  const double k = KThroughPoint(ConicSegment({0, 0}, {1, 1}, {3, 0}, 0.6), {1.5, y});
  ASSERT_GT(k, 0);
  EXPECT_NEAR(Y(ConicSegment({0, 0}, {1, 1}, {3, 0}, k), 1.5), y, 1e-5 * y);
  std::vector<Point2> on;
  for (double x : {0.5, 1.0, 1.5, 2.0, 2.5}) on.push_back({x, Y(s, x)});
  EXPECT_NEAR(FitKFactor(ConicSegment({0, 0}, {1, 1}, {3, 0}, 0.6), on), 0.75, 1e-3);
  EXPECT_EQ(FitKFactor(s, {}), 0);
}

}  // namespace
