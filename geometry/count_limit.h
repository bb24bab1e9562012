#pragma once
// The most items a typed count or step may make in one run, and how a run
// says that it refuses more. A count or a step is checked against this
// before anything of that size is made: a Step of 1e-9 over a body would
// list hundreds of billions of stations, and a count of a billion points
// gigabytes, long before the work could be stopped.
#include <cmath>
#include <string>

#include "platform/strformat.h"

namespace vx {

// Stations of a run, or points along a line or surface.
inline constexpr int MaxMadeCount = 1000000;
// Points of a mesh (rows times points a row), whose runs are made to be
// large: 20 million points are some 480 MB.
inline constexpr int MaxMadeMeshPoints = 20000000;

// The number of whole steps of `step` over `length` (both taken as
// positive), as a double so that a count past the int range is still
// known; HUGE_VAL for a step that is not a positive finite number.
inline double StepsOver(double length, double step) {
  step = std::fabs(step);
  if (!(step > 0.0) || !std::isfinite(step)) return HUGE_VAL;
  return std::fabs(length) / step;
}

// True when `count` items are more than a run makes.
inline bool TooMany(double count, int limit = MaxMadeCount) { return !(count <= static_cast<double>(limit)); }

// "Too many stations: 300000000001 (at most 1000000)"; `what` is the
// plural of what would be made.
inline std::string TooManyMessage(const char* what, double count, int limit = MaxMadeCount) {
  // Rounded: a count made of a length over a step is a rounding off the
  // whole number it stands for. One beyond any count a user could mean
  // (a step of 1e-300) is not written out.
  return count < 1e15 ? StrFormat("Too many %s: %.0f (at most %d)", what, std::round(count), limit)
                              : StrFormat("Too many %s (at most %d)", what, limit);
}

// What a run that could not get the memory for its items says.
inline std::string NoMemoryMessage(const char* what, double count) {
  return StrFormat("Not enough memory for %.0f %s", std::round(count), what);
}

}  // namespace vx
