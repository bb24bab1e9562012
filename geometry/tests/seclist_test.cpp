#include <gtest/gtest.h>

#include <cmath>

#include "geometry/frames.h"
#include "geometry/plane.h"
#include "geometry/seclist.h"
#include "model/records.h"
#include "platform/clock.h"
#include "platform/script.h"
#include "geometry/tests/section_bodies.h"

using namespace vx;
using namespace vx::testing;

namespace {

TEST(SecList, SampleLineAndStrips) {
  Moldline line;
  line.segments.push_back(Flat(2, 0, 1));
  std::vector<Point2> pts;
  ASSERT_EQ(SampleLine(line, 0.3, pts, 100), 5);
  EXPECT_NEAR(pts[3].x, 0.9, 1e-12);
  EXPECT_EQ(pts[4].x, 1);
  EXPECT_EQ(pts[4].y, 2);
  EXPECT_NEAR(PolyLength(pts), 1, 1e-12);

  // Steps that land a rounding short of the aft end (ten of 0.1 summed make
  // 0.9999999999999999, fifty of 7.3 / 50 make 7.299999999999996), on it
  // exactly (four of 0.25) or past it (fifty of 117.9 / 50): at Tolerance 0,
  // the default, half a step and a step the end is stored once, the sample
  // meant for it being the end itself (an exact landing no longer stores the
  // end twice, as summing with no band did).
  const struct {
    double length, step;
    int count;
  } sums[] = {{1, 0.1, 11},         {1, 0.3, 5},         {1, 0.25, 5},
              {7.3, 7.3 / 50, 51}, {33.1, 33.1 / 50, 51}, {117.9, 117.9 / 50, 51}};
  for (const auto& c : sums)
    for (const double tol : {0.0, 1e-4, c.step / 2, c.step}) {
      Moldline l;
      l.segments.push_back(Flat(2, 0, c.length));
      ASSERT_EQ(SampleLine(l, c.step, pts, 100, tol), c.count) << c.length << " " << c.step << " " << tol;
      EXPECT_EQ(pts.back().x, c.length);
      EXPECT_GT(pts.back().x - pts[pts.size() - 2].x, c.step / 4) << c.length << " " << c.step << " " << tol;
    }

  StationValues v{-10, 0, 10, 10, CircleK, CircleK, 0};
  CSecFrame frame;
  ASSERT_EQ(Restring(v, 7, BodyKind::Bottom, frame), 2);
  std::vector<Point3> out;
  const int n = StripsToPts3(frame, 0.5, out, 1000, 7, 200);
  ASSERT_GT(n, 50);
  for (const Point3& p : out) EXPECT_NEAR(Radius(p.y, p.z), 10, 1e-9);
  for (size_t i = 1; i < out.size(); ++i) EXPECT_GT(Dist3(out[i - 1], out[i]), 0.1);  // the joint once
  EXPECT_EQ(StripsToPts3(frame, 0.5, out, 10, 7, 200), 10);
  EXPECT_EQ(StripsToPts3(frame, 0.5, out, 10, 7, 1), 1);
}

TEST(SecList, FindXDescAndSmallServices) {
  const std::vector<Point2> desc{{5, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}};
  EXPECT_EQ(FindXDesc(3.5, desc), 2);
  EXPECT_EQ(FindXDesc(3, desc), 2);
  EXPECT_EQ(FindXDesc(9, desc), 0);
  EXPECT_EQ(FindXDesc(0, desc), 4);
  EXPECT_EQ(NiceStep(0, 37), 5);
  EXPECT_EQ(NiceStep(37, 0), -5);
  EXPECT_NEAR(NiceStep(0, 0.8), 0.1, 1e-15);
  std::vector<int> options(200, 0);
  std::string ext;
  options[OptionSlot::Dxf] = options[OptionSlot::Script] = 1;
  EXPECT_EQ(OutputExtension(options, "CSX", ext), 1);
  EXPECT_EQ(ext, "SCR");
  options[OptionSlot::Kept] = 1;
  EXPECT_EQ(OutputExtension(options, "CSX", ext), 0);
  // The date follows the program's clock, two-digit year.
  SetLocalTime({1998, 3, 7, 12, 0, 0});
  Date d;
  Today(d);
  ClearLocalTime();
  EXPECT_EQ(d.month, 3);
  EXPECT_EQ(d.day, 7);
  EXPECT_EQ(d.year, 98);
}

TEST(SecList, AreasAndThickness) {
  const double half[6] = {-1, 0, 1, 1, 0.5, 0.5};
  EXPECT_NEAR(ApproxSecArea(half), 0.5002585875 * 4, 1e-9);
  const double circle[6] = {-1, 0, 1, 1, 0.70710678, 0.70710678};
  EXPECT_NEAR(ApproxSecArea(circle) / 4, 0.78556, 1e-4);
  EXPECT_EQ(SecAreaBetween(2, 0.1, 0.5, 0.5, 0, {}), 0);
  const std::vector<Point2> diamond{{1, 0}, {0.5, 0.1}, {0, 0}, {0.5, -0.1}, {1, 0}};
  EXPECT_NEAR(SecAreaBetween(1, 0.1, 0, 1, 0, diamond), 0.1, 1e-12);
  int index = -1;
  EXPECT_NEAR(MaxThickness(diamond, index), 0.2, 1e-12);
  EXPECT_EQ(index, 1);
}

}  // namespace

namespace {

// An ellipse profile: from the trailing edge (1, 0) over the top round the
// leading edge (0, 0) and back under.
std::vector<Point2> Ellipse(int n) {
  std::vector<Point2> s;
  const double pi = std::acos(-1.0);
  for (int i = 0; i <= n; ++i) {
    const double a = 2 * pi * i / n;
    s.push_back({0.5 + 0.5 * std::cos(a), 0.1 * std::sin(a)});
  }
  return s;
}

double EllipseY(double x) { return 0.1 * std::sqrt(std::max(0.0, 1 - std::pow((x - 0.5) / 0.5, 2))); }

TEST(SecList, SurfacePointsOnBothSides) {
  const std::vector<Point2> s = Ellipse(40);
  for (bool refine : {false, true}) {
    std::vector<Point2> q{{0.3, 9}, {0.7, 9}, {1.5, 9}, {0, 9}};
    EXPECT_EQ(SecSurfaceY(q, s, 0, refine), 3);
    EXPECT_NEAR(q[0].y, EllipseY(0.3), 1e-4);
    EXPECT_NEAR(q[1].y, EllipseY(0.7), 1e-4);
    EXPECT_EQ(q[2].y, 9);  // outside the surface: unchanged
    EXPECT_EQ(q[3].y, s[20].y);
    std::vector<Point2> under{{0.3, 9}};
    EXPECT_EQ(SecSurfaceY(under, s, 1, refine), 1);
    EXPECT_NEAR(under[0].y, -EllipseY(0.3), 1e-4);
  }
  std::vector<Point2> q{{0.5, 0}};
  EXPECT_EQ(SecSurfaceY(q, std::vector<Point2>(s.begin(), s.begin() + 4), 0, false), 0);
}

TEST(SecList, ArcLenRespacesBySurfaceLength) {
  Script::Get().Clear();
  std::vector<Point2> s = Ellipse(40);
  const double chord = ArcLen(s, 21, 0, -1, nullptr);
  EXPECT_NEAR(chord, 1, 1e-12);
  ASSERT_EQ(s.size(), 41u);
  EXPECT_EQ(s[20].x, 0);
  for (size_t i = 0; i < s.size(); ++i) EXPECT_NEAR(std::abs(s[i].y), EllipseY(s[i].x), 2e-4) << i;
  // Equal arcs without bunching.
  EXPECT_NEAR(Dist2(s[3], s[4]), Dist2(s[14], s[15]), 2e-3);
  // No resampler for a section of another size; no leading edge is a faulty file.
  std::vector<Point2> odd = Ellipse(40);
  EXPECT_EQ(ArcLen(odd, 10, 0, -1, nullptr), 0);
  std::vector<Point2> falling{{2, 0}, {1, 0}, {0, 0}};
  Script::Get().Message(MsgResult::Ok, "Faulty SD file");
  EXPECT_EQ(ArcLen(falling, 2, 0, -1, nullptr), -1);
  EXPECT_TRUE(Script::Get().Empty());
}

// The bunching power: 0 weights nothing (the plain arc length of -1); a
// positive power crowds the points round the leading edge, keeps them on
// the outline and keeps a symmetric section symmetric.
TEST(SecList, ArcLenBunchesWhereTheSurfaceTurns) {
  Script::Get().Clear();
  std::vector<Point2> plain = Ellipse(40), none = Ellipse(40), bunched = Ellipse(40);
  ASSERT_NEAR(ArcLen(plain, 21, 0, -1, nullptr), 1, 1e-12);
  ASSERT_NEAR(ArcLen(none, 21, 0, 0, nullptr), 1, 1e-12);
  ASSERT_NEAR(ArcLen(bunched, 21, 0, 1, nullptr), 1, 1e-12);
  for (size_t i = 0; i < plain.size(); ++i) {
    EXPECT_EQ(none[i].x, plain[i].x) << i;
    EXPECT_EQ(none[i].y, plain[i].y) << i;
  }
  ASSERT_EQ(bunched.size(), 41u);
  EXPECT_EQ(bunched[20].x, 0);
  EXPECT_LT(Dist2(bunched[19], bunched[20]), 0.5 * Dist2(plain[19], plain[20]));
  EXPECT_GT(Dist2(bunched[9], bunched[10]), Dist2(plain[9], plain[10]));
  for (size_t i = 0; i < 41; ++i) {
    EXPECT_NEAR(std::abs(bunched[i].y), EllipseY(bunched[i].x), 1e-3) << i;
    EXPECT_NEAR(bunched[i].x, bunched[40 - i].x, 1e-3) << i;
    EXPECT_NEAR(bunched[i].y, -bunched[40 - i].y, 1e-3) << i;
  }
}

}  // namespace
