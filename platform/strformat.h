#pragma once
// printf-style formatting into a std::string of whatever length it needs.
#include <string>

namespace vx {

std::string StrFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A coordinate as "%.*f" shows it with `decimals` decimals, for captions and
// messages: a value that shows as zero (a station a rounding below 0, or
// -0) has no minus sign.
std::string ShownFixed(double value, int decimals);

}  // namespace vx
