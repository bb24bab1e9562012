#pragma once
// A dimensioned profile written at fixed chordwise steps: large steps over
// the aft part of the chord, small steps over the nose, as rows or as a DXF
// polyline.
#include <cstdio>
#include <span>

#include "model/points.h"

namespace vx {

// Which part of the profile WriteProfileSteps writes.
enum class ProfileHalf { Full, Upper, Lower };

struct ProfileStepSizes {
  double small = 0.1;
  double large = 0.5;
};

// Writes the profile P (n points from the upper trailing edge round the
// leading edge, point n/2, to the lower trailing edge) into the open stream.
// Stations lie on whole multiples of the large step aft of the switch
// station xs (the smallest multiple of it strictly above 5 % of the chord
// from the leading edge) and on steps of the small step forward of it:
//   Full:  P_0, the upper stations down to the nose, the leading edge, the
//          lower stations from the nose, P_{n-1};
//   Upper: P_0, the upper stations, the leading edge;
//   Lower: the leading edge, the lower stations, P_{n-1}.
// kind 2 writes a DXF drawing of one 2D polyline (vertices (x, y, 0) at
// `decimals`), any other kind rows "%*.*f%*.*f". The stream stays open.
// Returns the number of points written; 0 (nothing written) for fewer than
// 15 points or steps that are not positive; minus the count written so far
// when the surface cannot be interpolated at a station.
int WriteProfileSteps(std::span<const Point2> points, const ProfileStepSizes& steps, std::FILE* f,
                      ProfileHalf half, int kind, int width, int decimals);

}  // namespace vx
