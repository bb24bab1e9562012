#include "geometry/cove.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "formats/break_sections.h"
#include "formats/tests/naca.h"
#include "platform/tests/script_fixture.h"

namespace vx {
namespace {

// The arc-length respacing the system cuts coves with.
int ArcRespace(std::vector<Point2>& contour, int m) { return Reabsc(contour, contour, m, false, true); }

// NACA 0012 half-thickness at x, from its defining formula.
double Naca0012(double x) {
  return 0.6 * (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x -
                0.1015 * x * x * x * x);
}

// Distance of a point from the NACA 0012 contour, on a dense sampling of
// its formula (spacing below 1e-4 of the chord).
double DistanceToNaca(const Point2& p) {
  static const std::vector<Point2> dense = test::Naca4("0012", 20001);
  double best = 1e300;
  for (const Point2& q : dense) best = std::min(best, std::hypot(p.x - q.x, p.y - q.y));
  return best;
}

bool Same(const std::vector<Point2>& a, const std::vector<Point2>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
  return true;
}

using CutCove = Scripted;

TEST_F(CutCove, RefusesLipsItCannotCutAndLeavesTheSectionAlone) {
  const std::vector<Point2> naca = test::Naca4("0012", 30);
  struct Case {
    double upper, lower;
    std::string message;
  };
  // Point 27 of the upper surface lies two intervals behind the leading
  // edge, at x = (1 - cos(2 pi / 58)) / 2 = 0.00293.
  const std::vector<Case> cases = {
      {0.5, 0.5, "Invalid cove definition: Upper lip must be aft of lower"},
      {0.4, 0.6, "Invalid cove definition: Upper lip must be aft of lower"},
      {0.002, 0.001, "Error: Upper lip station out of range"},
      {1.2, 0.5, "Error: Upper lip station out of range"},  // aft of the trailing edge
      {0.8, -0.1, "Error: Lower lip station out of range"},  // ahead of the leading edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<Point2> section = naca;
    script.Message(MsgResult::Ok, c.message);
    EXPECT_EQ(vx::CutCove(section, c.upper, c.lower, ArcRespace), -1);
    EXPECT_EQ(script.LastMessage(), c.message);
    EXPECT_TRUE(Same(section, naca));
  }
  std::vector<Point2> empty;
  EXPECT_EQ(vx::CutCove(empty, 0.8, 0.7, ArcRespace), -1);
  EXPECT_TRUE(empty.empty());
}

TEST_F(CutCove, KeepsTheWingForwardOfTheLipsAndClosesAtTheUpperLip) {
  const std::vector<Point2> naca = test::Naca4("0012", 30);
  struct Case {
    double upper, lower;
  };
  for (const Case& c : std::vector<Case>{{0.8, 0.7}, {0.75, 0.72}, {0.9, 0.6}}) {
    SCOPED_TRACE(c.upper);
    std::vector<Point2> section = naca;
    // The upper lip's index: the upper-surface point nearest to its station.
    int nearest = 0;
    for (int i = 0; i < 29; ++i)
      if (std::abs(naca[i].x - c.upper) < std::abs(naca[nearest].x - c.upper)) nearest = i;
    const int iu = vx::CutCove(section, c.upper, c.lower, ArcRespace);
    ASSERT_EQ(iu, nearest);
    ASSERT_EQ(section.size(), static_cast<size_t>(2 * (29 - iu) + 1));
    // It begins and ends exactly at the upper lip, on the upper surface.
    EXPECT_EQ(section.front().x, section.back().x);
    EXPECT_EQ(section.front().y, section.back().y);
    EXPECT_NEAR(section.front().x, c.upper, 1e-12);
    EXPECT_NEAR(section.front().y, Naca0012(c.upper), 1e-4);
    // Forward of the lips the contour is the wing's: each respaced point
    // lies on the NACA 0012 contour within 5e-4 of the chord, and within
    // 1e-2 in the last tenth of the chord before each lip, where the
    // respacing spline rounds the corner the cove makes with the surface.
    const size_t le = section.size() / 2;
    EXPECT_NEAR(section[le].x, 0.0, 1e-9);
    for (size_t i = 0; i < section.size(); ++i) {
      const Point2& p = section[i];
      const bool upperSide = i <= le;
      const double lip = upperSide ? c.upper : c.lower;
      if (p.x > lip) continue;
      SCOPED_TRACE(i);
      EXPECT_LT(DistanceToNaca(p), lip - p.x < 0.1 ? 1e-2 : 5e-4);
    }
    // The cove runs aft from the lower lip up to the upper lip, inside the
    // section.
    for (size_t i = le + 1; i < section.size(); ++i) {
      const Point2& p = section[i];
      EXPECT_GT(p.x, section[i - 1].x - 1e-12);
      if (p.x > c.lower + 1e-3) {
        EXPECT_LT(p.y, Naca0012(p.x) + 1e-4);
        EXPECT_GT(p.y, -Naca0012(p.x) - 1e-4);
      }
    }
  }
}

}  // namespace
}  // namespace vx
