#pragma once
// The fuel tanks of a wing and their .TNK file: up to ten bays, each between
// an inboard and an outboard rib station and between a fore and an aft
// spanwise baffle, the fuel surface they are filled to, and the volumes
// computed for them.
//
// The file is text of '@' keyword lines, each followed by its data lines:
// the wing file's name, the baffle mode ("PCT" or "DIM"), the fuel point,
// pitch and roll, the bay count, then one line per bay field holding the
// bays in order, the bay volumes and the centroid, and "@end". Baffles are
// always stored as chord fractions. A line "@rem..." is a remark.
#include <array>
#include <string>

#include "model/points.h"

namespace vx {

inline constexpr int MaxTankBays = 10;
// The fuel point's WL of a full tank: above every section.
inline constexpr double FullTankWl = 1000000.0;

// Baffle modes: where the bay dialog takes the baffles.
inline constexpr int BafflesAtFraction = 1;  // chord fractions
inline constexpr int BafflesAtFs = 0;        // fuselage stations

struct TankBay {
  double inboard = 0.0;   // rib stations (BL)
  double outboard = 0.0;
  double foreIn = 0.0;    // chord fractions of the fore and aft baffles at both ribs
  double foreOut = 0.0;
  double aftIn = 0.0;
  double aftOut = 0.0;
  double foreFsIn = 0.0;  // the same baffles as fuselage stations
  double foreFsOut = 0.0;
  double aftFsIn = 0.0;
  double aftFsOut = 0.0;
  double skin = 0.0;      // average skin thickness
  double volume = 0.0;
};

struct TankSet {
  int count = 0;  // bays in use, 1 to MaxTankBays
  std::array<TankBay, MaxTankBays> bays{};
  double total = 0.0;
  Point3 centroid;  // of the fuel: FS, BL, WL
};

// The plane the fuel stands up to: a point on it, the pitch and the roll
// (degrees).
struct FuelSurface {
  Point3 point;
  double pitch = 0.0;
  double roll = 0.0;
};

// A chord fraction as typed or filed: negative values become 0, values
// above 100 become 100, and values above 1 are percentages (divided by 100).
double TypedChordFraction(double value);

// A bay count brought into 1 .. MaxTankBays.
int ClampBayCount(int count);

// What the header of a tank file says; the `...Seen` flags tell which
// keywords it held.
struct TankHeader {
  bool nameSeen = false;
  std::string wingName;  // as written, without the line end
  bool modeSeen = false;
  int baffleMode = BafflesAtFraction;  // "DIM..." (any case) gives BafflesAtFs
  bool countSeen = false;
  int count = 0;  // as written; the caller clamps it
};

// Reads the header. False when the file cannot be opened or is refused by
// the tank-file limits (formats/limits.h); `message` then receives why.
bool ReadTankHeader(const std::string& path, TankHeader& header, std::string& message);

// Reads the bays 0 .. count-1 (stations, fractions brought to 0..1 by
// TypedChordFraction, skins, volumes), the fuel point, pitch, roll and the
// centroid. 1 when read; 0 when the file is missing ("%s not found"),
// refused by the limits, or a fuel-point, pitch or roll line lacks its
// numbers (fields read before it stay).
int ReadTankFile(const std::string& path, int count, TankSet& tanks, FuelSurface& fuel);

// The text of a tank file: `wingName` the wing file's base name (written
// upper-cased), `baffleMode` BafflesAtFraction ("PCT") or BafflesAtFs
// ("DIM").
std::string TankFileText(const TankSet& tanks, const FuelSurface& fuel, const std::string& wingName,
                         int baffleMode);

}  // namespace vx
