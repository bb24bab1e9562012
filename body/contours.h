#pragma once
// Object > Contours: the loaded body parts cut by a family of parallel
// longitudinal planes, either buttline planes (BL contours, the body seen
// from the side) or waterline planes (WL contours, seen from above), at a
// fixed spacing. The first plane passes through the body's reference point
// (a Bottom part's plane of symmetry and waist waterline, else the lower end
// of its first strip at the fore end of the range); the planes then step
// outward to one side until one no longer meets the body. Every contour is
// an oblique cut (geometry/oblique.h) by a plane without a cant. The family
// is drawn in the view, or written to one file as plain point rows, a
// drawing script or a DXF drawing. The command, its dialog CONTOURS and the
// choices it remembers are body/contours_command.cpp.
#include <vector>

#include "display/export/save_output.h"
#include "geometry/frames.h"
#include "model/dataset.h"
#include "model/points.h"
#include "model/records.h"

namespace vx {

inline constexpr int ContoursId = 10148;

// The contour kinds of the dialog.
namespace ContourKind {
enum : int { StarboardBL = 0, PortBL = 1, TopWL = 2, BottomWL = 3 };
}

// Sets the OutputOptions of a kind: the side or direction ([84] starboard,
// [83] port, [56] top, [57] bottom) and the plane type ([80] for BL
// contours, [79] for WL contours).
void SetContourOptions(int kind, Records& records);

// The fore and aft ends of the loaded parts (the ends of each part's first
// line); false when no part has a line.
bool BodyFsRange(const SectionParts& parts, double& fore, double& aft);

// The first contour level's point (x BL, y WL) from the first part's lines
// at `fs`: (POS, WW) for a Bottom part, else the lower end of its first
// strip. False when the part has no section there.
bool ContourReference(const SectionParts& parts, double fs, Point2& reference);

// One contour: the cut of the parts by the plane BL = level (wlContour
// false) or WL = level, walked at Increment over the records' contour range.
// `first` holds the side of larger BL (WL contours) or larger WL (BL
// contours), `second` the other; where the two sides meet the point is in
// both. Returns the number of points per side, 0 when the plane misses the
// body.
int ContourCut(const SectionParts& parts, Records& records, bool wlContour, double level,
               std::vector<Point3>& first, std::vector<Point3>& second);

// The points of one contour as a file holds them: `first` forward, then
// `second` backward from its last point, that point left out when it is
// `first`'s last point. Sides that are the same points (a plane that
// touches the body along a line or at a point) give `first` alone.
std::vector<Point3> ContourOutline(const std::vector<Point3>& first, const std::vector<Point3>& second);

// What Contours needs beside the data and the records.
struct ContoursSetup {
  int lineColor = 1;  // the current line colour
  SaveTarget target;  // a kept output's extension: the format's ("con", "scr", "dxf")
};

// Computes the contours at `spacing` and draws them (OutputRequest [2] or
// [10]) or writes them to the file named in file slot 1 ([6]). Returns 1
// when it ran to the end, 0 when it stopped early or could not write, -1
// when it refused the run before anything was drawn or written.
int Contours(DataSet& set, Records& records, double spacing, const ContoursSetup& setup);

}  // namespace vx
