#pragma once
// Reals written so that they read back as they were.
#include <string>

namespace vx {

// A real as a file or a box keeps it: "%.*f" with `decimals` when that text
// reads back as the very value, else the shortest text that does ("1e-07",
// "1.000001"). A value finer than the decimals is so kept as it is, not
// rounded or made 0, and an ordinary value keeps its fixed layout. The
// check is on the text's round trip, so it compares the value exactly.
std::string KeptReal(double value, int decimals);

}  // namespace vx
