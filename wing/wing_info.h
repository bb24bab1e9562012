#pragma once
// Queries on the current wing at a span station: the section there (its
// axis, edges, chord, thickness ratio, incidence, spars, rib angles, area
// and perimeter) and the heights and slopes of both surfaces at a fuselage
// station. They draw, list and record nothing.
//
// The span coordinate is BL for a wing, WL for a fin (span axis along z).
#include <string>
#include <vector>

#include "formats/dirs.h"
#include "model/records.h"
#include "model/wing.h"
#include "wingshape/wing_prompts.h"
#include "wingshape/wingsec.h"

namespace vx {

// Misc > Wing info > WLs/slopes and > Section data.
inline constexpr int WingPointId = 10108;
inline constexpr int WingSectionDataId = 10111;

// The section at a span station as the section-data dialog lists it.
struct WingSectionData {
  std::vector<std::string> lines;
  double area = 0.0;                // within the chord-fraction range, model units squared
  double perimeterOverChord = 0.0;
};

// Fills `out` for the station: the lines of the rib there (axis, LE and TE
// FS and height, chord, T/C, incidence, one line per spar of the panel's
// outboard break, rib angles), the area of the section between the chord
// fractions covered by the FS extents (ModelFsMin and ModelFsMax, stored in
// ChordFrom and ChordTo) and its perimeter over chord. Returns the line
// count; 0 (out emptied) when the station lies outside the wing (beyond the
// root or the tip by more than the Tolerance band of WingStation) or the
// section cannot be formed.
int WingSectionDataAt(const Wing& wing, double station, Records& records, const DirSettings& dirs,
                      const WingPrompts& prompts, WingSectionData& out);

// Heights and slopes of both surfaces at a point: WLs and dWL/dFS for a
// wing ("Up" and "Lo"), BLs and dBL/dFS for a fin ("Stbd" and "Port"), and
// the section depth. NoVal where it cannot be computed.
struct WingPointValues {
  double first = NoVal;
  double firstSlope = NoVal;
  double second = NoVal;
  double secondSlope = NoVal;
  double depth = NoVal;
};

// The values at (fs, station); all NoVal when either is NoVal, the station
// lies outside the wing, the FS outside the rib's chord, or the section
// cannot be resampled. Slopes are central differences over +/-0.01 FS, the
// leading- or trailing-edge station taking the place of a difference point
// that would lie beyond it. A station beyond the root or the tip by no
// more than the band of `tolerance` (WingStation) is that end. Returns 1
// when computed, else 0.
int WingPointCompute(const Wing& wing, double fs, double station, const DirSettings& dirs, const WingPrompts& prompts,
                     WingPointValues& out, double tolerance = 0.0);

}  // namespace vx
