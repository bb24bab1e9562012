// The end section files of the transition mesh: rows of three numbers,
// read no further than the file's line count and the points a section may
// hold.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "formats/limits.h"
#include "mesh/transition.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {

namespace {

// Lines of the file, counting no further than `most` + 1.
int CountLinesUpTo(std::FILE* f, int most) {
  std::rewind(f);
  int lines = 0;
  bool lineStart = true;
  for (int ch = std::fgetc(f); ch != EOF && lines <= most; ch = std::fgetc(f)) {
    if (lineStart) ++lines;
    lineStart = ch == '\n';
  }
  std::rewind(f);
  return lines;
}

}  // namespace

int ReadSectionPoints(const std::string& path, std::vector<Point3>& points, int limit) {
  points.clear();
  fs::File file = fs::Open(path, "r");
  if (!file) return -1;
  std::FILE* f = file.get();
  int n = limit;
  if (n < 0) {
    n = CountLinesUpTo(f, MaxSectionFilePoints);
    if (n > MaxSectionFilePoints) {
      ShowMessage(TooLargeMessage(path, StrFormat("more than %d section points", MaxSectionFilePoints)));
      return -2;
    }
  }
  n = std::min(n, MaxSectionFilePoints);
  points.reserve(static_cast<size_t>(std::min(n, 4096)));
  Point3 p;
  while (static_cast<int>(points.size()) < n && std::fscanf(f, "%lf%lf%lf", &p.x, &p.y, &p.z) == 3) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) break;
    points.push_back(p);
  }
  return static_cast<int>(points.size());
}

}  // namespace vx
