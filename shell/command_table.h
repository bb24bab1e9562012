#pragma once
// The command table of the main window: every command of the menu IDR_LOFT
// (103 ids; Wing/body wake sits in two submenus with one id) with its menu
// path and what runs it: a command module's function over the command
// context, or, for the window's own commands (File, Display, Settings, Keep,
// Plot, ...), a member of the main window. A command not built yet has
// neither: the window registers no handler for it, so its menu item and
// toolbar button show disabled.
#include <cstddef>
#include <span>

#include "display/command_context.h"

namespace vx {

class CMainWnd;

// What runs a command: a command module's function or a window member;
// null when the command is not built.
struct CommandHandler {
  void (CMainWnd::*member)() = nullptr;
  CommandFunction function = nullptr;

  constexpr CommandHandler(std::nullptr_t = nullptr) {}
  constexpr CommandHandler(void (CMainWnd::*m)()) : member(m) {}
  constexpr CommandHandler(CommandFunction f) : function(f) {}
  friend constexpr bool operator==(const CommandHandler& h, std::nullptr_t) {
    return h.member == nullptr && h.function == nullptr;
  }
};

struct MainCommand {
  int id;
  const char* path;  // menu path, "File > Exit"
  CommandHandler handler;
};

std::span<const MainCommand> MainCommands();
// The entry of `id`, nullptr when the id is not a main-window command.
const MainCommand* FindMainCommand(int id);

// The toolbar: 37 slots of command ids, 0 for a separator (32 buttons in six
// groups), and the tool tip of each button (nullptr for any other id).
std::span<const int> ToolbarSlots();
const char* ToolTipText(int id);

}  // namespace vx
