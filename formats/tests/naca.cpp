/*
 * Builds a cambered airfoil outline by offsetting half the thickness at right angles to the camber
 * line, running both surfaces through one lambda whose sign picks the side.
 */
#include "formats/tests/naca.h"

#include <cmath>
#include <numbers>

namespace vx::test {

std::vector<Point2> Naca4(const std::string& digits, int perSurface) {
  const double m = (digits[0] - '0') / 100.0;
  const double p = (digits[1] - '0') / 10.0;
  const double t = std::stoi(digits.substr(2, 2)) / 100.0;
  auto surface = [&](double x, double sign) {
    // The factors sum to 0.0021 at x = 1, so a 12 per cent section ends at +0.00126 and -0.00126.
    const double yt = 5 * t *
                      (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x +
                       0.2843 * x * x * x - 0.1015 * x * x * x * x);
    double yc = 0, slope = 0;
    // With p = 0 no station has x < p, so nothing divides by p squared.
    if (m > 0 && x < p) {
      yc = m / (p * p) * (2 * p * x - x * x);
      slope = 2 * m / (p * p) * (p - x);
    } else if (m > 0) {
      yc = m / ((1 - p) * (1 - p)) * ((1 - 2 * p) + 2 * p * x - x * x);
      slope = 2 * m / ((1 - p) * (1 - p)) * (p - x);
    }
    const double theta = std::atan(slope);
    return Point2{x - sign * yt * std::sin(theta), yc + sign * yt * std::cos(theta)};
  };
  std::vector<Point2> profile;
  const int n = perSurface;
  for (int i = n - 1; i >= 0; --i)
    profile.push_back(surface(0.5 - 0.5 * std::cos(i * std::numbers::pi / (n - 1)), 1.0));
  // Starts at 1 because station 0, the leading edge, is already in.
  for (int i = 1; i < n; ++i)
    profile.push_back(surface(0.5 - 0.5 * std::cos(i * std::numbers::pi / (n - 1)), -1.0));
  return profile;
}

}  // namespace vx::test
