#pragma once
// The arithmetic of the editor's Display menu, kept apart from the window so
// that it can be checked on its own: the zoom-out and vertical stretch of the
// view, the radius-of-curvature plot of a line, and the lines the Hide lines
// dialog offers.
#include <string>
#include <utility>
#include <vector>

#include "display/view.h"
#include "model/body.h"
#include "model/points.h"

namespace vx {

// The view area twice as wide and twice as high about the same centre.
ViewBox MoozBox(const ViewBox& area);

// The home view with half the vertical extent of the current area about its
// middle; the x range stays that of the home view.
ViewBox StretchYBox(const ViewBox& area, const ViewBox& home);

// Turns the first n points of `pts` (their x given) into the radii plot of
// `line`: with h = (x of the last point - x of the first) / 25, the circle
// through three nearby points of the line (x - 0.1, x, x + 0.1; kept inside
// the line at its ends) gives the radius r, and y becomes sqrt(h / r), 0 for
// collinear points. `scaled` (a K line) multiplies the values by 5h first so
// that K factors between 0 and 1 plot on the scale of the stations.
void LineRadii(const Moldline& line, std::vector<Point2>& pts, int n, bool scaled);

// The lines Hide lines offers: every line with data except `selLine`, in
// index order, each with its name (a name equal to the one before it is not
// listed again) and its line index.
std::vector<std::pair<std::string, int>> HideLineEntries(const Body& body, int selLine);

}  // namespace vx
