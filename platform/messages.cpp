/*
 * Passes boxes, pumping and delays on to the current backend and keeps the busy and abort state of
 * long computations. The outermost BusyScope opens a numbered run with the abort request cleared.
 * StopRequested pumps between steps and turns a quit into an abort request, while SayOnce compares
 * run numbers to speak once per run.
 */
#include "platform/messages.h"

#include <chrono>
#include <cstdio>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/module_state.h"

namespace vx {

namespace {
ModuleState<int> g_busyOwner;
ModuleState<int> g_abortRequestOwner;
ModuleState<long> g_busyRun;  // the number of the outermost BusyScope's run
ModuleState<SayOnce> g_userAbortSaid;
ModuleState<long> g_boxesShown;
}  // namespace

// These bind to the values inside the owners above, so they must be defined after them. A reset
// rebuilds each int in place, which keeps the references good.
int& g_busy = *g_busyOwner;
int& g_abortRequest = *g_abortRequestOwner;

namespace {
ModuleState<std::string> g_titleStorage{std::string("vantrose")};
std::string& TitleStorage() {
  return *g_titleStorage;
}
}  // namespace

void SetAppTitle(const std::string& title) { TitleStorage() = title; }
const std::string& AppTitle() { return TitleStorage(); }

MsgResult MessageBoxEx(const std::string& text, const std::string& caption, MsgButtons buttons, MsgIcon icon) {
  ++*g_boxesShown;
  return CurrentBackend().MessageBox(ShownMessage{text, caption, buttons}, icon);
}

int ShowMessage(const std::string& text) {
  MessageBoxEx(text, AppTitle(), MsgButtons::Ok, MsgIcon::Exclamation);
  return 1;  // the OK button
}

bool AskOkCancel(const std::string& text) {
  return MessageBoxEx(text, AppTitle(), MsgButtons::OkCancel, MsgIcon::Exclamation) != MsgResult::Cancel;
}

bool AskYesNo(const std::string& text) {
  return MessageBoxEx(text, AppTitle(), MsgButtons::YesNo, MsgIcon::Question) != MsgResult::No;
}

long MessageBoxesShown() { return *g_boxesShown; }

int PumpMessages() { return CurrentBackend().PumpMessages(); }

// A busy-wait on the program's clock, as the animations expect: nothing is
// dispatched meanwhile, so the picture drawn so far is shown first. On a
// virtual clock the time simply passes.
void Delay(unsigned milliseconds) {
  CurrentBackend().ShowDrawing();
  if (VirtualClock()) {
    PassClock(milliseconds);
    return;
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end) {
  }
}

void Beep() {
  std::fputc(7, stdout);
  std::fflush(stdout);
  CurrentBackend().Beep();
}

BusyScope::BusyScope() : outer_(g_busy == 0) {
  if (outer_) {
    // Left alone by inner scopes; otherwise entering one would lose a stop already asked for.
    g_abortRequest = 0;
    ++*g_busyRun;
  }
  g_busy = 1;
}

BusyScope::~BusyScope() {
  if (!outer_) return;
  g_busy = 0;
  g_abortRequest = 0;
}

bool SayOnce::First() {
  if (!g_busy) return true;
  // Runs are numbered from 1 and run_ starts at 0, so the first question in a run is not mistaken
  // for a repeat.
  if (run_ == *g_busyRun) return false;
  run_ = *g_busyRun;
  return true;
}

void SayUserAbort() {
  if (g_userAbortSaid->First()) ShowMessage("User abort");
}

bool StopRequested() {
  if (!g_abortRequest && PumpMessages() == 0) g_abortRequest = 1;
  return g_abortRequest != 0;
}

bool HasPath(const std::string& name) { return name.find_first_of(fs::kDirSeparators) != std::string::npos; }

}  // namespace vx
