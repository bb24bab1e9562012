// Edit > Body lines and Edit > Wing lines: open the line editor over the
// main window on the primary body or on the current wing. The editor is
// modeless: the command returns as soon as the line is selected, and the
// editor lives until its Done.
#include "editor/commands.h"
#include "editor/line_editor.h"
#include "platform/messages.h"

namespace vx {

void EditBodyLinesCommand(CommandContext& context) {
  DataSet& d = context.data;
  context.records.option(OptionSlot::ATypeBody) = context.records.option(OptionSlot::BTypeBody) = 0;
  if (d.BodyCount <= 0) {
    ShowMessage("No body data loaded");
    return;
  }
  OpenLineEditor(context, EditMode::Body, &d.parts[0]);
}

void EditWingLinesCommand(CommandContext& context) {
  if (context.data.wing.breakCount() < 2) {
    ShowMessage("No wing data loaded");
    return;
  }
  OpenLineEditor(context, EditMode::Wing, nullptr);
}

void EditNewBody(CommandContext& context) {
  if (context.data.BodyCount > 0) OpenLineEditor(context, EditMode::Body, &context.data.parts[0]);
}

void EditNewWing(CommandContext& context) {
  if (context.data.wing.breakCount() >= 2) OpenLineEditor(context, EditMode::Wing, nullptr);
}

}  // namespace vx
