#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/curves.h"

namespace vx {
namespace {

std::vector<Point2> Parabola(int n) {  // y = x^2 at x = 0 .. n-1
  std::vector<Point2> v;
  for (int i = 0; i < n; ++i) v.push_back({double(i), double(i * i)});
  return v;
}

TEST(CurveCurint, HitsListedPointsAndFollowsAParabola) {
  std::vector<Point2> pts = Parabola(4);
  pts[3].y = 100;  // a wild last point: the first interval must not see it
  double y = 0;
  ASSERT_EQ(Curint(pts, 2.0, y), 1);
  EXPECT_EQ(y, 4.0);
  ASSERT_EQ(Curint(pts, 0.5, y), 1);
  EXPECT_DOUBLE_EQ(y, 0.25);  // both slopes from points 0, 1, 2

  const std::vector<Point2> par = Parabola(6);
  for (double x : {0.3, 1.5, 2.25, 3.9, 4.7}) {
    ASSERT_EQ(Curint(par, x, y), 1);
    EXPECT_NEAR(y, x * x, 1e-12) << x;
  }
}

TEST(CurveCurint, TangentsOnOppositeSidesOfTheChord) {
  // S-shaped data: in [1, 2] the end tangents lie on both sides of the chord.
  const std::vector<Point2> pts{{0, 0}, {1, 0}, {2, 1}, {3, 1}};
  double y = 0;
  ASSERT_EQ(Curint(pts, 1.25, y), 1);
  EXPECT_NEAR(y, 0.203125, 1e-12);
  ASSERT_EQ(Curint(pts, 1.5, y), 1);
  EXPECT_NEAR(y, 0.5, 1e-12);
}

TEST(CurveCurint, DescendingListGivesTheSameValues) {
  std::vector<Point2> up{{0, 1}, {1, 3}, {2.5, 2}, {4, 5}, {5, 4}};
  std::vector<Point2> down(up.rbegin(), up.rend());
  const std::vector<Point2> before = down;
  for (double x : {0.0, 0.7, 1.0, 3.3, 5.0}) {
    double a = 0, b = 1;
    ASSERT_EQ(Curint(up, x, a), 1);
    ASSERT_EQ(Curint(down, x, b), 1);
    EXPECT_EQ(a, b) << x;
  }
  for (std::size_t i = 0; i < down.size(); ++i) EXPECT_EQ(down[i].x, before[i].x);
}

TEST(CurveCurint, StraightDataGivesTheChord) {
  const std::vector<Point2> line{{0, 1}, {1, 3}, {3, 7}, {3.5, 8}, {6, 13}};
  double y = 0;
  ASSERT_EQ(Curint(line, 2.2, y), 1);
  EXPECT_NEAR(y, 5.4, 1e-12);
}

TEST(CurveCurint, FailuresReportTheirText) {
  const std::vector<Point2> pts = Parabola(5);
  std::string msg;
  double y = 7;
  EXPECT_EQ(Curint(pts, 0.0, y, &msg), 1);
  EXPECT_EQ(Curint(pts, 4.0, y, &msg), 1);
  EXPECT_EQ(y, 16.0);
  EXPECT_EQ(Curint(pts, -0.1, y, &msg), 0);
  EXPECT_EQ(msg, "Curint() error: 0.000000 > -0.100000 > 4.000000");
  EXPECT_EQ(Curint(pts, 4.001, y, &msg), 0);
  EXPECT_EQ(msg, "Curint() error: 0.000000 > 4.001000 > 4.000000");
  EXPECT_EQ(Curint(pts, NAN, y), 0);
  EXPECT_EQ(Curint(std::span(pts).first(3), 1.0, y, &msg), 0);
  EXPECT_EQ(msg, "Curint() error: number of given points < 4");
  EXPECT_EQ(y, 16.0);
}

TEST(CurveCurint, RepeatedAbscissaNextToTheIntervalGivesTheChord) {
  const std::vector<Point2> pts{{0, 0}, {1, 1}, {1, 2}, {2, 3}, {3, 3}, {4, 0}};
  double y = 0;
  ASSERT_EQ(Curint(pts, 1.5, y), 1);
  EXPECT_TRUE(std::isfinite(y));
  EXPECT_NEAR(y, 2.5, 1e-12);
}

TEST(CurveInterp3, YAndZAtX) {
  std::vector<Point3> pts;
  for (int i = 0; i < 5; ++i) pts.push_back({double(i), double(i * i), 2.0 * i});
  Point3 out{-1, -1, -1};
  ASSERT_EQ(Interp3(pts, 2.5, out), 1);
  EXPECT_EQ(out.x, 2.5);
  EXPECT_NEAR(out.y, 6.25, 1e-12);
  EXPECT_NEAR(out.z, 5.0, 1e-12);
  out = {-1, -1, -1};
  EXPECT_EQ(Interp3(pts, 4.5, out), 0);
  EXPECT_EQ(out.x, -1);
}

TEST(SplineFit, CopiesAndDegenerateInput) {
  const std::vector<Point2> in{{0, 0}, {1, 1}, {1, 1}, {2, 0}};
  std::vector<Point2> out;
  ASSERT_EQ(Spline(in, 0, out), 4);  // k = 0 copies, duplicates and all
  EXPECT_EQ(out[2].x, 1.0);
  EXPECT_EQ(Spline(std::vector<Point2>(4, Point2{3, 3}), 2, out), 0);
  EXPECT_EQ(Spline(std::vector<Point2>{}, 2, out), 0);
  EXPECT_EQ(Spline(in, -1, out), 0);
}

TEST(SplineFit, StraightDataStaysStraight) {
  // Two points: k + 2 points evenly along the segment, also where k + 1
  // steps of 1 / (k + 1) add up to a rounding past the end (k = 8, 10).
  std::vector<Point2> out;
  ASSERT_EQ(Spline(std::vector<Point2>{{1, 1}, {5, 3}}, 3, out), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(out[i].x, 1 + i, 1e-12);
    EXPECT_NEAR(out[i].y, 1 + 0.5 * i, 1e-12);
  }
  for (const int k : {8, 10}) {
    ASSERT_EQ(Spline(std::vector<Point2>{{0, 0}, {1, 0}}, k, out), k + 2) << k;
    for (int i = 0; i <= k + 1; ++i) EXPECT_NEAR(out[i].x, static_cast<double>(i) / (k + 1), 1e-12) << k;
  }
  // Unequal steps on a line: the midpoints of the chords.
  const std::vector<Point3> line{{0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {3.5, 0, 0}};
  std::vector<Point3> out3;
  ASSERT_EQ(Spline(line, 1, out3), 7);
  const double xs[] = {0, 0.5, 1, 2, 3, 3.25, 3.5};
  for (int i = 0; i < 7; ++i) {
    EXPECT_NEAR(out3[i].x, xs[i], 1e-12) << i;
    EXPECT_NEAR(out3[i].y, 0, 1e-12);
  }
  EXPECT_EQ(out3[6].x, 3.5);
}

TEST(SplineFit, PassesThroughThePointsOfACurve) {
  // An arc of the unit circle, 15 degrees apart.
  std::vector<Point2> arc;
  for (int i = 0; i <= 6; ++i) arc.push_back({std::cos(i * M_PI / 12), std::sin(i * M_PI / 12)});
  const int k = 4;
  std::vector<Point2> out;
  const int n = Spline(arc, k, out);
  ASSERT_EQ(n, 7 + k * 6);
  ASSERT_EQ(static_cast<int>(out.size()), n);
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(out[i * (k + 1)].x, arc[i].x, 1e-12) << i;
    EXPECT_NEAR(out[i * (k + 1)].y, arc[i].y, 1e-12) << i;
  }
  EXPECT_EQ(out.back().x, arc.back().x);
  EXPECT_EQ(out.back().y, arc.back().y);
  // Natural ends bend the first and last intervals away from the circle;
  // the middle follows it closely.
  for (int i = 0; i < n; ++i) {
    const bool middle = i >= 2 * (k + 1) && i <= 4 * (k + 1);
    EXPECT_NEAR(std::hypot(out[i].x, out[i].y), 1.0, middle ? 2e-4 : 4e-3) << i;
  }

  // A run of equal points counts as one point.
  std::vector<Point2> doubled = arc;
  doubled.insert(doubled.begin() + 3, arc[3]);
  std::vector<Point2> out2;
  ASSERT_EQ(Spline(doubled, k, out2), n);
  for (int i = 0; i < n; ++i) EXPECT_EQ(out2[i].x, out[i].x);

  // The flat form; an unknown dimension is taken as 2.
  std::vector<double> flat;
  for (const Point2& p : arc) flat.insert(flat.end(), {p.x, p.y});
  std::vector<double> outFlat;
  ASSERT_EQ(Spline(flat, k, outFlat, 7), n);
  EXPECT_EQ(outFlat[2 * 5], out[5].x);
}

TEST(CurvePolyIntersect, StraightAndRefinedCrossings) {
  std::vector<Point2> out(10);
  // Two 2-point lines: the exact crossing, no refinement.
  ASSERT_EQ(PolyIntersect(std::vector<Point2>{{0, 0}, {4, 4}},
                          std::vector<Point2>{{0, 4}, {4, 0}}, 1e-9, out),
            1);
  EXPECT_EQ(out[0].x, 2.0);
  EXPECT_EQ(out[0].y, 2.0);
  // Lines that cross only beyond the segments.
  EXPECT_EQ(PolyIntersect(std::vector<Point2>{{0, 0}, {1, 1}},
                          std::vector<Point2>{{0, 4}, {1, 3}}, 1e-9, out),
            0);

  // Several crossings, limited by the room given.
  const std::vector<Point2> zig{{0, 0}, {1, 2}, {2, 0}, {3, 2}, {4, 0}};
  const std::vector<Point2> flat{{-1, 1}, {5, 1}};
  EXPECT_EQ(PolyIntersect(zig, flat, 10.0, out), 4);
  EXPECT_NEAR(out[3].x, 3.5, 1e-12);
  EXPECT_EQ(PolyIntersect(zig, flat, 10.0, std::span(out).first(2)), 2);
  EXPECT_NEAR(out[1].x, 1.5, 1e-12);
  EXPECT_EQ(PolyIntersect(zig, flat, 10.0, std::span(out).first(0)), 0);
}

TEST(CurvePolyIntersect, RefinementFollowsTheCurve) {
  std::vector<Point2> arc;
  for (int i = 0; i <= 6; ++i) arc.push_back({std::cos(i * M_PI / 6), std::sin(i * M_PI / 6)});
  const std::vector<Point2> cut{{0.3, -2}, {0.3, 2}};
  const double exact = std::sqrt(1 - 0.09);
  std::vector<Point2> out(3);
  ASSERT_EQ(PolyIntersect(arc, cut, 10.0, out), 1);  // coarse: on the chord
  const double chordError = std::fabs(out[0].y - exact);
  EXPECT_GT(chordError, 0.01);
  ASSERT_EQ(PolyIntersect(arc, cut, 1e-6, out), 1);
  EXPECT_NEAR(out[0].x, 0.3, 1e-9);
  EXPECT_LT(std::fabs(out[0].y - exact), chordError / 10);
  // A tolerance of 0 still ends.
  ASSERT_EQ(PolyIntersect(arc, cut, 0.0, out), 1);
  EXPECT_NEAR(out[0].x, 0.3, 1e-9);
}

// Two circles sampled as polylines, radius 10 about the origin by WL and
// radius 4 about (12, 0) by BL, cross at BL 9.5, WL sqrt(100 - 90.25),
// which is a vertex of the second list: the crossing is found once.
TEST(CurvePolyIntersect, CrossingOnAVertex) {
  std::vector<Point2> big, small;
  for (int i = 0; i <= 100; ++i) big.push_back({std::sqrt(100 - 0.01 * i * i), 0.1 * i});
  for (int i = 0; i <= 40; ++i) {
    const double bl = 12 - 0.1 * i;
    small.push_back({bl, std::sqrt(std::max(0.0, 16 - (bl - 12) * (bl - 12)))});
  }
  std::vector<Point2> out(4);
  ASSERT_EQ(PolyIntersect(big, small, 1e-4, out), 1);
  EXPECT_NEAR(out[0].x, 9.5, 1e-4);
  EXPECT_NEAR(out[0].y, std::sqrt(100 - 90.25), 1e-4);
}

// Two round outlines resting on each other touch at a vertex both lists
// share: circles of radius 5 and 3, the smaller on top of the larger, each
// sampled by 0.1 in BL from the touching line. Their segments at that vertex
// cross only on the edge of their boxes' overlap, where the rounding of the
// crossing can put it either side: the touch is found at every place the
// line is moved to, and only there. Sampled by 0.001 too, 4000 segments
// each: long lines whose boxes meet only at that vertex.
TEST(CurvePolyIntersect, OutlinesTouchingAtASharedVertex) {
  for (const int half : {20, 2000}) {
    for (const double at : {0.0, 0.1, 0.3, 1.7, 12.345, -7.1}) {
      for (const double wl : {5.0, 5.3, -2.9}) {
        SCOPED_TRACE(::testing::Message() << "touching at BL " << at << ", WL " << wl << ", " << 2 * half << " segments");
        std::vector<Point2> lower, upper;
        for (int i = -half; i <= half; ++i) {
          const double d = 2.0 * i / half;
          // The shared vertex itself exactly, the others as the circles give them.
          lower.push_back(i == 0 ? Point2{at, wl} : Point2{at + d, wl - 5 + std::sqrt(25 - d * d)});
          upper.push_back(i == 0 ? Point2{at, wl} : Point2{at + d, wl + 3 - std::sqrt(9 - d * d)});
        }
        for (const double tol : {1e-9, 1e-4}) {
          std::vector<Point2> out(8);
          const int n = PolyIntersect(lower, upper, tol, out);
          ASSERT_GE(n, 1) << "Tolerance " << tol;
          for (int k = 0; k < n; ++k) {
            EXPECT_NEAR(out[k].x, at, 1e-9);
            EXPECT_NEAR(out[k].y, wl, 1e-9);
          }
        }
      }
    }
  }
}

// Long outlines crossing at many places (a wave across a line, 20,000
// segments each): every crossing, in the order of the first list.
TEST(CurvePolyIntersect, LongOutlinesGiveEveryCrossingInOrder) {
  std::vector<Point2> wave, line;
  for (int i = 0; i <= 20000; ++i) {
    const double x = 0.001 * i;
    wave.push_back({x, std::sin(x * M_PI)});
    line.push_back({20 - x, 0.5});
  }
  std::vector<Point2> out(64);
  // sin(pi x) = 1/2 at x = 1/6 + 2k and 5/6 + 2k: 20 crossings in 0..20.
  ASSERT_EQ(PolyIntersect(wave, line, 1e-9, out), 20);
  for (int k = 0; k < 20; ++k) {
    const double want = 2 * (k / 2) + (k % 2 == 0 ? 1.0 / 6 : 5.0 / 6);
    EXPECT_NEAR(out[k].x, want, 1e-7) << k;
    EXPECT_NEAR(out[k].y, 0.5, 1e-9) << k;
  }
  // Room for five: the first five of the first list.
  std::vector<Point2> five(5);
  ASSERT_EQ(PolyIntersect(wave, line, 1e-9, five), 5);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(five[k].x, out[k].x) << k;
}

TEST(CurveBreakSection, BackIntoTheChordPlane) {
  // Incidence only: (x, z) turned about the axis point's (x, z) by -incidence.
  std::vector<Point3> sec{{2, 7, 1}};
  std::vector<Point2> out(1);
  ASSERT_EQ(BreakSecTo2D(sec, {1, 7, 1}, 90.0, 0.0, out), 1);
  EXPECT_NEAR(out[0].x, 1, 1e-9);
  EXPECT_NEAR(out[0].y, 2, 1e-9);
  // Cant: the section is first turned about x through the axis point, in place.
  sec = {{1, 0, 1}};
  ASSERT_EQ(BreakSecTo2D(sec, {0, 0, 0}, 0.0, 90.0, out), 1);
  EXPECT_NEAR(sec[0].y, 1, 1e-9);
  EXPECT_NEAR(sec[0].z, 0, 1e-9);
  EXPECT_NEAR(out[0].x, 1, 1e-9);
  EXPECT_NEAR(out[0].y, 0, 1e-9);
  std::vector<Point2> none;
  EXPECT_EQ(BreakSecTo2D(sec, {0, 0, 0}, 0.0, 0.0, none), 0);
}

struct StationCase {
  const char* name;
  double first, last;
  StationSettings settings;
  int kind, mode;
  std::vector<double> expected;
};

TEST(CurveStations, DistributionsInBothDirections) {
  const StationCase cases[] = {
      {"step, exact multiple", 10, 14, {2, 0, 0, 0}, 4, 0, {10, 12, 14}},
      {"step, half last", 10, 15, {2, 0, 0, 0}, 4, 0, {10, 12, 14, 15}},
      {"step, descending", 15, 10, {2, 0, 0, 0}, 4, 0, {15, 14, 12, 10}},
      {"step until reached", 10, 15, {2, 0, 0, 0}, 4, 8, {10, 12, 14, 15}},
      {"step until reached, exact", 10, 14, {2, 0, 0, 0}, 4, 9, {10, 12, 14}},
      {"step shorter than range", 10, 11, {2, 0, 0, 0}, 4, 0, {10, 11}},
      {"step, -z span axis descending", 15, 10, {2, 0, 0, -1}, 4, 0, {15, 13, 11, 10}},
      {"equal", 0, 8, {0, 4, 0, 0}, 3, 0, {0, 2, 4, 6, 8}},
      {"equal, descending", 8, 0, {0, 4, 0, 1}, 3, 0, {8, 6, 4, 2, 0}},
      {"equal, -z span axis", 8, 0, {0, 4, 0, -1}, 3, 0, {8, 6, 4, 2, 0}},
      {"cosine", 0, 2, {0, 2, 1, 0}, 0, 0, {0, 1, 2}},
      {"bunched, one interval", 0, 2, {0, 1, 1, 0}, 1, 0, {0, 2}},
  };
  for (const StationCase& c : cases) {
    std::vector<double> st{c.first, c.last};
    const int n = DistributeStations(st, c.settings, c.kind, c.mode);
    ASSERT_EQ(n, static_cast<int>(c.expected.size())) << c.name;
    EXPECT_EQ(StationCount(c.first, c.last, c.settings, c.kind), n) << c.name;
    ASSERT_EQ(st.size(), c.expected.size()) << c.name;
    for (int i = 0; i < n; ++i) EXPECT_NEAR(st[i], c.expected[i], 1e-12) << c.name << " " << i;
  }
}

// Steps that binary cannot hold exactly must not add a sliver interval or
// repeat the last station: every interval is at least half a step and the
// last station is the stop itself, in every stepping mode and direction.
TEST(CurveStations, FixedStepsNeverRepeatTheStop) {
  struct Case {
    double start, stop, step;
    int count;
  };
  const Case cases[] = {
      {0, 1, 0.1, 11},       {0, 49.95, 0.05, 1000}, {0, 0.9, 0.3, 4},      {0, 1, 1.0 / 3, 4},
      {2, 7, 1.0 / 3, 16},   {0.1, 0.7, 0.1, 7},     {-0.3, 0.6, 0.3, 4},   {0, 1.05, 0.1, 12},
      {0, 1.1, 0.3, 5},      {3.7, 12.4, 0.1, 88},   {0, 100, 0.05, 2001},
  };
  for (const Case& c : cases) {
    for (const int mode : {0, 8}) {
      for (const bool down : {false, true}) {
        const double from = down ? c.stop : c.start, to = down ? c.start : c.stop;
        std::vector<double> st{from, to};
        const int n = DistributeStations(st, {c.step, 0, 0, 0}, 4, mode);
        const std::string label = std::to_string(c.start) + ".." + std::to_string(c.stop) + " by " +
                                  std::to_string(c.step) + (down ? " down" : " up") + " mode " +
                                  std::to_string(mode);
        ASSERT_EQ(n, c.count) << label;
        ASSERT_EQ(st.size(), static_cast<size_t>(n)) << label;
        EXPECT_EQ(st.front(), from) << label;
        EXPECT_EQ(st.back(), to) << label;
        for (int i = 1; i < n; ++i)
          EXPECT_GE(std::fabs(st[i] - st[i - 1]), 0.5 * c.step - 1e-12) << label << " at " << i;
      }
    }
  }
}

TEST(CurveStations, BunchedRangeIsSymmetricAndReversible) {
  std::vector<double> up{0, 10}, down{10, 0};
  const StationSettings s{0, 6, 1.0, 0};
  ASSERT_EQ(DistributeStations(up, s, 0, 0), 7);
  ASSERT_EQ(DistributeStations(down, s, 0, 0), 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_NEAR(up[i], 5 - 5 * std::cos(i * M_PI / 6), 1e-12);
    EXPECT_NEAR(down[i], up[6 - i], 1e-12);
  }
}

TEST(CurveStations, InvalidSettingsLeaveTheStations) {
  struct Case {
    StationSettings settings;
    int kind;
  };
  const Case cases[] = {{{0, 4, 0, 0}, 4},     // zero step
                        {{-1, 4, 0, 0}, 4},    // negative step
                        {{1e-300, 4, 0, 0}, 4},  // too many stations
                        {{1, 0, 0, 0}, 3},     // no interval
                        {{1, 4, 0, 0}, 7},     // unknown kind
                        {{1, 4, -1, 0}, 0}};   // negative bunching factor
  for (const Case& c : cases) {
    std::vector<double> st{0, 10};
    EXPECT_EQ(DistributeStations(st, c.settings, c.kind, 0), 0);
    EXPECT_EQ(st, (std::vector<double>{0, 10}));
  }
  std::vector<double> one{3};
  EXPECT_EQ(DistributeStations(one, {1, 4, 0, 0}, 3, 0), 0);
}

}  // namespace
}  // namespace vx
