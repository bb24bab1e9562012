#pragma once
// Tools of the rib and spar cuts: a planar 3D section laid flat in its own
// plane (TrueView), the flatness test it uses, a section moved to its
// leading edge, a section respaced chordwise, the area of a flat outline,
// and the Eppler block form of a 2D section.
#include <cstdio>
#include <span>
#include <vector>

#include "geometry/plane_spec.h"
#include "model/points.h"

namespace vx {

// True when every point's coordinate on `axis` (0 x, 1 y, 2 z) lies within
// 0.0001 of zero.
bool FlatCheck(std::span<const Point3> points, int axis);

// The section in 2D coordinates of its own plane, `plane` being the cut
// plane it came from. A plane along FS is stretched out of its slant about
// X: by the plane's X angle, or without one by the slant of the plane
// through the points. With an X angle other than AngleNotGiven the leading
// edge (point n/2) becomes the origin; without one the outline is turned so
// that point 0 to point n-2 runs along the axis, mirrored when point 0
// then lies aft of the leading edge, and moved so that its smallest x and y
// are 0. A plane along FS at (nearly) 90 degrees about X cannot be laid
// flat: "Invalid X rotation" (for a wing along z, 90 degrees less the
// angle), and the result is empty. Returns the count.
int TrueView(std::span<const Point3> section, const PlaneSpec& plane, bool verticalWing, std::vector<Point2>& out);

// Moves the list so that its middle point (the leading edge) is the origin.
void CentreOnLE(std::span<Point2> points);

// Resamples both surfaces of the closed section (n points, the leading edge
// at n/2) at n/2 + 1 new chord stations from the leading edge's FS to the
// trailing-edge midpoint: kind 3 equal steps, kinds 0, 1, 2 BunchSpacing of
// that kind with the factor. Another kind, a refused factor or a failed
// resampling keep the section as it stands (false).
bool RibRespace(std::vector<Point3>& section, int kind, double factor);

// The area of a closed outline by a strip of triangles taken alternately
// from both ends.
double OutlineArea(std::span<const Point2> points);

// The Eppler block form into an open stream: "%5d%5d" with h = n/2 + 1
// twice, then four blocks of h values "%-10.6f", eight to a line: the upper
// x and y from the leading edge (point n/2) to the trailing edge (point 0),
// the lower x and y from the leading edge to point n - 1. Returns n, 0 when
// a write fails.
int WriteAfBlocks(std::FILE* f, std::span<const Point2> points);

}  // namespace vx
