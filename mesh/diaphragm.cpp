/*
 * Turns a body cross-section into a flat disc patch of shrinking rings. A stored section is read
 * into an outline of halves, or the caller fills those halves itself. The halves are then joined
 * into one point list, and that list is scaled towards its centre ring by ring. Failure comes back
 * as 0 or as a patch without sections, so callers must test for both.
 */
#include "mesh/diaphragm.h"

#include <algorithm>

#include "geometry/spacing.h"
#include "mesh/transition.h"
#include "model/filenames.h"
#include "model/keep_list.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {

int ReadStoredOutline(const std::string& name, const KeepList* keep, const std::string& outputDir,
                      DiaphragmOutline& outline) {
  // Cleared first, so a refused read leaves an empty outline rather than the previous one.
  outline = DiaphragmOutline{};
  std::string path = name;
  if (keep != nullptr) {
    const int k = keep->FindKept(path);
    if (k >= 0) path = (*keep)[k].path;
  }
  if (!HasPath(path)) PrependDir(path, outputDir);
  if (path.size() > MaxFileName) {
    ShowMessage(PathTooLong(path));
    return 0;
  }
  std::vector<Point3> pts;
  const int n = ReadSectionPoints(path, pts);
  if (n == -1) {
    ShowMessage(fs::ReadFailure(name, StrFormat("%s not found", fs::ShownName(name).c_str())));
    return 0;
  }
  if (n < 2) {
    // -2: refused as too large, already said.
    if (n >= 0) ShowMessage(fs::ReadFailure(name, StrFormat("No points read from %s", fs::ShownName(name).c_str())));
    return 0;
  }
  double sum = 0.0;
  for (const Point3& p : pts) sum += p.x;
  outline.fs = sum / n;
  // Exact comparison: ends differing even by rounding make an open half.
  if (pts.front().z != pts.back().z) {
    outline.starboard = std::move(pts);
    outline.symmetric = false;
    return 1;
  }
  // For n = 5, m = 3: starboard takes points 0, 1, 2 and port 4, 3, 2, so both halves share point
  // 2.
  const size_t m = static_cast<size_t>(n / 2 + 1);
  outline.starboard.assign(pts.begin(), pts.begin() + static_cast<std::ptrdiff_t>(m));
  outline.port.assign(pts.rbegin(), pts.rbegin() + static_cast<std::ptrdiff_t>(m));
  outline.symmetric = true;
  return 1;
}

std::vector<Point3> DiaphragmOutlineList(const DiaphragmOutline& o, bool& halfOnCentreline) {
  halfOnCentreline = o.symmetric && !o.starboard.empty() && o.starboard.front().y == 0.0;
  std::vector<Point3> list = o.starboard;
  if (halfOnCentreline || o.port.empty()) return list;
  // Starts at the second-to-last port point because the last one already ends the starboard half.
  for (size_t k = o.port.size() - 1; k-- > 0;) list.push_back(o.port[k]);
  return list;
}

Patch DiaphragmDisc(const DiaphragmOutline& o, int rings, double core, double ccc) {
  Patch disc;
  bool halfOnCentreline = false;
  const std::vector<Point3> outline = DiaphragmOutlineList(o, halfOnCentreline);
  if (outline.empty()) return disc;
  rings = std::max(rings, 1);

  // The centre: a closing point that repeats the first would pull every
  // ring towards the seam, so it is counted once.
  size_t counted = outline.size();
  const Point3& first = outline.front();
  const Point3& last = outline.back();
  if (counted > 1 && last.x == first.x && last.y == first.y && last.z == first.z) --counted;
  double y = 0.0, z = 0.0;
  for (size_t i = 0; i < counted; ++i) {
    y += outline[i].y;
    z += outline[i].z;
  }
  y /= static_cast<double>(counted);
  z /= static_cast<double>(counted);
  // The mean y of a half lies off the centreline; zero keeps points with y = 0 there in every
  // ring.
  if (halfOnCentreline) y = 0.0;

  std::vector<double> t(static_cast<size_t>(rings) + 1);
  // The first two entries carry the end values into the spacing call, so at least one ring is
  // needed.
  t[0] = 1.0;
  t[1] = core;
  // A factor the law refuses (negative) leaves equal steps.
  if (BunchSpacing(t, 1, ccc) == 0) EqualSteps(t);

  disc.sections.push_back({outline});
  BusyScope busy;
  for (int k = 1; k <= rings; ++k) {
    if (StopRequested()) return Patch{};
    // With core 0.1 the last ring has t = 0.1 and s = 0.1 + 0.9 * 0.1 = 0.19; with core 0 it
    // collapses onto the centre.
    const double s = core + (1.0 - core) * t[static_cast<size_t>(k)];
    PatchSection ring;
    ring.points.reserve(outline.size());
    for (const Point3& p : outline) ring.points.push_back({o.fs, y + (p.y - y) * s, z + (p.z - z) * s});
    disc.sections.push_back(std::move(ring));
  }
  return disc;
}

}  // namespace vx
