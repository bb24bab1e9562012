/*
 * Trims a patch by one row and bridges the opening to its neighbour with a two-section band.
 * ReconcilePatches reads both files, takes the neighbour's edge reversed, copies the row just
 * inside the chosen side while removing the outer row, and lets MatchEdgePoints fit the two
 * together before they become the band. The result is filled only at the end, so a refusal leaves
 * it empty.
 */
#include "mesh/reconcile.h"

#include <algorithm>

#include "display/patch_display.h"
#include "mesh/patch_ops.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace vx {

int ReconcilePatches(const std::string& fileToAdjust, int side, const std::string& neighbourFile, int neighbourSide,
                     std::vector<Patch>& result) {
  result.clear();
  if (side < 1 || side > 4 || neighbourSide < 1 || neighbourSide > 4) {
    ShowMessage("Invalid edge number");
    return 0;
  }
  std::vector<Patch> adjust, neighbour;
  bool adjustRead = false, neighbourRead = false;
  {
    // Both files in one busy run: Esc, or the application quitting, while
    // either is read stops the command with nothing said (a stopped file
    // is no invalid one).
    BusyScope busy;
    adjustRead = ReadPatchFile(PatchFileName(fileToAdjust), adjust) > 0;
    if (adjustRead) neighbourRead = ReadPatchFile(PatchFileName(neighbourFile), neighbour) > 0;
    if (g_abortRequest) return 0;
  }
  if (!adjustRead || !neighbourRead) {
    // The neighbour is read only after the first file succeeded, so adjustRead alone tells which
    // name to report.
    ShowMessage("Patch file invalid or not found: " +
                fs::ShownName(PatchFileName(adjustRead ? neighbourFile : fileToAdjust)));
    return 0;
  }
  std::vector<Point3> edge = PatchEdge(neighbour.front(), neighbourSide);
  std::reverse(edge.begin(), edge.end());

  Patch patch;
  CopyPatch(adjust.front(), patch);
  const int S = patch.SectionCount(), P = S > 0 ? patch.sections.front().PointCount() : 0;
  const bool acrossSections = side == 1 || side == 3;
  if ((acrossSections && S < 2) || (!acrossSections && P < 2)) {
    ShowMessage(acrossSections ? "The patch has one section: side 1 or 3 has no section inside it"
                               : "The patch has one point per section: side 2 or 4 has no points inside it");
    return 0;
  }
  // The row next to the side, walked as the side itself, and the patch
  // without the side's own row.
  std::vector<Point3> band;
  switch (side) {
    case 1:
      band = patch.sections[1].points;
      patch.sections.erase(patch.sections.begin());
      break;
    case 2:
      for (PatchSection& s : patch.sections) {
        // With P = 5 the band takes point 3 and point 4 is dropped, so point 3 becomes the new
        // edge. P comes from the first section, so the sections must hold equal counts.
        band.push_back(s.points[static_cast<std::size_t>(P - 2)]);
        s.points.pop_back();
      }
      break;
    case 3:
      band = patch.sections[static_cast<std::size_t>(S - 2)].points;
      std::reverse(band.begin(), band.end());
      patch.sections.pop_back();
      break;
    default:
      // Point 1 is collected before the erase below, which moves it to index 0.
      for (auto s = patch.sections.rbegin(); s != patch.sections.rend(); ++s) band.push_back(s->points[1]);
      for (PatchSection& s : patch.sections) s.points.erase(s.points.begin());
      break;
  }
  if (band.size() < 2 || edge.size() < 2) {
    ShowMessage("An edge of fewer than two points cannot be matched");
    return 0;
  }
  MatchEdgePoints(band, edge);
  Patch adjustment;
  adjustment.name = "ADJUSTMENT BAND";
  adjustment.irev = patch.irev;
  adjustment.idpat = patch.idpat;
  adjustment.ipatsym = patch.ipatsym;
  // Neighbour's edge first, inner row second, both walked along the side: this order keeps the
  // patch's own handedness for all four sides, so its irev holds for the band unchanged.
  adjustment.sections = {PatchSection{std::move(edge)}, PatchSection{std::move(band)}};
  result.push_back(std::move(patch));
  result.push_back(std::move(adjustment));
  return 1;
}

}  // namespace vx
