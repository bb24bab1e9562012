#pragma once
// Where a straight line in space pierces the loaded body, and the cut of the
// body by an inclined elliptic cylinder.
//
// LineBodyInt brackets the station at which the line's own point lies on the
// cross-section there and refines it; SecLineInt crosses a straight line of
// a station plane with the section of every part at that station.
// CurvedSection walks a family of such lines over the cylinder's surface and
// stores the cut as pairs mirrored about the centreline.
#include <span>
#include <vector>

#include "geometry/frames.h"
#include "geometry/plane_spec.h"
#include "model/points.h"

namespace vx {

// Crossing selectors of SecLineInt and LineBodyInt: the crossing nearest to
// the line's second point, or the one farthest from it. The first found wins
// ties.
inline constexpr int NearestToEnd = 0;
inline constexpr int FarthestFromEnd = 1;

// The centreline BL of a part: the fore-end value of the first segment of its
// POS line (Bottom) or of its line 0 (any other kind); 0 for a part without
// segments.
double PartCentreline(const Body& part);

// The FS of the line's point whose BL (or WL) is that of `crossing`
// (x = BL, y = WL): the coordinate that changes more along the line is used.
double LineXAt(const Point3& p1, const Point3& p2, const Point2& crossing);

// Crossings, at station fs, of the straight line a-b of the (BL, WL) plane
// with the section of every Bottom and Strips part (both halves of a
// symmetric part). `vertical` turns the work by a quarter so that a line of
// constant BL is crossed as a function of BL. The crossing picked by the
// selector goes to `out`; the result is the number of crossings, 0 when
// there is none or when a part's strips cannot be built at fs.
int SecLineInt(const SectionParts& parts, double fs, const Point2& a, const Point2& b, bool vertical,
               int selector, Point2& out);

// The body's whole station range and the extents of its sections over it
// (grown by 30 %): where every line's bracket starts. It does not depend on
// the line, so a caller that pierces one body with many lines computes it
// once and hands it to each call.
struct BodyBracket {
  bool ok = false;  // false: no part has a line to take the range from
  double lo = 0, hi = 0;
  SectionBox box{0, 0, 0, 0};
};
BodyBracket WholeBodyBracket(const SectionParts& parts);

// The station range [bracket[0], bracket[1]] (in the line's direction) in
// which the line p1-p2 lies within the extents of the body's sections, and
// the middle BL of those extents. 1, or 0 when the line passes beside them.
// `whole`, when given, is WholeBodyBracket of the same parts.
int LineFSRange(const SectionParts& parts, const Point3& p1, const Point3& p2, bool blFixed,
                bool wlFixed, double bracket[2], double& midBL, const BodyBracket* whole = nullptr);

// Where the line p1-p2 pierces the body (the crossing chosen by the selector
// in the station plane where it is found), to within `tol` in FS. True with
// the point in `out`; false when it does not pierce, `out` then holding the
// line's point at the body's middle BL. `whole` as for LineFSRange.
bool LineBodyInt(const SectionParts& parts, const Point3& p1, const Point3& p2, double tol, int selector,
                 Point3& out, const BodyBracket* whole = nullptr);

// The cut of a symmetric body set by an elliptic cylinder through the
// plane's origin, its axis canted by plane.aboutY degrees about y (90:
// vertical), with the X radius ConstSlot::ObliqueXRadius and the Y radius
// ConstSlot::ObliqueYRadius (0: the X radius). ConstSlot::Increment spaces
// the cutting lines, ConstSlot::Tolerance finds their piercing points. Pairs go to list1 /
// list2 (or the holder files in HoldMode 1), at most `capacity`, running
// from the centreline outward over the top and back over the bottom, each
// point with its mirror about the centreline. The constants are only read.
// Returns the number of pairs; 0 for an asymmetric set or a cylinder that
// cannot be formed.
int CurvedSection(const SectionParts& parts, std::vector<Point3>& list1, std::vector<Point3>& list2,
                  int capacity, std::span<const double> constants, const SectionBox& box,
                  const PlaneSpec& plane);

}  // namespace vx
