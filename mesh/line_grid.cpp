/*
 * Builds the patch that joins two point lines by straight lines. ReadGridLine loads a line from
 * its file and reports a failure itself. LineGridFractions gives the positions from 0 to 1 across
 * the gap, and LineGrid interpolates one section at each of them.
 */
#include "mesh/line_grid.h"

#include <algorithm>

#include "geometry/spacing.h"
#include "mesh/transition.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {

std::vector<double> LineGridFractions(int panels, int spacing, double ccc) {
  std::vector<double> t(static_cast<size_t>(std::max(panels, 1)) + 1);
  t[0] = 0.0;
  t[1] = 1.0;
  // A spacing law that returns 0 falls back to equal steps: 4 panels then give 0, 0.25, 0.5, 0.75,
  // 1.
  if (spacing == LineGridSpacing::Equal || BunchSpacing(t, spacing, ccc) == 0) EqualSteps(t);
  t.back() = 1.0;
  return t;
}

Patch LineGrid(const std::vector<Point3>& line1, const std::vector<Point3>& line2,
               const std::vector<double>& fractions) {
  Patch grid;
  // A line of one point (a pointed end) is that point at every index of the
  // other line: the grid closes there as a section of the point repeated.
  const bool point1 = line1.size() == 1, point2 = line2.size() == 1;
  // Lines of 5 and 8 points give sections of 5, the last three points unused; lines of 1 and 8
  // give sections of 8.
  const size_t n = point1 ? line2.size() : point2 ? line1.size() : std::min(line1.size(), line2.size());
  BusyScope busy;
  for (const double t : fractions) {
    // A stop drops the sections made so far; the command's compute step returns false for a patch
    // without sections.
    if (StopRequested()) return Patch{};
    PatchSection s;
    s.points.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      const Point3& a = line1[point1 ? 0 : i];
      const Point3& b = line2[point2 ? 0 : i];
      s.points.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t});
    }
    grid.sections.push_back(std::move(s));
  }
  return grid;
}

int ReadGridLine(const std::string& path, std::vector<Point3>& points) {
  if (path.size() > MaxFileName) {
    ShowMessage(PathTooLong(path));
    return 0;
  }
  const int n = ReadSectionPoints(path, points);
  if (n == -1) {
    ShowMessage(fs::ReadFailure(path, fs::WithMissingFolder(StrFormat("Unable to open %s", fs::ShownName(path).c_str()), path)));
    return 0;
  }
  if (n == 0) ShowMessage(fs::ReadFailure(path, StrFormat("No points read from %s", fs::ShownName(path).c_str())));
  // A negative count other than -1 also gives 0, with no message from here.
  return n > 0 ? 1 : 0;
}

}  // namespace vx
