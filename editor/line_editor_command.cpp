// Edit > Body lines, Edit > Wing lines and Edit > Fillet: open the line
// editor over the main window on the primary body, the current wing or the
// control lines of a wing-root fillet; Object > Wing root fillet opens it
// from its dialog. The editor is modeless: the command returns as soon as
// the line is selected, and the editor lives until its Done.
#include "editor/commands.h"
#include "editor/line_editor.h"
#include "formats/lft_file.h"
#include "platform/file_dialogs.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "wing/commands.h"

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

namespace {

ModuleState<Body> g_filletLines;
// The control lines Edit > Fillet edits; they live for the run, so the
// editor never works on lines freed under it.
Body& FilletLines() {
  return *g_filletLines;
}

}  // namespace

void EditFilletCommand(CommandContext& context) {
  std::string path = RememberedFilletName();
  std::string ext = "WRF";
  if (!GetFileName(&path, "Wing root fillet files (*.wrf)|*.wrf|All files (*.*)|*.*||", &ext, 1)) return;
  RememberedFilletName() = path;
  Body& lines = FilletLines();
  lines = Body{};
  if (ReadLft(path, lines, context.dirs) <= 0) {
    lines = Body{};
    ShowMessage("Unable to read WRF file");
    return;
  }
  OpenLineEditor(context, EditMode::Fillet, &lines, path);
}

void WingRootFilletWithEditorCommand(CommandContext& context) {
  WingRootFilletCommand(context, [](CommandContext& c, Body& lines, const std::string& wrf) {
    OpenLineEditor(c, EditMode::Fillet, &lines, wrf);
  });
}

void EditNewBody(CommandContext& context) {
  if (context.data.BodyCount > 0) OpenLineEditor(context, EditMode::Body, &context.data.parts[0]);
}

void EditNewWing(CommandContext& context) {
  if (context.data.wing.breakCount() >= 2) OpenLineEditor(context, EditMode::Wing, nullptr);
}

}  // namespace vx
