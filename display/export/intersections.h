#pragma once
// Intersection curves (the .INT forms): the one writer that draws, lists
// or writes them. A curve is a list of points (FS, BL, WL); a point whose BL
// is the break marker ends a piece of the curve and is itself never drawn
// or written, so a curve keeps its point count and indexes even where a
// point could not be placed.
//
// Forms of a written curve, piece by piece:
//  - plain: one "%*.*f%*.*f%*.*f" row a point at the field width and
//    precision, an empty line after every piece; no header;
//  - script: "3DPOLY", "%.*f,%.*f,%.*f" rows, an empty line;
//  - DXF: one 3D POLYLINE entity a curve holding every piece, then SEQEND
//    (the caller writes the section head and tail around the curves);
//  - IGES: every piece one line of LINE entities, gathered for the file
//    that SaveIntersections writes whole.
#include <cstdio>
#include <functional>
#include <span>
#include <vector>

#include "display/command_context.h"
#include "display/export/save_output.h"
#include "display/list_window.h"
#include "model/points.h"
#include "model/records.h"

namespace vx {

// The BL of a point that a method could not place.
inline constexpr double BreakMarkerBL = 9999.9;
inline bool IsBreakMarker(const Point3& p) { return p.y == BreakMarkerBL; }
inline Point3 BreakMarker() { return {0.0, BreakMarkerBL, 0.0}; }

// Where WriteIntersections puts the curves.
struct IntersectionTarget {
  // The list window: each curve is listed as "Intersection %d" (markers
  // included) unless toScreen is set.
  const ListWindow* listWindow = nullptr;
  std::FILE* file = nullptr;  // the written forms (null: nothing is written)
  bool script = false;        // the script form
  bool dxf = false;           // the DXF form
  bool dxfContinuation = false;  // the first POLYLINE continues an appended drawing
  bool toScreen = false;      // draw on the view (or the Print screen page, option 102)
  // The IGES form: the pieces are gathered here (no file is written to).
  std::vector<std::vector<Point3>>* igesLines = nullptr;
};

// The pieces of a curve: the runs of placed points between markers.
std::vector<std::span<const Point3>> CurvePieces(std::span<const Point3> curve);

// True when no curve holds a placed point: such a result draws and writes
// nothing, and the commands say so rather than record it.
bool NoPlacedPoint(std::span<const std::vector<Point3>> curves);

// Draws, lists or writes the curves (see above); a curve (or piece) with no
// placed point draws and writes nothing. Returns 1.
int WriteIntersections(std::span<const std::vector<Point3>> curves, const IntersectionTarget& target,
                       const Records& records);

// Save output of intersection curves: opens the file of `request` ("Unable
// to open %s" when it cannot be opened), hands `write` a target of the
// request's form on it (a new DXF gets its section head), ends a DXF and
// closes the file; the kept extension goes to the context. When Save output
// asks for IGES, the file is an IGES file ("IGS", never appended to) of the
// pieces `write` gathers, whatever form the request names.
void SaveIntersections(CommandContext& context, const SaveFileRequest& request,
                       const std::function<void(const IntersectionTarget&)>& write);

}  // namespace vx
