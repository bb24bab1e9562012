/*
 * Scans the breaks once for their extremes and writes them to the records that other wing code
 * reads; BL and WL come from axis points alone, so section thickness does not widen them.
 */
#include "wingshape/wing_extents.h"

#include <algorithm>

namespace vx {

int WingExtents(const Wing& wing, Records& records, bool bodyLoaded, std::array<double, 6>* out6) {
  if (wing.breaks.empty()) return 0;
  // Starting from the first break instead of zero keeps a wing away from the origin right: breaks
  // at BL 10 and 50 give a minimum of 10, not 0.
  double blMin = wing.breaks[0].axis.y, blMax = blMin;
  double wlMin = wing.breaks[0].axis.z, wlMax = wlMin;
  double fsMin = wing.breaks[0].leadingEdge.x, fsMax = wing.breaks[0].trailingEdge.x;
  for (const WingBreak& b : wing.breaks) {
    blMin = std::min(blMin, b.axis.y);
    blMax = std::max(blMax, b.axis.y);
    wlMin = std::min(wlMin, b.axis.z);
    wlMax = std::max(wlMax, b.axis.z);
    fsMin = std::min(fsMin, b.leadingEdge.x);
    fsMax = std::max(fsMax, b.trailingEdge.x);
  }
  records.c(ConstSlot::WingBlMin) = blMin;
  records.c(ConstSlot::WingBlMax) = blMax;
  records.c(ConstSlot::WingWlMin) = wlMin;
  records.c(ConstSlot::WingWlMax) = wlMax;
  if (!bodyLoaded) {
    records.c(ConstSlot::ModelFsMin) = fsMin;
    records.c(ConstSlot::ModelFsMax) = fsMax;
  }
  // FS is read back from the records, since with a body loaded fsMin and fsMax were never stored.
  if (out6)
    *out6 = {records.c(ConstSlot::ModelFsMin), records.c(ConstSlot::ModelFsMax), blMin, blMax, wlMin, wlMax};
  if (!bodyLoaded) {
    const bool vertical = wing.spanAxis != 0;
    records.c(ConstSlot::Start) = vertical ? wlMin : blMin;
    records.c(ConstSlot::Stop) = vertical ? wlMax : blMax;
  }
  return 1;
}

}  // namespace vx
