/*
 * Builds cosine-spaced values on the unit interval, then maps them in place.
 */
#include "geometry/cosspace.h"

#include <cmath>

namespace vx {

std::vector<double> CosSpace(int n, double start, double span) {
  // Keeps t[0] and t[n - 1] inside the vector for zero or negative n.
  if (n < 3) n = 3;
  constexpr double kPi = 3.141592653589793;
  std::vector<double> t(static_cast<std::size_t>(n));
  t[0] = 0.0;
  for (int i = 1; i < n - 1; ++i) t[i] = 0.5 - 0.5 * std::cos(i * kPi / (n - 1));
  t[n - 1] = 1.0;
  if (!(start == 0.0 && span == 1.0))
    for (double& v : t) v = start + span * v;
  return t;
}

}  // namespace vx
