#pragma once
// The flap commands of the main window, one module each beside its
// computation; the command table maps their ids to these functions.
#include <string>

#include "display/command_context.h"

namespace vx {

void FlapNoseOffsetsCommand(CommandContext& context);  // Misc > Wing info > Flap nose offsets
void FlapCommand(CommandContext& context);             // Object > Flap

// The travel file named by the build file loaded last (empty when it names
// none): each flap designer opened takes it as its travel file name.
void SetBuildTravelName(const std::string& name);
const std::string& BuildTravelName();

}  // namespace vx
