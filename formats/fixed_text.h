#pragma once
// Fixed-point text of doubles, as "%.*f" writes it, for the writers of long
// row files.
#include <string>

namespace vx {

// Appends `value` exactly as "%.*f" with `decimals` writes it: the exact
// binary value rounded half to even at the last decimal, the sign kept for
// negative values that round to zero and for -0.
void AppendFixed(std::string& out, double value, int decimals);

}  // namespace vx
