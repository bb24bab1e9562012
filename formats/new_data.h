#pragma once
// Generators of model data: the default body that Edit > New body starts
// the line editor on (a 7-line B-type body or an A-type body of N strips),
// the wing file of straight tapered panels that Edit > New wing writes as
// "tempwing.wi" and reads back, the conversion of a B-type body into an
// A-type body, and the doubling of an A-type body's strips about its plane
// of symmetry.
#include <string>

#include "model/body.h"
#include "model/points.h"
#include "model/records.h"
#include "model/wing.h"

namespace vx {

// The ends and layout of a new body.
struct NewBodyShape {
  bool bType = true;     // 7-line Bottom body; else a Strips body
  bool symmetric = true; // Strips only: a half body
  int strips = 3;        // Strips only
  Point3 fore;           // FS, BL, WL of the fore end
  Point3 aft;            // FS, BL, WL of the aft end
};

// Fewest strips of a new A-type body: the strips share a half circle, and a
// single strip would need its control point at infinity (both end tangents
// horizontal), so one strip is made two.
inline constexpr int MinNewBodyStrips = 2;

// The aft-end FS an empty field takes: the fore FS plus 100 inches, 10
// metres or 10000 millimetres.
double DefaultNewBodyLength(UnitSystem units);

// Builds a new body over the shape's ends, each line one segment from the
// fore FS to the aft FS, owning its segments. With R = length / 5:
//  - B type: BW, WW, TW conics (K 0.75) between the end WLs with corners R
//    below (BW) or above (WW, TW) the mean end WL; MB a conic from 0 to 0
//    with corner R; BK and TK straight at 0.7071; POS straight at 0.
//  - A type: the strips share a half circle from the bottom to the top; the
//    M lines of strip s lie at theta = 3 pi / 2 - s pi / N on radius R, the
//    C lines halfway to the next M line on radius R / cos(pi / 2N); the
//    first and last BL lines are straight at the end BLs, the first and last
//    WL lines conics R below and above the mean end WL, K lines straight at
//    0.75. A BL line whose corner lies within `tolerance` of the fore BL, or
//    a WL line whose corner lies within it of the fore WL, is made straight.
// The strip count is raised to MinNewBodyStrips and cut to MaxStrips.
Body BuildNewBody(const NewBodyShape& shape, double tolerance);

// The planform of a new wing.
struct NewWingShape {
  Point3 axis;              // the root break's axis point
  double length = 100.0;    // span along the dihedral
  double rootChord = 30.0;
  double axisChord = 0.0;   // axis position as a fraction of the chord
  double dihedral = 0.0;    // degrees
  double taper = 1.0;       // tip chord / root chord
  int breaks = 2;           // at least 2
};

// The text of the new wing's file: the root break at the axis with the root
// chord, the tip break `length` away along the dihedral with the root chord
// times the taper ratio, and the breaks between them evenly spaced; each
// break has incidence 0, section N0012 of thickness ratio 0.12 and no spars.
// The break count is raised to 2 and cut to MaxWingBreaks.
std::string NewWingText(const NewWingShape& shape, const FileDate& date);

// Builds the A-type body of a B-type (Bottom) body: two strips from the
// bottom through the half-breadth to the top, every line a deep copy; the
// control BL line is MB shifted out by POS. Unless POS is one level straight
// segment (a flat plane of symmetry) the strips are then mirrored to four
// (MirrorStrips) and the body is no longer symmetric. Shows "The file is
// already A-type" and returns 0 (nothing built) when the source is not
// Bottom; returns 0 also for a Bottom body without its 7 lines; else the new
// line count.
int ToAType(const Body& source, Body& result);

// Completes a half A-type body: `body` holds 10H + 2 lines of which the
// first 5H + 2 are the H strips of the half; the other half's lines become
// copies of them in reverse order, their BL lines (and filed points)
// reflected about line 0's BL at each FS, the closing moldline a copy of
// lines 0 and 1; the symmetry flag is cleared. Returns 0 (nothing done)
// when the line count is not of that form.
int MirrorStrips(Body& body);

}  // namespace vx
