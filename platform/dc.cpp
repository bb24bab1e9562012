#include "platform/dc.h"

#include <cmath>
#include <cstdlib>

namespace vx {

namespace {
int Round(double v) { return static_cast<int>(std::floor(v + 0.5)); }
}  // namespace

void DeviceContext::SetMapMode(MapMode mode) {
  mode_ = mode;
  switch (mode) {
    case MapMode::Text:
      winExt_ = {1, 1};
      vpExt_ = {1, 1};
      break;
    case MapMode::HiMetric:  // 0.01 mm, y up
      winExt_ = {2540, 2540};
      vpExt_ = {LogPixelsX(), -LogPixelsY()};
      break;
    case MapMode::HiEnglish:  // 0.001 inch, y up
      winExt_ = {1000, 1000};
      vpExt_ = {LogPixelsX(), -LogPixelsY()};
      break;
    case MapMode::Isotropic:
    case MapMode::Anisotropic:
      break;
  }
  vpExtRequested_ = vpExt_;
}

void DeviceContext::SetWindowExt(int cx, int cy) {
  if (mode_ != MapMode::Isotropic && mode_ != MapMode::Anisotropic) return;
  if (cx == 0 || cy == 0) return;
  winExt_ = {cx, cy};
  if (mode_ == MapMode::Isotropic) {
    vpExt_ = vpExtRequested_;
    AdjustIsotropic();
  }
}

void DeviceContext::SetViewportExt(int cx, int cy) {
  if (mode_ != MapMode::Isotropic && mode_ != MapMode::Anisotropic) return;
  if (cx == 0 || cy == 0) return;
  vpExt_ = vpExtRequested_ = {cx, cy};
  if (mode_ == MapMode::Isotropic) AdjustIsotropic();
}

// Isotropic mapping keeps one logical unit equally long in x and y: the
// viewport extent is shrunk in the direction where the window would be
// stretched more (square pixels assumed).
void DeviceContext::AdjustIsotropic() {
  double xdim = std::fabs(static_cast<double>(vpExt_.cx) / winExt_.cx);
  double ydim = std::fabs(static_cast<double>(vpExt_.cy) / winExt_.cy);
  if (xdim > ydim) {
    int mincx = vpExt_.cx >= 0 ? 1 : -1;
    vpExt_.cx = static_cast<int>(std::floor(vpExt_.cx * ydim / xdim + 0.5));
    if (vpExt_.cx == 0) vpExt_.cx = mincx;
  } else if (ydim > 0) {
    int mincy = vpExt_.cy >= 0 ? 1 : -1;
    vpExt_.cy = static_cast<int>(std::floor(vpExt_.cy * xdim / ydim + 0.5));
    if (vpExt_.cy == 0) vpExt_.cy = mincy;
  }
}

double DeviceContext::ScaleX() const { return static_cast<double>(vpExt_.cx) / winExt_.cx; }
double DeviceContext::ScaleY() const { return static_cast<double>(vpExt_.cy) / winExt_.cy; }

IPoint DeviceContext::LPtoDP(IPoint p) const {
  return {Round((p.x - winOrg_.x) * ScaleX() + vpOrg_.x), Round((p.y - winOrg_.y) * ScaleY() + vpOrg_.y)};
}

IPoint DeviceContext::DPtoLP(IPoint p) const {
  return {Round((p.x - vpOrg_.x) / ScaleX() + winOrg_.x), Round((p.y - vpOrg_.y) / ScaleY() + winOrg_.y)};
}

Pen DeviceContext::SelectPen(const Pen& pen) {
  Pen old = pen_;
  pen_ = pen;
  return old;
}

Brush DeviceContext::SelectBrush(const Brush& brush) {
  Brush old = brush_;
  brush_ = brush;
  return old;
}

Rop2 DeviceContext::SetRop2(Rop2 rop) {
  Rop2 old = rop_;
  rop_ = rop;
  return old;
}

void DeviceContext::LineTo(int x, int y) {
  IPoint to{x, y};
  DrawLine(pos_, to);
  pos_ = to;
}

void DeviceContext::Polyline(const std::vector<IPoint>& pts) {
  if (pts.size() >= 2) DrawPolyline(pts);
}

void DeviceContext::Polygon(const std::vector<IPoint>& pts) {
  if (pts.size() >= 2) DrawPolygon(pts);
}

void DeviceContext::Rectangle(int l, int t, int r, int b) { DrawRectangle({l, t, r, b}); }
void DeviceContext::Ellipse(int l, int t, int r, int b) { DrawEllipse({l, t, r, b}); }
void DeviceContext::Arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  DrawArc({l, t, r, b}, {xs, ys}, {xe, ye});
}
void DeviceContext::SetPixel(int x, int y, Rgb c) { DrawPixel({x, y}, c); }
void DeviceContext::TextOut(int x, int y, const std::string& text) {
  if (!text.empty()) DrawText({x, y}, text);
}

Rgb LineColor(int index) {
  static const Rgb table[16] = {
      {255, 255, 255}, {63, 63, 63},  {191, 191, 191}, {0, 127, 0},   {0, 255, 0},   {127, 0, 0},
      {255, 0, 0},     {0, 127, 127}, {0, 127, 255},   {0, 255, 127}, {0, 255, 255}, {127, 0, 127},
      {127, 0, 255},   {255, 0, 127}, {255, 0, 255},   {127, 127, 0},
  };
  return table[index & 15];
}

}  // namespace vx
