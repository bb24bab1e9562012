#include "platform/headless/recording_dc.h"

#include <cmath>

namespace vx {

RecordingDC::RecordingDC(std::shared_ptr<DrawRecord> record, ISize size, int dpi)
    : record_(std::move(record)), size_(size), dpi_(dpi) {}

TextMetrics RecordingDC::GetTextMetrics() const {
  // A fixed 7 x 16 pixel cell, in logical units.
  double sx = std::fabs(ScaleX()), sy = std::fabs(ScaleY());
  return {static_cast<int>(7 / (sx > 0 ? sx : 1)), static_cast<int>(16 / (sy > 0 ? sy : 1))};
}

DrawOp RecordingDC::Op(DrawOp::Kind kind) const {
  DrawOp op{kind, {}, {}, {}, {}, CurrentPen(), CurrentBrush(), CurrentRop()};
  return op;
}

bool RecordingDC::StartDoc(const std::string& name) {
  DrawOp op = Op(DrawOp::Kind::StartDoc);
  op.text = name;
  record_->push_back(op);
  return true;
}

bool RecordingDC::EndDoc() {
  record_->push_back(Op(DrawOp::Kind::EndDoc));
  return true;
}

void RecordingDC::DrawLine(IPoint a, IPoint b) {
  DrawOp op = Op(DrawOp::Kind::Line);
  op.pts = {a, b};
  record_->push_back(op);
}
void RecordingDC::DrawPolyline(const std::vector<IPoint>& pts) {
  DrawOp op = Op(DrawOp::Kind::Polyline);
  op.pts = pts;
  record_->push_back(op);
}
void RecordingDC::DrawPolygon(const std::vector<IPoint>& pts) {
  DrawOp op = Op(DrawOp::Kind::Polygon);
  op.pts = pts;
  record_->push_back(op);
}
void RecordingDC::DrawRectangle(const IRect& r) {
  DrawOp op = Op(DrawOp::Kind::Rectangle);
  op.rect = r;
  record_->push_back(op);
}
void RecordingDC::DrawEllipse(const IRect& r) {
  DrawOp op = Op(DrawOp::Kind::Ellipse);
  op.rect = r;
  record_->push_back(op);
}
void RecordingDC::DrawArc(const IRect& box, IPoint start, IPoint end) {
  DrawOp op = Op(DrawOp::Kind::Arc);
  op.rect = box;
  op.pts = {start, end};
  record_->push_back(op);
}
void RecordingDC::DrawPixel(IPoint p, Rgb c) {
  DrawOp op = Op(DrawOp::Kind::Pixel);
  op.pts = {p};
  op.color = c;
  record_->push_back(op);
}
void RecordingDC::DrawText(IPoint p, const std::string& text) {
  DrawOp op = Op(DrawOp::Kind::Text);
  op.pts = {p};
  op.text = text;
  op.color = TextColor();
  record_->push_back(op);
}

}  // namespace vx
