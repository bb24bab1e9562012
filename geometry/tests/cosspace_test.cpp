/*
 * Checks that cosine-spaced values run from 0 to 1, crowd toward both ends, and map onto another
 * range.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/cosspace.h"

namespace vx {
namespace {

TEST(CosSpace, ValuesAndMapping) {
  const std::vector<double> three = CosSpace(2);  // at least 3 values
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[0], 0.0);
  EXPECT_NEAR(three[1], 0.5, 1e-15);
  EXPECT_EQ(three[2], 1.0);
  EXPECT_EQ(CosSpace(-4).size(), 3u);

  // The third argument is a length, not an end value: the second entry is 10 + 2 * (0.5 - 0.5
  // cos(pi/4)) = 10.292893.
  const std::vector<double> m = CosSpace(5, 10, 2);
  const double expected[] = {10, 10.292893, 11, 11.707107, 12};
  ASSERT_EQ(m.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(m[i], expected[i], 1e-6) << i;
  EXPECT_EQ(m[4], 12.0);

  const std::vector<double> f = CosSpace(30);
  ASSERT_EQ(f.size(), 30u);
  EXPECT_EQ(f[0], 0.0);
  EXPECT_EQ(f[29], 1.0);
  for (int i = 1; i < 29; ++i) {
    EXPECT_NEAR(f[i], 0.5 - 0.5 * std::cos(i * M_PI / 29), 1e-15);
    EXPECT_NEAR(f[i] + f[29 - i], 1.0, 1e-12);  // dense at both ends alike
  }
  // The end gap is about 0.003, the middle one about 0.054.
  EXPECT_LT(f[1] - f[0], f[15] - f[14]);
}

}  // namespace
}  // namespace vx
