#include "mesh/bridge.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "display/patch_display.h"
#include "geometry/curves.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {
namespace {

double Distance(const Point3& a, const Point3& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

int RowLength(const Patch& p) { return p.sections.empty() ? 0 : p.sections.front().PointCount(); }

// Points along the edge (m) and rows across it (n).
int EdgeLength(const Patch& p, int edge) { return edge == 1 || edge == 3 ? RowLength(p) : p.SectionCount(); }
int Depth(const Patch& p, int edge) { return edge == 1 || edge == 3 ? p.SectionCount() : RowLength(p); }

// The row of the patch through position i of the edge, in index order:
// across the sections for edges 1 and 3, along section i for 2 and 4.
std::vector<Point3> RowThrough(const Patch& p, int edge, int i) {
  std::vector<Point3> row;
  if (edge == 1 || edge == 3)
    for (const PatchSection& s : p.sections) row.push_back(s.points[static_cast<std::size_t>(i)]);
  else
    row = p.sections[static_cast<std::size_t>(i)].points;
  return row;
}

}  // namespace

int BridgePatches(const std::string& file1, const std::string& file2, int edge1, int edge2, int panels, Patch& bridge) {
  std::vector<Patch> read1, read2;
  const bool firstRead = ReadPatchFile(PatchFileName(file1), read1) > 0;
  if (!firstRead || ReadPatchFile(PatchFileName(file2), read2) <= 0) {
    ShowMessage("Invalid patch file " + fs::ShownName(PatchFileName(firstRead ? file2 : file1)));
    return 0;
  }
  if (edge1 < 1 || edge1 > 4 || edge2 < 1 || edge2 > 4) {
    ShowMessage("Invalid edge number");
    return 0;
  }
  if (panels < 1) {
    ShowMessage("Invalid number of panels");
    return 0;
  }
  const Patch& p1 = read1.front();
  const Patch& p2 = read2.front();
  const int m = EdgeLength(p1, edge1);
  if (m != EdgeLength(p2, edge2) || m < 1) {
    ShowMessage("Edge point counts do not match");
    return 0;
  }
  const int depth1 = Depth(p1, edge1);
  std::vector<PatchSection> sections(static_cast<std::size_t>(panels + 1));
  std::vector<Point3> spline;
  for (int i = 0; i < m; ++i) {
    std::vector<Point3> row = RowThrough(p1, edge1, i);
    if (edge1 == 1 || edge1 == 4) std::reverse(row.begin(), row.end());
    std::vector<Point3> row2 = RowThrough(p2, edge2, i);
    if (edge2 == 2 || edge2 == 3) std::reverse(row2.begin(), row2.end());
    const Point3 a = row.back();
    // The spline runs over repeated points, so edges that meet would give
    // the second patch's own points as the bridge.
    if (Distance(a, row2.front()) == 0.0) {
      ShowMessage(StrFormat("The patches touch at point %d of the edges: there is no gap to bridge", i + 1));
      return 0;
    }
    row.insert(row.end(), row2.begin(), row2.end());
    const int count = Spline(row, panels - 1, spline);
    // From 10 points before where A is expected, on while each next point
    // is strictly nearer.
    int j = std::clamp((depth1 - 1) * panels - 10, 0, std::max(count - 1, 0));
    while (j + 1 < count && Distance(spline[static_cast<std::size_t>(j + 1)], a) < Distance(spline[static_cast<std::size_t>(j)], a))
      ++j;
    if (count <= 0 || j + panels >= count) {
      ShowMessage(StrFormat("No spline can be fitted through the rows at point %d of the edges", i + 1));
      return 0;
    }
    sections[0].points.push_back(a);
    for (int k = 1; k <= panels; ++k) sections[static_cast<std::size_t>(k)].points.push_back(spline[static_cast<std::size_t>(j + k)]);
  }
  bridge.sections = std::move(sections);
  return 1;
}

}  // namespace vx
