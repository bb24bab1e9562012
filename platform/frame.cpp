/*
 * Carries input from a backend or a scripted run to a frame's handlers. The Input methods and
 * UserCommand apply the busy and blocked rules, then run the handler inside Guarded, which passes
 * an escaping exception to ReportHandlerError. Whether a frame is blocked depends on the shared
 * view window pointer and the owner links set in Create. A close that arrives during a computation
 * is stored in closePending_ and takes effect when RunPendingClose is called after g_busy has
 * cleared.
 */
#include "platform/frame.h"

#include <cstdio>
#include <stdexcept>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/resources.h"
#include "platform/script.h"

namespace vx {

FrameWindow::FrameWindow() = default;

FrameWindow::~FrameWindow() {
  // Owned frames go first: they may still hold the view window role.
  owned_.clear();
  // The view window pointer does not own its frame, so it must not outlive it.
  if (ViewWindow() == this) SetViewWindow(nullptr);
  KillVirtualTimers(this);
}

FrameWindow* FrameWindow::Adopt(std::unique_ptr<FrameWindow> owned) {
  // Sweeps before adding, so a new frame that has not been created yet is not freed at once.
  // IsCreated is tested first because Ui throws without a peer.
  std::erase_if(owned_, [](const std::unique_ptr<FrameWindow>& f) {
    return ViewWindow() != f.get() && (!f->IsCreated() || !f->Ui().IsOpen());
  });
  owned_.push_back(std::move(owned));
  return owned_.back().get();
}

// Climbs the owner links from the view window, so indirect ownership counts too: if A owns B, B
// owns C and C is the view, both A and B are blocked, but C is not.
bool FrameWindow::Blocked() const {
  const FrameWindow* view = ViewWindow();
  for (; view && view != this; view = view->OwnerFrame())
    if (view->OwnerFrame() == this) return true;
  return false;
}

void FrameWindow::Create(const std::string& title, const std::string& menuName, FrameWindow* owner) {
  owner_ = owner;
  peer_ = CurrentBackend().CreateFramePeer(*this);
  peer_->SetTitle(title);
  if (!menuName.empty()) peer_->SetMenu(menuName);
}

FramePeer& FrameWindow::Ui() const {
  if (!peer_) throw std::logic_error("Frame window used before Create()");
  return *peer_;
}

void FrameWindow::SetCommand(int id, Handler handler) { commands_[id] = std::move(handler); }

bool FrameWindow::HasCommand(int id) const { return commands_.count(id) != 0; }

bool FrameWindow::SendCommand(int id) {
  auto it = commands_.find(id);
  if (it == commands_.end()) return false;
  // Copy: a handler may replace its own table entry while it runs.
  Handler h = it->second;
  h();
  return true;
}

namespace {

std::string Describe(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

// Runs one piece of the person's input; an exception goes to the report.
template <class F>
void Guarded(const std::string& where, F&& f) {
  try {
    f();
  } catch (...) {
    ReportHandlerError(where, std::current_exception());
  }
}

}  // namespace

void ReportHandlerError(const std::string& where, std::exception_ptr error) {
  const std::string what = Describe(error);
  std::fprintf(stderr, "vantrose: error in the %s handler: %s\n", where.c_str(), what.c_str());
  std::fflush(stderr);
  if (Script::Get().Active()) {
    Script::Get().NoteFailure(what);
    return;
  }
  // This runs inside Guarded's catch block, so an exception from the message box would otherwise
  // escape to the input's caller.
  try {
    ShowMessage("Error in the " + where + " handler:\n" + what);
  } catch (...) {
    // Nothing more can be shown; stderr has it.
  }
}

// True means the handler was started, even if it threw, since Guarded absorbs the exception.
bool FrameWindow::UserCommand(int id) {
  if (g_busy || Blocked() || !HasCommand(id)) return false;
  if (peer_ && !peer_->IsMenuItemEnabled(id)) return false;
  Guarded("command " + std::to_string(id), [&] { SendCommand(id); });
  return true;
}

void FrameWindow::OnClose() {
  if (peer_) peer_->Destroy();
}

void FrameWindow::InputMouse(int kind, int keys, IPoint pt) {
  Guarded("mouse", [&] {
    switch (kind) {
      case kMove: OnMouseMove(keys, pt); break;
      case kLDown: if (!g_busy && !Blocked()) OnLButtonDown(keys, pt); break;
      case kLUp: OnLButtonUp(keys, pt); break;
      case kRDown: if (!g_busy && !Blocked()) OnRButtonDown(keys, pt); break;
      case kRUp: OnRButtonUp(keys, pt); break;
      default: break;
    }
  });
}

void FrameWindow::InputChar(int ch) {
  if (g_busy) {
    if (ch == 27) g_abortRequest = 1;
    return;
  }
  if (Blocked()) return;
  Guarded("key", [&] { OnChar(ch); });
}

void FrameWindow::InputTimer(int id) {
  Guarded("timer", [&] { OnTimer(id); });
}

void FrameWindow::InputClose() {
  if (g_busy) {
    g_abortRequest = 1;
    closePending_ = true;
    CurrentBackend().SetQuitRequested(true);
    return;
  }
  // Cleared before OnClose runs, so a RunPendingClose call made from within that handler does not
  // start a second close.
  closePending_ = false;
  if (Blocked()) {
    if (peer_ && peer_->IsOpen()) CurrentBackend().SetQuitRequested(false);
    return;
  }
  // The peer is read again after the handler, so OnClose may destroy the window but must not free
  // this frame.
  Guarded("close", [&] { OnClose(); });
  // The close was refused (Cancel on a question): the program goes on.
  if (peer_ && peer_->IsOpen()) CurrentBackend().SetQuitRequested(false);
}

bool FrameWindow::RunPendingClose() {
  if (!closePending_ || g_busy) return false;
  InputClose();
  return true;
}

void FrameWindow::InputSize(ISize client) {
  Guarded("resize", [&] { OnSize(client); });
}

namespace {
ModuleState<FrameWindow*> g_viewWindow;
}

FrameWindow* ViewWindow() { return *g_viewWindow; }
void SetViewWindow(FrameWindow* frame) { *g_viewWindow = frame; }

}  // namespace vx
