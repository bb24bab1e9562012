#pragma once
// Message boxes, the message pump and the small run-time helpers that every
// layer calls. They reach the user through the current platform backend, so
// computing code runs unchanged in tests (scripted answers) and in the program.
#include <string>

namespace vx {

// Message box with an OK button; returns the box's result (always IDOK here).
int ShowMessage(const std::string& text);
// OK/Cancel box: true unless Cancel was pressed.
bool AskOkCancel(const std::string& text);
// Yes/No box: true unless No was pressed.
bool AskYesNo(const std::string& text);
// Message box with a caption of its own and the given buttons/icon (a few
// callers set their own caption, e.g. "Hydrostatics").
enum class MsgButtons { Ok, OkCancel, YesNo };
enum class MsgIcon { None, Exclamation, Question };
enum class MsgResult { Ok, Cancel, Yes, No };
MsgResult MessageBoxEx(const std::string& text, const std::string& caption, MsgButtons buttons,
                       MsgIcon icon);

// The number of message boxes shown so far: a caller whose computation
// came back empty says why only when the computation has not said so itself.
long MessageBoxesShown();

// Dispatches every pending window message, then idles. 0 when the application
// is quitting, else 1.
int PumpMessages();
// Returns after that many milliseconds of wall-clock time; dispatches nothing.
void Delay(unsigned milliseconds);
// Rings the bell: BEL flushed to stdout plus the toolkit's beep.
void Beep();

// State of a long computation: busy while it runs, abort set by Esc while
// busy or when the application quits. Both start at 0.
extern int& g_busy;
extern int& g_abortRequest;

// A long computation's busy state for the life of the scope: it clears the
// abort request and sets busy, and on leaving (an exception included) clears
// both again, so the program is never left refusing input. While busy, menu
// and toolbar commands, mouse presses and keys other than Esc are refused;
// Esc sets the abort request, and so does closing the window. Scopes nest:
// only the outermost one clears the state.
class BusyScope {
 public:
  BusyScope();
  ~BusyScope();
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  bool outer_;
};

// For a message that would repeat at every step of a long computation:
// First() is true the first time it is asked within the run of the
// outermost BusyScope, and at every call outside one.
class SayOnce {
 public:
  bool First();

 private:
  long run_ = 0;
};

// Says "User abort" for a long computation that Esc or the application
// quitting stopped: once within the run of the outermost BusyScope, however
// many of its layers see the stop (a writer and the command around it).
void SayUserAbort();

// Between two steps of a long computation (inside a BusyScope): dispatches
// the waiting messages, Esc among them, and tells whether the computation is
// to stop before its next step: the abort request is set, or the application
// is quitting, which sets it. Pumps nothing once the request is set.
bool StopRequested();

// True when the name holds a directory part: a '/', or a '\\' or ':' of a
// name that comes from older data files (fs::DirPart and fs::NamePart split
// at the same characters).
bool HasPath(const std::string& name);

// The application title used as the caption of every message box.
void SetAppTitle(const std::string& title);
const std::string& AppTitle();

}  // namespace vx
