/*
 * Hands the body-lines command its line colour, output directory, keep list and line-picking
 * callback, then runs it.
 */
#include "shell/body_lines_commands.h"

#include "shell/main_wnd.h"
#include "display/pickers.h"

namespace vx {

void CMainWnd::OnBodyLines() {
  ObjectCommandContext context = ObjectContext();
  BodyLinesHost host{context};
  host.lineColor = CurrentLineColor();
  host.outputDir = settings_.dirs.current.output;
  host.keepList = &keepList_;
  host.dialog = [this] {
    std::string code = records_.requestName;
    // The picker works on a copy, so a negative result leaves requestName as it was.
    if (PickLine(&data_.parts[0], &code, 0, 0, 0, 0, this) < 0) return false;
    records_.requestName = code;
    SetBodyLinesRequest(records_, stations_);
    return true;
  };
  BodyLines(host);
}

}  // namespace vx
