#pragma once
// Body cross-sections written to an output file: every station of the body
// request's station list is cut through the loaded parts and written in the
// format and plane that Save output recorded in the output options: point
// rows, drawing scripts, DXF polylines or one DXF polygon mesh, IGES lines,
// curve text or panel-code patch records. Also the row layout that places
// the sections of a station list side by side, and the plane flattening of
// output points.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "display/export/save_output.h"
#include "geometry/frames.h"
#include "geometry/transform.h"
#include "model/points.h"
#include "model/records.h"

namespace vx {

struct ForcedNodeRows;

// Moves the two coordinates of a projection plane into x and y and sets z to
// 0: plane 0 (top) keeps x and y, plane 1 (side) takes x and z, plane 2
// (front) takes y and z.
Point3 FlattenToPlane(const Point3& p, int plane);

// One BL offset per station placing the sections side by side with the gap
// `spacing` times their half-widths ("Row spacing for plots"), and the row
// box {WL max, WL min, BL min, BL max}. With a single user-defined section
// (option 3) only offsets[0] = 0 is set and 0 returned. Stations without a
// segment frame are passed over (their offset stays 0). Returns the total
// width of the row.
double SectionRowLayout(const SectionParts& parts, std::span<const double> stations,
                        std::span<double> offsets, double spacing,
                        std::span<const int> options, std::array<double, 4>& box);

// The view-plane box of the loaded parts, {y max, y min, x min, x max}:
// twelve points (the right-most, top, left-most and bottom points of the
// sections at 10 %, 50 % and 90 % of the range that both the request's
// Start..Stop and the body's FS range cover, placed at FS Start, the middle
// and Stop) turned by the view matrix. With a Strips part the other
// coordinate of each point is the section box's centre; Bottom parts give
// the waist WL beside the widest points and the centre BL above and below.
// Returns 1, or 0 when a segment frame cannot be built.
int BodyViewBox(const SectionParts& parts, const Records& records, const Mat4& viewMatrix,
                std::array<double, 4>& box);

// What WriteSections needs beside the parts, the station list and the records.
struct SectionWriteSetup {
  SaveTarget target;  // a kept output's extension: "cs"
  std::span<const int> stripPanels;  // StripPanels, for panel nodes
  bool replaying = true;             // the forced-nodes dialog is not shown
  const ForcedNodeRows* forcedRows = nullptr;  // a replayed object's forced-node rows
  bool sayStop = true;  // a stop by Esc is said ("User abort"); not for a working file
};

// Writes the section of `parts` at every station (the first
// IntConstants[2] entries of `stations`) to the output file named in file
// slot 1, which gains the format's extension when it has none. The station
// list is back in its order on return. A station without a section is left
// out; a polygon mesh (and the patch of a mesh) stops there instead, and its
// head counts only the rows written, so that the file stays a whole grid.
// Returns the point count of the last station written; 0 when nothing was
// written (a script mesh too large, a file that cannot be opened, DXF
// appending that fails).
int WriteSections(const SectionParts& parts, std::vector<double>& stations, Records& records,
                  const SectionWriteSetup& setup);

}  // namespace vx
