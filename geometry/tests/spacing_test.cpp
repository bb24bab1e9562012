/*
 * Checks the filling of a range with equal or bunched steps. Both routines read the first value
 * from v[0] and the last from v[1], then overwrite the vector in place, so a new range is set up
 * before each call. Results are compared with cosine formulas, or by order and symmetry where only
 * the trend matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/spacing.h"

namespace vx {
namespace {

// Puts the last value in the second slot, where the spacing routines look for it; -99 marks slots
// not yet filled. n must be at least 1.
std::vector<double> Range(int n, double first, double last) {
  std::vector<double> v(n, -99.0);
  v[0] = first;
  if (n > 1) v[1] = last;
  return v;
}

TEST(GeomSpacing, EqualSteps) {
  std::vector<double> v = Range(6, 0, 10);
  // Six values make five steps, each 10 / 5 = 2.
  EXPECT_DOUBLE_EQ(EqualSteps(v), 2.0);
  EXPECT_EQ(v, (std::vector<double>{0, 2, 4, 6, 8, 10}));
  v = Range(3, 5, -5);
  EXPECT_DOUBLE_EQ(EqualSteps(v), -5.0);
  EXPECT_EQ(v, (std::vector<double>{5, 0, -5}));
  v = {4};
  EXPECT_EQ(EqualSteps(v), 0.0);
  EXPECT_EQ(v[0], 4);
}

TEST(GeomSpacing, BunchSpacingRejectsBadInput) {
  std::vector<double> v = Range(2, 0, 1);
  EXPECT_EQ(BunchSpacing(v, 5, 1.0), 1);  // two values: nothing to do
  EXPECT_EQ(v, (std::vector<double>{0, 1}));
  for (auto [kind, factor] : {std::pair{3, 1.0}, std::pair{-1, 1.0}, std::pair{0, -0.5}}) {
    v = Range(5, 0, 1);
    EXPECT_EQ(BunchSpacing(v, kind, factor), 0);
    EXPECT_EQ(v[2], -99.0);
  }
  // Equal ends leave no range to divide and are refused.
  v = Range(5, 2, 2);
  EXPECT_EQ(BunchSpacing(v, 0, 1.0), 0);
}

TEST(GeomSpacing, BunchSpacingLaws) {
  std::vector<double> v = Range(5, 0, 8);
  ASSERT_EQ(BunchSpacing(v, 1, 0.0), 1);  // factor 0: equal steps
  EXPECT_EQ(v, (std::vector<double>{0, 2, 4, 6, 8}));

  // Kind 0, factor 1: the full cosine law, dense at both ends.
  const int n = 7;
  v = Range(n, 0, 1);
  ASSERT_EQ(BunchSpacing(v, 0, 1.0), 1);
  // The second of seven values is 0.5 - 0.5 cos 30 degrees = 0.067, against 0.167 for equal steps.
  for (int i = 0; i < n; ++i)
    EXPECT_NEAR(v[i], 0.5 - 0.5 * std::cos(i * M_PI / (n - 1)), 1e-12) << i;
  EXPECT_EQ(v[0], 0.0);
  EXPECT_EQ(v[n - 1], 1.0);

  // Kind 1 dense at the first value, kind 2 at the last; ascending values.
  for (int kind : {1, 2}) {
    v = Range(n, 10, 20);
    ASSERT_EQ(BunchSpacing(v, kind, 1.0), 1);
    for (int i = 1; i < n; ++i) EXPECT_GT(v[i], v[i - 1]);
    const double firstStep = v[1] - v[0], lastStep = v[n - 1] - v[n - 2];
    if (kind == 1)
      EXPECT_LT(firstStep, lastStep);
    else
      EXPECT_GT(firstStep, lastStep);
    EXPECT_EQ(v[n - 1], 20.0);
  }
  v = Range(n, 0, 1);
  ASSERT_EQ(BunchSpacing(v, 1, 1.0), 1);
  // Kind 1 follows a quarter cosine wave: the middle value is 1 - cos 45 degrees = 0.293, not 0.5.
  EXPECT_NEAR(v[3], 1.0 - std::cos(3 * M_PI / 2 / (n - 1)), 1e-12);

  // A factor below 1 spaces more evenly, above 1 bunches harder.
  std::vector<double> even = Range(n, 0, 1), plain = Range(n, 0, 1), hard = Range(n, 0, 1);
  ASSERT_EQ(BunchSpacing(even, 0, 0.25), 1);
  ASSERT_EQ(BunchSpacing(plain, 0, 1.0), 1);
  ASSERT_EQ(BunchSpacing(hard, 0, 4.0), 1);
  EXPECT_GT(even[1], plain[1]);
  EXPECT_LT(hard[1], plain[1]);
  EXPECT_NEAR(hard[3], 0.5, 1e-3);  // still symmetric
  EXPECT_NEAR(hard[1] + hard[5], 1.0, 1e-12);
}

}  // namespace
}  // namespace vx
