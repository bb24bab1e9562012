#pragma once
// Bridge between patches: a new patch that fills the gap between an edge
// of one patch and an edge of another. Each bridge row follows the spline
// through the row of the first patch that ends at its edge and the row of
// the second that starts at its edge, so that the bridge continues both
// smoothly. Edges are numbered as in mesh/patch_ops.h; both are taken in
// their own index order, so the user picks edges whose points run the same
// way.
#include <string>

#include "formats/patch_file.h"

namespace vx {

// The first patch of each file (read with the extension PCH) is used. The
// bridge gets panels + 1 sections as long as the edges: section 0 is the
// edge of patch 1, section `panels` lies on the edge of patch 2. Returns 1
// with `bridge` built; 0 after a message: "Invalid patch file NAME", "Invalid
// edge number", "Invalid number of panels", "Edge point counts do not
// match", or why a row of the bridge cannot be fitted (the edges touch
// there, or the spline fails).
int BridgePatches(const std::string& file1, const std::string& file2, int edge1, int edge2, int panels, Patch& bridge);

}  // namespace vx
