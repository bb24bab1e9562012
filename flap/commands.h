#pragma once
// The flap commands of the main window, one module each beside its
// computation; the command table maps their ids to these functions.
#include "display/command_context.h"

namespace vx {

void FlapNoseOffsetsCommand(CommandContext& context);  // Misc > Wing info > Flap nose offsets
void FlapCommand(CommandContext& context);             // Object > Flap

}  // namespace vx
