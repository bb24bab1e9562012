#pragma once
// Object > Contours, the command: the dialog CONTOURS (the contour kind,
// starboard or port buttlines, top or bottom waterlines, and the spacing),
// the choices remembered between runs and the run through the
// object-command frame. The command table's function is ContoursCommand
// (body/commands.h); the contours are computed by body/contours.h.
#include "display/command_context.h"
#include "display/object_command.h"

namespace vx {

// Control ids of CONTOURS.
namespace ContoursCtl {
enum : int { StarboardBL = 101, PortBL = 102, TopWL = 103, BottomWL = 104, Spacing = 105 };
}

// What the command remembers between runs (not saved in vx.ini): the
// contour kind (ContourKind) and the spacing, 0 until the first run takes
// Step for it.
struct ContourChoices {
  int kind = 0;
  double spacing = 0.0;
};
ContourChoices& ContourState();

// ContoursCommand, telling which routine of the frame ran.
ObjectOutcome RunContoursCommand(CommandContext& context);

}  // namespace vx
