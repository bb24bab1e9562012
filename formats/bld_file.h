#pragma once
// Build files (.BLD): a whole data set by name. One item a line; a line
// that begins with '@' opens a section (@body, @wing, @cg, @lft, @wi, @sd,
// @misc, @unit, @flg, @flt ... @end) and the lines after it are its data.
#include <string>

#include "model/points.h"
#include "model/dataset.h"
#include "formats/dirs.h"
#include "model/records.h"

namespace vx {

// Flap files named by a build file, for the flap designer to take when it
// opens.
struct BldFlapFiles {
  std::string geometry;
  bool geometryGiven = false;
  std::string travel;
  bool travelGiven = false;
};

// Reads a build file. `name` gets the extension BLD. Body and wing names are
// stored in the data set's tables from their counts onward, at most up to
// index 8; opening a body or wing section empties the first 10 entries of
// its table. The directory sections replace the current directories, @cg
// the centre of gravity, @unit the unit system. Returns the number of names
// read, or 0 after "%s not found".
int ReadBld(std::string& name, DataSet& set, UnitSystem& units, DirSettings& dirs,
            Point3& centerOfGravity, BldFlapFiles& flaps);

// Writes the loaded set's names (their file-name parts lower-cased in the
// tables), the current directories and the unit system. `name` gets the
// extension BLD and, without a directory, the current output directory.
// Returns 1, or 0 after "No data files in use" or "Unable to open file".
int WriteBld(std::string& name, DataSet& set, UnitSystem units, const DirSettings& dirs);

}  // namespace vx
