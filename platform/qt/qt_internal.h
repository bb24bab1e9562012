#pragma once
// Pieces shared by the files of the Qt backend. Only platform/qt/ includes
// this header; the platform API headers stay free of Qt.
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/dialog.h"
#include "platform/frame.h"

namespace vx::qt {

// Our strings are UTF-8; text from older data files may be Latin-1, which
// is shown as such rather than as replacement characters.
QString ToQ(const std::string& s);
std::string FromQ(const QString& s);

// Dialog units in pixels: base units of 6 x 13 pixels (x/4 and y/8 of a
// character cell), rounded like the platform's conversion.
int DluX(int x);
int DluY(int y);

// The font the device contexts use for the system font, and the dialogs' font.
QFont SystemFont();
QFont DialogFont();

// What a device context's excluded device rectangles were worked out from:
// the excluded rectangles (kept beside it) and the mapping.
struct ClipKey {
  MapMode mode = MapMode::Text;
  IPoint windowOrg, viewportOrg;
  ISize windowExt, viewportExt;
  bool operator==(const ClipKey&) const = default;
};

// A picture kept in a QImage backing store (RGB32) and the widget that shows
// it. Drawing goes to the image; the widget only copies it when it paints.
struct Surface {
  Surface() = default;
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  QImage image;
  QPointer<QWidget> widget;
  // The device areas drawn since the widget last painted: a few rectangles,
  // so that marks far apart do not send the empty picture between them to
  // the screen.
  std::vector<QRect> drawn;
  // Areas of the widget's children (in the widget's coordinates) whose
  // content changed since then: they are painted in the same pass.
  std::vector<QRect> children;
  // Kept from one device context on the picture to the next (a drag step
  // opens one each time): the device rectangles excluded from drawing, the
  // rectangles and mapping they were worked out from, and room for the
  // device points of a primitive.
  std::vector<QRect> clipOut;
  std::vector<IRect> clipFrom;
  ClipKey clipKey;
  std::vector<QPoint> points;
  // A new white store of the given size.
  void Reset(QSize size);
  // Notes an area drawn; it is painted with the next pass of an event loop
  // or the message pump, or a pause.
  void Changed(const QRect& deviceRect);
  // Notes a child's area to be painted with the drawing.
  void ChildChanged(const QRect& area);
  // Paints at once what was drawn and the children changed since the last
  // paint, in one pass over the window.
  void Paint();
};

// Paints everything drawn on any surface and not yet painted, and nothing
// else. Every event loop does so as it starts a pass, as does the message
// pump: the drawing of one pass is painted together, without an update
// request posted through the event queue.
void PaintPendingDrawing();
// Paints at once everything drawn on any surface and not yet shown, and the
// updates Qt holds, without dispatching any other event: a pause that runs
// no event loop shows the picture it waits on.
void ShowPendingDrawing();

// A device context drawing into a Surface with exact pixel semantics: every
// primitive touches each pixel once, so an XOR mark drawn twice restores the
// picture byte for byte.
class ImageDC : public DeviceContext {
 public:
  explicit ImageDC(std::shared_ptr<Surface> surface);
  ISize DeviceSize() const override;
  TextMetrics GetTextMetrics() const override;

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
  class Shape;
  void BeginPrimitive();
  bool Visible(int x, int y) const;
  // True when every pixel of the device box is visible.
  bool AllVisible(const QRect& box) const;
  // Widens the bounds of the pixels changed.
  void Touch(int left, int top, int right, int bottom);
  void Apply(int x, int y, QRgb color);
  void ApplyShape(const Shape& shape);
  // Whether the pen's next pixel is drawn; moves the dash pattern on.
  bool PenOn();
  void PenPixel(int x, int y, Shape* shape);
  void StrokeVisible(QPoint a, QPoint b);
  void StrokeThin(const std::vector<QPoint>& pts, bool closed, Shape* shape);
  void StrokeWide(const std::vector<QPoint>& pts, bool closed, Shape& shape);
  void FillAndOutline(const std::vector<QPoint>& pts, Shape& shape);
  void ThinRectangle(const QRect& box);
  QFont Font() const;

  // The area the current primitive changed.
  QRect Dirty() const;

  std::shared_ptr<Surface> surface_;
  // The surface's: device rectangles excluded from drawing, and the
  // excluded rectangles and mapping they were worked out from.
  std::vector<QRect>& clipOut_ = surface_->clipOut;
  std::vector<IRect>& clipFrom_ = surface_->clipFrom;
  ClipKey& clipKey_ = surface_->clipKey;
  // Taken once a primitive: the picture's pixels and size, the pen's colour
  // and dash pattern, and the bounds of the pixels changed.
  QRgb* bits_ = nullptr;
  qsizetype stride_ = 0;  // in pixels
  int width_ = 0, height_ = 0;
  QRgb penColor_ = 0;
  const std::vector<int>* dash_ = nullptr;
  int dirtyLeft_ = 0, dirtyTop_ = 0, dirtyRight_ = -1, dirtyBottom_ = -1;
  int dashIndex_ = 0, dashLeft_ = 0;
  // The device points of the polyline or polygon being drawn (the surface's).
  std::vector<QPoint>& devPoints_ = surface_->points;
};

// A device context on a printer page (a real printer or a PDF file). The
// mapping comes from the core context; drawing uses a QPainter in device
// pixels between StartDoc and EndDoc.
class PrinterDC : public DeviceContext {
 public:
  explicit PrinterDC(std::unique_ptr<QPrinter> printer);
  ~PrinterDC() override;
  ISize DeviceSize() const override;
  int LogPixelsX() const override;
  int LogPixelsY() const override;
  TextMetrics GetTextMetrics() const override;
  bool BeginDocument(const std::string& docName) override;
  bool EndDocument() override;
  QPrinter& Printer() { return *printer_; }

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
  bool Prepare(bool outline, bool fill);
  QFont Font() const;
  std::unique_ptr<QPrinter> printer_;
  QPainter painter_;
};

// Device rectangle of a logical box, normalised: [left, right) x [top, bottom).
QRect DeviceBox(const DeviceContext& dc, const IRect& r);
// Points of the elliptic arc inscribed in a device box, counter-clockwise on
// the screen from the ray through `start` to the ray through `end` (device
// points); the whole ellipse when `full`.
std::vector<QPoint> ArcPoints(const QRect& box, QPoint start, QPoint end, bool full);

// The widget of a frame window (nullptr when it has none).
QWidget* WidgetOf(Window* window);
// The widget that owns the next dialog or message box.
QWidget* OwnerWidget(Window* preferred);

int RunQtDialog(Dialog& dialog);
std::unique_ptr<FramePeer> MakeFramePeer(FrameWindow& frame);


// Test hooks.
// Draws into `face` (made of `size` at `ratio` device pixels a pixel, RGB32,
// if it is not) the inside of a status pane showing `text` from `indent`
// on, centred on the height.
void DrawReadout(QImage& face, const QString& text, const QFont& font, QSize size, qreal ratio, int indent,
                 QColor back, QColor ink);
const QImage* BackingStore(FramePeer& peer);
QWidget* FrameWidgetOf(FramePeer& peer);

// The quit state kept by the backend.
void NoteMainFrameClosed();
void SetQuitting(bool on);
bool IsQuitting();

}  // namespace vx::qt
