#pragma once
// Spacing laws that fill an array of values from a first to a last value:
// equal steps and cosine bunching.
#include <span>

namespace vx {

// values[0] holds the first value and values[1] the last on entry; fills all
// values.size() entries by equal steps from first to last and returns the
// step. Fewer than 2 values: nothing changes and the result is 0.
double EqualSteps(std::span<double> values);

// values[0] holds the first value and values[1] the last on entry; fills all
// values.size() entries by a cosine bunching law:
//   kind 0 dense at both ends, 1 dense at the first value, 2 dense at the last;
//   factor 0 gives equal steps, between 0 and 1 evener spacing, above 1
//   points pushed harder toward the dense end(s).
// Returns 1; fewer than 3 values return 1 and change nothing. 0 (nothing
// changed) for another kind, a negative factor or first = last.
int BunchSpacing(std::span<double> values, int kind, double factor);

}  // namespace vx
