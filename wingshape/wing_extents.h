#pragma once
// The bounding box of the current wing, kept in the model extents of the
// numeric settings: loading a wing, Settings > Range reset, the wing lines
// and the wing meshes read it from there.
#include <array>

#include "model/records.h"
#include "model/wing.h"

namespace vx {

// Sets the BL and WL extents [44], [45], [48], [49] from the breaks' axis
// points. With no body loaded the FS extent [46], [47] becomes the span of
// the leading and trailing edges, and Start and Stop the span range (the
// WL range for a wing whose span runs along z, else the BL range); with a
// body loaded they stay the body's. `out6`, when given, receives the six
// extents as they now stand: FS min, FS max, BL min, BL max, WL min, WL
// max. Returns 0 with no breaks (nothing changed), else 1.
int WingExtents(const Wing& wing, Records& records, bool bodyLoaded,
                std::array<double, 6>* out6 = nullptr);

}  // namespace vx
