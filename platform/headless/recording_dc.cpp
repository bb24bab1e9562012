#include "platform/headless/recording_dc.h"

#include <cmath>

namespace vx {

RecordingDC::RecordingDC(std::shared_ptr<DrawRecord> record, ISize size, int dpi) : size_(size), dpi_(dpi) {
  SetRecord(record ? std::move(record) : std::make_shared<DrawRecord>());
}

TextMetrics RecordingDC::GetTextMetrics() const {
  // A fixed 7 x 16 pixel cell, in logical units.
  double sx = std::fabs(ScaleX()), sy = std::fabs(ScaleY());
  return {static_cast<int>(7 / (sx > 0 ? sx : 1)), static_cast<int>(16 / (sy > 0 ? sy : 1))};
}

}  // namespace vx
