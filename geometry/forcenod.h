#pragma once
// Forced panel nodes of a panelled section: the dialog FORCENOD, in which the
// user splits one side of the section into up to five stretches, each ending
// at a given (BL, WL) point with its own panel count; the default one-stretch
// record; a two-stretch record through one point; and the snapping of a
// point onto the current section.
#include <array>
#include <span>

#include "geometry/frames.h"
#include "geometry/nodes.h"
#include "platform/dialog.h"

namespace vx {

inline constexpr int ForcedRows = 5;

// The dialog's values, kept from one run to the next so that a replayed
// request uses the values entered last.
struct ForcedNodeRows {
  std::array<int, ForcedRows> panels{-1, -1, -1, -1, -1};  // -1: an empty row
  std::array<Point2, ForcedRows> endpoints{};              // (BL, WL); NoVal: none
  int rowCount = 0;
  ForcedNodeRows();
};
ForcedNodeRows& KeptForcedNodeRows();

class CForcedNodesDlg : public Dialog {
 public:
  explicit CForcedNodesDlg(Window* owner = nullptr) : Dialog("FORCENOD", owner) {}
  void SetUp(ForcedNodeRows* rows, int* cancelled) { rows_ = rows, cancelled_ = cancelled; }
  void OnOK() override;

 private:
  ForcedNodeRows* rows_ = nullptr;
  int* cancelled_ = nullptr;
};

// Asks for the forced nodes of one side ('r' starboard, 'l' port) at fs, or,
// while replaying, takes the values kept from the last run. The endpoints are
// snapped onto the section within the tolerance. Returns the record's
// stretch count when at least two stretches were given, else 0 (Cancel too).
int ForcedNodesDialog(double fs, char side, double tolerance, const SectionParts& parts,
                      ForcedNodes& record, bool replaying);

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
