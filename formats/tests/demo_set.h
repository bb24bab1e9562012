#pragma once
// The body parts of the demo set (demo/) as the start-up loader leaves them:
// the fuselage and the canopy on its back, two symmetric parts.
#include <string>

#include "formats/dirs.h"
#include "formats/lft_file.h"
#include "model/dataset.h"

namespace vx::test {

// Reads the two parts into slots 0 and 1 of `set`; false when one fails.
inline bool LoadDemoParts(DataSet& set, const DirSettings& dirs = {}) {
  const std::string demo = std::string(VX_SOURCE_DIR) + "/demo/";
  if (ReadLft(demo + "FUSELAGE.LFT", set.parts[0], dirs) != 1) return false;
  if (ReadLft(demo + "CANOPY.LFT", set.parts[1], dirs) != 1) return false;
  set.BodyCount = 2;
  for (int i = 0; i < 2; ++i) {
    SetSinglePart(set, i);
    PrepareWorkArrays(set, i);
  }
  set.SymmetricSet = 1;
  return true;
}

}  // namespace vx::test
