/*
 * Opens a frame over its owner, closes it again and sets its toolbar buttons, passing the view
 * window across in both directions.
 */
#include "display/owned_frame.h"

#include <algorithm>

#include "display/view.h"

namespace vx {

void OwnedFrame::OpenOver(FrameWindow& owner, const OwnedFrameLook& look) {
  Create(look.title, look.menu, &owner);
  if (!look.toolbar.empty()) Ui().SetToolbar(look.toolbar);
  for (int id : look.disabledButtons) Ui().EnableButton(id, false);
  Ui().ShowBars(look.toolbarShown, look.statusShown);
  Ui().SetStatusPanes(look.statusPanes);
  Ui().Show(true);
  // From here on drawing goes to this frame and it owns the dialogs.
  SetViewWindow(this);
  // Comes last because the bars shown above take part of the client area.
  ReadClientRect();
}

void OwnedFrame::CloseFrame(const std::function<void()>& redrawOwner) {
  FrameWindow* owner = OwnerFrame();
  Ui().ClipCursor(nullptr);
  // A view window that has since moved to another frame is left alone.
  if (ViewWindow() == this) SetViewWindow(owner);
  if (Ui().IsOpen()) Ui().Destroy();
  if (owner && owner->IsCreated()) {
    owner->Ui().Activate();
    ReadClientRect();
    SetBarBands();
  }
  // Runs after the owner's client area is read again, so the redraw uses that size.
  if (redrawOwner) redrawOwner();
}

void OwnedFrame::EnableButtonsByCommands(const std::vector<int>& slots, const std::vector<int>& alsoDisabled) {
  for (int id : slots) {
    if (id == 0) continue;
    const bool off = std::find(alsoDisabled.begin(), alsoDisabled.end(), id) != alsoDisabled.end();
    Ui().EnableButton(id, HasCommand(id) && !off);
  }
}

}  // namespace vx
