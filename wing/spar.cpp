/*
 * Cuts the wing along the span into a closed 3D outline and, when the records ask for it, also
 * lays that outline flat, with true view taking precedence over a projection.
 */
#include "wing/spar.h"

#include "display/print_report.h"
#include "geometry/plane.h"
#include "wing/rib_tools.h"
#include "wingshape/wingcut.h"

namespace vx {

int SpanSections(const Wing& wing, const Records& r, const PlaneSpec& plane, const DirSettings& dirs,
                 const WingPrompts& prompts, SparSection& section) {
  section = {};
  const int n = SpanwiseSection(wing, r.constants, plane, section.outline, dirs, prompts);
  if (n <= 0) {
    section.outline.clear();
    return 0;
  }
  if (r.option(OptionSlot::Projection) && !r.option(OptionSlot::TrueCoords)) {
    // Side view wins over top view; with neither set, the front code '6' is used.
    const char code = r.option(OptionSlot::SideView) ? '7' : r.option(OptionSlot::TopView) ? '8' : '6';
    Pts3To2(section.outline, code, section.flat);
  } else if (r.option(OptionSlot::TrueCoords)) {
    PlaneSpec web = plane;
    web.aboutX = AngleNotGiven;
    if (TrueView(section.outline, web, wing.spanAxis != 0, section.flat) == 0) return 0;
    const double offset = r.c(ConstSlot::SurfaceOffset);
    if (offset != 0.0 && section.flat.size() > 1) {
      std::vector<Point2> shifted;
      // The closing point is left out because OffsetOutline gets an open outline; if it yields
      // nothing, the unshifted points stay.
      const std::span<const Point2> open(section.flat.data(), section.flat.size() - 1);
      if (OffsetOutline(open, shifted, offset) > 0) section.flat = std::move(shifted);
    }
  }
  return static_cast<int>(section.flat.empty() ? section.outline.size() : section.flat.size());
}

}  // namespace vx
