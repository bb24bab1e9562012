#pragma once
// The section of a hinged flap at one break, in the chord plane of the
// break's buttline (x aft, y up, current length units): where the hinge and
// the two lips lie for each flap type, the flap's nose (arcs about the
// hinge, a line tangent to a circle about the hinge, or a conic), and the
// small routines that place a unit-chord section (the morph and ghost
// sections) at a chord and trailing-edge point.
//
// Sections have the layout of FlapState::BreakSection: n points (59), index
// 0 the upper trailing-edge point, the upper surface forward to the leading
// edge (or nose) at n/2, the lower surface aft to the last point.
//
// Nothing here opens a window. What the user must be told or asked half way
// goes through FlapPrompts.
#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "flap/flap.h"
#include "model/points.h"
#include "wingshape/wing_prompts.h"

namespace vx {

// The questions and messages of a flap build: the wing's own, so that a
// flap build hands them on to the wing cuts it makes.
using FlapPrompts = WingPrompts;
// The platform's message boxes (AskOkCancel, ShowMessage).
FlapPrompts PlatformFlapPrompts();

// The 30 cosine fractions of a flap surface: f[i] = 1/2 - 1/2 cos(i pi / 29),
// f[0] = 0 at the trailing edge, f[29] = 1 at the nose.
const std::vector<double>& FlapFractions();

// Builds the flap section into `out` (the size of `section`) from the wing
// section, the hinge, the lip radii (0 upper, 1 lower), the lips (0 upper,
// 1 lower; for flap types 1 and 2 the hinge-side lip is written: where the
// nose line meets the hinge's surface, the hinge itself when it misses),
// the arcs (UpperArc, LowerArc, degrees), the flap type (1 to 4), the hinge
// surface (0 upper, 1 lower; types 1 and 2), the hinge's offset inside its
// surface, the bulge of the type-3 nose conic and the station fractions
// (FlapFractions). Returns 1 when built; 0 with `out` untouched after
// "Invalid conic definition" (type 3, parallel lip tangents) or "Hingeline
// distance to surface too large" (types 1 and 2, an offset at or beyond the
// opposite lip radius), or for a type it does not build.
int BuildFlapSection(std::span<const Point2> section, const Point2& hinge,
                     const std::array<double, 2>& lipRadii, std::array<Point2, 2>& lips,
                     const std::array<double, 2>& arcs, int flapType, int surface, double offset,
                     double bulge, std::span<const double> fractions, std::span<Point2> out,
                     const FlapPrompts& prompts);

// out[i] = (T.x - (1 - x[i]) c, T.y + y[i] c), then turned about T by
// `angle` radians, clockwise positive (trailing edge down for a section
// forward of T). `out` holds at least as many points as `unit`.
void PlaceUnitSection(std::span<const Point2> unit, std::span<Point2> out, const Point2& te,
                      double chord, double angle);

// The morph's mean line at FlapChord from PlacePoint: MeanLine[i] =
// (PlacePoint.x - (1 - f[i]) c, PlacePoint.y + c yc[i]) with yc[i] the unit
// mean line's ordinate (MeanLineUnit[i].y). Not turned.
void PlaceMorphCamberLine(FlapState& state, std::span<const double> fractions);

// Scales the thickness t[i] at the stations f[i] by the straight line
// through (0, b) and (a, 1): out[i] = (f[i] k + b) t[i] with k = (1 - b)/a
// (1000 when a is 0), never below 0. `ab` is {a, b}.
void DistortThickness(std::span<const double> fractions, std::span<const double> thickness,
                      std::span<double> out, const Point2& ab);

// ---- Hinge and lips --------------------------------------------------------

// `count` consecutive points of one surface (0 upper, 1 lower) about
// station x, by increasing x. 1; 0 when the section holds fewer than
// 2 count points.
int SurfaceWindow(std::span<const Point2> section, double x, std::vector<Point2>& out, int count,
                  int surface);

// Slope of the surface normal at p, from the secant to the list's point at
// p.x + h (p.x - h past the list's end); 0 for a level surface (vertical
// normal).
double NormalSlope(std::span<const Point2> list, double h, const Point2& p);

// The point of a surface (0 upper, 1 lower) whose normal passes through q,
// into `foot`. Returns the distance from q to the foot; 0 with `foot`
// untouched when no foot is found within 100 secant steps.
double NormalFoot(std::span<const Point2> section, const Point2& q, int surface, Point2& foot,
                  double tolerance);

// The hinge y at station x that lies the distance d inside the surface
// (0 upper, 1 lower), measured perpendicular to the surface's tangent at x.
// On a level surface the point straight below (upper) or above (lower).
// NoHit when the surface does not reach x.
double HingeYAtOffset(std::span<const Point2> section, double x, double d, int surface);

// Moves the hinge (kept at its x) to the height where it lies equally far
// from both surfaces; the feet go to the lips. From break index 2 on a
// height off the one the hinge holds by more than the tolerance asks
// "Calculated hingeline misalignment = %.4f. Continue?": OK keeps the given
// hinge, Cancel returns 0. Returns the upper lip radius; NoHit when the
// search fails (no foot on a surface, no equal height within 100 steps).
double FindCenterlineHinge(std::span<const Point2> section, int breakIndex, Point2& hinge,
                           Point2& upperLip, Point2& lowerLip, double tolerance,
                           const FlapPrompts& prompts);

// The builders of the current break (state.CurBreak) on state.BreakSection:
// they place its hinge and lips, set its LipRadii, build FlapSection and copy
// it to FlapSectionCopy. 1 when built (the caller then shows the flap,
// FlapShown); 0 when not, FlapSection unchanged. A lip whose foot is not
// found stays as the break held it, its radius the distance to it.
// The surface builder says "Hinge station out of range" for a hinge x the
// surface does not reach, and "Hingeline distance to surface too large" for
// an Offset that puts the hinge at or past the opposite surface.
// The centerline builder shows "Centerline hinge is unusable in this wing"
// when the wing cannot hold the hinge, and nothing on Cancel.
int BuildCenterlineHingeFlap(FlapState& state, double tolerance, const FlapPrompts& prompts);
int BuildInternalHingeFlap(FlapState& state, double tolerance, const FlapPrompts& prompts);
// flapType 1 (upper-surface hinge) or 2 (lower-surface hinge).
int BuildSurfaceHingeFlap(FlapState& state, int flapType, double tolerance,
                          const FlapPrompts& prompts);

// The current break's HingeHeightRatio: 0 for a hinge on the lower surface,
// 1 on the upper. "Hinge station out of range" leaves it.
void SetHingeHeightRatio(FlapState& state, const FlapPrompts& prompts);

}  // namespace vx
