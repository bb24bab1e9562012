#pragma once
// Folded panels of a mesh: rows of nodes, one per station, that do not keep
// to one outline from station to station make panels that turn over against
// their neighbours along the mesh.
#include <span>

#include "model/points.h"

namespace vx {

// Three successive rows of one node count: the first node index j at which
// the panel between rows a and b and the panel between rows b and c, both
// between nodes j and j + 1, face against each other (their normals, taken
// across the panels' diagonals, make more than a right angle); -1 when none
// does. A row shrunk to a point within `tolerance` (a pointed nose or tail,
// whose panels are a cap that may meet the side at any angle) gives -1, and
// a panel shrunk to a line (its diagonals' cross product not above the
// square of `tolerance`) has no normal and is passed over. Rows of differing
// counts, or of fewer than 2 nodes, give -1.
int FoldedPanel(std::span<const Point3> a, std::span<const Point3> b, std::span<const Point3> c, double tolerance);

}  // namespace vx
