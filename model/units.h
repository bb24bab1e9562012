#pragma once
// Converting the loaded data from one unit system to another, used when a
// build file written in other units is opened: body parts and the numeric
// settings.
#include <span>

#include "model/body.h"
#include "model/records.h"

namespace vx {

// The divisor that turns a length in `from` units into `to` units
// (39.37 from inches to metres, 0.0254 from metres to inches ...); 1 when
// both are the same.
double LengthDivisor(UnitSystem from, UnitSystem to);

// Converts every segment of every part: corner, fore end and aft end, and
// the filed points. On K lines (lines 4 and 5 of a Bottom part, every fifth
// line from line 4 of a Strips part) only the abscissa is converted, the
// values being K factors. Undefined values (NoVal) stay undefined.
void ConvertBodyUnits(std::span<Body> parts, UnitSystem from, UnitSystem to);

// Converts the numeric settings: Start, Stop and the FS range by the exact
// factor; Increment, Step and Tolerance by the rounded one (1 inch becomes
// 0.025 metre and 25 millimetres); sets the plot tick spacing and the ring
// width to the target units' values. Bunch, CCC, row spacing and surface
// offset stay.
void ConvertConstantsUnits(Records& records, UnitSystem from, UnitSystem to);

}  // namespace vx
