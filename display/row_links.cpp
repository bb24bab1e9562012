/*
 * Joins each row of points to the one before it, using a single remembered row that lives in
 * module state between calls. Rows of one chain must therefore arrive in order, without another
 * chain in between.
 */
#include "display/row_links.h"

#include <algorithm>
#include <vector>

#include "display/view.h"
#include "platform/dc.h"
#include "platform/module_state.h"

namespace vx {
namespace {

struct RememberedRow {
  std::vector<Point3> points;
  bool held = false;
};
ModuleState<RememberedRow> g_previous;
RememberedRow& Previous() {
  return *g_previous;
}

}  // namespace

bool RowLinksPending() { return Previous().held; }

int ShowRowLinks(DeviceContext& dc, std::span<const Point3> points, int row, int rows) {
  RememberedRow& prev = Previous();
  if (row == 0 || !prev.held) {
    if (row == 0) {
      prev.points.assign(points.begin(), points.end());
      prev.held = true;
      return 1;
    }
    // A later row with nothing remembered starts the chain again.
    prev.points.assign(points.begin(), points.end());
    // A last row has no successor, so row 4 of 5 arriving first is not held.
    prev.held = row != rows - 1;
    return 1;
  }
  const Pen old = dc.SelectPen(Pen{View().lineColors[5], PenStyle::Solid, 1});
  // Keeps both indexes in range: 5 points against 8 gives 5 lines.
  const size_t n = std::min(points.size(), prev.points.size());
  for (size_t i = 0; i < n; ++i) {
    dc.MoveTo(WorldToPlotX(prev.points[i].x), WorldToPlotY(prev.points[i].y));
    dc.LineTo(WorldToPlotX(points[i].x), WorldToPlotY(points[i].y));
  }
  dc.SelectPen(old);
  int result = 1;
  if (row == rows - 1) {
    // Drops the points and the held flag together.
    prev = {};
  } else if (prev.points.size() == points.size()) {
    prev.points.assign(points.begin(), points.end());
  } else {
    prev = {};
    result = -1;
  }
  return result;
}

}  // namespace vx
