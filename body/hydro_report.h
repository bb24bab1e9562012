#pragma once
// The hydrostatics report: the text lines of a pass, as the report dialog
// lists them, the .hyd file and the printed report.
//
// A .hyd file is written once and never read back: the date line
// ("%d/%d/%02d %2d:%2d", month/day/four-digit year hour:minute), an empty
// line, then the report lines, each on its own line.
#include <string>
#include <vector>

#include "body/hydrostatics.h"
#include "model/records.h"
#include "platform/clock.h"

namespace vx {

// The lines of the report of a pass (at most 45): the complete hull unless
// heeled, then the waterplane and below-waterline lines when the waterline
// length, the maximum beam and the maximum draft are all non-zero. Heel and
// Pitch in `records` are in radians. Sets the waterline length, the three
// prismatic coefficients and the metacentre of `results`.
std::vector<std::string> HydroReportLines(const HullTotals& totals, HydroResults& results, const Records& records,
                                          int count);

// The date line of the .hyd file and the printed report, without its
// newline.
std::string HydroDateLine(const LocalTime& t);

// Writes the .hyd file. False (after "Unable to open %s") when it cannot be
// written.
bool WriteHydroFile(const std::string& path, const std::vector<std::string>& lines);

// Sends the report to the printer device: the date line, an empty line, the
// lines and a form feed. False (after "Printer not accessible") when the
// printer cannot take it.
bool PrintHydroReport(const std::vector<std::string>& lines);

}  // namespace vx
