// The arithmetic of the editor's Display menu against values worked out by
// hand: the zoomed-out and stretched boxes, the radii plot of a circular arc
// against sqrt(h / R) from the circle's own radius, and the lines that Hide
// lines offers.
#include "editor/editor_display.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/tests/section_bodies.h"

namespace vx {
namespace {

TEST(MoozBox, TwiceFromTenWideIsFortyWideAboutTheSameCentre) {
  const ViewBox start{8.0, 2.0, -5.0, 5.0};  // 10 wide, 6 high, centre (0, 5)
  const ViewBox twice = MoozBox(MoozBox(start));
  EXPECT_DOUBLE_EQ(twice[3] - twice[2], 40.0);
  EXPECT_DOUBLE_EQ(twice[0] - twice[1], 24.0);
  EXPECT_DOUBLE_EQ((twice[3] + twice[2]) / 2, 0.0);
  EXPECT_DOUBLE_EQ((twice[0] + twice[1]) / 2, 5.0);
}

TEST(StretchYBox, HalvesTheHeightAboutItsMiddleOverTheHomeXRange) {
  const ViewBox home{8.0, 2.0, -5.0, 5.0};
  const ViewBox area = MoozBox(home);  // {11, -1, -10, 10}
  const ViewBox s = StretchYBox(area, home);
  EXPECT_DOUBLE_EQ(s[0], 8.0);   // middle 5, quarter of 12 is 3
  EXPECT_DOUBLE_EQ(s[1], 2.0);
  EXPECT_DOUBLE_EQ(s[2], -5.0);  // the home view's x range, not the zoomed-out one
  EXPECT_DOUBLE_EQ(s[3], 5.0);
}

// A circular arc as one conic: tangents (3, 1) and (1, -3) of equal length
// sqrt(10) at right angles, the corner at x 3 (not midway between the ends
// at 0 and 4). The circle has its centre at (1, -3) and radius sqrt(10).
TEST(LineRadii, ACircularArcPlotsTheSquareRootOfStepOverItsRadius) {
  Moldline line;
  line.segments.push_back(ConicSegment({0, 0}, {3, 1}, {4, -2}, testing::CircleK));
  std::vector<Point2> pts;
  for (int i = 0; i <= 200; ++i) pts.push_back({0.02 * i, 0.0});
  LineRadii(line, pts, static_cast<int>(pts.size()), false);
  const double h = 4.0 / 25.0, radius = std::sqrt(10.0);
  const double expected = std::sqrt(h / radius);
  int checked = 0;
  for (size_t i = 1; i + 1 < pts.size(); ++i) {
    // The three points of a sample within 0.1 of an end reach past the arc.
    if (pts[i].x < 0.1 + 1e-9 || pts[i].x > 3.9 - 1e-9) continue;
    EXPECT_NEAR(pts[i].y, expected, expected * 1e-6) << "x " << pts[i].x;
    ++checked;
  }
  EXPECT_GT(checked, 180);
}

TEST(LineRadii, AStraightLinePlotsNothingAndOnlyTheFirstNPointsChange) {
  Moldline line;
  line.segments.push_back(StraightSegment({0, 1}, {10, 3}));
  std::vector<Point2> pts{{0, 7}, {5, 7}, {10, 7}, {10, 7}};
  LineRadii(line, pts, 3, true);
  // Collinear but for rounding: no radius, or one so large it plots as 0.
  for (int i = 0; i < 3; ++i) EXPECT_LT(pts[static_cast<size_t>(i)].y, 1e-4);
  EXPECT_EQ(pts[3].y, 7.0);
}

TEST(HideLineEntries, ListsLinesWithDataButNeverTheSelectedOne) {
  Body body = testing::BottomBody(-10, 0, 10, 10, 0.7, 0.7, 0);
  const auto entries = HideLineEntries(body, 2);
  std::vector<std::string> names;
  std::vector<int> lines;
  for (const auto& e : entries) names.push_back(e.first), lines.push_back(e.second);
  EXPECT_EQ(names, (std::vector<std::string>{"BW", "WW", "MB", "BK", "TK", "POS"}));
  EXPECT_EQ(lines, (std::vector<int>{0, 1, 3, 4, 5, 6}));
  body.lines[4].segments.clear();  // a line without data is not offered
  EXPECT_EQ(HideLineEntries(body, 0).size(), 5u);
}

}  // namespace
}  // namespace vx
