#pragma once
// Station lists typed into a file: one station a line, running one way.
#include <string>
#include <vector>

namespace vx {

class KeepList;

// Reads the stations of `name` into `values`: a keep name of `kept` (when
// given) stands for its kept file, and a name without a directory is taken
// from `outputDir`. The first number of each line is read (a line of
// words is passed over; a point row's fields may touch); the first two
// values set the direction (up when the second is not below the first) and
// reading stops at the first value that turns back. Returns the count, 0
// after "%s not found", -1 (values empty) after "%s is defective: station N
// (TOKEN) is not a number" when a line starts as a number but holds none
// ("1.2.3", "nan", "1e999").
int ReadStations(const std::string& name, std::vector<double>& values, const std::string& outputDir,
                 const KeepList* kept = nullptr);

}  // namespace vx
