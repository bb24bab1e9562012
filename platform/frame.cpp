#include "platform/frame.h"

#include <stdexcept>

#include "platform/backend.h"
#include "platform/messages.h"
#include "platform/resources.h"

namespace vx {

FrameWindow::FrameWindow() = default;

FrameWindow::~FrameWindow() {
  if (ViewWindow() == this) SetViewWindow(nullptr);
}

void FrameWindow::Create(const std::string& title, const std::string& menuName) {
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

bool FrameWindow::UserCommand(int id) {
  if (g_busy) return false;
  return SendCommand(id);
}

void FrameWindow::OnClose() {
  if (peer_) peer_->Destroy();
}

void FrameWindow::DispatchMouse(int kind, int keys, IPoint pt) {
  switch (kind) {
    case kMove: OnMouseMove(keys, pt); break;
    case kLDown: if (!g_busy) OnLButtonDown(keys, pt); break;
    case kLUp: OnLButtonUp(keys, pt); break;
    case kRDown: if (!g_busy) OnRButtonDown(keys, pt); break;
    case kRUp: OnRButtonUp(keys, pt); break;
    default: break;
  }
}

namespace {
FrameWindow* g_viewWindow = nullptr;
}

FrameWindow* ViewWindow() { return g_viewWindow; }
void SetViewWindow(FrameWindow* frame) { g_viewWindow = frame; }

}  // namespace vx
