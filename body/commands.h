#pragma once
// The body commands, one module each beside its computation; the main
// window's command table maps their ids to these functions.
#include "display/command_context.h"

namespace vx {

void NormalSectionsCommand(CommandContext& context);  // Object > Normal section(s)
void ObliqueSectionCommand(CommandContext& context);   // Object > Oblique section
void PanelledObliqueCommand(CommandContext& context);  // Object > Panelled oblique
void PanelledNormalCommand(CommandContext& context);   // Object > Panelled normal

}  // namespace vx
