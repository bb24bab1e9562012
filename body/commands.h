#pragma once
// The body commands, one module each beside its computation; the main
// window's command table maps their ids to these functions.
#include "display/command_context.h"

namespace vx {

void NormalSectionsCommand(CommandContext& context);  // Object > Normal section(s)
void BlWlCommand(CommandContext& context);            // Misc > Body info > BL/WL
void KFactorCommand(CommandContext& context);         // Misc > K Factor

}  // namespace vx
