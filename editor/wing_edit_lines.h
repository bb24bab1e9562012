#pragma once
// The seven wing lines that the line editor shows for the current wing, one
// quantity each along the span, and what is computed from them: the planform
// outline, and the breaks written back from edited lines.
#include <array>
#include <string>
#include <vector>

#include "model/body.h"
#include "model/points.h"
#include "model/wing.h"

namespace vx {

// The wing lines in index order.
namespace WingLine {
enum : int { AxisHeight = 0, AxisFs = 1, AxisChord = 2, Chord = 3, Incidence = 4, Airfoil = 5, Thickness = 6 };
}
inline constexpr int WingLineCount = 7;

// Fills `lines` (kind Bottom, symmetric, 7 lines) from the wing's breaks:
// per break interval one straight segment from the inboard break's value to
// the outboard break's, at their span stations; a curved panel's interval
// takes the segments of its axis body's line of the same index. Every line
// has its own segments. Returns 7.
int BuildWingLines(const Wing& wing, Body& lines);

// The planform outline of the wing from its 7 lines, sampled every `step`
// along the span from line 0's fore end to its aft end (a station within
// `tolerance`, at most a quarter step, of the aft end or beyond it is the aft
// end and the last one): the leading edge root to tip, then the trailing
// edge tip to root.
// `axis` receives the axis point at each station, `box` {span max, span min,
// FS min, FS max}. For a fin the span coordinate is WL. Returns the outline's
// point count (twice the stations), or 0 when the lines cannot give one
// (no segments, a step that is not positive, or too many stations).
int WingPlanform(const Body& lines, bool fin, double step, std::vector<Point3>& outline,
                 std::vector<Point3>& axis, std::array<double, 4>& box, double tolerance = 0.0);

// Writes the edited wing lines back into the breaks: every break not inside
// a curved panel takes the lines' values at its span station, which is the
// joint of line 0 that corresponds to it (a joint Move break moved carries
// the break's new station); a curved panel's axis lines take the lines'
// segments between its two breaks. The placed section points are not
// rebuilt here. The airfoil and thickness lines have no field in a break
// and are not carried. Returns an empty string, or, with the wing
// unchanged, why the lines cannot be held by the wing: a line whose
// segments no longer match the breaks (a segment split, deleted or bent
// between two breaks outside a curved panel), joints that no longer line
// up across the lines, stations that no longer rise from break to break,
// or a value that is not a number.
std::string CarryWingLines(const Body& lines, Wing& wing);

}  // namespace vx
