/*
 * Changes patches held in memory as rows of points, and runs one such change over a whole patch
 * file. EditPatch checks its settings, reads the patches, applies the chosen operation to each and
 * writes them together at the end; an edge takes a path of its own to a point file. The operations
 * that index across sections share RowLength, so that a ragged patch is worked on only as far as
 * its shortest section. Those that reshape the grid build the new one aside and then replace the
 * sections.
 */
#include "mesh/patch_ops.h"

#include <algorithm>
#include <cmath>

#include "display/patch_display.h"
#include "formats/point_rows.h"
#include "geometry/curves.h"
#include "geometry/pointlist.h"
#include "geometry/transform.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {
namespace {

// The points every section holds: a patch not read from a file may be
// ragged, and no operation reaches past its shortest section.
int RowLength(const Patch& patch) {
  // front() below needs at least one section.
  if (patch.sections.empty()) return 0;
  int n = patch.sections.front().PointCount();
  for (const PatchSection& s : patch.sections) n = std::min(n, s.PointCount());
  return n;
}

// True when every point lies within `tol` of the first, per coordinate.
bool Collapsed(const std::vector<Point3>& pts, double tol) {
  return std::all_of(pts.begin(), pts.end(), [&](const Point3& q) {
    return std::fabs(q.x - pts.front().x) <= tol && std::fabs(q.y - pts.front().y) <= tol &&
           std::fabs(q.z - pts.front().z) <= tol;
  });
}

// The points with one more inserted in every interval: 2n - 1 of them, on
// the spline through the points, or copies of the first when they are
// collapsed. False when the spline gives another count.
bool Doubled(const std::vector<Point3>& pts, double tol, std::vector<Point3>& out) {
  // Needs at least one point, since 2n - 1 is unsigned and would wrap for none; DoubleDensity
  // returns early for an empty grid. A single point counts as collapsed and gives one copy.
  const std::size_t want = 2 * pts.size() - 1;
  if (Collapsed(pts, tol)) {
    out.assign(want, pts.front());
    return true;
  }
  // The count is checked because the caller reads the result by index up to 2n - 1.
  return Spline(pts, 1, out) == static_cast<int>(want) && out.size() == want;
}

Point3 Mid(const Point3& a, const Point3& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2}; }

}  // namespace

void ReversePointOrder(Patch& patch) {
  const std::size_t n = static_cast<std::size_t>(RowLength(patch));
  // In a ragged patch only the first n points turn round: with sections of 5 and 7 points, the
  // sixth and seventh of the longer one stay where they are, and equal indexes still match across
  // sections.
  for (PatchSection& s : patch.sections) ReversePts3(std::span<Point3>(s.points.data(), std::min(n, s.points.size())));
}

void ReverseSectionOrder(Patch& patch) { std::reverse(patch.sections.begin(), patch.sections.end()); }

int RotatePatch(Patch& patch, double degrees, const Point3& origin, const Point3& vector) {
  const double length = std::sqrt(vector.x * vector.x + vector.y * vector.y + vector.z * vector.z);
  // Written as a negated comparison so that a NaN length is refused along with zero. This comes
  // before any point is moved, so a refused patch is unchanged.
  if (!(length > 0.0) || !std::isfinite(length)) return 0;
  const Point3 axis{vector.x / length, vector.y / length, vector.z / length};
  // Degrees become radians here: 90 gives about 1.5708.
  const Mat4 m = RotAxis(axis, degrees / 57.29577951308);
  for (PatchSection& s : patch.sections) {
    // The matrix turns about an axis through zero, so the points are shifted to put the origin
    // there and shifted back afterwards.
    for (Point3& p : s.points) p = {p.x - origin.x, p.y - origin.y, p.z - origin.z};
    TransformPts(s.points, m);
    for (Point3& p : s.points) p = {p.x + origin.x, p.y + origin.y, p.z + origin.z};
  }
  return 1;
}

int TrimPatch(Patch& patch, int firstSection, int lastSection, int firstPoint, int lastPoint) {
  const int sections = patch.SectionCount(), points = RowLength(patch);
  // The first index must leave at least one more section or point after it: with 10 sections it
  // may be 8 at most.
  if (firstSection < 0 || firstPoint < 0 || firstSection > sections - 2 || firstPoint > points - 2) return 0;
  // With 10 sections a last index of 0 or 12 becomes 9. As 0 means the end, section 0 alone cannot
  // be asked for.
  if (lastSection == 0 || lastSection > sections - 1) lastSection = sections - 1;
  if (lastPoint == 0 || lastPoint > points - 1) lastPoint = points - 1;
  // A range that ends before it begins would leave no grid.
  if (lastSection < firstSection || lastPoint < firstPoint) return 0;
  // The tail goes first, while lastSection still counts from the old start. Keeping 2 to 5 of 10
  // sections erases 6 to 9, then 0 and 1, and leaves four.
  patch.sections.erase(patch.sections.begin() + lastSection + 1, patch.sections.end());
  patch.sections.erase(patch.sections.begin(), patch.sections.begin() + firstSection);
  const int kept = lastPoint - firstPoint + 1;
  if (kept != points)
    for (PatchSection& s : patch.sections)
      s.points = std::vector<Point3>(s.points.begin() + firstPoint, s.points.begin() + lastPoint + 1);
  return 1;
}

int DoubleDensity(Patch& patch, double tolerance) {
  const int S = patch.SectionCount(), P = RowLength(patch);
  // An empty patch counts as done, and the sizes 2S - 1 and 2P - 1 below stay positive.
  if (S < 1 || P < 1) return 1;
  WaitCursor wait;
  const std::size_t rows = static_cast<std::size_t>(2 * S - 1), cols = static_cast<std::size_t>(2 * P - 1);
  std::vector<std::vector<Point3>> grid(rows);
  // First pass: each old section is doubled along its points and put in an even row. Three
  // sections of 4 points fill rows 0, 2 and 4 of a grid of 5 rows by 7 columns.
  for (int s = 0; s < S; ++s) {
    const auto& pts = patch.sections[static_cast<std::size_t>(s)].points;
    if (!Doubled(std::vector<Point3>(pts.begin(), pts.begin() + P), tolerance, grid[2 * static_cast<std::size_t>(s)])) {
      ShowMessage("Point count mismatch in Spline()");
      return 0;
    }
  }
  // The odd rows get their full length now because the column pass writes them by index.
  for (std::size_t r = 1; r < rows; r += 2) grid[r].assign(cols, Point3{});
  std::vector<Point3> column, dense;
  // Second pass: every column is doubled, also those the first pass added, so a point new in both
  // directions comes from a spline through points that were themselves interpolated.
  for (std::size_t p = 0; p < cols; ++p) {
    column.clear();
    for (std::size_t r = 0; r < rows; r += 2) column.push_back(grid[r][p]);
    if (!Doubled(column, tolerance, dense)) {
      ShowMessage("Section count mismatch in Spline()");
      return 0;
    }
    // Only the odd rows are taken from the result; the even rows keep the values of the first
    // pass.
    for (std::size_t r = 1; r < rows; r += 2) grid[r][p] = dense[r];
  }
  // The edges follow the straight lines between the old points, so that a
  // neighbour patch that shares an edge and is not densified still meets it.
  for (std::size_t r = 1; r < rows; r += 2) {
    // The neighbours in rows r - 1 and r + 1 are old points at both ends, so this replaces the
    // splined value by their midpoint. It must follow the column pass, which would overwrite it.
    grid[r].front() = Mid(grid[r - 1].front(), grid[r + 1].front());
    grid[r].back() = Mid(grid[r - 1].back(), grid[r + 1].back());
  }
  // The first and last rows get the same treatment at their odd positions. With a single section
  // both are row 0 and the second round changes nothing.
  for (std::size_t r : {std::size_t{0}, rows - 1})
    for (std::size_t p = 1; p < cols; p += 2) grid[r][p] = Mid(grid[r][p - 1], grid[r][p + 1]);
  // The patch is first touched here, so both failure returns above leave it as it was.
  patch.sections.assign(rows, PatchSection{});
  for (std::size_t r = 0; r < rows; ++r) patch.sections[r].points = std::move(grid[r]);
  return 1;
}

void MirrorPatch(Patch& patch, double mirrorBl) {
  // With mirrorBl 10, a y of 3 becomes 17.
  for (PatchSection& s : patch.sections)
    for (Point3& p : s.points) p.y = 2 * mirrorBl - p.y;
  ReversePointOrder(patch);
}

void TranslatePatch(Patch& patch, const Point3& offset) {
  for (PatchSection& s : patch.sections)
    for (Point3& p : s.points) p = {p.x + offset.x, p.y + offset.y, p.z + offset.z};
}

// Sections a0 a1 a2 and b0 b1 b2 become (a2 b2), (a1 b1), (a0 b0). Points past the shortest
// section are dropped.
void SwapRowColumn(Patch& patch) {
  const int S = patch.SectionCount(), P = RowLength(patch);
  std::vector<PatchSection> out(static_cast<std::size_t>(P));
  for (int k = 0; k < P; ++k)
    for (int s = 0; s < S; ++s)
      out[static_cast<std::size_t>(k)].points.push_back(
          patch.sections[static_cast<std::size_t>(s)].points[static_cast<std::size_t>(P - 1 - k)]);
  patch.sections = std::move(out);
}

void SwapColumnRow(Patch& patch) {
  const int S = patch.SectionCount(), P = RowLength(patch);
  std::vector<PatchSection> out(static_cast<std::size_t>(P));
  // Running the sections backwards is what undoes SwapRowColumn: (a2 b2), (a1 b1), (a0 b0) gives
  // a0 a1 a2 and b0 b1 b2 again.
  for (int k = 0; k < P; ++k)
    for (int s = S - 1; s >= 0; --s)
      out[static_cast<std::size_t>(k)].points.push_back(
          patch.sections[static_cast<std::size_t>(s)].points[static_cast<std::size_t>(k)]);
  patch.sections = std::move(out);
}

std::vector<Point3> PatchEdge(const Patch& patch, int edge) {
  std::vector<Point3> out;
  const int S = patch.SectionCount(), P = RowLength(patch);
  if (S < 1 || P < 1) return out;
  const auto at = [&](int s, int p) { return patch.sections[static_cast<std::size_t>(s)].points[static_cast<std::size_t>(p)]; };
  // Each edge ends on the corner where the next begins, so corners appear in two edges: 3 sections
  // of 4 points give edges of 4, 3, 4 and 3 points.
  switch (edge) {
    case 1: for (int p = 0; p < P; ++p) out.push_back(at(0, p)); break;
    case 2: for (int s = 0; s < S; ++s) out.push_back(at(s, P - 1)); break;
    case 3: for (int p = P - 1; p >= 0; --p) out.push_back(at(S - 1, p)); break;
    case 4: for (int s = S - 1; s >= 0; --s) out.push_back(at(s, 0)); break;
    default: break;
  }
  return out;
}

int EditPatch(const EditPatchSettings& e, double tolerance, RowFormat format) {
  const Point3& v = e.vector;
  if (e.operation == PatchOp::Rotate && v.x == 0.0 && v.y == 0.0 && v.z == 0.0) {
    ShowMessage("The rotation vector is zero: there is no axis to rotate about");
    return 0;
  }
  // PatchEdge returns no points for another number, which would otherwise be written as an empty
  // edge.
  if (e.operation == PatchOp::GetEdge && (e.edge < 1 || e.edge > 4)) {
    ShowMessage("Invalid edge number");
    return 0;
  }
  std::vector<Patch> patches;
  if (ReadPatchFile(PatchFileName(e.inputName), patches) <= 0) return 0;
  // An edge is a list of points and not a patch, so it is written and returned here and never
  // reaches the switch below.
  if (e.operation == PatchOp::GetEdge) {
    const std::vector<Point3> edge = PatchEdge(patches.front(), e.edge);
    if (!WritePointFile(e.outputName, edge, format.width, format.decimals)) return 0;
    ShowMessage(StrFormat("%d points written to %s", static_cast<int>(edge.size()), fs::ShownName(e.outputName).c_str()));
    return 1;
  }
  for (Patch& patch : patches) {
    switch (e.operation) {
      case PatchOp::ReversePoints: ReversePointOrder(patch); break;
      case PatchOp::ReverseSections: ReverseSectionOrder(patch); break;
      case PatchOp::Mirror: MirrorPatch(patch, e.mirrorBl); break;
      case PatchOp::SwapRowColumn: SwapRowColumn(patch); break;
      case PatchOp::Translate: TranslatePatch(patch, e.translation); break;
      case PatchOp::Rotate: RotatePatch(patch, e.degrees, e.origin, e.vector); break;
      case PatchOp::SwapColumnRow: SwapColumnRow(patch); break;
      case PatchOp::DoubleDensity:
        // One patch that cannot be doubled ends the run before the write, so no output mixes
        // doubled and old patches.
        if (!DoubleDensity(patch, tolerance)) return 0;
        break;
      default: break;
    }
  }
  return WritePatchFileOwnFlags(e.outputName, patches, false, PatchForms::Namelist, format);
}

}  // namespace vx
