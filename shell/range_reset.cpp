/*
 * Sets the Start and Stop constants from the body range when bodies are loaded, otherwise from the
 * wing's extents.
 */
#include "shell/range_reset.h"

#include "shell/main_wnd.h"
#include "wingshape/wing_extents.h"

namespace vx {

void ResetRange(const DataSet& set, Records& r) {
  const bool bodies = set.BodyCount > 0;
  if (bodies) {
    r.c(ConstSlot::Start) = r.c(ConstSlot::RangeResetStart) = r.c(ConstSlot::RangeFore);
    r.c(ConstSlot::Stop) = r.c(ConstSlot::RangeResetStop) = r.c(ConstSlot::RangeAft);
  }
  // The call comes first so that it runs even with bodies loaded; swapping the operands would skip
  // it.
  if (WingExtents(set.wing, r, bodies) == 0 || bodies) return;
  switch (set.wing.spanAxis) {
    case 0:
      r.c(ConstSlot::Start) = r.c(ConstSlot::WingBlMin);
      r.c(ConstSlot::Stop) = r.c(ConstSlot::WingBlMax);
      break;
    // Start exceeds Stop here: WL -6 to 10 gives Start 10, Stop -6.
    case -1:
      r.c(ConstSlot::Start) = r.c(ConstSlot::WingWlMax);
      r.c(ConstSlot::Stop) = r.c(ConstSlot::WingWlMin);
      break;
    default:
      r.c(ConstSlot::Start) = r.c(ConstSlot::WingWlMin);
      r.c(ConstSlot::Stop) = r.c(ConstSlot::WingWlMax);
      break;
  }
}

void CMainWnd::OnRangeReset() { ResetRange(data_, records_); }

}  // namespace vx
