#pragma once
// An airfoil placed in a wing break, normalised to unit chord, or respaced
// along its surfaces: geometry on points that the wing reader and the wing's
// sections at any station share.
#include <array>
#include <functional>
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

// ---- NACA four- and five-digit sections ------------------------------------
// Chord stations x run from 0 (leading edge) to 1 (trailing edge), ascending.

// One station of a mean line: its ordinate and the angle of its slope
// (radians).
struct MeanLinePoint {
  double yc = 0.0;
  double theta = 0.0;
};

// Half thickness of the NACA thickness law at each station into yt (as many
// values as stations): (t / 0.2)(0.2969 sqrt(x) - 0.126 x - 0.3516 x^2 +
// 0.2843 x^3 - 0.1015 x^4); the trailing edge stays open (0.0105 t).
void NacaThickness(std::span<const double> x, double t, std::span<double> yt);

// Four-digit mean line of maximum camber m at chord fraction p, and the angle
// of its slope (0 at x = p). m = 0 gives 0 everywhere. The caller keeps p in
// (0, 1) when m is not 0.
double NacaMeanLine4(double x, double m, double p);
double NacaMeanLine4Angle(double x, double m, double p);
// Five-digit mean line with the factors a, k1 and r; the angle is 0 at x = p.
double NacaMeanLine5(double x, double a, double k1, double r, double p);
double NacaMeanLine5Angle(double x, double a, double k1, double r, double p);

// The mean line at each station into meanLine (as many as stations). Series 4:
// m the maximum camber, p its position; series 5: m the design lift
// coefficient, p the position of the maximum camber. Returns 1 when done, 0
// for another series, -1 for p outside 0.05..0.25 in series 5 (the fits of r
// and k1 hold only there) or outside (0, 1) with m not 0 in series 4 (the
// mean line divides by p and 1 - p). meanLine is untouched unless 1.
int NacaCamber(std::span<const double> x, int series, double m, double p,
               std::span<MeanLinePoint> meanLine);

// The section of the thickness laid on the mean line: 2n - 1 points from the
// upper trailing edge (0) round the leading edge (n - 1) to the lower
// trailing edge. Returns the count, 0 when the three lists differ in size or
// are empty.
int NacaSurfaces(std::span<const double> x, std::span<const double> yt,
                 std::span<const MeanLinePoint> meanLine, std::vector<Point2>& out);

// ---- Blending and deformation -----------------------------------------------

// Index of the first point whose successor does not lie further forward,
// walking from the upper trailing edge: the leading edge of a section as the
// blending takes it (the foremost point when the upper surface runs ahead of
// the origin next to the nose); the last index when x falls throughout.
int FirstLeadingEdge(std::span<const Point2> points);

// Blends a base section with a second one of the same point count between two
// blend points (blend[0] on the upper surface, blend[1] on the lower; only x
// is used, x = 0 meaning not set) and resamples the outline at the chord
// fractions `stations` (from 0 to 1): out receives 2m - 1 points. The base
// section's leading-edge point is replaced by that of its dense spline. On
// return each blend point's x has moved forward to the foremost station where
// the outline took the second section's surface (the first blend point to the
// second section's trailing edge when it lay at or aft of it). Each outline
// point is passed to `mark` when one is given. Returns 1, or 0 (out and
// blend untouched) when a blend point is not set, the sections are too short
// or differ in size, or a spline fails.
int BlendAf(std::span<Point2> base, std::span<const Point2> second, std::array<Point2, 2>& blend,
            std::span<const double> stations, std::vector<Point2>& out,
            const std::function<void(const Point2&)>& mark = {});

// Raises the thickness of each surface to the exponent about its largest
// ordinate: y becomes s ymax (|y| / ymax)^e on the upper surface, likewise on
// the lower with the smallest ordinate; those extremes stay exactly. With
// foreOnly only the part forward of the maximum thickness (from a dense
// spline) changes and the section comes back respaced to 59 points at 30
// cosine stations. Returns 1, or 0 (section unchanged) when a surface has no
// thickness, the exponent is not above 0, or a spline fails.
int Borfoil(std::vector<Point2>& points, double exponent, bool foreOnly);

}  // namespace vx
