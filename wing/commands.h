#pragma once
// The wing commands, one module each beside its computation; the main
// window's command table maps their ids to these functions.
#include "display/command_context.h"

namespace vx {

void WingGeometryCommand(CommandContext& context);  // Misc > Wing info > Geometry
void WingLinesPrimaryCommand(CommandContext& context);  // Object > Wing lines > Primary
void WingLinesAllCommand(CommandContext& context);      // Object > Wing lines > All
void FiledSectionCommand(CommandContext& context);      // Object > Filed section (.SD)
void WingDimensionsCommand(CommandContext& context);    // Edit > Wing dimensions
void SparCommand(CommandContext& context);              // Object > Spar
void WingBodyIntCommand(CommandContext& context);       // Object > Intersection > With wing
void WingRootFilletCommand(CommandContext& context);    // Object > Wing root fillet
void RibsCommand(CommandContext& context);              // Object > Rib(s)
void EditProfileCommand(CommandContext& context);       // Edit > Profile
void WingSectionDataCommand(CommandContext& context);       // Misc > Wing info > Section data
void WingPointCommand(CommandContext& context);         // Misc > Wing info > WLs/slopes
void TanksCommand(CommandContext& context);             // Misc > Wing info > Tanks

}  // namespace vx
