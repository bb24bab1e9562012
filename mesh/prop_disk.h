#pragma once
// The propeller disk of the panel model: a thin disk around the body at the
// propeller's station, two faces (fore and aft) each a fan of radial rows
// from the body's surface out to the propeller radius, with a lens-shaped
// thickness. Object > Body mesh > Prop disk (mesh/prop_disk_command.cpp)
// draws it or writes it as patches, and in the card form with the wake that
// leaves the disk.
#include <cstdio>
#include <string>
#include <vector>

#include "formats/patch_file.h"
#include "geometry/csec.h"
#include "geometry/frames.h"
#include "model/points.h"
#include "model/records.h"

namespace vx {

// The disk as built: one row per sector line on each face, each row of
// radial panels + 1 points from the body outwards.
struct PropDiskShape {
  std::vector<std::vector<Point3>> fore, aft;
  bool half = true;   // half a turn (body on the plane of symmetry), else a whole turn
  double radius = 0;  // the disk's radius from its axis
  Point3 axis{};      // a point of the axis, which runs along FS
};

// Whether the first part lies on the plane of symmetry: a Bottom part whose
// POS line starts at 0, a Strips part whose first line does.
bool PropDiskIsHalf(const SectionParts& parts);

// The half-thickness of a blade as a fraction of its length at the radial
// fraction r (0 at the body, 1 at the tip): a conic lens from (0, 0) to
// (1, 0) with corner (0.5, 0.02) and K factor 0.707; 0 outside 0..1.
double PropDiskThickness(double r);

// The body's section at `fs` in mesh mode with `panels` panels a side: the
// records' panel count ([16]) and node options ([7], [33]) are set for the
// call and are the same afterwards. GetCSec's result; its failures are
// reported by it.
int MeshModeSection(const SectionParts& parts, Records& records, double fs, int panels, CSec& section);

// The values a disk is built from, those the dialog shows: FS
// (Constants[3]), radius ([56]), Sectors (IntConstants[7]) and Radial
// panels ([16]). A run builds from the values typed and stores them only
// once the disk is built, so a refused request leaves the records as they
// were; a replay builds from the stored values.
struct PropDiskSetup {
  double fs = 0.0;
  double radius = 0.0;
  int sectors = 0;
  int radial = 0;
};
PropDiskSetup StoredPropDisk(const Records& records);
void StorePropDisk(Records& records, const PropDiskSetup& setup);

// Builds the disk from `setup` and the records' CCC. The body's section at
// the FS is taken in mesh mode with the sector count as its panel count
// (the records' panel count and node options are the same afterwards).
// Returns 1; 0 when the counts are below 1, the section fails (reported by
// the section) or the section has too few points on a side the disk needs
// (reported here), or, silently, when Esc (or the application quitting)
// stopped it at the pump before a row.
int BuildPropDisk(const SectionParts& parts, Records& records, const PropDiskSetup& setup, PropDiskShape& disk);

// Writes the two faces as patches in `form` (2 or 19), and in form 19 the
// wake behind them. Messages are pumped after every section; false when
// Esc or a close stopped the writing there.
bool WritePropDisk(std::FILE* f, const PropDiskShape& disk, int form, RowFormat rows);

}  // namespace vx
