/*
 * Two main window handlers: one packs window state into a host for PatternCommand, the other takes
 * a line code from the picker or a replay and has its radii drawn.
 */
#include "shell/pattern_commands.h"

#include "display/draw.h"
#include "display/line_displays.h"
#include "geometry/moldline.h"
#include "platform/messages.h"
#include "platform/prompts.h"
#include "shell/main_wnd.h"
#include "display/pickers.h"

namespace vx {

void CMainWnd::OnPattern() {
  ObjectCommandContext context = ObjectContext();
  PatternHost host{context};
  host.lineColor = CurrentLineColor();
  host.outputDir = settings_.dirs.current.output;
  host.keepList = &keepList_;
  host.askStrip = [](int* number) { return GetInt(number, "Strip number") != 0; };
  PatternCommand(host);
}

void CMainWnd::OnRadii() {
  if (data_.BodyCount <= 0) {
    ShowMessage("No body in use");
    return;
  }
  // The line-code buffer is the request name, as Object > Body lines keeps it.
  bool chosen = displayList_.replaying != 0;
  if (!chosen) {
    // The picker edits a copy, so a negative result leaves the stored request name unchanged.
    std::string code = records_.requestName;
    if (PickLine(&data_.parts[0], &code, 0, 0, 0, 0, this) >= 0) {
      records_.requestName = code;
      records_.request(RequestSlot::Screen) = 1;
      chosen = true;
    }
  }
  // A replayed name skips the picker, so it is checked here too; at -1 nothing is drawn.
  std::string name = records_.requestName;
  if (chosen && LineIndex(name) != -1) {
    DisplayDC display(records_.option(OptionSlot::PrinterPage));
    if (DeviceContext* dc = display.Get()) ShowRadii(data_.parts[0], records_, records_.requestName, *dc);
  }
  // Also reached after a failed pick or an unknown line; only the no-body return skips it.
  ResetRequest();
}

}  // namespace vx
