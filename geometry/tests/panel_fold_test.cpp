#include "geometry/panel_fold.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace vx {
namespace {

// The starboard half of a circle of radius r about (centreBl, 0) at fs, from
// the keel up, n nodes.
std::vector<Point3> Half(double fs, double r, int n, double centreBl = 0.0) {
  std::vector<Point3> row;
  for (int i = 0; i < n; ++i) {
    const double a = M_PI * i / (n - 1);
    row.push_back({fs, centreBl + r * std::sin(a), -r * std::cos(a)});
  }
  return row;
}

// Rows that keep to one outline fold nowhere, however the radius changes and
// whatever a pointed end does; a row that leaves the outline it started on
// (its start on another part's keel, below and outboard) folds the panels.
TEST(FoldedPanel, RowsThatLeaveTheirOutlineFoldAndOthersDoNot) {
  const std::vector<Point3> nose(5, Point3{0, 0, 0});
  std::vector<Point3> jumped = Half(20, 10, 5);
  // The row's lower half drops out: its first nodes lie on a nacelle keel
  // at BL 40, WL -18, aft of the panels they started with.
  jumped[0] = {20, 40, -18};
  jumped[1] = {20, 30, -16};
  struct Case {
    std::vector<Point3> a, b, c;
    int fold;
  };
  const Case cases[] = {
      {Half(0, 10, 5), Half(10, 10, 5), Half(20, 10, 5), -1},  // a cylinder
      {Half(0, 2, 5), Half(10, 6, 5), Half(20, 7, 5), -1},     // a nose swelling
      {nose, Half(10, 5, 5), Half(20, 8, 5), -1},              // a pointed nose: a cap
      {Half(0, 10, 5), Half(10, 10, 5), jumped, 0},
      {Half(0, 10, 5), Half(10, 10, 5), Half(20, 10, 4), -1},  // counts differ
  };
  for (const Case& c : cases) EXPECT_EQ(FoldedPanel(c.a, c.b, c.c, 1e-4), c.fold);
}

}  // namespace
}  // namespace vx
