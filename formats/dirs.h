#pragma once
// The data directories: where file commands look first (current) and the
// ones the user marked permanent. Each ends with '/'.
#include <string>

namespace vx {

struct DataDirs {
  std::string lft;     // body, fillet and curved-panel files
  std::string wi;      // wing files
  std::string sd;      // section files
  std::string output;  // output files, "LFT.ERR"
};

struct DirSettings {
  DataDirs permanent;
  DataDirs current;
};

}  // namespace vx
