/*
 * Turns rows of stretch ends and panel counts into a ForcedNodes record, and builds the plain one-
 * and two-stretch records from a point list. Rows pass from the ask callback through SnapToSection
 * into the record, where points[0] is the start and each later point is a joint between two
 * stretches. The kept rows are shared module state, so endpoints snapped in one run are the
 * starting values of the next.
 */
#include "geometry/forcenod.h"

#include <algorithm>
#include <cmath>

#include "geometry/crossing.h"
#include "platform/module_state.h"

namespace vx {

ForcedNodeRows::ForcedNodeRows() { endpoints.fill(Point2{NoVal, NoVal}); }

namespace {
ModuleState<ForcedNodeRows> g_keptForcedNodeRows;
}  // namespace

ForcedNodeRows& KeptForcedNodeRows() {
  return *g_keptForcedNodeRows;
}

int ForcedNodesFromRows(double tolerance, const SectionParts& parts, ForcedNodes& record,
                        const ForcedNodesAsk& ask) {
  return ForcedNodesFromRows(tolerance, parts, record, ask, KeptForcedNodeRows());
}

int ForcedNodesFromRows(double tolerance, const SectionParts& parts, ForcedNodes& record,
                        const ForcedNodesAsk& ask, ForcedNodeRows& rows) {
  if (ask && !ask(rows)) return 0;
  if (rows.rowCount <= 0) return 0;
  const Point2 start = record.points.empty() ? Point2{} : record.points[0];
  record.count = 1;
  record.points.assign(1, start);
  record.panels[0] = std::max(rows.panels[0], 1);
  // Row i - 1 supplies the point where stretch i begins, so the last row's own endpoint is not
  // read: three rows give three panel counts but two snapped points.
  for (int i = 1; i < rows.rowCount && i < ForcedRows; ++i) {
    ++record.count;
    record.panels[static_cast<size_t>(i)] = std::max(rows.panels[static_cast<size_t>(i)], 1);
    Point2& end = rows.endpoints[static_cast<size_t>(i - 1)];
    SnapToSection(end, parts, tolerance);
    record.points.push_back(end);
  }
  return record.count > 1 ? record.count : 0;
}

void DefaultForcedNodes(ForcedNodes& record, std::span<const Point3> list, int panels) {
  record.count = 1;
  record.points.assign(1, list.empty() ? Point2{} : Point2{list[0].y, list[0].z});
  record.panels.fill(0);
  record.panels[0] = panels;
  record.nodeIndex.fill(0);
  record.nodeIndex[1] = list.empty() ? 0 : static_cast<int>(list.size()) - 1;
}

void SplitForcedNodes(ForcedNodes& record, std::span<const Point3> list, const Point3& point, int panels1,
                      int panels2) {
  DefaultForcedNodes(record, list, panels1);
  record.count = 2;
  record.points.push_back({point.y, point.z});
  record.panels[1] = panels2;
  // DefaultForcedNodes put the last index here; it moves to slot 2, and no index is looked up for
  // the split point.
  record.nodeIndex[1] = 0;
  record.nodeIndex[2] = list.empty() ? 0 : static_cast<int>(list.size()) - 1;
}

int SnapToSection(Point2& point, const SectionParts& parts, double tolerance) {
  for (int step = 0; step < SnapSteps; ++step) {
    CrossingQuery q;
    q.refBL = point.x;
    q.refWL = point.y;
    q.mode = 6;
    double bl = SectionCrossing(parts, point.y, CrossAtWL, q);
    q.mode = 4;
    double wl = SectionCrossing(parts, point.x, CrossAtBL, q);
    if (bl == NoHit && wl == NoHit) return 0;
    // Where only one crossing exists the point moves in that direction only.
    if (bl == NoHit) bl = point.x;
    if (wl == NoHit) wl = point.y;
    // Tested before the move, so the point ends near the section, not exactly on it. With a single
    // fixed crossing 8 away and a tolerance of 0.01, ten halvings leave 0.0078 and the eleventh
    // pass returns 1.
    if (std::abs(bl - point.x) < tolerance && std::abs(wl - point.y) < tolerance) return 1;
    point.x = (point.x + bl) * 0.5;
    point.y = (point.y + wl) * 0.5;
  }
  return 0;
}

}  // namespace vx
