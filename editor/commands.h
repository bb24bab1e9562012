#pragma once
// The commands that open the line editor; the main window's command table
// maps their ids to these functions.
#include "display/command_context.h"

namespace vx {

void EditBodyLinesCommand(CommandContext& context);  // Edit > Body lines
void EditWingLinesCommand(CommandContext& context);  // Edit > Wing lines
void EditFilletCommand(CommandContext& context);     // Edit > Fillet
// Object > Wing root fillet, its dialog's "Create/Edit fillet control
// lines" opening the editor.
void WingRootFilletWithEditorCommand(CommandContext& context);
// After Edit > New body and Edit > New wing have made the body or wing.
void EditNewBody(CommandContext& context);
void EditNewWing(CommandContext& context);

}  // namespace vx
