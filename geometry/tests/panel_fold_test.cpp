#include "geometry/panel_fold.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace vx {
namespace {

using Rows = std::vector<std::vector<Point3>>;

// The starboard half of a circle of radius r about (centreBl, 0) at fs, from
// the keel up, n nodes (a radius of 0: the point, n times).
std::vector<Point3> Half(double fs, double r, int n, double centreBl = 0.0) {
  std::vector<Point3> row;
  for (int i = 0; i < n; ++i) {
    const double a = M_PI * i / (n - 1);
    row.push_back({fs, centreBl + r * std::sin(a), -r * std::cos(a)});
  }
  return row;
}

// The first row of a mesh that folds, -1 when none does.
int FirstFold(const Rows& rows, double tolerance = 1e-4) {
  for (size_t k = 0; k < rows.size(); ++k)
    if (FoldedRow(rows, k, tolerance) >= 0) return static_cast<int>(k);
  return -1;
}

// A double cone of rim angle `degrees` (its side against the axis), of
// length 2 and pointed at both ends: rows at FS 0, 0.5, 1, 1.5 and 2, nine
// nodes each in the same order. However sharp the rim, no row turns back.
Rows DoubleCone(double degrees) {
  Rows rows;
  const double slope = std::tan(degrees * M_PI / 180.0);
  for (double fs : {0.0, 0.5, 1.0, 1.5, 2.0}) rows.push_back(Half(fs, slope * (1.0 - std::fabs(fs - 1.0)), 9));
  return rows;
}

TEST(FoldedRow, SharpRidgesDoNotFold) {
  for (double degrees : {30.0, 45.0, 47.7263, 60.0, 75.0, 78.6901, 85.0}) {
    SCOPED_TRACE(degrees);
    EXPECT_EQ(FirstFold(DoubleCone(degrees)), -1);
  }
  // The rim as rows give it, radius 1.1 (1 - |FS - 1|), at a tolerance of 0.
  Rows rim;
  for (double fs : {0.0, 0.5, 1.0, 1.5, 2.0}) rim.push_back(Half(fs, 1.1 * (1.0 - std::fabs(fs - 1.0)), 9));
  EXPECT_EQ(FirstFold(rim, 0.0), -1);
}

// A row whose nodes 3 and 4 are swapped runs back from node 3 to node 4
// against the rows beside it: the mesh folds there, wherever the row lies:
// in the middle, beside a pointed nose or tail, first or last. Each row
// beside it turns against it but a pointed end, which has no direction.
TEST(FoldedRow, ARowThatTurnsBackFolds) {
  const auto swapped = [](std::vector<Point3> row) {
    std::swap(row[3], row[4]);
    return row;
  };
  const auto cylinder = [](int rows) {
    Rows r;
    for (int i = 0; i < rows; ++i) r.push_back(Half(10.0 * i, 10, 9));
    return r;
  };
  struct Case {
    const char* what;
    Rows rows;
    std::vector<size_t> folded;  // the rows that turn against the row before
  };
  Rows nose = DoubleCone(60), tail = DoubleCone(60), middle = cylinder(5), first = cylinder(4), last = cylinder(4),
       two = cylinder(2);
  nose[1] = swapped(nose[1]);
  tail[3] = swapped(tail[3]);
  middle[2] = swapped(middle[2]);
  first[0] = swapped(first[0]);
  last[3] = swapped(last[3]);
  two[1] = swapped(two[1]);
  const Case cases[] = {{"in the middle", middle, {2, 3}}, {"beside a pointed nose", nose, {2}},
                        {"beside a pointed tail", tail, {3}}, {"the first row", first, {1}},
                        {"the last row", last, {3}},          {"two rows", two, {1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (size_t k = 0; k < c.rows.size(); ++k) {
      const bool folded = std::find(c.folded.begin(), c.folded.end(), k) != c.folded.end();
      EXPECT_EQ(FoldedRow(c.rows, k, 1e-4), folded ? 3 : -1) << k;
    }
  }
}

// Rows that keep to one outline fold nowhere, however the radius changes and
// whatever a pointed end does; a row that leaves the outline it started on
// (its start on another part's keel, below and outboard) turns back against
// the row before it, whether the rows after it go back or stay.
TEST(FoldedRow, RowsThatLeaveTheirOutlineFoldAndOthersDoNot) {
  const std::vector<Point3> point(5, Point3{0, 0, 0});
  std::vector<Point3> jumped = Half(20, 10, 5);
  // The row's lower half drops out: its first nodes lie on a nacelle keel
  // at BL 40, WL -18, aft of the stretches they started with.
  jumped[0] = {20, 40, -18};
  jumped[1] = {20, 30, -16};
  struct Case {
    const char* what;
    Rows rows;
    int fold;
  };
  const Case cases[] = {
      {"a cylinder", {Half(0, 10, 5), Half(10, 10, 5), Half(20, 10, 5)}, -1},
      {"a nose swelling", {Half(0, 2, 5), Half(10, 6, 5), Half(20, 7, 5)}, -1},
      {"a pointed nose", {point, Half(10, 5, 5), Half(20, 8, 5)}, -1},
      {"pointed at both ends", {point, Half(10, 5, 5), point}, -1},
      {"a row that moves aside", {Half(0, 10, 5), Half(10, 10, 5, 30), Half(20, 10, 5)}, -1},
      {"a row that jumps", {Half(0, 10, 5), Half(10, 10, 5), jumped}, 2},
      {"a row that jumps and stays", {Half(0, 10, 5), jumped, jumped}, 1},
      {"counts that differ", {Half(0, 10, 5), Half(10, 10, 5), Half(20, 10, 4)}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FirstFold(c.rows), c.fold);
  }
}

// A stretch turned through a right angle, within a rounding either way, does
// not run back; turned by more than the tolerance past it, it does. A
// stretch within the tolerance of a point has no direction.
TEST(FoldedRow, TurnsDecidedWithinTheTolerance) {
  const double tol = 1e-4;
  const auto row = [](double fs, double dy, double dz) {
    return std::vector<Point3>{{fs, 0, 0}, {fs, dy, dz}};
  };
  struct Case {
    double dy, dz;  // the second row's stretch; the first row's is (0, 1)
    int fold;
  };
  const Case cases[] = {
      {1, 0, -1},        {1, 1e-17, -1},   {1, -1e-17, -1},  {1, -0.5 * tol, -1},
      {1, -2 * tol, 0},  {0, -1, 0},       {0, -0.5 * tol, -1},  // shorter than the tolerance
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dy << " " << c.dz);
    const Rows rows = {row(0, 0, 1), row(1, c.dy, c.dz)};
    EXPECT_EQ(FoldedRow(rows, 1, tol), c.fold);
  }
}

}  // namespace
}  // namespace vx
