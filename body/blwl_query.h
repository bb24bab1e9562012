#pragma once
// Misc > Body info > BL/WL: where the cross-section of all loaded parts at
// one station crosses a given buttline or waterline, and the surface slopes
// at the two crossings in the three coordinate planes.
#include "model/dataset.h"
#include "model/points.h"
#include "model/records.h"

namespace vx {

inline constexpr int BlWlId = 10100;

// What the query is given: nothing yet, a WL, or a BL.
inline constexpr int BlWlNone = 0;
inline constexpr int BlWlGivenWl = 8;
inline constexpr int BlWlGivenBl = 9;

// The slope value that stands for a vertical slope ("Vertical").
inline constexpr double VerticalSlope = 98765432.1;

// Slopes of a surface point: dWL/dBL in the section plane (YZ), dWL/dFS
// (XZ) and dBL/dFS (XY).
struct SlopeTriple {
  double yz = 0, xz = 0, xy = 0;
};

struct BlWlResult {
  // A: the bottom crossing (BL given) or the smallest BL (WL given);
  // B: the top crossing or the largest BL.
  double aBl = NoHit, bBl = NoHit, aWl = NoHit, bWl = NoHit;
  // Slopes of the dialog's first and second column and whether each could
  // be computed.
  SlopeTriple first, second;
  bool firstOk = false, secondOk = false;
};

// Status of BlWlQuery.
enum class BlWlStatus { Failed, NoResult, Result };

// Builds every loaded part's station values and frames at fs. 1 when at
// least one part has a section there, 0 when none, -1 when a frame could
// not be built.
int BuildQuerySection(DataSet& set, double fs);

// The slopes at the surface point p = (FS, BL, WL); 1, or 0 when a section
// could not be built.
int BlWlSlopes(DataSet& set, const Point3& p, const Records& records, SlopeTriple& out);

// The query: code BlWlGivenWl or BlWlGivenBl (anything else: no result).
// Failed: a frame could not be built (the caller keeps what it shows).
// Result: the crossings and slopes. A WL or BL beyond the section's top,
// bottom or side by no more than the Tolerance [36] (or a rounding) is
// that extreme: the line lies in a flat face there (the face's two edges)
// or touches the section (one point twice). Builds the parts' sections
// (their work arrays are left at some station near fs).
BlWlStatus BlWlQuery(DataSet& set, const Records& records, double fs, double bl, double wl, int code,
                     BlWlResult& out);

// Keeps a result for later commands: Constants BlWlABl, BlWlBBl, BlWlBWl,
// BlWlAWl (slots 29 to 32) and Fs.
void StoreBlWlResult(Records& records, double fs, const BlWlResult& r);

}  // namespace vx
