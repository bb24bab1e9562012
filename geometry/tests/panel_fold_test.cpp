#include "geometry/panel_fold.h"

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace vx {
namespace {

using Row = std::vector<Point3>;
using Rows = std::vector<Row>;

// The starboard half of a circle of radius r about (centreBl, 0) at fs, from
// the keel up, n nodes (a radius of 0: the point, n times).
Row Half(double fs, double r, int n, double centreBl = 0.0) {
  Row row;
  for (int i = 0; i < n; ++i) {
    const double a = M_PI * i / (n - 1);
    row.push_back({fs, centreBl + r * std::sin(a), -r * std::cos(a)});
  }
  return row;
}

// A whole outline from the keel round and back to it, n nodes: an ellipse
// of half-width `bl` and half-height `wl`, round by starboard first (or by
// port first when `bl` is negative: the mirrored outline). A `bl` of 0 is a
// flat row, both 0 a point.
Row Round(double fs, double bl, double wl, int n = 17) {
  Row row;
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * M_PI * i / (n - 1);
    row.push_back({fs, bl * std::sin(a), -wl * std::cos(a)});
  }
  return row;
}

// n nodes evenly along the polyline through `corners` (BL, WL) at fs.
Row AlongCorners(double fs, const std::vector<std::pair<double, double>>& corners, int n) {
  std::vector<double> at{0.0};
  for (size_t i = 1; i < corners.size(); ++i)
    at.push_back(at.back() + std::hypot(corners[i].first - corners[i - 1].first,
                                        corners[i].second - corners[i - 1].second));
  Row row;
  size_t leg = 1;
  for (int i = 0; i < n; ++i) {
    const double s = at.back() * i / (n - 1);
    while (leg + 1 < corners.size() && s > at[leg]) ++leg;
    const double t = (s - at[leg - 1]) / (at[leg] - at[leg - 1]);
    row.push_back({fs, corners[leg - 1].first + t * (corners[leg].first - corners[leg - 1].first),
                   corners[leg - 1].second + t * (corners[leg].second - corners[leg - 1].second)});
  }
  return row;
}

struct Said {
  double from, to;
};

// The stations said for a mesh of one side per row, nothing when it keeps
// to one outline.
std::optional<Said> Watch(const Rows& rows, double tolerance = 1e-4) {
  FoldWatch watch(tolerance);
  for (const Row& row : rows) watch.Add(std::span(&row, 1), row.empty() ? 0.0 : row.front().x);
  watch.End();
  if (!watch.Found()) return std::nullopt;
  return Said{watch.From(), watch.To()};
}

// Sharp edges keep their rows' winding: double cones of rim angle 30 to 89
// degrees, pointed at both ends (rows at FS 0, 0.5, 1, 1.5, 2, nine nodes
// each), and a chine whose place round the girth moves as the bottom
// deepens (keel WL -0.5 to -10 under a chine at BL 5, WL 0 and a top at WL
// 0.5), nine and 33 nodes evenly along the girth.
TEST(FoldWatch, SharpEdgesDoNotFold) {
  for (double degrees : {30.0, 45.0, 47.7263, 60.0, 75.0, 78.6901, 85.0, 89.0}) {
    SCOPED_TRACE(degrees);
    const double slope = std::tan(degrees * M_PI / 180.0);
    Rows cone;
    for (double fs : {0.0, 0.5, 1.0, 1.5, 2.0}) cone.push_back(Half(fs, slope * (1.0 - std::fabs(fs - 1.0)), 9));
    EXPECT_FALSE(Watch(cone));
    EXPECT_FALSE(Watch(cone, 0.0));
  }
  for (int nodes : {9, 33}) {
    SCOPED_TRACE(nodes);
    Rows chine;
    for (double fs : {0.0, 0.5, 1.0})
      chine.push_back(AlongCorners(fs, {{0, -0.5 - 9.5 * fs}, {5, 0}, {0, 0.5}}, nodes));
    EXPECT_FALSE(Watch(chine));
  }
  // Shapes that change without turning: a swelling nose, a row moved aside.
  EXPECT_FALSE(Watch({Half(0, 2, 5), Half(10, 6, 5), Half(20, 7, 5)}));
  EXPECT_FALSE(Watch({Half(0, 10, 5), Half(10, 10, 5, 30), Half(20, 10, 5)}));
}

// A whole outline mirrored (its nodes round by port where the rows before
// ran round by starboard) folds, whether it turns between two rows or
// across rows with no way round (shrunk to a point or to a flat line): the
// stations said are those beside where it turns.
TEST(FoldWatch, MirroredOutlinesFold) {
  const Row point = Round(0, 0, 0), flat = Round(0, 0, 1);
  const auto at = [](Row row, double fs) {
    for (Point3& p : row) p.x = fs;
    return row;
  };
  struct Case {
    const char* what;
    Rows rows;
    std::optional<std::pair<double, double>> said;
  };
  const Case cases[] = {
      {"no turn", {Round(0, 1, 1), Round(0.5, 1, 1), Round(1, 1, 1)}, std::nullopt},
      {"in the middle",
       {Round(0, 1, 1), Round(0.5, 1, 1), Round(1, 1, 1), Round(1.5, -1, 1), Round(2, -1, 1)},
       std::pair{1.0, 2.0}},
      {"across a point",
       {Round(0, 1, 1), Round(0.5, 0.5, 0.5), at(point, 1), Round(1.5, -0.5, 0.5), Round(2, -1, 1)},
       std::pair{0.5, 1.5}},
      {"across a flat row",
       {Round(0, 1, 1), Round(0.5, 0.5, 1), at(flat, 1), Round(1.5, -0.5, 1), Round(2, -1, 1)},
       std::pair{0.5, 1.5}},
      {"at a tail beside a point",
       {Round(0, 1, 1), Round(1.5, 1, 1), at(point, 1.75), Round(2, -1, 1)},
       std::pair{1.5, 2.0}},
      {"the last row", {Round(0, 1, 1), Round(1, 1, 1), Round(2, -1, 1)}, std::pair{1.0, 2.0}},
      {"two rows", {Round(0, 1, 1), Round(1, -1, 1)}, std::pair{0.0, 1.0}},
      {"points and flat rows only", {at(point, 0), at(flat, 1), at(point, 2)}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<Said> said = Watch(c.rows);
    ASSERT_EQ(said.has_value(), c.said.has_value());
    if (!said) continue;
    EXPECT_EQ(said->from, c.said->first);
    EXPECT_EQ(said->to, c.said->second);
  }
}

// Nodes that swap places, or a row whose first nodes leave for another
// part's keel (below and outboard, aft of the stretches they started on),
// wind back against the rows beside them.
TEST(FoldWatch, RowsThatTurnBackLocallyFold) {
  Row swapped = Half(20, 10, 9);
  std::swap(swapped[3], swapped[4]);
  Row jumped = Half(20, 10, 5);
  jumped[0] = {20, 40, -18};
  jumped[1] = {20, 30, -16};
  Rows nose = {Half(0, 0, 9), Half(10, 5, 9), Half(20, 8, 9), Half(30, 8, 9)};
  std::swap(nose[2][3], nose[2][4]);
  struct Case {
    const char* what;
    Rows rows;
    double from, to;
  };
  const Case cases[] = {
      {"swapped in the middle", {Half(0, 10, 9), Half(10, 10, 9), swapped, Half(30, 10, 9)}, 10, 30},
      {"swapped beside a pointed nose", nose, 10, 30},
      {"jumps", {Half(0, 10, 5), Half(10, 10, 5), jumped}, 10, 20},
      {"jumps and stays", {Half(0, 10, 5), jumped, jumped}, 0, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<Said> said = Watch(c.rows);
    ASSERT_TRUE(said);
    EXPECT_EQ(said->from, c.from);
    EXPECT_EQ(said->to, c.to);
  }
}

// A mirrored row whose stretches stand at a right angle to the first row's
// runs back only when past the right angle by more than the tolerance;
// within it, a rounding either way, nothing turns back and nothing folds.
TEST(FoldWatch, TurnsDecidedWithinTheTolerance) {
  const double tol = 1e-4;
  // Both rows about the centre (0, 0): the first round one way, the second
  // the other, its stretch from node 0 to node 1 running (-1 - e, -1)
  // against the first's (-1, 1): back by e below 0.
  const Row first = {{0, 1, 0}, {0, 0, 1}, {0, -1, 0}, {0, 0, -1}};
  const auto second = [](double e) {
    return Row{{1, 1, 0}, {1, -e, -1}, {1, -1, 0}, {1, e, 1}};
  };
  struct Case {
    double e;
    bool fold;
  };
  const Case cases[] = {{0.0, false},       {1e-17, false}, {-1e-17, false}, {-0.5 * tol, false},
                        {0.5 * tol, false}, {-3 * tol, true}, {-0.5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.e);
    EXPECT_EQ(Watch({first, second(c.e)}, tol).has_value(), c.fold);
  }
}

// Either side folding is a fold; a row of another node count, or a run
// ended between them, starts afresh.
TEST(FoldWatch, SidesAndRuns) {
  const Row stb = Half(0, 10, 9);
  Row port = Half(0, 10, 9);
  for (Point3& p : port) p.y = -p.y;
  Row portSwapped = port;
  std::swap(portSwapped[3], portSwapped[4]);
  FoldWatch both(1e-4);
  const Row first[] = {stb, port}, second[] = {stb, portSwapped};
  both.Add(first, 0);
  both.Add(second, 10);
  both.End();
  EXPECT_TRUE(both.Found());

  FoldWatch runs(1e-4);
  const Row a = Round(0, 1, 1), b = Round(1, -1, 1), c = Round(2, -1, 1, 9);
  runs.Add(std::span(&a, 1), 0);
  runs.End();
  runs.Add(std::span(&b, 1), 1);
  EXPECT_FALSE(runs.Found());
  const Row d = Round(3, 1, 1, 9);
  runs.Add(std::span(&c, 1), 2);  // another count
  runs.Add(std::span(&d, 1), 3);  // folds against c
  runs.End();
  ASSERT_TRUE(runs.Found());
  EXPECT_EQ(runs.From(), 2.0);
  EXPECT_EQ(runs.To(), 3.0);
}

}  // namespace
}  // namespace vx
