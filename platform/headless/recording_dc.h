#pragma once
// A device context with no pixels: it only records what is drawn (see
// DeviceContext::SetRecord and DrawingText). Headless frames, dialog
// pictures and printer pages draw into one.
#include <memory>
#include <string>
#include <vector>

#include "platform/dc.h"

namespace vx {

class RecordingDC : public DeviceContext {
 public:
  // `record` receives the operations; `size` is the surface in pixels.
  RecordingDC(std::shared_ptr<DrawRecord> record, ISize size, int dpi = 96);
  ISize DeviceSize() const override { return size_; }
  int LogPixelsX() const override { return dpi_; }
  int LogPixelsY() const override { return dpi_; }
  TextMetrics GetTextMetrics() const override;
  const DrawRecord& Record() const { return *RecordSink(); }

 protected:
  void DrawLine(IPoint, IPoint) override {}
  void DrawPolyline(const std::vector<IPoint>&) override {}
  void DrawPolygon(const std::vector<IPoint>&) override {}
  void DrawRectangle(const IRect&) override {}
  void DrawEllipse(const IRect&) override {}
  void DrawArc(const IRect&, IPoint, IPoint) override {}
  void DrawPixel(IPoint, Rgb) override {}
  void DrawText(IPoint, const std::string&) override {}

 private:
  ISize size_;
  int dpi_;
};

}  // namespace vx
