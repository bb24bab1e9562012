#pragma once
// The body commands, one module each beside its computation; the main
// window's command table maps their ids to these functions.
#include "display/command_context.h"

namespace vx {

void NormalSectionsCommand(CommandContext& context);  // Object > Normal section(s)
void SectionDataCommand(CommandContext& context);          // Misc > Body info > Section data
void SurfVolCommand(CommandContext& context);              // Misc > Body info > Surf/vol
void HydrostaticsCommand(CommandContext& context);         // Misc > Body info > Hydrostatics
void AreaDistRevolutionCommand(CommandContext& context);   // Misc > Body info > Area distribution > Body of revolution
void AreaDistBelowWLCommand(CommandContext& context);      // Misc > Body info > Area distribution > Below waterline

}  // namespace vx
