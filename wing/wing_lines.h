#pragma once
// Object > Wing lines and Object > Filed section (.SD): the wing drawn in
// the 3D view (edges, axis, break sections, spars, mean aerodynamic chord
// and centroid of lift) and an airfoil section file drawn as a flat
// section. The commands are in wing/wing_lines_command.cpp.
#include <string>
#include <vector>

#include "formats/dirs.h"
#include "model/dataset.h"
#include "model/points.h"
#include "model/records.h"
#include "platform/dc.h"
#include "wingshape/wing_prompts.h"

namespace vx {

inline constexpr int WingLinesId = 10061;     // Object > Wing lines > Primary (All records it too)
inline constexpr int WingLinesAllId = 10260;  // Object > Wing lines > All
inline constexpr int FiledSectionId = 10145;  // Object > Filed section (.SD)

// OutputOptions slot of Object > Wing lines > All: every wing of the data set.
inline constexpr int WingLinesAllOption = 105;

// Pen-table colours of the wing lines.
inline constexpr int WingColour = 3;       // edges and sections
inline constexpr int WingAxisColour = 15;  // axis line
inline constexpr int WingSparColour = 6;   // spar outlines
inline constexpr int WingMacColour = 8;    // mean aerodynamic chord

// The spar outlines of the panels that are not curved: per spar of the
// inboard break, upper inboard, lower inboard, lower outboard, upper
// outboard and upper inboard again (five points, FS BL WL). A spar whose
// FS lies outside a section's surface is left out.
std::vector<std::vector<Point3>> WingSparOutlines(const Wing& wing);

// Draws one wing: the leading and trailing edges of its planform outline
// (WingLELine at Step, negated when the second break lies at a smaller span
// coordinate than the first), the axis line, the spar outlines, every
// break's section, and, when no panel is curved, the mean aerodynamic chord
// and the centroid of lift (the wing reference values are refreshed). The
// view is fitted to the outline when a refit is due. Returns 1 when drawn,
// 0 when the outline cannot be made or turned.
int ShowWingLines(DeviceContext& dc, const Wing& wing, const Records& records, const DirSettings& dirs,
                  const WingPrompts& prompts);

// Draws the current wing; with `all` first every other wing the data set
// names (read into a scratch wing; one that cannot be read is skipped). The
// current wing, the model extents and the records stay as they were.
// False when the current wing's outline cannot be made (a curved panel's
// rib refused), when a wing's lines were refused for the Step (more ribs
// than a run makes, said once) or stopped by Esc: the drawing is not to be
// recorded.
bool DrawWingLines(const DataSet& set, const Records& records, const DirSettings& dirs, const WingPrompts& prompts,
                   bool all, DeviceContext& dc);

// Reads a section file for display. Returns the points; empty after "%s not
// found" (the upper-cased path) or "Data error".
std::vector<Point2> ReadFiledSection(const std::string& path);

}  // namespace vx
