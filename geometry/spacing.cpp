/*
 * Fills an array in place from its first two entries, which carry the end values. BunchSpacing
 * samples a cosine over an angle range chosen by kind, rescales the samples to 0..1 and maps them
 * between the ends; factor 0 goes to EqualSteps instead.
 */
#include "geometry/spacing.h"

#include <cmath>
#include <new>
#include <vector>

namespace vx {

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
}  // namespace

double EqualSteps(std::span<double> values) {
  const std::size_t n = values.size();
  if (n < 2) return 0.0;
  // Both ends are read before any write, as the loop overwrites values[1]: five entries starting
  // 0, 10 become 0, 2.5, 5, 7.5, 10.
  const double first = values[0], last = values[1];
  const double step = (last - first) / static_cast<double>(n - 1);
  values[n - 1] = last;
  for (std::size_t i = 1; i + 1 < n; ++i) values[i] = first + static_cast<double>(i) * step;
  return step;
}

int BunchSpacing(std::span<double> values, int kind, double factor) {
  const std::size_t n = values.size();
  if (n < 3) return 1;
  if (kind < 0 || kind > 2 || !(factor >= 0.0) || values[1] == values[0]) return 0;
  if (factor == 0.0) {
    EqualSteps(values);
    return 1;
  }
  double power = 1.0;
  if (factor > 1.0) {
    power = 1.0 / factor;
    factor = 1.0;
  }
  // A smaller s keeps the angles nearer pi/2, where the cosine is almost straight and the spacing
  // evener: kind 0 runs from 0 to pi at factor 1, but from pi/4 to 3pi/4 at 0.25.
  const double s = std::sqrt(factor);
  const double intervals = static_cast<double>(n - 1);

  double angleStep, firstAngle;
  if (kind == 0) {
    angleStep = s * kPi / intervals;
    firstAngle = (1.0 - s) * kPi * 0.5;
  } else if (kind == 1) {
    angleStep = s * kPi * 0.5 / intervals;
    firstAngle = (1.0 - s) * kPi * 0.5;
  } else {
    angleStep = s * kPi * 0.5 / intervals;
    firstAngle = kHalfPi;
  }

  std::vector<double> t;
  try {
    t.resize(n);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const double c = std::cos(firstAngle + static_cast<double>(i) * angleStep);
    const double mag = power == 1.0 ? std::fabs(c) : std::pow(std::fabs(c), power);
    if (kind == 0) {
      const double sc = power == 1.0 ? c : (c < 0.0 ? -mag : mag);
      t[i] = 0.5 - 0.5 * sc;
    } else {
      t[i] = power == 1.0 ? c : mag;
    }
  }
  // Negative where the samples fall, as in kind 1, yet dividing by it still gives 0 to 1: cosines
  // 1, 0.707, 0 become 0, 0.293, 1.
  const double span = t[n - 1] - t[0];
  if (span == 0.0 || !std::isfinite(span)) return 0;
  const double t0 = t[0];
  for (double& v : t) v = (v - t0) / span;
  t[0] = 0.0;
  if (t[n - 1] > 1.0) t[n - 1] = 1.0;

  const double first = values[0], last = values[1];
  values[n - 1] = last;
  for (std::size_t i = 1; i + 1 < n; ++i) values[i] = first + t[i] * (last - first);
  return 1;
}

}  // namespace vx
