/*
 * Formats values as text: both number functions print through StrFormat, then one strips the sign
 * of a shown zero and the other switches to the shortest round-trip digits when fixed decimals
 * lose the value.
 */
#include "platform/strformat.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <system_error>

#include "platform/kept_real.h"

namespace vx {

std::string ShownFixed(double value, int decimals) {
  std::string text = StrFormat("%.*f", decimals, value);
  if (!text.empty() && text.front() == '-' && text.find_first_not_of("0.", 1) == std::string::npos) text.erase(0, 1);
  return text;
}

std::string StrFormat(const char* format, ...) {
  char small[256];
  va_list args;
  va_start(args, format);
  // The first vsnprintf consumes args, so a text of 256 characters or more is printed again from
  // this copy.
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  std::string out;
  if (n < 0) {
    va_end(again);
    return out;
  }
  if (static_cast<size_t>(n) < sizeof small) {
    out.assign(small, static_cast<size_t>(n));
  } else {
    out.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(out.data(), out.size(), format, again);
    out.resize(static_cast<size_t>(n));
  }
  va_end(again);
  return out;
}

std::string KeptReal(double value, int decimals) {
  const std::string fixed = StrFormat("%.*f", decimals, value);
  double back = 0.0;
  const auto read = std::from_chars(fixed.data(), fixed.data() + fixed.size(), back);
  // 0.126 at 2 decimals prints as "0.13", which reads back differently, so "0.126" is returned;
  // 0.5 stays "0.50".
  if (!std::isfinite(value) || (read.ec == std::errc() && back == value)) return fixed;
  char text[64];
  const auto shortest = std::to_chars(text, text + sizeof text, value);
  return std::string(text, shortest.ptr);
}

}  // namespace vx
