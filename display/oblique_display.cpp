/*
 * Computes an oblique cut of the loaded parts and draws its two sides as lines. ShowOblique gets
 * both point lists from GetObSec, then the Projection option picks the path: flattening into the
 * output plane, or turning by the view matrix. Either path changes the lists in place and fits the
 * shared ViewState when that is due, so the drawing at the end is the same for both.
 */
#include "display/oblique_display.h"

#include <algorithm>
#include <vector>

#include "display/draw.h"
#include "display/export/section_writers.h"
#include "display/view.h"
#include "geometry/csec.h"
#include "geometry/frames.h"
#include "geometry/oblique.h"
#include "geometry/output_plane.h"
#include "geometry/pointlist.h"
#include "geometry/transform.h"

namespace vx {

void BoundBoxPair(std::array<double, 4>& box, std::span<const Point3> first, std::span<const Point3> second,
                  int count) {
  // A negative count becomes 0, and one past the end of a list is cut to that list's size.
  const size_t n = static_cast<size_t>(std::max(count, 0));
  PlaneBox a{}, b{};
  const int gotA = BoundBox3(first.first(std::min(n, first.size())), a);
  const int gotB = BoundBox3(second.first(std::min(n, second.size())), b);
  // A side that yields no box takes the other side's, so the merge below gives that box alone.
  if (gotA == 0) a = b;
  if (gotB == 0) b = a;
  // Boxes {5, 1, 0, 8} and {3, -2, -1, 6} merge to {5, -2, -1, 8}.
  box = {std::max(a[0], b[0]), std::min(a[1], b[1]), std::min(a[2], b[2]), std::max(a[3], b[3])};
}

bool ObliqueDisplayFromPort(const PlaneSpec& plane) {
  const double y = plane.aboutY, z = plane.aboutZ;
  return (y == 0.0 && z != AngleNotGiven) || (y == AngleNotGiven && z != 0.0);
}

namespace {

// The flat display: both sides into the output plane; the view is fitted to
// them as a flat plot when no flat fit is in force.
void ProjectFlat(std::vector<Point3>& starboard, std::vector<Point3>& port, const PlaneSpec& plane,
                 const Records& r) {
  // Copied before the lists are projected in place, so both sides are laid out from the same
  // unprojected point. Neither list may be empty here; ShowOblique checks that.
  const Point3 reference = ObliqueDisplayFromPort(plane) ? port.front() : starboard.front();
  ViewState& view = View();
  const bool fitDue = view.fitKind[3] == 0 || view.refitNeeded != 0;
  OutputBox box{};
  if (fitDue && !r.option(OptionSlot::TrueCoords)) {
    // Seeded from the first starboard point as the plane shows it.
    const Point3& p = starboard.front();
    // Front wins over side, and top is what remains: the point (10, 2, 5) seeds x 2, y 5 in front,
    // x 10, y 5 in side and x 10, y 2 in top view.
    const bool front = r.option(OptionSlot::FrontView) != 0;
    const bool top = !front && !r.option(OptionSlot::SideView);
    const double x = front ? p.y : p.x;
    const double y = top ? p.y : p.z;
    box = {y, y, x, x};
  }
  ProjectToOutputPlane(starboard, plane, reference, fitDue ? &box : nullptr, r);
  ProjectToOutputPlane(port, plane, reference, fitDue ? &box : nullptr, r);
  if (!fitDue) return;
  ClearForNewMapping();
  view.viewCode = Views::Flat;
  view.previousViewCode = Views::Flat;
  const ViewBox fit{box[0], box[1], box[2], box[3]};
  ZoomToBox(&fit, 1, 1.1, 0);
  SetFitKind(3);
}

// The 3D display: both sides turned by the view matrix; false when the
// turn fails.
bool TurnAndFit(std::vector<Point3>& starboard, std::vector<Point3>& port, const SectionParts& parts,
                const Records& r, bool keepArea) {
  ViewState& view = View();
  // Has to precede the turn, which uses the view matrix.
  if (view.previousViewCode == Views::None) SetViewAngles(Views::Free);
  if (TransformPts(starboard, view.viewMatrix) == 0) return false;
  TransformPts(port, view.viewMatrix);
  // Called outside the condition so that it runs even when RefitPending is true or keepArea rules
  // out the fit.
  const bool refit = RefitDue();
  if ((RefitPending() || refit) && !keepArea) {
    std::array<double, 4> box{};
    if (view.viewCode == Views::Free) {
      // The whole body's box, so that the section is seen in place.
      if (BodyViewBox(parts, r, view.viewMatrix, box) == 0)
        BoundBoxPair(box, starboard, port, static_cast<int>(starboard.size()));
    } else {
      // The points are already turned, so their x and y are those of the view.
      BoundBoxPair(box, starboard, port, static_cast<int>(starboard.size()));
      SetFitKind(view.viewCode == Views::Front || view.viewCode == Views::Rear ? 1 : 2);
    }
    const ViewBox fit{box[0], box[1], box[2], box[3]};
    ZoomToBox(&fit, 0, 1.1, 0);
  }
  return true;
}

}  // namespace

int ShowOblique(DataSet& set, Records& r, const PlaneSpec& plane, int lineColor, bool keepArea) {
  SectionParts parts = PartsOf(set);
  parts.precision = r.precision;
  CSecRequest request = RequestOf(r);
  std::vector<Point3> starboard, port;
  SectionBox extents{};
  // The display keeps the whole cut in memory: no holder file.
  const int count = GetObSec(starboard, port, request, false, extents, plane, parts);
  // Both sides need a point, because the flat path takes the front of each list.
  if (count < 1 || starboard.empty() || port.empty()) return 0;

  if (r.option(OptionSlot::Projection)) {
    ProjectFlat(starboard, port, plane, r);
  } else if (!TurnAndFit(starboard, port, parts, r, keepArea)) {
    return 0;
  }

  // Opened only after the view has been fitted, so the lines are drawn with the final mapping.
  DisplayDC display(r.option(OptionSlot::PrinterPage));
  if (display.Get() == nullptr) return 0;
  DeviceContext& dc = *display.Get();
  const int marks = r.option(OptionSlot::MarkPoints);
  ShowLine3(dc, starboard, lineColor, PenSolid, 0, marks);
  ShowLine3(dc, port, lineColor, PenSolid, 0, marks);
  return count;
}

}  // namespace vx
