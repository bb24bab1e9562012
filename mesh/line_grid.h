#pragma once
// The straight grid between two point lines: every point of the first line
// is joined by a straight line to the point of the same index on the
// second, and that line is divided into panels. Object > Body mesh >
// Straight grid between 2 lines (mesh/line_grid_command.cpp) writes the
// grid as one patch and shows it.
#include <string>
#include <vector>

#include "formats/patch_file.h"
#include "model/points.h"

namespace vx {

// Spacing of the grid's sections from line 1 to line 2.
namespace LineGridSpacing {
enum : int { FullCosine = 0, HalfCosine1 = 1, HalfCosine2 = 2, Equal = 3 };
}

// The fractions of panels + 1 sections from 0 (line 1) to 1 (line 2):
// equal steps, or the cosine law of `spacing` (0 dense at both ends, 1
// dense at line 1, 2 at line 2) with the bunching factor `ccc`. Fewer than
// 1 panel are taken as 1.
std::vector<double> LineGridFractions(int panels, int spacing, double ccc);

// The grid: section j holds, for every point index i of the shorter line,
// line1[i] + (line2[i] - line1[i]) t_j. A line of one point is that point
// at every index of the other line (the grid's first or last section is the
// point repeated). Named as given (empty by default).
Patch LineGrid(const std::vector<Point3>& line1, const std::vector<Point3>& line2,
               const std::vector<double>& fractions);

// Reads a point line (rows of three numbers) from `path`. Returns 1; 0
// after "Unable to open %s" or "No points read from %s" (the file-name
// part in capitals), or after the reader's message for a file too large.
int ReadGridLine(const std::string& path, std::vector<Point3>& points);

}  // namespace vx
