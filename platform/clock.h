#pragma once
// The clock of the running program: timers, Delay and the time of day read
// it. The headless backend keeps a virtual clock that only a script moves
// (AdvanceClock), so scripted runs never sleep; the Qt backend runs on real
// time unless a script takes the clock over. A test can also set the time of
// day, which then runs on from there with the clock.
#include <cstdint>
#include <functional>

namespace vx {

class FrameWindow;

// Milliseconds since some fixed start; never goes back.
int64_t ClockMs();

// The local time of day and date.
struct LocalTime {
  int year = 2000;  // e.g. 2026
  int month = 1;    // 1-12
  int day = 1;      // 1-31
  int hour = 0;     // 0-23
  int minute = 0;
  int second = 0;
};
LocalTime LocalNow();
// Seconds of the local time since the system's epoch.
long long LocalSeconds(const LocalTime& t);
// Sets the time of day (tests, scenarios); it runs on with the clock.
void SetLocalTime(const LocalTime& t);
// Back to the system's time of day.
void ClearLocalTime();

// True while time is virtual: always on the headless backend, on Qt only
// after TakeOverClock(true).
bool VirtualClock();
void TakeOverClock(bool on);
// Moves virtual time on by `ms`, firing every timer that falls due on the
// way, in time order. Does nothing on a real clock.
void AdvanceClock(int64_t ms);
// Delay's wait on a virtual clock: the time passes and nothing fires (a due
// timer fires at the next AdvanceClock).
void PassClock(int64_t ms);

// Virtual timers of frame windows (the backends register a frame's timers
// here while the clock is virtual). A timer first fires one period after it
// was set; setting it again restarts it.
void SetVirtualTimer(FrameWindow* frame, int id, int milliseconds);
void KillVirtualTimer(FrameWindow* frame, int id);
// Forgets every timer of a frame (it is going away).
void KillVirtualTimers(FrameWindow* frame);
bool HasVirtualTimer(const FrameWindow* frame, int id);

}  // namespace vx
