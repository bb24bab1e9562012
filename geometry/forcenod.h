#pragma once
// Forced panel nodes of a panelled section: the rows in which the user
// splits one side of the section into up to five stretches, each ending at a
// given (BL, WL) point with its own panel count (asked for by the command
// that sets OutputOptions[33], through its dialog FORCENOD), and the record
// they make; the default one-stretch record; a two-stretch record through
// one point; and the snapping of a point onto the current section.
#include <array>
#include <functional>
#include <span>

#include "geometry/frames.h"
#include "geometry/nodes.h"

namespace vx {

inline constexpr int ForcedRows = 5;

// The rows as the user gave them, kept from one run to the next so that a
// replayed request uses the values entered last.
struct ForcedNodeRows {
  std::array<int, ForcedRows> panels{-1, -1, -1, -1, -1};  // -1: an empty row
  std::array<Point2, ForcedRows> endpoints{};              // (BL, WL); NoVal: none
  int rowCount = 0;
  ForcedNodeRows();
};
ForcedNodeRows& KeptForcedNodeRows();

// Asks the user for the rows of one side: fills `rows` on OK and leaves
// them as they were on Cancel; false when cancelled.
using ForcedNodesAsk = std::function<bool(ForcedNodeRows& rows)>;

// The forced nodes of one side from the kept rows (KeptForcedNodeRows),
// after `ask` has filled them; an empty `ask` takes them as they stand. The
// endpoints are snapped onto the current section within the tolerance, in
// the kept rows too. Returns the record's stretch count when at least two
// stretches were given, else 0 (Cancel too: the record changes only when
// rows were given).
int ForcedNodesFromRows(double tolerance, const SectionParts& parts, ForcedNodes& record,
                        const ForcedNodesAsk& ask);
// The same from the given rows (snapped in place) in place of the kept ones.
int ForcedNodesFromRows(double tolerance, const SectionParts& parts, ForcedNodes& record,
                        const ForcedNodesAsk& ask, ForcedNodeRows& rows);

// One stretch from the first to the last point of the list with the given
// panel count.
void DefaultForcedNodes(ForcedNodes& record, std::span<const Point3> list, int panels);
// Two stretches: from the list's first point to `point` (panels1) and on to
// its last point (panels2).
void SplitForcedNodes(ForcedNodes& record, std::span<const Point3> list, const Point3& point, int panels1,
                      int panels2);

// Most halving steps of SnapToSection.
inline constexpr int SnapSteps = 200;

// Moves the (BL, WL) point onto the current section: the buttline crossing at
// its WL and the waterline crossing at its BL are taken and the point moves
// halfway towards them until both lie within the tolerance. Returns 1 when it
// got there, 0 when the section is not found around the point (the point
// unchanged) or after SnapSteps steps (the point where the steps left it).
int SnapToSection(Point2& point, const SectionParts& parts, double tolerance);

}  // namespace vx
