#pragma once
// The wing commands, one module each beside its computation; the main
// window's command table maps their ids to these functions.
#include <functional>
#include <string>

#include "display/command_context.h"
#include "model/body.h"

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
void WingSectionDataCommand(CommandContext& context);   // Misc > Wing info > Section data
void WingPointCommand(CommandContext& context);         // Misc > Wing info > WLs/slopes
void TanksCommand(CommandContext& context);             // Misc > Wing info > Tanks
void WingWingIntCommand(CommandContext& context);       // Object > Wing/wing intersection
// Opens the line editor on fillet control lines read from (or saved to)
// `wrf`; it returns once the editor is open, and the editor lives until its
// Done.
using FilletLineEditor = std::function<void(CommandContext& context, Body& lines, const std::string& wrf)>;
// Object > Wing root fillet with the FILLET dialog's "Create/Edit fillet
// control lines" opening the editor through `editLines` (the button is
// disabled without it). The dialog takes no input while the editor is open.
void WingRootFilletCommand(CommandContext& context, const FilletLineEditor& editLines);
// The .WRF path the FILLET dialog and Edit > Fillet remember for the run.
std::string& RememberedFilletName();

}  // namespace vx
