#pragma once
// The panel-code input in one step from the loaded data: the wing's patches
// (the wing region mesh when the wing meets the body, else the rib patches
// between the span limits), the body's patches (the wing-root mesh when the
// wing meets it, else the cross-sections as one patch "BODY"), assembled
// into an input file (mesh/assemble.h). The wing region and wing-root
// meshes hand their patches over in memory; the rib and section writers
// write a temporary patch file that is read back.
#include <string>

#include "display/command_context.h"
#include "mesh/assemble.h"
#include "wingshape/wing_prompts.h"

namespace vx {

// The body mesh without a wing aims at about this many panels.
inline constexpr double AutoBodyPanels = 2000.0;

// The girth panels and station intervals of a body meshed alone: for a body
// of length `length` whose section box (WL max, WL min, BL min, BL max)
// gives D = 0.8 x (half the BL range + the WL range), r = length / D (5 when
// D is 0), round(sqrt(2000 / (r / 2))) girth panels and round(2000 / that)
// intervals, both rounded half away from zero.
struct BodyPanelCounts {
  int girth = 0;
  int intervals = 0;
};
BodyPanelCounts AutoBodyCounts(double length, const std::array<double, 4>& box);

// Builds the patches and writes `inputPath`. `stored` holds the run values
// of the assembly dialog: without a wing its CBAR, SREF, SSPAN and moment
// reference are written. With a wing its geometry gives them and also
// replaces the C of G. Shows "No body or wing data" (nothing loaded) or
// "Created %s from %d patch%s"; the request records are reset on the way
// out and the temporary files removed. Returns the patch count written.
int AutoAssemble(CommandContext& context, const WingPrompts& prompts, const std::string& inputPath,
                 const InputFileRun& stored);

}  // namespace vx
