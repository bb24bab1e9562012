#pragma once
// Edit > Wing dimensions, the computation: the current wing scaled about
// its first break (span and chord apart), its datum moved, mirrored about a
// BL or a WL plane, the axes of its curved panels kept in step, and every
// break's section placed again from its .SD file. The command and its
// dialog are wing/wing_dimensions_command.cpp.
#include "formats/dirs.h"
#include "model/points.h"
#include "model/records.h"
#include "model/wing.h"

namespace vx {

inline constexpr int WingDimensionsId = 10009;

// Mirror plane kinds.
inline constexpr int WingMirrorNone = 0;
inline constexpr int WingMirrorBl = 8;
inline constexpr int WingMirrorWl = 9;

struct WingDimensions {
  Point3 datum;             // subtracted from every axis point
  double spanScale = 1.0;   // about the first break, in FS, BL and WL
  double chordScale = 1.0;
  bool mirror = false;
  int mirrorKind = WingMirrorNone;
  double mirrorPlane = 0.0;
};

enum class WingDimsResult { Unchanged, Changed, Failed };

// Applies the change to the wing: all of it, or nothing when a break's
// section file is in neither .SD directory ("Error: .SD file not found") or
// cannot be made into 59 points ("<PATH> is defective"; another count is
// respaced as the wing reader does). A mirror about plane p puts a value v at
// 2p - v (a BL mirror negates the cants too; a WL mirror moves the axis
// points only); the curved panels' relative axis values are negated across
// the plane, so that each curved axis still ends on its next break. The
// model extents are taken anew from the changed breaks (WingExtents).
WingDimsResult ChangeWingDimensions(Wing& wing, Records& records, bool bodyLoaded, const WingDimensions& d,
                                    const DirSettings& dirs);

}  // namespace vx
