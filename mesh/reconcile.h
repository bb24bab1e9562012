#pragma once
// Reconcile neighbouring patches: one side of a patch is made to fit a side
// of its neighbour. The patch loses its edge row, and a two-section patch
// "ADJUSTMENT BAND" runs from the neighbour's edge to the patch's new edge,
// both brought to one point count by MatchEdgePoints.
//
// Sides are the edges of mesh/patch_ops.h. The side of the patch to adjust
// is walked round the patch (PatchEdge); the neighbour's side the other way,
// so that both run the same way along a shared edge.
#include <string>
#include <vector>

#include "formats/patch_file.h"

namespace vx {

// The first patches of the two files (each read with the extension PCH)
// are used. Returns 1 with `result` holding the adjusted patch (the name
// and flags of the patch it came from) and "ADJUSTMENT BAND" (the same
// flags); 0 after a message, `result` empty: "Invalid edge number" for a
// side outside 1 to 4, "Patch file invalid or not found: NAME" when a file gives
// no patch, and a refusal when the side to adjust has no row inside it
// (side 1 or 3 of a one-section patch, 2 or 4 of one point per section) or
// an edge holds fewer than two points; 0 with nothing said when Esc, or the
// application quitting, stopped the reading of the files.
int ReconcilePatches(const std::string& fileToAdjust, int side, const std::string& neighbourFile, int neighbourSide,
                     std::vector<Patch>& result);

}  // namespace vx
