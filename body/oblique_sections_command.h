#pragma once
// The dialog steps of Object > Oblique section and of the forced nodes of
// Panelled normal, open for the tests that run them with scripted answers;
// the commands themselves are body/commands.h.
#include "body/oblique_sections.h"
#include "geometry/forcenod.h"

namespace vx {

class Window;

// Runs OBLIQUE on the plane's anchor (its FS from Constants[3]) and the
// angle the plane shows for the remembered type; on OK stores the choices
// and the anchor. False when cancelled, nothing changed.
bool AskObliqueSection(CommandContext& context, ObliqueChoices& choices);

// Runs FORCENOD (the fields start empty); on OK reads the rows into `rows`.
// False when cancelled, the rows unchanged.
bool AskForcedNodes(Window* owner, ForcedNodeRows& rows);

}  // namespace vx
