#pragma once
// Cosine-spaced stations, dense at both ends of an interval.
#include <vector>

namespace vx {

// max(n, 3) values t[0] = 0, t[i] = 0.5 - 0.5 cos(i pi / (n - 1)), t[n-1] = 1,
// each mapped to start + span * t unless start is 0 and span is exactly 1
// (so the values run from start to start + span).
std::vector<double> CosSpace(int n, double start = 0.0, double span = 1.0);

}  // namespace vx
