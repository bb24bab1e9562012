#pragma once
// Displays of lines rather than cross-sections:
//  - ShowBodyLines: the longitudinal lines of the loaded parts in the 3D
//    view, or a K-factor line plotted against FS (view code 7);
//  - ShowRadii: the radius of curvature of moldlines along FS, plotted on a
//    square-root scale (view code 6);
//  - ShowSection: a flat closed 2D section (an airfoil or rib profile);
//  - ShowOutline3: a closed 3D outline turned by the view matrix;
//  - ShowMesh: a mesh of point rows turned by the view matrix.
// Every routine draws on the context it is given (a client context of the
// view window, or the printer page during Print screen), set up by SetupDC.
#include <span>
#include <string>
#include <vector>

#include "model/dataset.h"
#include "model/points.h"
#include "model/records.h"
#include "platform/dc.h"

namespace vx {

// Pen-table indexes of the body-line display.
inline constexpr int KLineColor = 11;       // purple: K-factor lines
inline constexpr int LaterPartColor = 14;   // magenta: every part after the first

// What ShowBodyLines reads besides the data set and the records.
struct BodyLinesView {
  std::span<const double> stations;  // the body station list (listed stations)
  int stationMode = 4;               // 4: stepped from the range start; else listed
  int currentColor = 1;              // the current line colour (Display > Linecolor)
};

// Draws line `line` (999: all lines) of every loaded part: for a Bottom
// part BW, TW, MB and PMB (all lines), traced by TraceBodyLine over the
// part's own FS range at Step (the last station exactly at the range end);
// for a Strips part the boundary lines M1..M(N+1) and, where the strip is
// curved, the corner lines C1..CN, read from the part's frame station by
// station. K lines (BK, TK, K<s>) are plotted unturned against FS (view
// code 7); every other line is turned by the view matrix. `colour` -1 is the
// current line colour; later parts draw in magenta. Constants[10] and [11]
// are as they were on return; IntConstants[2] holds the last part's station
// count. Returns the line index; 0 when the user declined "The STEP is
// rather small; continue?" or the view could not be fitted; -1 when the
// work buffers could not be had ("Insufficient RAM space").
int ShowBodyLines(DataSet& set, Records& records, const BodyLinesView& view, int line, int colour,
                  int xorMode, DeviceContext& dc);

// The radius of curvature of the line named `lineName` ("ALL", or a name
// that is no line: every line) of `part`, along FS from Start to Stop, on
// the square-root scale sqrt(R / r) with R = (Stop - Start) / 25: ordinate
// 1 is the radius R, and the levels "(1)" to "(1000)" mark radii of 1 to
// 1000 units. Returns 1, or 0 (nothing drawn) when the name is a line
// beyond the part's lines, or when Stop is not above Start ("Invalid
// parameter: STOP must be greater than START").
int ShowRadii(const Body& part, Records& records, const std::string& lineName, DeviceContext& dc);

// The ordinate of radius r on the radius plot of reference radius R: 0 for
// r = 0 (a straight piece), else sqrt(R / r).
double RadiusOrdinate(double referenceRadius, double r);

// The flat closed section: the view is fitted to the points unless the last
// such display left it (code 11 for a profile, 10 otherwise), the points
// are drawn as a polyline in `colour` with crosses when `marks`, closed by a
// line from the last point to the first, and the scale grid drawn. 1.
int ShowSection(DeviceContext& dc, std::span<const Point2> points, int profile, int marks, int colour);

// Turns the points in place by the view matrix and draws the closed
// outline (n + 1 points, the last the first again) in `colour`, a filled
// polygon when `filled`, with a cross at every point when `marks`; the view
// is fitted to the points first when a refit is due. 1; 0 (nothing drawn)
// when the turn fails.
int ShowOutline3(DeviceContext& dc, std::vector<Point3>& points, int filled, int marks, Rgb colour);

// Turns every row in place by the view matrix and draws, in the context's
// pen, the links between each point of a row and the point of the same
// index in the next row (as many as the first of the two has, no more than
// the next one has), then every row as a polyline.
void ShowMesh(DeviceContext& dc, std::span<std::vector<Point3>> rows);

}  // namespace vx
