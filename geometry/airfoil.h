#pragma once
// An airfoil placed in a wing break, normalised to unit chord, or respaced
// along its surfaces: geometry on points that the wing reader and the wing's
// sections at any station share.
#include <span>
#include <vector>

#include "model/points.h"
#include "model/wing.h"

namespace vx {

// Degrees per radian as the wing routines use it.
inline constexpr double DegPerRad = 57.29577951308;

// Turns points about the x axis by `degrees`.
void TurnAboutX(std::span<Point3> points, double degrees);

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

}  // namespace vx
