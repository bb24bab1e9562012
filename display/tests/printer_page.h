#pragma once
// A recorded printer page for the tests of drawing commands: a page of
// 1000 x 1000 pixels that the commands draw on while the printer page option
// is set, with the view state reset before and after and the pump hook
// cleared afterwards.
#include <algorithm>
#include <initializer_list>
#include <memory>

#include "display/draw.h"
#include "display/view.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/recording_dc.h"

namespace vx::test {

class RecordedPrinterPage {
 public:
  RecordedPrinterPage() {
    ResetViewState();
    View().clientRect = {0, 0, 1000, 1000};
    page_ = std::make_unique<RecordingDC>(record_, ISize{1000, 1000});
    SetupDC(*page_, 1, 0);
    SetPrinterDC(page_.get());
  }
  ~RecordedPrinterPage() {
    Headless().onPump = nullptr;
    SetPrinterDC(nullptr);
    ResetViewState();
  }
  RecordedPrinterPage(const RecordedPrinterPage&) = delete;
  RecordedPrinterPage& operator=(const RecordedPrinterPage&) = delete;

  // The drawing operations on the page of any of these kinds.
  long Count(std::initializer_list<DrawOp::Kind> kinds) const {
    return std::count_if(record_->begin(), record_->end(), [kinds](const DrawOp& op) {
      return std::find(kinds.begin(), kinds.end(), op.kind) != kinds.end();
    });
  }

 private:
  std::shared_ptr<DrawRecord> record_ = std::make_shared<DrawRecord>();
  std::unique_ptr<RecordingDC> page_;
};

}  // namespace vx::test
