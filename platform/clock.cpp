/*
 * Supplies the running time, the time of day and the virtual timers, all from one ClockState.
 * VirtualClock decides at every call whether ClockMs reads the steady clock or the stored virtual
 * count. AdvanceClock moves that count and fires timers on the way, while PassClock moves it and
 * leaves them overdue. An injected time of day is kept with the clock reading at which it was set,
 * and LocalNow adds what has passed since.
 */
#include "platform/clock.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>
#include <vector>

#include "platform/backend.h"
#include "platform/frame.h"
#include "platform/module_state.h"

namespace vx {

namespace {

struct Timer {
  FrameWindow* frame;
  int id;
  int period;
  // Virtual milliseconds at which it fires next; moved on by one period at each firing.
  int64_t due;
  uint64_t order;  // ties fire in the order the timers were set
};

struct ClockState {
  bool takenOver = false;
  int64_t virtualMs = 0;
  std::vector<Timer> timers;
  uint64_t nextOrder = 0;
  // The injected time of day and the clock reading when it was set.
  std::optional<std::tm> localBase;
  int64_t localBaseMs = 0;
};

ModuleState<ClockState> g_state;
ClockState& State() {
  return *g_state;
}

int64_t RealMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::tm ToTm(const LocalTime& t) {
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  // Leaves it to mktime to find out whether daylight saving time applies on that date.
  tm.tm_isdst = -1;
  return tm;
}

LocalTime FromTm(const std::tm& t) {
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

}  // namespace

bool VirtualClock() { return State().takenOver || !CurrentBackend().HasRealClock(); }

void TakeOverClock(bool on) { State().takenOver = on; }

int64_t ClockMs() { return VirtualClock() ? State().virtualMs : RealMs(); }

LocalTime LocalNow() {
  ClockState& s = State();
  if (!s.localBase) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return FromTm(tm);
  }
  std::tm tm = *s.localBase;
  // With a base of 23:59:50 and 15 s passed, tm_sec becomes 65, and mktime turns that into
  // 00:00:05 of the next day.
  tm.tm_sec += static_cast<int>((ClockMs() - s.localBaseMs) / 1000);
  tm.tm_isdst = -1;
  std::mktime(&tm);  // carries seconds into minutes, hours and days
  return FromTm(tm);
}

void SetLocalTime(const LocalTime& t) {
  State().localBase = ToTm(t);
  // Must be taken together with the base, since LocalNow counts the elapsed time from this
  // reading.
  State().localBaseMs = ClockMs();
}

long long LocalSeconds(const LocalTime& t) {
  std::tm tm = ToTm(t);
  return static_cast<long long>(std::mktime(&tm));
}

void ClearLocalTime() { State().localBase.reset(); }

void SetVirtualTimer(FrameWindow* frame, int id, int milliseconds) {
  KillVirtualTimer(frame, id);
  ClockState& s = State();
  // At least 1 ms: with a period of 0 the due time would never move on and AdvanceClock would fire
  // the timer without end.
  const int period = std::max(1, milliseconds);
  s.timers.push_back({frame, id, period, s.virtualMs + period, s.nextOrder++});
}

void KillVirtualTimer(FrameWindow* frame, int id) {
  auto& t = State().timers;
  t.erase(std::remove_if(t.begin(), t.end(), [&](const Timer& x) { return x.frame == frame && x.id == id; }), t.end());
}

void KillVirtualTimers(FrameWindow* frame) {
  auto& t = State().timers;
  t.erase(std::remove_if(t.begin(), t.end(), [&](const Timer& x) { return x.frame == frame; }), t.end());
}

bool HasVirtualTimer(const FrameWindow* frame, int id) {
  const auto& t = State().timers;
  return std::any_of(t.begin(), t.end(), [&](const Timer& x) { return x.frame == frame && x.id == id; });
}

void PassClock(int64_t ms) {
  if (VirtualClock() && ms > 0) State().virtualMs += ms;
}

void AdvanceClock(int64_t ms) {
  if (!VirtualClock() || ms < 0) return;
  ClockState& s = State();
  const int64_t end = s.virtualMs + ms;
  for (;;) {
    // The next timer due by the end; a handler may set or kill timers, so
    // look again after each one.
    auto next = s.timers.end();
    // Finds the earliest due time not after `end`, and the lower order number among equals. The
    // list itself is not sorted.
    for (auto it = s.timers.begin(); it != s.timers.end(); ++it)
      if (it->due <= end && (next == s.timers.end() || it->due < next->due ||
                             (it->due == next->due && it->order < next->order)))
        next = it;
    if (next == s.timers.end()) break;
    // A timer overdue after PassClock must not turn time back. With a period of 100,
    // PassClock(250) and then AdvanceClock(0) fire it twice, for 100 and 200, both at 250.
    s.virtualMs = std::max(s.virtualMs, next->due);
    // Rescheduling and copying come before the call, because a handler that sets or kills timers
    // can invalidate `next`.
    next->due += next->period;
    FrameWindow* frame = next->frame;
    const int id = next->id;
    frame->InputTimer(id);
  }
  s.virtualMs = end;
}

}  // namespace vx
