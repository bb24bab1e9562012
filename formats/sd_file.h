#pragma once
// Airfoil section files (.SD). The plain form is a header line "count chord
// gap t/c" followed by numbered rows "n x y"; the keyword form has blocks
// opened by '@' lines (@crd, @tcrat, @coords ... @end). Sections are written
// only in the keyword form. A profile runs from the trailing edge around the
// leading edge back to the trailing edge, in section coordinates.
#include <span>
#include <string>
#include <vector>

#include "formats/dirs.h"
#include "model/points.h"

namespace vx {

// What a section file holds.
struct SdSection {
  std::vector<Point2> points;
  double chord = 0.0;
  double tc = 0.0;
  double teGap = 0.0;  // first point's y minus last point's y
  // Flap sections only: hinge, upper and lower lip points.
  Point2 hinge, upper, lower;
};

// Reads a section file of either form. A name whose file-name part has no
// '.' gets ".sd". At most `capacity` points are read into `points` (resized
// to the count read). Returns the number of points; 0 when the file cannot
// be opened (no message) or a plain header does not give four numbers.
// Absent outputs may be null.
int ReadSd(const std::string& name, std::vector<Point2>& points, double* chord, double* teGap,
           double* tc, int capacity);

// Reads the keyword form. `name` gets ".SD" when its file-name part has no
// '.' (the caller's text changes). `count` gives the capacity on entry (30
// when null) and receives the number of points read. Absent outputs are
// skipped: their data lines are ignored. Returns 1, or 0 after "%s not
// found" or when a single-value line holds no number.
int ReadSdKeyed(std::string& name, double* chord, double* tc, std::vector<Point2>* points,
                int* count, Point2* hinge, Point2* upper, Point2* lower);

// The upper and lower lip points a flap section file keeps ("@ulx", "@uly",
// "@llx", "@lly"; (0, 0) for a key it lacks), as ReadSdKeyed reads them.
// What a file gave is remembered and given again while the file's stamp
// (fs::StampOf) is unchanged, so that a view rebuilt at every animation step
// does not read the same files again; a changed, replaced or removed file is
// read again. A name without '.' in its file-name part gets ".SD". Returns 1,
// or 0 after ReadSdKeyed's message (a failure is not remembered).
int ReadSdLips(const std::string& name, Point2& upper, Point2& lower);

// Number of points a section file holds, to size a buffer: the coordinate
// lines of the keyword form (remark lines among them counted), or the first
// integer of the plain form. 0 when the file cannot be opened.
int CountSdPoints(const std::string& name);

// The keys a flap section carries after its points: the flap chord and the
// hinge height as fractions of the wing chord, and the x of the upper and
// lower lips from the leading edge, also as fractions of the chord.
struct SdFlapKeys {
  double hlx = 0.0, hly = 0.0, ulx = 0.0, llx = 0.0;
};

// Writes the keyword form (the trailing-edge gap is not written); with
// `flap`, the four flap keys (@hlx, @hly, @ulx, @llx) follow the points. A
// name without '.' in its file-name part gets ".SD". An existing file is
// replaced only once the new one is complete. Returns the number of points
// written, 0 when the file cannot be created (no message).
int WriteSd(const std::string& name, std::span<const Point2> points, double chord, double teGap,
            double tc, const SdFlapKeys* flap = nullptr);

// The section file of a break: the current .SD directory, then the
// permanent one, with the extension SD. "" when neither exists.
std::string FindSectionFile(const std::string& sectionFile, const DirSettings& dirs);

}  // namespace vx
