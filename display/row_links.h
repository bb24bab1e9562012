#pragma once
// The lengthwise lines between successive rows of points (sections drawn
// one after another): each point is joined to the point of the same index
// in the row before.
#include <span>

#include "model/points.h"

namespace vx {

class DeviceContext;

// The points come turned by the view (as ShowLine3 takes them): their x and
// y are drawn. Row 0 is remembered and nothing is drawn. A later row is
// joined point by point to the remembered one (as many points as both have)
// in colour 5 of the line colours, then remembered in its place; the last
// row (rows - 1) forgets it. Returns 1, or -1 when the point count changed
// from the row before: the common points are joined and the row is
// forgotten, so no lines are drawn across rows of different size.
int ShowRowLinks(DeviceContext& dc, std::span<const Point3> points, int row, int rows);

// True while a row is remembered (tests).
bool RowLinksPending();

}  // namespace vx
