#pragma once
// The command table of the main window: every command of the menu IDR_LOFT
// (103 ids; Wing/body wake sits in two submenus with one id) with its menu
// path and the handler member that runs it. A command whose handler is not
// built yet has none: the window registers no handler for it, so its menu
// item and toolbar button show disabled.
#include <span>

namespace vx {

class CMainWnd;

struct MainCommand {
  int id;
  const char* path;  // menu path, "File > Exit"
  void (CMainWnd::*handler)();
};

std::span<const MainCommand> MainCommands();
// The entry of `id`, nullptr when the id is not a main-window command.
const MainCommand* FindMainCommand(int id);

// The toolbar: 37 slots of command ids, 0 for a separator (32 buttons in six
// groups), and the tool tip of each button (nullptr for any other id).
std::span<const int> ToolbarSlots();
const char* ToolTipText(int id);

}  // namespace vx
