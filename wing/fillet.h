#pragma once
// The wing-root fillet: for every point R_i of the wing/body intersection
// (n = IntConstants [11] points per surface) one section of g =
// IntConstants [18] points, a conic that leaves the wing surface
// tangentially at W_i and meets the body tangentially at B_i. Six control
// lines over the root's chord fraction (a Fillet body, a .WRF file) give the
// widths and the shape: "Top wing width", "Top body width", "Top K" for the
// first surface, the "Bottom" three for the second; widths are fractions of
// the root chord.
#include <string>
#include <vector>

#include "formats/dirs.h"
#include "model/body.h"
#include "model/dataset.h"
#include "model/records.h"
#include "model/wing.h"
#include "wingshape/wing_prompts.h"

namespace vx {

// The control lines of a new fillet: widths falling from 3 % of the root
// chord at the leading edge to 0 at the trailing edge, K 0.7071.
void DefaultFilletLines(Body& body);

// What a built section's conic was made from (for checks of its tangency):
// W, the corner C, B, and B' the body point of the search trial before B.
struct FilletFrame {
  bool built = false;  // false: the section is copies of its root point
  Point3 w, c, b, bPrev;
};

// Builds the sections from the control lines read from `wrfPath` (with the
// extension WRF). Returns the number of root points processed (each gives a
// section, copies of its root point where there is no fillet), 0 after
// "Reduce the number of bodies currently loaded", "Error reading %s",
// "Wing/body intersection point %d could not be placed", or when the root
// curve meets no body. Cancel on a failure question stops the construction:
// the sections made so far are kept and counted. Esc, or the application
// quitting, seen at the pump after a section, stops it with nothing built
// (0, `sections` empty).
int FilletSections(DataSet& data, const Wing& wing, Records& records, const DirSettings& dirs,
                   const WingPrompts& prompts, const std::string& wrfPath, std::vector<std::vector<Point3>>& sections,
                   std::vector<FilletFrame>* frames = nullptr);

// A tangency line of the sections: the wing end (first point) or, with
// `body`, the body end (last point) of each, one row a point in the
// records' number format, and one empty line at the end. It takes the
// place of an older file only once complete; false when it cannot be
// created or written, after saying so (CommitReplacing).
bool WriteTangencyLine(const std::string& path, const std::vector<std::vector<Point3>>& sections, bool body,
                       const Records& r);

}  // namespace vx
