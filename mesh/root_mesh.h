#pragma once
// The body mesh around a wing root: the root curves where the wing meets the
// body, read from an intersection file (.INT) and respaced chordwise; the
// split of the body's girth panels below and above the root; and the
// junction grid, whose rows run from the body section up to the root curve
// (lower rows) or from the root curve on to the end of the section (upper
// rows), so that the body mesh and the wing mesh share their nodes at the
// root. The computation asks nothing of the user.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "geometry/frames.h"
#include "model/points.h"
#include "model/records.h"

namespace vx {

struct CSec;

// One side's root curve: from the trailing edge over one wing surface to the
// leading edge (index `le`) and back over the other surface to the trailing
// edge.
struct RootCurve {
  std::vector<Point3> points;
  int le = 0;
  // The wing's span axis: 0 along BL, +1 a fin along +WL, -1 along -WL.
  int spanAxis = 0;
  int count() const { return static_cast<int>(points.size()); }
  int loPts() const { return le + 1; }               // first point .. leading edge
  int hiPts() const { return count() - le; }         // leading edge .. last point
};
// Starboard curve at 0, port curve at 1.
using RootCurves = std::array<RootCurve, 2>;

// Reads the root curves of the requested sides from an intersection file:
// rows of three numbers, the starboard curve (OutputOptions [20]) first and
// then, from where it stopped, the port curve ([21]). Each side reads rows
// until one fails or as many as the file has lines (for the port side: as
// many as the starboard side read); its leading edge is its first point of
// smallest FS. Returns the point count of the last side read, or 0 after
// "Cannot use .INT file for two-sided mesh" (oblique, [24]), "Unable to open
// %s", "No 3D points read from %s", a file of more than MaxIntFilePoints
// lines, or a value that is not a number within +/-MaxDataValue.
int ReadIntFile(const std::string& path, RootCurves& curves, const Records& records);

// Resamples the curves of the requested sides (starboard unless only port is
// requested, port unless only starboard is) to `pointsPerSurface` points per
// surface, spaced by full cosine in FS from the foremost point near the
// leading edge to the foremost of the two trailing-edge points. A curve
// whose leading edge is foremost among its neighbours and whose surfaces
// have equal counts is left as it is. False after a message when a curve's
// leading edge is its first or its last point (a curve of one surface).
bool RespaceRootCurve(RootCurves& curves, const Records& records, int pointsPerSurface);

// The index of the point whose (BL, WL) lies nearest to `point`'s (the first
// of equals). An end index moves one inward unless its point is `point`
// itself: unless their (BL, WL) distance is within a hundredth of their 3D
// distance, so that a split keeps a panel on either side.
int NearestYZIndex(std::span<const Point3> points, const Point3& point);

// The junction and transition rows: rows 0..h-1 from the start of a body
// section up to the root (or the split point), rows h..2h-1 from there to
// the end of the section; counts[i] points in row i.
struct JunctionRows {
  int h = 0;
  std::vector<std::vector<Point3>> rows;
  std::vector<int> counts;
  // Flow through: the panelled body sections at the leading and trailing
  // edges (f points each; a pointed end as its point repeated).
  std::vector<Point3> leSection, teSection;
  void Resize(int halfRows) {
    h = halfRows;
    rows.assign(static_cast<size_t>(2 * h), {});
    counts.assign(static_cast<size_t>(2 * h), 0);
  }
};

// Copies the section's first counts[j] points into row j and counts[h + j]
// points, starting at the last point copied into row j, into row h + j.
void SplitSectionToRows(JunctionRows& rows, int j, std::span<const Point3> section);

// The section at `fs` with its nodes spaced by the panelling (OutputOptions
// [7] set, [33] clear) at Increment `increment`, the records' other settings
// as they stand: GetCSec's result. The records keep their own settings; a
// "too many points" warning given ([68]) stays given.
int PanelledCSec(const SectionParts& parts, double fs, Records& records, double increment, CSec& sec);

// Settles the girth panels below and above the root at the leading-edge
// point `le` (IntConstants [3], [4]) and, with flow through ([53]), at the
// trailing-edge point `te` ([21], [22]; without flow through copies of [3]
// and [4]). A typed count below the root gives the rest of [16] above it; a
// count of 0 is found from the panelled body section at the point's FS (the
// side of OutputOptions [20], else port). Returns the girth points [16] + 1,
// or 0 when the section fails.
int SplitGirthCounts(const SectionParts& parts, const Point3& le, const Point3& te, Records& records);

// The junction grid of one side (0 starboard, 1 port). Flow around with
// sections normal to FS (or, with OutputOptions [24], cut obliquely through
// the two sides' root points of the same index, which needs both curves of
// the same count): for each root point from the leading edge aft over
// the lower surface, a lower row of IntConstants [3] + 1 points that ends on
// the root point; over the upper surface, an upper row of [4] + 1 points that
// starts on it. The body section at each root point is panelled with a
// forced node at the root point. The rows are stored from row 0 and from
// row h; `rows` must have h >= the points per surface.
//
// Flow through (OutputOptions [53]): the curve is clipped to the body's FS
// range (a leading edge at or ahead of the first station drops the fore
// zone, [9] = 0, and cuts the first lower and upper rows from the nose
// section; a trailing edge at or behind the last one likewise drops the aft
// zone, [10] = 0); the body sections at the root points are matched from
// the leading-edge section to the trailing-edge one (MatchTransitionSections)
// along each surface, and each lower row runs up the section to where it
// meets the wing, ending on the root point, each upper row starts on it.
// A fin along +WL with [4] = 0 has no port lower rows and no starboard upper
// ones; along -WL with [3] = 0 the other way round. The edge sections are
// left in rows.leSection and rows.teSection.
//
// Returns the curve's point count + 1, or 0: the curve does not overlap the
// body's FS range (Constants [10], [11]), its surfaces differ in point count
// (flow around; message), or a body section at a root point or an edge
// cannot be computed or panelled (message), or, silently, Esc (or the
// application quitting) stopped it at the pump before a row.
int RootJunctionGrid(const SectionParts& parts, const RootCurves& curves, int side, JunctionRows& rows,
                     Records& records);

}  // namespace vx
