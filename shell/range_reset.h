#pragma once
// Settings > Range reset (command 10034): Start and Stop of the next
// requests from the loaded data, with no dialog and no message. The
// creation of a new body runs the same routine, so that the new body's FS
// range becomes the current range.
#include "model/dataset.h"
#include "model/records.h"

namespace vx {

inline constexpr int RangeResetId = 10034;

// With body parts loaded, Start and Stop (and their copies [37] and [38])
// become the bodies' FS range. The wing extents are brought up to date from
// the current wing's breaks. With a wing and no body, Start and Stop follow
// the wing's span axis: its BL range, or on a fin its WL range in the
// direction of the span (from the higher WL down for a fin along -z). With
// neither they stay as they were.
void ResetRange(const DataSet& set, Records& records);

}  // namespace vx
