#pragma once
// Fuel tanks built into the wing: the fuel area of one section between two
// chord fractions under a fuel surface, the volume of each bay integrated
// strip by strip along the span, the centroid and a normalised moment of
// inertia of the fuel, and the texts that show, file and print them: the
// result list, the spanwise load file (.sfd) and the printed report. The
// bays themselves and the .tnk file are formats/tank_file.h.
#include <span>
#include <string>
#include <vector>

#include "formats/dirs.h"
#include "formats/tank_file.h"
#include "geometry/seclist.h"
#include "model/records.h"
#include "model/wing.h"
#include "wingshape/wing_prompts.h"

namespace vx {

// Misc > Wing info > Tanks.
inline constexpr int TanksId = 10112;

// Most intervals a load file may hold.
inline constexpr long MaxLoadIntervals = 100000;

// The fuel area of a closed wing section of n points (point 0 the upper
// trailing edge, n/2 the leading edge, n-1 the lower trailing edge; x is
// FS, z is WL) between the chord fractions fore and aft, inside the skin,
// below the fuel surface through (fuelFs, fuelWl) with the pitch (degrees).
// moments receives the first moments of the area about FS 0 and WL 0.
// Returns the area, never negative; 0 when fore is not below aft.
double SectionFuelArea(std::span<const Point3> points, double fore, double aft, double skin, double fuelFs,
                       double fuelWl, double pitch, double moments[2]);

// One spanwise strip of a bay.
struct TankStrip {
  double start = 0.0;
  double end = 0.0;
  double fs = 0.0;        // centroid of the strip's section area
  double wl = 0.0;
  double fraction = 0.0;  // of the total volume
};

// What one computation gives besides the bay volumes, total and centroid
// it stores in the tank set.
struct TankResult {
  std::vector<TankStrip> strips;  // bay by bay, inboard to outboard
  double inertia = 0.0;           // normalised moment of inertia about the cg
  int outsideBay = -1;            // the first bay that reaches outside the wing, or -1
  bool stopped = false;           // Esc, or the application quitting, stopped the strips
};

// The volumes of the bays 0 .. tanks.count-1 with strips `increment` wide
// (the last of a bay narrower), filled to the fuel surface; the fuel WL of
// a section is taken at its rib's BL across the roll. A strip whose middle
// lies outside the wing, or whose section cannot be formed, holds 0. The
// moment of inertia is taken about the cg's (BL, WL). The strips pump
// messages: Esc, or the application quitting, stops before the next one.
// False (nothing computed, the set as it was) when the increment is not
// above 0 or when stopped (result.stopped).
bool ComputeTanks(const Wing& wing, TankSet& tanks, const FuelSurface& fuel, double increment, const Point3& cg,
                  const DirSettings& dirs, const WingPrompts& prompts, TankResult& result);

// The lines of the result list in the units.
std::vector<std::string> TankResultLines(const TankSet& tanks, const TankResult& result, UnitSystem units);

// The load file's lines "%12.4f%12.4f%14.6f": the span from the interval
// at or below the smallest strip start to the largest strip end in steps of
// `interval`, each holding the fractions of the strips that overlap it in
// proportion to the overlap. False with `message` set when the interval is
// not above 0 or the span would need more than MaxLoadIntervals lines.
bool LoadDistributionText(std::span<const TankStrip> strips, double interval, std::string& text,
                          std::string& message);

// The printed report (without the closing form feed): `wingName` the
// wing's base name, `full` the fill mode, `baffleMode` which baffle
// positions are printed.
std::string TankReportText(const TankSet& tanks, const FuelSurface& fuel, const TankResult& result,
                           const std::string& wingName, const Date& date, bool full, int baffleMode,
                           UnitSystem units);

}  // namespace vx
