#pragma once
// Folded rows of a mesh: rows of nodes, one per station, whose nodes do not
// keep to one way round the outline from station to station. A row that
// turns back against the row before it (a stretch of it running the other
// way to the same stretch of that row) makes the panels between them cross
// over. A sharp angle between panels is no fold: a ridge or a cone's rim
// keeps its rows' order.
#include <span>
#include <vector>

#include "model/points.h"

namespace vx {

// Whether row k of a mesh's rows (in order along the mesh) folds against
// row k - 1: the first node index j at which the two rows' stretches from
// node j to node j + 1 run opposite ways (each goes back along the other by
// more than `tolerance`); -1 when none do, and for the first row.
// A stretch not longer than `tolerance` (a row shrunk to a point, a pointed
// nose or tail, or nodes that meet) has no direction and is passed over, so
// that the row beside a pointed end is judged against the next one; rows of
// differing node counts are not compared.
int FoldedRow(std::span<const std::vector<Point3>> rows, size_t k, double tolerance);

}  // namespace vx
