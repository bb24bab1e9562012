#pragma once
// A frame window opened over the main window (the line editor, the flap
// designer): it has its own menu, toolbar, status bar, picture store and
// input handlers, and while it is open it is the view window, so that the
// drawing routines draw into it and it owns the dialogs and message boxes.
// Its owner takes no input meanwhile (FrameWindow::Blocked). Closing it
// hands the view window back to the owner, activates the owner and lets
// the caller redraw the owner's picture.
#include <functional>
#include <string>
#include <vector>

#include "platform/frame.h"

namespace vx {

struct OwnedFrameLook {
  std::string title;
  std::string menu;     // menu resource
  std::string toolbar;  // toolbar resource; empty: none
  // Toolbar buttons shown disabled from the start.
  std::vector<int> disabledButtons;
  bool toolbarShown = true;
  bool statusShown = true;
  // Status bar panes by their right edges (-1 runs to the edge).
  std::vector<int> statusPanes{-1};
};

class OwnedFrame : public FrameWindow {
 public:
  // Creates the live window owned by `owner` with the look, shows it
  // maximised and makes it the view window (the mapping is read from its
  // client area).
  void OpenOver(FrameWindow& owner, const OwnedFrameLook& look);
  bool IsOpenFrame() const { return IsCreated() && Ui().IsOpen(); }
  // Destroys the live window and hands the view window back to the owner,
  // which is activated; `redrawOwner` then runs (the owner's replay).
  void CloseFrame(const std::function<void()>& redrawOwner);
  // Toolbar buttons of commands without a handler show disabled, as their
  // menu items do; `alsoDisabled` stay disabled whatever their handler.
  void EnableButtonsByCommands(const std::vector<int>& slots, const std::vector<int>& alsoDisabled);
};

}  // namespace vx
