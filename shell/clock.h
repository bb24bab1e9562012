#pragma once
// The status-bar clock: the time of day in pane 1 and the hours elapsed since
// start-up (or the last File > Reset timer) in pane 2. The time comes from
// the backend's clock; tests may put a function of their own in its place.
#include <functional>
#include <string>

#include "model/records.h"

namespace vx {

struct WallTime {
  long long seconds = 0;  // seconds since any fixed origin
  int hour = 0;           // local time of day
  int minute = 0;
};

// The local time now, from the function set by SetWallClock (the backend's
// clock when none is set).
WallTime WallNow();
void SetWallClock(std::function<WallTime()> clock);

// Pane 1: "%d:%02d"; the hour modulo 12 in English units, 0 to 23 otherwise.
std::string ClockPaneText(const WallTime& now, UnitSystem units);
// Pane 2: "%.2f" of the whole minutes since `start`, in hours, plus 0.01.
std::string ElapsedPaneText(const WallTime& start, const WallTime& now);

}  // namespace vx
