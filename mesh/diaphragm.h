#pragma once
// The diaphragm: a flat disc of panels that closes a duct of the body (an
// inlet or an outlet of an internal flow model) across one cross-section,
// as concentric rings obtained by shrinking the section's outline towards
// its centre. The outline is the body's section at an FS, noded with the
// panel count, or a section stored earlier as a point file or kept output.
// Object > Body mesh > Diaphragm (mesh/diaphragm_command.cpp) draws the
// disc or writes it as one patch.
#include <string>
#include <vector>

#include "formats/patch_file.h"
#include "model/points.h"

namespace vx {

class KeepList;

// The outline a disc is made from, as a section's two halves.
struct DiaphragmOutline {
  std::vector<Point3> starboard, port;
  // The halves make a symmetric section: the starboard half alone stands
  // for the whole when it starts on the centreline.
  bool symmetric = false;
  double fs = 0.0;  // the plane of the rings
};

// Reads a stored section: `name` a keep name or a file (the output
// directory put in front of a name without one), rows of three numbers. Its
// FS is the mean x of its points. Ends at different WL make one open half
// (all points starboard, not symmetric); ends at the same WL a closed ring
// of n points, whose first n/2 + 1 points are the starboard half and whose
// last n/2 + 1, from the last backwards, the port half (symmetric). Returns
// 1; 0 after "%s not found" or "No points read from %s" (fewer than 2).
int ReadStoredOutline(const std::string& name, const KeepList* keep, const std::string& outputDir,
                      DiaphragmOutline& outline);

// The outline as one list: the starboard half alone when it stands for the
// whole (symmetric, starting on BL 0) or when there is no port half; else
// the starboard half followed by the port half from its second-to-last
// point back to its first.
std::vector<Point3> DiaphragmOutlineList(const DiaphragmOutline& outline, bool& halfOnCentreline);

// The disc: rings + 1 sections, the outline and ring k = 1..rings at scale
// c + (1 - c) t about the centre, t running from 1 to c by a half-cosine
// law dense at the outline with the bunching factor `ccc`; c is `core`
// (0 for a disc whose innermost ring is the centre itself). The centre is
// the mean of the outline's points (a closing point that repeats the first
// counted once), on BL 0 for a half on the centreline. Rings below 1 are
// taken as 1. The rings pump messages: Esc, or the application quitting,
// stops before the next one, with an empty patch.
Patch DiaphragmDisc(const DiaphragmOutline& outline, int rings, double core, double ccc);

}  // namespace vx
