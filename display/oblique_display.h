#pragma once
// The oblique-section display: the cut of the loaded body by a canted plane
// (or the curved surface), computed by GetObSec and drawn either turned by
// the view matrix in the 3D view, or flat in the output plane the user
// chose for 2D output (OutputOptions[23] with [54] front, [55] side, [56]
// top or [48] the plane's own axes), where the view becomes the flat plot.
#include <array>
#include <span>

#include "geometry/plane_spec.h"
#include "model/dataset.h"
#include "model/points.h"
#include "model/records.h"

namespace vx {

// The box {largest y, smallest y, smallest x, largest x} enclosing the x and
// y of both lists (the first `count` points of each).
void BoundBoxPair(std::array<double, 4>& box, std::span<const Point3> first, std::span<const Point3> second,
                  int count);

// The reference point of the flat display: the first port point when the
// plane's first cant (about y) is 0 and the second (about z) is given, or
// the first is not given and the second is not 0; else the first starboard
// point.
bool ObliqueDisplayFromPort(const PlaneSpec& plane);

// Computes the oblique section of the loaded parts in `plane` and draws its
// starboard and then its port side in `lineColor` (a pen-table index), on
// the view window or, with OutputOptions[102], on the Print screen page.
// Fits the view when a refit is due, unless `keepArea` (a replay that must
// keep the view area as it is). Returns the point count of a side, 0 when
// nothing was drawn (GetObSec shows why).
int ShowOblique(DataSet& set, Records& records, const PlaneSpec& plane, int lineColor, bool keepArea = false);

}  // namespace vx
