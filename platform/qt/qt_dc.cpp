// Device contexts of the Qt backend: the screen backing store (exact pixels,
// XOR that a second draw erases) and the printer page.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPageLayout>
#include <QRegion>
#include <QStringDecoder>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/qt/qt_internal.h"

namespace vx::qt {

QString ToQ(const std::string& s) {
  // Plain ASCII (every readout) reads the same either way.
  if (std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString out = utf8(QByteArrayView(s.data(), static_cast<qsizetype>(s.size())));
  if (!utf8.hasError()) return out;
  return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

std::string FromQ(const QString& s) { return s.toUtf8().toStdString(); }

QFont SystemFont() {
  QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  f.setPixelSize(13);
  return f;
}

QFont DialogFont() {
  // The dialog templates are laid out for base units of 6 x 13 pixels: take
  // the largest size of the general font whose letters fit that cell.
  static const QFont font = [] {
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    for (int px = 12; px >= 8; --px) {
      f.setPixelSize(px);
      QFontMetrics fm(f);
      if (fm.horizontalAdvance(letters) <= 6 * 52 + 26 && fm.height() <= 15) break;
    }
    return f;
  }();
  return font;
}

// ----------------------------------------------------------------- surface

namespace {
// The surfaces holding drawing not painted yet, and the event loop that
// paints them as it starts a pass.
std::vector<Surface*> g_unposted;
QPointer<QAbstractEventDispatcher> g_watched;

std::vector<Surface*>& Unposted() { return g_unposted; }
void Forget(Surface* s) {
  auto& list = Unposted();
  list.erase(std::remove(list.begin(), list.end(), s), list.end());
}
// An event loop about to wait, or one asked for a pass that does not wait,
// first paints the drawing waiting for it: a dialog or message box opened
// meanwhile shows it too.
void WatchEventLoop() {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (!dispatcher || g_watched == dispatcher) return;
  g_watched = dispatcher;
  QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [] { PaintPendingDrawing(); });
  QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, dispatcher, [] { PaintPendingDrawing(); });
}
bool Pending(const Surface& s) { return !s.drawn.empty() || !s.children.empty(); }
// Lists the surface as waiting to be painted.
void Listed(Surface* s) {
  if (Pending(*s)) return;
  Unposted().push_back(s);
  WatchEventLoop();
}
}  // namespace

Surface::~Surface() {
  if (Pending(*this)) Forget(this);
}

void Surface::Reset(QSize size) {
  image = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  image.fill(Qt::white);
  if (Pending(*this)) Forget(this);
  drawn.clear();
  children.clear();
  if (widget) widget->update();
}

namespace {
// How many separate areas a surface keeps before it joins them, and the
// blank pixels a join may take in without a new area.
constexpr size_t kDrawnAreas = 8;
constexpr qint64 kJoinSlack = 256;
qint64 Area(const QRect& r) { return qint64(r.width()) * r.height(); }
}  // namespace

void Surface::Changed(const QRect& changed) {
  if (!widget) return;
  const QRect r = changed.intersected(image.rect());
  if (r.isEmpty()) return;
  Listed(this);
  // Already within an area (a mark drawn again to take it away): nothing
  // grows.
  for (const QRect& a : drawn)
    if (a.contains(r)) return;
  // Into the area whose box grows least; a new area when that would take
  // in much blank picture and there is room for one.
  QRect* best = nullptr;
  qint64 bestWaste = 0;
  for (QRect& a : drawn) {
    const qint64 waste = Area(a | r) - Area(a) - Area(r);
    if (!best || waste < bestWaste) best = &a, bestWaste = waste;
  }
  if (best && (bestWaste <= kJoinSlack || drawn.size() >= kDrawnAreas)) *best |= r;
  else drawn.push_back(r);
}

void Surface::ChildChanged(const QRect& area) {
  if (!widget || area.isEmpty()) return;
  Listed(this);
  if (std::find(children.begin(), children.end(), area) == children.end()) children.push_back(area);
}

void Surface::Paint() {
  if (!Pending(*this)) return;
  Forget(this);
  // Only what changed since the last paint: a drag step changes a few
  // strokes and a readout, not the window. The repaint is done here rather
  // than asked for through the event queue, which would wake the event loop
  // through the system at every step.
  if (widget) {
    QRegion region;
    for (const auto* areas : {&drawn, &children})
      for (const QRect& r : *areas) region += r;
    widget->repaint(region);
  }
  drawn.clear();
  children.clear();
}

void PaintPendingDrawing() {
  if (Unposted().empty()) return;
  // A paint runs widgets' code: each surface is taken only while it is
  // still listed (a surface going away leaves the list).
  const QVarLengthArray<Surface*, 8> surfaces(Unposted().begin(), Unposted().end());
  for (Surface* s : surfaces)
    if (std::find(Unposted().begin(), Unposted().end(), s) != Unposted().end()) s->Paint();
}

void ShowPendingDrawing() {
  PaintPendingDrawing();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

// ----------------------------------------------------------------- helpers

namespace {

QRgb ToRgb(Rgb c) { return qRgb(c.r, c.g, c.b); }
QPoint Dev(const DeviceContext& dc, IPoint p) {
  IPoint d = dc.LPtoDP(p);
  return {d.x, d.y};
}

// Cosmetic dash patterns (on, off, ...) in pixels.
const std::vector<int>& DashPattern(PenStyle s) {
  static const std::vector<int> dash{18, 6}, dot{3, 3}, none;
  return s == PenStyle::Dash ? dash : s == PenStyle::Dot ? dot : none;
}

// Calls plot(x, y) for each pixel of the segment from a to b, b excluded.
template <class F>
void Bresenham(QPoint a, QPoint b, F&& plot) {
  int x = a.x(), y = a.y();
  const int dx = std::abs(b.x() - x), dy = -std::abs(b.y() - y);
  const int sx = x < b.x() ? 1 : -1, sy = y < b.y() ? 1 : -1;
  int err = dx + dy;
  while (x != b.x() || y != b.y()) {
    plot(x, y);
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x += sx;
    if (e2 <= dx) err += dx, y += sy;
  }
}

// The pixels Bresenham() visits, as pointers into a picture of `stride`
// pixels a row, a run of them at a time: one step along the longer axis
// each pixel, the other axis stepped by the same error test (the error
// taken with the sign that makes both cases one), without the per-pixel
// address arithmetic or a branch on the minor step.
class BresenhamSteps {
 public:
  BresenhamSteps(QRgb* bits, qsizetype stride, QPoint a, QPoint b) {
    const int dx = std::abs(b.x() - a.x()), dy = std::abs(b.y() - a.y());
    const qsizetype sx = a.x() < b.x() ? 1 : -1, sy = a.y() < b.y() ? stride : -stride;
    px_ = bits + a.y() * stride + a.x();
    if (dx >= dy) major_ = dx, minor_ = dy, majorStep_ = sx, minorStep_ = sy;
    else major_ = dy, minor_ = dx, majorStep_ = sy, minorStep_ = sx;
    err_ = major_ - minor_;
  }
  // The pixels of the segment, from its first to its last but one.
  int Count() const { return major_; }
  // The next `n` pixels, each handed to plot(QRgb&).
  template <class F>
  void Run(int n, F&& plot) {
    QRgb* px = px_;
    int err = err_;
    for (int i = 0; i < n; ++i) {
      plot(*px);
      const int e2 = 2 * err;
      const bool side = e2 <= major_;
      err += (side ? major_ : 0) - minor_;
      px += majorStep_ + (side ? minorStep_ : 0);
    }
    px_ = px, err_ = err;
  }

 private:
  QRgb* px_;
  int err_, major_, minor_;
  qsizetype majorStep_, minorStep_;
};

template <class F>
void BresenhamRun(QRgb* bits, qsizetype stride, QPoint a, QPoint b, F&& plot) {
  BresenhamSteps steps(bits, stride, a, b);
  steps.Run(steps.Count(), plot);
}

// Calls run(op) with the op(QRgb&) that puts `color` into a pixel by the
// raster operation, chosen once for a run of pixels.
template <class F>
void WithRop(Rop2 rop, QRgb color, F&& run) {
  switch (rop) {
    case Rop2::CopyPen: run([color](QRgb& px) { px = color | 0xff000000u; }); break;
    case Rop2::XorPen: run([color](QRgb& px) { px ^= color & 0x00ffffffu; }); break;
    case Rop2::Not: run([](QRgb& px) { px = ~px | 0xff000000u; }); break;
  }
}

QRect BoundsOf(const std::vector<QPoint>& pts, int margin) {
  if (pts.empty()) return {};
  int l = pts[0].x(), r = l, t = pts[0].y(), b = t;
  for (const QPoint& p : pts) {
    l = std::min(l, p.x()), r = std::max(r, p.x());
    t = std::min(t, p.y()), b = std::max(b, p.y());
  }
  return QRect(QPoint(l - margin, t - margin), QPoint(r + margin, b + margin));
}

// The device points of logical ones, into `out`. A mapping of one device
// pixel a unit (the screen's) only shifts them: the very integers the
// rounded mapping gives, without working them out in floating point.
void DevPoints(const DeviceContext& dc, const std::vector<IPoint>& pts, std::vector<QPoint>& out) {
  out.resize(pts.size());
  if (dc.ScaleX() == 1 && dc.ScaleY() == 1) {
    const IPoint w = dc.WindowOrg(), v = dc.ViewportOrg();
    for (size_t i = 0; i < pts.size(); ++i) out[i] = QPoint(pts[i].x - w.x + v.x, pts[i].y - w.y + v.y);
    return;
  }
  for (size_t i = 0; i < pts.size(); ++i) out[i] = Dev(dc, pts[i]);
}
std::vector<QPoint> DevPoints(const DeviceContext& dc, const std::vector<IPoint>& pts) {
  std::vector<QPoint> out;
  DevPoints(dc, pts, out);
  return out;
}

QPolygon ToPolygon(const std::vector<QPoint>& pts) {
  QPolygon poly;
  for (const QPoint& p : pts) poly << p;
  return poly;
}

}  // namespace

QRect DeviceBox(const DeviceContext& dc, const IRect& r) {
  QPoint a = Dev(dc, {r.left, r.top}), b = Dev(dc, {r.right, r.bottom});
  int l = std::min(a.x(), b.x()), rt = std::max(a.x(), b.x());
  int t = std::min(a.y(), b.y()), bt = std::max(a.y(), b.y());
  return QRect(l, t, rt - l, bt - t);
}

std::vector<QPoint> ArcPoints(const QRect& box, QPoint start, QPoint end, bool full) {
  // The ellipse through the box's pixels: its bounding pixels are
  // left .. right-1 and top .. bottom-1.
  const double a = (box.width() - 1) / 2.0, b = (box.height() - 1) / 2.0;
  const double cx = box.left() + a, cy = box.top() + b;
  std::vector<QPoint> pts;
  if (a < 0 || b < 0) return pts;
  // Parameter of the point where the ray at `p` meets the ellipse; angles
  // rise counter-clockwise on the screen (y down).
  auto param = [&](QPoint p) {
    const double th = std::atan2(cy - p.y(), p.x() - cx);
    return std::atan2(a * std::sin(th), b * std::cos(th));
  };
  const double twoPi = 2 * std::numbers::pi;
  double t0 = 0, sweep = twoPi;
  if (!full) {
    t0 = param(start);
    double t1 = param(end);
    sweep = t1 - t0;
    while (sweep <= 0) sweep += twoPi;
    while (sweep > twoPi) sweep -= twoPi;
  }
  const int n = std::max(8, static_cast<int>(std::ceil(std::numbers::pi * (a + b) * sweep / twoPi)));
  pts.reserve(static_cast<size_t>(n) + 1);
  for (int i = 0; i <= n; ++i) {
    const double t = t0 + sweep * i / n;
    QPoint p(static_cast<int>(std::lround(cx + a * std::cos(t))), static_cast<int>(std::lround(cy - b * std::sin(t))));
    if (pts.empty() || pts.back() != p) pts.push_back(p);
  }
  return pts;
}

// ---------------------------------------------------------------- ImageDC

// The pixels of one primitive (fill and outline) gathered before they are
// applied, so that each is applied once whatever the overlaps.
class ImageDC::Shape {
 public:
  explicit Shape(QRect box) : box_(box), mask_(box.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32) {
    mask_.fill(0);
    bits_ = reinterpret_cast<QRgb*>(mask_.bits());
    stride_ = mask_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
  }
  const QRect& Box() const { return box_; }
  QImage& Mask() { return mask_; }
  const QImage& Mask() const { return mask_; }
  void Set(int x, int y, QRgb c) {
    if (x >= box_.left() && x <= box_.right() && y >= box_.top() && y <= box_.bottom())
      bits_[(y - box_.top()) * stride_ + (x - box_.left())] = c | 0xff000000u;
  }
  void Fill(const QRect& r, QRgb c) {
    QRect in = r.intersected(box_);
    for (int y = in.top(); y <= in.bottom(); ++y)
      for (int x = in.left(); x <= in.right(); ++x) Set(x, y, c);
  }

 private:
  QRect box_;
  QImage mask_;
  QRgb* bits_ = nullptr;
  qsizetype stride_ = 0;  // in pixels
};

ImageDC::ImageDC(std::shared_ptr<Surface> surface) : surface_(std::move(surface)) {}

ISize ImageDC::DeviceSize() const { return {surface_->image.width(), surface_->image.height()}; }

QFont ImageDC::Font() const {
  if (FontHeight() == 0) return SystemFont();
  QFont f = SystemFont();
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(std::fabs(FontHeight() * ScaleY())))));
  return f;
}

TextMetrics ImageDC::GetTextMetrics() const {
  QFontMetrics fm(Font());
  const double sx = std::fabs(ScaleX()), sy = std::fabs(ScaleY());
  return {static_cast<int>(std::lround(fm.averageCharWidth() / (sx > 0 ? sx : 1))),
          static_cast<int>(std::lround(fm.height() / (sy > 0 ? sy : 1)))};
}

void ImageDC::BeginPrimitive() {
  // The device boxes of the excluded rectangles, worked out again only when
  // they or the mapping changed: a drag step draws many primitives under
  // the same ones.
  const std::vector<IRect>& excluded = ExcludedRects();
  const ClipKey key{GetMapMode(), WindowOrg(), ViewportOrg(), WindowExt(), ViewportExt()};
  if (excluded.empty()) {
    clipOut_.clear();
    clipFrom_.clear();
  } else if (excluded != clipFrom_ || !(key == clipKey_)) {
    clipOut_.clear();
    for (const IRect& r : excluded) clipOut_.push_back(DeviceBox(*this, r));
    clipFrom_ = excluded;
    clipKey_ = key;
  }
  QImage& image = surface_->image;
  bits_ = reinterpret_cast<QRgb*>(image.bits());
  stride_ = image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
  width_ = image.width();
  height_ = image.height();
  penColor_ = ToRgb(CurrentPen().color);
  dirtyLeft_ = dirtyTop_ = 0;
  dirtyRight_ = dirtyBottom_ = -1;
  dashIndex_ = 0;
  dash_ = &DashPattern(CurrentPen().style);
  dashLeft_ = dash_->empty() ? 0 : (*dash_)[0];
}

QRect ImageDC::Dirty() const {
  if (dirtyRight_ < dirtyLeft_) return {};
  return QRect(QPoint(dirtyLeft_, dirtyTop_), QPoint(dirtyRight_, dirtyBottom_));
}

bool ImageDC::Visible(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  for (const QRect& r : clipOut_)
    if (x >= r.left() && x <= r.right() && y >= r.top() && y <= r.bottom()) return false;
  return true;
}

bool ImageDC::AllVisible(const QRect& box) const {
  if (box.left() < 0 || box.top() < 0 || box.right() >= width_ || box.bottom() >= height_) return false;
  for (const QRect& r : clipOut_)
    if (r.intersects(box)) return false;
  return true;
}

void ImageDC::Touch(int left, int top, int right, int bottom) {
  if (dirtyRight_ < dirtyLeft_) {
    dirtyLeft_ = left, dirtyTop_ = top, dirtyRight_ = right, dirtyBottom_ = bottom;
    return;
  }
  dirtyLeft_ = std::min(dirtyLeft_, left);
  dirtyRight_ = std::max(dirtyRight_, right);
  dirtyTop_ = std::min(dirtyTop_, top);
  dirtyBottom_ = std::max(dirtyBottom_, bottom);
}

void ImageDC::Apply(int x, int y, QRgb color) {
  if (!Visible(x, y)) return;
  QRgb* px = bits_ + y * stride_ + x;
  switch (CurrentRop()) {
    case Rop2::CopyPen: *px = color | 0xff000000u; break;
    case Rop2::XorPen: *px ^= color & 0x00ffffffu; break;
    case Rop2::Not: *px = ~*px | 0xff000000u; break;
  }
  Touch(x, y, x, y);
}

void ImageDC::ApplyShape(const Shape& shape) {
  const QImage& m = shape.Mask();
  const QRect& box = shape.Box();
  for (int y = 0; y < box.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(m.constScanLine(y));
    for (int x = 0; x < box.width(); ++x)
      if (qAlpha(row[x]) != 0) Apply(box.left() + x, box.top() + y, row[x]);
  }
}

// A 1-pixel pen: each segment leaves out its last pixel, so joints are
// touched once; dashes run on along the whole line. Into `shape` when given,
// else straight onto the picture.
bool ImageDC::PenOn() {
  const auto& pattern = *dash_;
  if (pattern.empty()) return true;
  const bool on = dashIndex_ % 2 == 0;
  if (--dashLeft_ == 0) {
    dashIndex_ = (dashIndex_ + 1) % static_cast<int>(pattern.size());
    dashLeft_ = pattern[static_cast<size_t>(dashIndex_)];
  }
  return on;
}

void ImageDC::PenPixel(int x, int y, Shape* shape) {
  if (!PenOn()) return;
  if (shape) shape->Set(x, y, penColor_);
  else Apply(x, y, penColor_);
}

// A segment whose pixels are all visible goes straight onto the picture,
// the raster operation chosen once for the segment.
void ImageDC::StrokeVisible(QPoint a, QPoint b) {
  QRgb* const bits = bits_;
  const qsizetype stride = stride_;
  const QRgb color = penColor_;
  auto run = [&](auto op) {
    if (dash_->empty()) {
      BresenhamRun(bits, stride, a, b, op);
      return;
    }
    // A dash or a gap at a time, the dash state moved on as PenOn() does
    // pixel by pixel.
    const int* pattern = dash_->data();
    const int count = static_cast<int>(dash_->size());
    int index = dashIndex_, left = dashLeft_;
    BresenhamSteps steps(bits, stride, a, b);
    for (int rest = steps.Count(); rest > 0;) {
      const int n = std::min(rest, left);
      if (index % 2 == 0) steps.Run(n, op);
      else steps.Run(n, [](QRgb&) {});
      rest -= n, left -= n;
      if (left == 0) {
        index = index + 1 == count ? 0 : index + 1;
        left = pattern[index];
      }
    }
    dashIndex_ = index, dashLeft_ = left;
  };
  WithRop(CurrentRop(), color, run);
  Touch(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()), std::max(a.y(), b.y()));
}

void ImageDC::StrokeThin(const std::vector<QPoint>& pts, bool closed, Shape* shape) {
  if (CurrentPen().style == PenStyle::Null || pts.size() < 2) return;
  // A stroke wholly visible needs no test a segment.
  if (!shape && AllVisible(BoundsOf(pts, 0))) {
    for (size_t i = 0; i + 1 < pts.size(); ++i)
      if (pts[i] != pts[i + 1]) StrokeVisible(pts[i], pts[i + 1]);
    if (closed && pts.back() != pts.front()) StrokeVisible(pts.back(), pts.front());
    return;
  }
  auto plot = [&](int x, int y) { PenPixel(x, y, shape); };
  auto segment = [&](QPoint a, QPoint b) {
    if (a == b) return;
    if (!shape && AllVisible(QRect(a, b).normalized())) StrokeVisible(a, b);
    else Bresenham(a, b, plot);
  };
  for (size_t i = 0; i + 1 < pts.size(); ++i) segment(pts[i], pts[i + 1]);
  if (closed) segment(pts.back(), pts.front());
}

void ImageDC::StrokeWide(const std::vector<QPoint>& pts, bool closed, Shape& shape) {
  if (CurrentPen().style == PenStyle::Null || pts.size() < 2) return;
  const QRgb color = ToRgb(CurrentPen().color) | 0xff000000u;
  QPainter p(&shape.Mask());
  p.translate(-shape.Box().topLeft());
  QPen pen(QColor::fromRgb(color), CurrentPen().width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  if (CurrentPen().style == PenStyle::Dash) pen.setStyle(Qt::DashLine);
  if (CurrentPen().style == PenStyle::Dot) pen.setStyle(Qt::DotLine);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  QPolygon poly = ToPolygon(pts);
  if (closed) p.drawPolygon(poly);
  else p.drawPolyline(poly);
}

namespace {
bool Wide(const Pen& pen) { return pen.width > 1; }
}  // namespace

void ImageDC::DrawLine(IPoint a, IPoint b) { DrawPolyline({a, b}); }

void ImageDC::DrawPolyline(const std::vector<IPoint>& logical) {
  BeginPrimitive();
  std::vector<QPoint>& pts = devPoints_;
  DevPoints(*this, logical, pts);
  if (Wide(CurrentPen())) {
    Shape shape(BoundsOf(pts, CurrentPen().width).intersected(surface_->image.rect()));
    if (shape.Box().isEmpty()) return;
    StrokeWide(pts, false, shape);
    ApplyShape(shape);
  } else {
    StrokeThin(pts, false, nullptr);
  }
  surface_->Changed(Dirty());
}

// Fills the closed outline with the brush (odd-even), outlines it with the
// pen, and puts the shape into the picture in one raster operation.
void ImageDC::FillAndOutline(const std::vector<QPoint>& pts, Shape& shape) {
  if (CurrentBrush().style == BrushStyle::Solid) {
    QPainter p(&shape.Mask());
    p.translate(-shape.Box().topLeft());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(ToRgb(CurrentBrush().color)));
    p.drawPolygon(ToPolygon(pts), Qt::OddEvenFill);
  }
  if (Wide(CurrentPen())) StrokeWide(pts, true, shape);
  else StrokeThin(pts, true, &shape);
  ApplyShape(shape);
  surface_->Changed(Dirty());
}

void ImageDC::DrawPolygon(const std::vector<IPoint>& logical) {
  BeginPrimitive();
  std::vector<QPoint>& pts = devPoints_;
  DevPoints(*this, logical, pts);
  Shape shape(BoundsOf(pts, std::max(1, CurrentPen().width)).intersected(surface_->image.rect()));
  if (shape.Box().isEmpty()) return;
  FillAndOutline(pts, shape);
}

// The outline takes the box's outermost pixels (a 1-pixel drawRect would
// cancel itself at the corners under XOR); the brush fills the inside. The
// right and bottom edges are outside the box. A wide pen overlaps the fill:
// both are gathered into one shape first.
void ImageDC::DrawRectangle(const IRect& r) {
  BeginPrimitive();
  QRect box = DeviceBox(*this, r);
  if (box.width() <= 0 || box.height() <= 0) return;
  if (!Wide(CurrentPen())) {
    ThinRectangle(box);
    surface_->Changed(Dirty());
    return;
  }
  Shape shape(box.intersected(surface_->image.rect()));
  if (shape.Box().isEmpty()) return;
  const bool solid = CurrentBrush().style == BrushStyle::Solid;
  const QRgb brush = ToRgb(CurrentBrush().color);
  if (CurrentPen().style == PenStyle::Null) {
    if (solid) shape.Fill(QRect(box.left(), box.top(), box.width() - 1, box.height() - 1), brush);
  } else {
    if (solid) shape.Fill(box.adjusted(1, 1, -1, -1), brush);
    const int l = box.left(), t = box.top(), rr = box.right(), b = box.bottom();
    StrokeWide({{l, t}, {rr, t}, {rr, b}, {l, b}}, true, shape);
  }
  ApplyShape(shape);
  surface_->Changed(Dirty());
}

// With a thin pen the inside, the strips and a one-pixel row or column touch
// each pixel once, so they need no shape gathered first.
void ImageDC::ThinRectangle(const QRect& box) {
  const bool solid = CurrentBrush().style == BrushStyle::Solid;
  const QRgb brush = ToRgb(CurrentBrush().color);
  auto fill = [&](const QRect& in) {
    if (in.isEmpty()) return;
    if (!AllVisible(in)) {
      for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x) Apply(x, y, brush);
      return;
    }
    auto rows = [&](auto op) {
      for (int y = in.top(); y <= in.bottom(); ++y) {
        QRgb* row = bits_ + y * stride_;
        for (int x = in.left(); x <= in.right(); ++x) op(row[x]);
      }
    };
    WithRop(CurrentRop(), brush, rows);
    Touch(in.left(), in.top(), in.right(), in.bottom());
  };
  if (CurrentPen().style == PenStyle::Null) {
    if (solid) fill(QRect(box.left(), box.top(), box.width() - 1, box.height() - 1));
    return;
  }
  if (solid) fill(box.adjusted(1, 1, -1, -1));
  const int l = box.left(), t = box.top(), rr = box.right(), b = box.bottom();
  if (box.width() == 1 || box.height() == 1) {
    // One row or column: each pixel once.
    for (int y = t; y <= b; ++y)
      for (int x = l; x <= rr; ++x) PenPixel(x, y, nullptr);
  } else {
    // Top row, right column, bottom row, left column: each strip leaves
    // out the corner where the next one starts.
    StrokeThin({{l, t}, {rr, t}, {rr, b}, {l, b}}, true, nullptr);
  }
}

void ImageDC::DrawEllipse(const IRect& r) {
  BeginPrimitive();
  QRect box = DeviceBox(*this, r);
  if (box.width() <= 0 || box.height() <= 0) return;
  std::vector<QPoint> pts = ArcPoints(box, {}, {}, true);
  Shape shape(box.adjusted(-CurrentPen().width, -CurrentPen().width, CurrentPen().width, CurrentPen().width)
                  .intersected(surface_->image.rect()));
  if (shape.Box().isEmpty() || pts.size() < 2) return;
  FillAndOutline(pts, shape);
}

void ImageDC::DrawArc(const IRect& r, IPoint start, IPoint end) {
  BeginPrimitive();
  QRect box = DeviceBox(*this, r);
  if (box.width() <= 0 || box.height() <= 0) return;
  QPoint s = Dev(*this, start), e = Dev(*this, end);
  std::vector<QPoint> pts = ArcPoints(box, s, e, false);
  Shape shape(box.adjusted(-CurrentPen().width, -CurrentPen().width, CurrentPen().width, CurrentPen().width)
                  .intersected(surface_->image.rect()));
  if (shape.Box().isEmpty() || pts.empty()) return;
  if (Wide(CurrentPen())) {
    StrokeWide(pts, false, shape);
  } else {
    StrokeThin(pts, false, &shape);
    if (CurrentPen().style != PenStyle::Null) shape.Set(pts.back().x(), pts.back().y(), ToRgb(CurrentPen().color));
  }
  ApplyShape(shape);
  surface_->Changed(Dirty());
}

// Like the platform's SetPixel, the colour is set whatever the raster operation.
void ImageDC::DrawPixel(IPoint p, Rgb c) {
  BeginPrimitive();
  QPoint d = Dev(*this, p);
  if (!Visible(d.x(), d.y())) return;
  surface_->image.setPixel(d, ToRgb(c));
  surface_->Changed(QRect(d, QSize(1, 1)));
}

// Text is upright and anchored at its top-left corner; with an opaque
// background its cell is painted first, so blanks erase what was there.
// Text ignores the raster operation.
void ImageDC::DrawText(IPoint p, const std::string& text) {
  BeginPrimitive();
  QPoint d = Dev(*this, p);
  QFont font = Font();
  QFontMetrics fm(font);
  QString s = ToQ(text);
  QRect cell(d, QSize(fm.horizontalAdvance(s), fm.height()));
  QPainter painter(&surface_->image);
  QRegion clip(surface_->image.rect());
  for (const QRect& r : clipOut_) clip -= r;
  painter.setClipRegion(clip);
  if (BkOpaque()) painter.fillRect(cell, QColor::fromRgb(ToRgb(BkColor())));
  painter.setFont(font);
  painter.setPen(QColor::fromRgb(ToRgb(TextColor())));
  painter.drawText(d.x(), d.y() + fm.ascent(), s);
  painter.end();
  surface_->Changed(cell);
}

// --------------------------------------------------------------- PrinterDC

PrinterDC::PrinterDC(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {}

PrinterDC::~PrinterDC() {
  if (painter_.isActive()) painter_.end();
}

ISize PrinterDC::DeviceSize() const {
  QRect r = printer_->pageLayout().paintRectPixels(printer_->resolution());
  return {r.width(), r.height()};
}

int PrinterDC::LogPixelsX() const { return printer_->resolution(); }
int PrinterDC::LogPixelsY() const { return printer_->resolution(); }

QFont PrinterDC::Font() const {
  QFont f = SystemFont();
  int px = FontHeight() == 0 ? printer_->resolution() * 10 / 72  // a 10-point system font
                             : static_cast<int>(std::lround(std::fabs(FontHeight() * ScaleY())));
  f.setPixelSize(std::max(1, px));
  return f;
}

TextMetrics PrinterDC::GetTextMetrics() const {
  QFontMetrics fm(Font(), printer_.get());
  const double sx = std::fabs(ScaleX()), sy = std::fabs(ScaleY());
  return {static_cast<int>(std::lround(fm.averageCharWidth() / (sx > 0 ? sx : 1))),
          static_cast<int>(std::lround(fm.height() / (sy > 0 ? sy : 1)))};
}

bool PrinterDC::BeginDocument(const std::string& docName) {
  if (painter_.isActive()) return false;
  printer_->setDocName(ToQ(docName));
  return painter_.begin(printer_.get());
}

bool PrinterDC::EndDocument() {
  if (!painter_.isActive()) return false;
  return painter_.end();
}

// Sets up the painter for a primitive; false when nothing is to be drawn
// (no job running, or a pen that draws nothing). Paper has no XOR: marks
// are drawn in the pen colour, and inversion is left out.
bool PrinterDC::Prepare(bool outline, bool fill) {
  if (!painter_.isActive() || CurrentRop() == Rop2::Not) return false;
  QRegion clip(QRect(QPoint(0, 0), QSize(DeviceSize().cx, DeviceSize().cy)));
  for (const IRect& r : ExcludedRects()) clip -= DeviceBox(*this, r);
  painter_.setClipRegion(clip);
  const Pen& pen = CurrentPen();
  if (outline && pen.style != PenStyle::Null) {
    QPen p(QColor(pen.color.r, pen.color.g, pen.color.b), pen.width <= 1 ? 0 : pen.width);
    if (pen.style == PenStyle::Dash) p.setStyle(Qt::DashLine);
    if (pen.style == PenStyle::Dot) p.setStyle(Qt::DotLine);
    painter_.setPen(p);
  } else {
    painter_.setPen(Qt::NoPen);
  }
  const Brush& brush = CurrentBrush();
  if (fill && brush.style == BrushStyle::Solid) painter_.setBrush(QColor(brush.color.r, brush.color.g, brush.color.b));
  else painter_.setBrush(Qt::NoBrush);
  return outline || fill;
}

void PrinterDC::DrawLine(IPoint a, IPoint b) {
  if (!Prepare(true, false) || CurrentPen().style == PenStyle::Null) return;
  painter_.drawLine(Dev(*this, a), Dev(*this, b));
}

void PrinterDC::DrawPolyline(const std::vector<IPoint>& pts) {
  if (!Prepare(true, false) || CurrentPen().style == PenStyle::Null) return;
  painter_.drawPolyline(ToPolygon(DevPoints(*this, pts)));
}

void PrinterDC::DrawPolygon(const std::vector<IPoint>& pts) {
  if (!Prepare(true, true)) return;
  painter_.drawPolygon(ToPolygon(DevPoints(*this, pts)), Qt::OddEvenFill);
}

void PrinterDC::DrawRectangle(const IRect& r) {
  if (!Prepare(true, true)) return;
  QRect box = DeviceBox(*this, r);
  painter_.drawRect(box.adjusted(0, 0, -1, -1));
}

void PrinterDC::DrawEllipse(const IRect& r) {
  if (!Prepare(true, true)) return;
  QRect box = DeviceBox(*this, r);
  painter_.drawEllipse(box.adjusted(0, 0, -1, -1));
}

void PrinterDC::DrawArc(const IRect& r, IPoint start, IPoint end) {
  if (!Prepare(true, false) || CurrentPen().style == PenStyle::Null) return;
  painter_.drawPolyline(ToPolygon(ArcPoints(DeviceBox(*this, r), Dev(*this, start), Dev(*this, end), false)));
}

void PrinterDC::DrawPixel(IPoint p, Rgb c) {
  if (!painter_.isActive()) return;
  painter_.setClipping(false);
  painter_.fillRect(QRect(Dev(*this, p), QSize(1, 1)), QColor(c.r, c.g, c.b));
}

void PrinterDC::DrawText(IPoint p, const std::string& text) {
  if (!painter_.isActive()) return;
  Prepare(false, false);
  QPoint d = Dev(*this, p);
  QFont font = Font();
  QFontMetrics fm(font, printer_.get());
  QString s = ToQ(text);
  if (BkOpaque())
    painter_.fillRect(QRect(d, QSize(fm.horizontalAdvance(s), fm.height())), QColor(BkColor().r, BkColor().g, BkColor().b));
  painter_.setFont(font);
  painter_.setPen(QColor(TextColor().r, TextColor().g, TextColor().b));
  painter_.drawText(d.x(), d.y() + fm.ascent(), s);
}

}  // namespace vx::qt
