#pragma once
// What the wing looks like at a span station: the panel that holds it, the
// nearest break, the whole interpolated break record there (also inside
// curved panels, whose properties follow the lines of an axis body), and the
// section of the wing cut by any plane through it. Also the placing of a
// unit-chord airfoil in a break, the normalising of an airfoil and the
// respacing of a placed section.
//
// The span coordinate of a point is its y when the wing's span runs along
// BL, else its z. Panel i lies between breaks i and i+1.
#include <span>
#include <string>
#include <vector>

#include "geometry/plane_spec.h"
#include "geometry/points.h"
#include "model/formats/dirs.h"
#include "model/wing.h"

namespace vx {

// Degrees per radian as the wing routines use it.
inline constexpr double DegPerRad = 57.29577951308;

// Index (0 .. n-2) of the panel that holds the station. Stations beyond
// either end fall into the end panels; a station exactly on an inner break
// belongs to the panel outboard of it.
int FindPanel(const Wing& wing, double station);

// Index of the break nearest to the station.
int NearestBreak(const Wing& wing, double station);

// -1, 0 or +1: where x, a point of the line a-b, lies relative to the
// segment a-b (before a, on it, beyond b); decided on x, or on y when the
// ends share x, or on z when they share y too.
int SegmentSide(const Point3& a, const Point3& x, const Point3& b);

// A whole break record at the station: 1 a copy of the break there, 2
// interpolated in a panel, 3 in a curved panel, 0 when the user accepted a
// curved-panel warning, -1 on failure (after a message). `withSpars` asks
// for spars; `noSection` skips the section of a curved rib. The section
// files of a curved rib are looked up in the current, then the permanent
// .SD directory.
int RibAt(const Wing& wing, double station, WingBreak& rib, bool withSpars, bool noSection,
          const DirSettings& dirs);

// The wing's section in the plane of `cut`, one point per section point
// (points whose line runs parallel to the plane keep their value in `out`).
// With readSD the section files are read and placed, else the breaks'
// stored points are used. Returns the count, 0 after "%s not found" or
// "Point count mismatch between breaks %d and %d".
int WingSecAt(const Wing& wing, const PlaneSpec& cut, std::vector<Point3>& out, bool readSD,
              const DirSettings& dirs);

// Places a unit-chord section in the break: scaled about the axis fraction,
// turned by the incidence, then by the cant about x, then moved to the axis
// point. out receives as many points as given; returns that count.
int PlaceSection(std::span<const Point2> section, const WingBreak& brk, std::span<Point3> out);

// Normalises a closed airfoil to unit chord (leading edge at the origin,
// trailing edge at x = 1) and resamples it at m cosine-spaced stations per
// surface: `points` becomes 2m - 1 points. Returns the chord the profile
// had, 0 when the resampling fails.
double NormAirfoil(std::vector<Point2>& points, int m);

// Respaces a placed section of 2k - 1 points to m cosine-spaced stations per
// surface between its leading edge (index n/2) and trailing-edge midpoint.
// Returns 2m - 1, or n with the points copied unchanged when that fails.
int CosRespace(std::span<const Point3> points, int m, std::vector<Point3>& out);

// The section file of a break: the current .SD directory, then the
// permanent one, with the extension SD. "" when neither exists.
std::string FindSectionFile(const std::string& sectionFile, const DirSettings& dirs);

}  // namespace vx
