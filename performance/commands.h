#pragma once
// The performance commands; the main window's command table maps their ids
// to these functions.
#include "display/command_context.h"

namespace vx {

void PerformanceCommand(CommandContext& context);  // Misc > Performance

}  // namespace vx
