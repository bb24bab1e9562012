#pragma once
// The planform geometry of the current wing: per-panel chords, areas, mean
// aerodynamic chords, sweeps, dihedral and twist, the half-wing area and
// span, aspect ratio, taper ratios, and a lift-weighted mean aerodynamic
// chord and centroid of lift. The local lift is taken as the mean of the
// planform chord and the chord of an elliptic wing of the same area and
// span, integrated spanwise with a fixed step.
//
// A horizontal wing spans along BL; a fin (span axis +1 or -1) along WL.
// The span coordinate s of a break is its axis BL, or its axis WL on a fin.
#include <vector>

#include "display/listing.h"
#include "formats/dirs.h"
#include "model/records.h"
#include "model/wing.h"
#include "wingshape/wing_prompts.h"

namespace vx {

// Misc > Wing info > Geometry (wing/wing_geometry_command.cpp).
inline constexpr int WingGeometryId = 10107;

// Breaks taken into account; later ones are ignored.
inline constexpr int MaxGeometryBreaks = 20;

// The reference values Object > Wing lines draws, rewritten by every
// WingGeometry run: the lift-weighted mean aerodynamic chord, the FS and the
// span position (BL, or WL on a fin) of the centroid of lift.
struct WingRefValues {
  double mac = 0.0;
  double centroidFs = 0.0;
  double centroidSpan = 0.0;
};
WingRefValues& CurrentWingRefValues();

// The five values the panel-code input assembly asks for.
struct WingGeomSummary {
  double mac = 0.0;           // model units
  double semispan = 0.0;      // feet in English units, metres otherwise
  double area = 0.0;          // both halves: square feet, or square metres
  double centroidFs = 0.0;    // model units
  double centroidSpan = 0.0;  // model units
};

// Mean aerodynamic chord of a trapezoidal panel with end chords a and b;
// 0 when a + b is 0.
double PanelMac(double a, double b);

// Divisors from model units to the listed units: 144, 1, 1,000,000 for
// areas and 12, 1, 1000 for lengths (English, Metric, Millimetric).
double AreaDivisor(UnitSystem units);
double LengthDivisor(UnitSystem units);
// The spanwise integration step: 1.0 in English units, else 0.025.
double IntegrationStep(UnitSystem units);

// Computes the geometry of the wing's first MaxGeometryBreaks breaks into
// `result` (the values of the geometry listing, display/listing.h) and
// updates CurrentWingRefValues(); fills `summary` when given.
// Ribs inside curved panels are built with RibAt (section files are not
// read). Returns 1, or 0 with nothing changed when the wing has no breaks
// or a curved-panel rib failed (after RibAt's own message).
int WingGeometry(const Wing& wing, UnitSystem units, const DirSettings& dirs, const WingPrompts& prompts,
                 WingGeomValues& result, WingGeomSummary* summary = nullptr);

}  // namespace vx
