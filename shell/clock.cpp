/*
 * Supplies the wall time and formats it as the texts of the two clock panes.
 */
#include "shell/clock.h"

#include "platform/clock.h"
#include "platform/module_state.h"
#include "platform/strformat.h"

namespace vx {
namespace {

ModuleState<std::function<WallTime()>> g_clock;
std::function<WallTime()>& Clock() {
  return *g_clock;
}

// The backend's clock: real time in the program, virtual time in scripted runs.
WallTime BackendNow() {
  const LocalTime t = LocalNow();
  return {LocalSeconds(t), t.hour, t.minute};
}

}  // namespace

// An empty function counts as none set, so passing one to SetWallClock brings the backend's clock
// back.
WallTime WallNow() { return Clock() ? Clock()() : BackendNow(); }

void SetWallClock(std::function<WallTime()> clock) { Clock() = std::move(clock); }

std::string ClockPaneText(const WallTime& now, UnitSystem units) {
  const int hour = units == UnitSystem::English ? now.hour % 12 : now.hour;
  return StrFormat("%d:%02d", hour, now.minute);
}

std::string ElapsedPaneText(const WallTime& start, const WallTime& now) {
  // Integer division drops the odd seconds: 5430 s gives 90 minutes, shown as 1.51.
  const long long minutes = (now.seconds - start.seconds) / 60;
  return StrFormat("%.2f", static_cast<double>(minutes) / 60.0 + 0.01);
}

}  // namespace vx
