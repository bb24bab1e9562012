#pragma once
// The body commands, one module each beside its computation; the main
// window's command table maps their ids to these functions.
#include "display/command_context.h"

namespace vx {

void BodyDimensionsCommand(CommandContext& context);  // Edit > Body dimensions
void BodyLinesCommand(CommandContext& context);       // Object > Body lines
void FramesCommand(CommandContext& context);          // Object > Frames
void NormalSectionsCommand(CommandContext& context);  // Object > Normal section(s)
void ContoursCommand(CommandContext& context);        // Object > Contours
void PatternCommand(CommandContext& context);         // Object > Pattern
void RadiiCommand(CommandContext& context);           // Object > Radii
void BlWlCommand(CommandContext& context);            // Misc > Body info > BL/WL
void KFactorCommand(CommandContext& context);         // Misc > K Factor
void ObliqueSectionCommand(CommandContext& context);   // Object > Oblique section
void PanelledObliqueCommand(CommandContext& context);  // Object > Panelled oblique
void PanelledNormalCommand(CommandContext& context);   // Object > Panelled normal
void BodyEndsCommand(CommandContext& context);             // Misc > Body info > Ends
void SectionDataCommand(CommandContext& context);          // Misc > Body info > Section data
void SurfVolCommand(CommandContext& context);              // Misc > Body info > Surf/vol
void HydrostaticsCommand(CommandContext& context);         // Misc > Body info > Hydrostatics
void AreaDistRevolutionCommand(CommandContext& context);   // Misc > Body info > Area distribution > Body of revolution
void AreaDistBelowWLCommand(CommandContext& context);      // Misc > Body info > Area distribution > Below waterline
void WaterplaneCommand(CommandContext& context);          // Object > Waterplane
void BodyBodyIntCommand(CommandContext& context);         // Object > Intersection > With second body

}  // namespace vx
