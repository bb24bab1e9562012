#pragma once
// A device context that records what is drawn, in logical coordinates, with
// the pen, brush and raster operation in force. Tests read the record.
#include <memory>
#include <string>
#include <vector>

#include "platform/dc.h"

namespace vx {

struct DrawOp {
  enum class Kind { Line, Polyline, Polygon, Rectangle, Ellipse, Arc, Pixel, Text, StartDoc, EndDoc } kind;
  std::vector<IPoint> pts;  // Line: 2 points; Arc: start, end
  IRect rect{};             // Rectangle, Ellipse, Arc box
  std::string text;         // Text, StartDoc name
  Rgb color{};              // Pixel colour; text colour for Text
  Pen pen{};
  Brush brush{};
  Rop2 rop = Rop2::CopyPen;
};

using DrawRecord = std::vector<DrawOp>;

class RecordingDC : public DeviceContext {
 public:
  // `record` receives the operations; `size` is the surface in pixels.
  RecordingDC(std::shared_ptr<DrawRecord> record, ISize size, int dpi = 96);
  ISize DeviceSize() const override { return size_; }
  int LogPixelsX() const override { return dpi_; }
  int LogPixelsY() const override { return dpi_; }
  TextMetrics GetTextMetrics() const override;
  bool StartDoc(const std::string& name) override;
  bool EndDoc() override;
  const DrawRecord& Record() const { return *record_; }

 protected:
  void DrawLine(IPoint a, IPoint b) override;
  void DrawPolyline(const std::vector<IPoint>& pts) override;
  void DrawPolygon(const std::vector<IPoint>& pts) override;
  void DrawRectangle(const IRect& r) override;
  void DrawEllipse(const IRect& r) override;
  void DrawArc(const IRect& box, IPoint start, IPoint end) override;
  void DrawPixel(IPoint p, Rgb c) override;
  void DrawText(IPoint p, const std::string& text) override;

 private:
  DrawOp Op(DrawOp::Kind kind) const;
  std::shared_ptr<DrawRecord> record_;
  ISize size_;
  int dpi_;
};

}  // namespace vx
