#pragma once
// Station lists typed into a file: one station a line, running one way.
#include <string>
#include <vector>

namespace vx {

class KeepList;

// Reads the stations of `name` into `values`: a keep name of `kept` (when
// given) stands for its kept file, and a name without a directory is taken
// from `outputDir`. One number is read per line until a line holds none;
// the first two values set the direction (up when the second is not below
// the first) and reading stops at the first value that turns back. Returns
// the count, 0 after "%s not found".
int ReadStations(const std::string& name, std::vector<double>& values, const std::string& outputDir,
                 const KeepList* kept = nullptr);

}  // namespace vx
