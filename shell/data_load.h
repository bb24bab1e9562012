#pragma once
// Assembling the data set from the name tables: LoadBodies reads the body
// parts named in the body-name table (a name "A+B" gives the starboard part A
// and the port part B), finds the overall FS range and whether the set is
// symmetric, and loads the wing of the same name when no wing is named;
// LoadWing reads the current wing (and, when no body is loaded, the body of
// the same name). The start-up and the File commands drive them.
#include <span>
#include <string>

#include "formats/break_sections.h"
#include "formats/dirs.h"
#include "model/dataset.h"
#include "model/records.h"
#include "wingshape/wing_extents.h"

namespace vx {

// What the loaders read from and write to besides the data set.
struct LoadContext {
  DataSet& set;
  Records& records;
  const DirSettings& dirs;
  MissingSections& missing;
  // The section stations that place every break's airfoil.
  std::span<const double> stations;
};

// Loads every non-empty entry of the body-name table; returns the number of
// parts loaded, also stored in BodyCount. Parts that fail to read are
// dropped after the reader's own message.
int LoadBodies(LoadContext& ctx);

// Reads the wing named by WingFileName; returns its break count, 0 when it
// cannot be read (the reader reports why).
int LoadWing(LoadContext& ctx);

// The start-up load: the bodies named in the settings, then every wing name
// made a full .WI path and the first one loaded.
void LoadStartupData(LoadContext& ctx);

// 1 when the loaded parts form one symmetric set.
int BodySetSymmetric(const DataSet& set);

// 1 when the part's plane-of-symmetry line is one level straight segment.
int FlatSymmetryLine(const Body& part);

}  // namespace vx
