#pragma once
// Device contexts: the logical-to-device mapping the system's drawing code
// uses (isotropic window/viewport on the screen, 0.01 mm or 0.001 inch on
// printer pages), pens of the 16-colour table, brushes, XOR drawing, and the
// primitives. The mapping and the drawing state live here; backends supply
// the surface (screen backing store, printer page, or a recording).
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vx {

struct IPoint {
  int x = 0, y = 0;
  bool operator==(const IPoint&) const = default;
};
struct ISize {
  int cx = 0, cy = 0;
  bool operator==(const ISize&) const = default;
};
struct IRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const IRect&) const = default;
};
struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

enum class PenStyle { Solid, Dash, Dot, Null };
struct Pen {
  Rgb color{0, 0, 0};
  PenStyle style = PenStyle::Solid;
  int width = 1;  // device pixels; 0 counts as 1
  bool operator==(const Pen&) const = default;
};
enum class BrushStyle { Solid, Hollow };
struct Brush {
  BrushStyle style = BrushStyle::Solid;
  Rgb color{255, 255, 255};
  bool operator==(const Brush&) const = default;
};
// Raster operations: copy the pen, XOR the pen colour into the picture (a
// second identical draw restores it exactly), invert the picture.
enum class Rop2 { CopyPen, XorPen, Not };
enum class MapMode { Text, Isotropic, Anisotropic, HiMetric, HiEnglish };

struct TextMetrics {
  int aveCharWidth = 0;  // logical units
  int height = 0;        // logical units
};

// The mapping in force when something was drawn.
struct Mapping {
  MapMode mode = MapMode::Text;
  IPoint winOrg{}, vpOrg{};
  ISize winExt{1, 1}, vpExt{1, 1};
  bool operator==(const Mapping&) const = default;
};

// One drawn primitive, in logical coordinates, with the state in force.
struct DrawOp {
  enum class Kind { Line, Polyline, Polygon, Rectangle, Ellipse, Arc, Pixel, Text, StartDoc, EndDoc, Picture } kind;
  std::vector<IPoint> pts;  // Line: 2 points; Arc: start, end
  IRect rect{};             // Rectangle, Ellipse, Arc box
  std::string text;         // Text, StartDoc name; Picture: "TEMPLATE ID"
  Rgb color{};              // Pixel colour; text colour for Text
  Pen pen{};
  Brush brush{};
  Rop2 rop = Rop2::CopyPen;
  Mapping map{};
};

using DrawRecord = std::vector<DrawOp>;

// The record as stable text, one line per primitive, with a line for the
// mapping, pen, brush or raster operation before the first primitive that
// uses a new one. Tests compare it with an expected file.
std::string DrawingText(const DrawRecord& record);

// Where the picture areas of dialogs record while scripting is on: it lives
// on after the dialog, each picture's drawing after a Picture marker.
std::shared_ptr<DrawRecord> DialogPictureRecord();

class DeviceContext {
 public:
  virtual ~DeviceContext() = default;

  // Every primitive drawn from now on is also appended to `record` (null:
  // none). The recording survives the context.
  void SetRecord(std::shared_ptr<DrawRecord> record) { record_ = std::move(record); }
  const std::shared_ptr<DrawRecord>& RecordSink() const { return record_; }

  // --- mapping (device pixels: x right, y down) ---
  void SetMapMode(MapMode mode);
  MapMode GetMapMode() const { return mode_; }
  void SetWindowOrg(int x, int y) { winOrg_ = {x, y}; }
  void SetWindowExt(int cx, int cy);
  void SetViewportOrg(int x, int y) { vpOrg_ = {x, y}; }
  void SetViewportExt(int cx, int cy);
  IPoint WindowOrg() const { return winOrg_; }
  IPoint ViewportOrg() const { return vpOrg_; }
  ISize WindowExt() const { return winExt_; }
  ISize ViewportExt() const { return vpExt_; }  // after the isotropic adjustment
  // Inline: the drawing maps every point through it.
  IPoint LPtoDP(IPoint p) const {
    return {RoundHalfUp((p.x - winOrg_.x) * scaleX_ + vpOrg_.x), RoundHalfUp((p.y - winOrg_.y) * scaleY_ + vpOrg_.y)};
  }
  IPoint DPtoLP(IPoint p) const;
  // Scale of the mapping: device pixels per logical unit (signed).
  double ScaleX() const { return scaleX_; }
  double ScaleY() const { return scaleY_; }

  // Size of the drawing surface in device pixels (client area or printable page).
  virtual ISize DeviceSize() const = 0;
  // Device resolution in dots per inch.
  virtual int LogPixelsX() const { return 96; }
  virtual int LogPixelsY() const { return 96; }

  // --- state ---
  Pen SelectPen(const Pen& pen);
  Brush SelectBrush(const Brush& brush);
  Rop2 SetRop2(Rop2 rop);
  void SetTextColor(Rgb c) { textColor_ = c; }
  void SetBkColor(Rgb c) { bkColor_ = c; }
  void SetBkOpaque(bool opaque) { bkOpaque_ = opaque; }
  // Font height in logical units; 0 selects the system font.
  void SetFontHeight(int logicalHeight) { fontHeight_ = logicalHeight; }
  const Pen& CurrentPen() const { return pen_; }
  const Brush& CurrentBrush() const { return brush_; }
  Rop2 CurrentRop() const { return rop_; }
  Rgb TextColor() const { return textColor_; }
  Rgb BkColor() const { return bkColor_; }
  bool BkOpaque() const { return bkOpaque_; }
  int FontHeight() const { return fontHeight_; }

  // Clipping: rectangles (logical) excluded from all drawing until ResetClip.
  void ExcludeClipRect(const IRect& logical) { excluded_.push_back(logical); }
  void ResetClip() { excluded_.clear(); }
  const std::vector<IRect>& ExcludedRects() const { return excluded_; }

  // --- primitives, logical coordinates ---
  void MoveTo(int x, int y) { pos_ = {x, y}; }
  // A line from the current position; like GDI it leaves out its last pixel,
  // so chained LineTo calls touch each joint once (matters under XOR).
  void LineTo(int x, int y);
  IPoint CurrentPosition() const { return pos_; }
  void Polyline(const std::vector<IPoint>& pts);
  // Filled with the current brush (alternate fill), outlined with the pen.
  void Polygon(const std::vector<IPoint>& pts);
  // The same, handing the points over to the record instead of copying
  // them; `pts` is left empty.
  void Polyline(std::vector<IPoint>&& pts);
  void Polygon(std::vector<IPoint>&& pts);
  void Rectangle(int l, int t, int r, int b);
  void Ellipse(int l, int t, int r, int b);
  // Arc of the ellipse in the box, counter-clockwise from the ray to
  // (xs, ys) to the ray to (xe, ye).
  void Arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye);
  void SetPixel(int x, int y, Rgb c);
  // Text anchored at its top-left corner, upright, on an opaque background
  // cell when BkOpaque (blanks erase what was there).
  void TextOut(int x, int y, const std::string& text);
  virtual TextMetrics GetTextMetrics() const = 0;

  // --- print jobs (printer contexts only) ---
  bool StartDoc(const std::string& docName);
  bool EndDoc();
  // Makes what was drawn visible (screen contexts schedule a repaint).
  virtual void Flush() {}

 protected:
  // Backends draw here. Points are logical; the state above is current.
  // DrawLine: a segment from a to b without its last pixel.
  virtual void DrawLine(IPoint a, IPoint b) = 0;
  virtual void DrawPolyline(const std::vector<IPoint>& pts) = 0;
  virtual void DrawPolygon(const std::vector<IPoint>& pts) = 0;
  virtual void DrawRectangle(const IRect& r) = 0;
  virtual void DrawEllipse(const IRect& r) = 0;
  virtual void DrawArc(const IRect& box, IPoint start, IPoint end) = 0;
  virtual void DrawPixel(IPoint p, Rgb c) = 0;
  virtual void DrawText(IPoint p, const std::string& text) = 0;
  virtual bool BeginDocument(const std::string& /*docName*/) { return true; }
  virtual bool EndDocument() { return true; }

 private:
  void AdjustIsotropic();
  // Works the scales out again from the extents; every change of an extent
  // ends with it.
  void Rescale() {
    scaleX_ = static_cast<double>(vpExt_.cx) / winExt_.cx;
    scaleY_ = static_cast<double>(vpExt_.cy) / winExt_.cy;
  }
  static int RoundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }
  DrawOp Op(DrawOp::Kind kind) const;
  // A polyline or polygon drawn, its points moved into the record.
  void HandOver(DrawOp::Kind kind, std::vector<IPoint>&& pts);
  void Note(DrawOp op) {
    if (record_) record_->push_back(std::move(op));
  }
  std::shared_ptr<DrawRecord> record_;

  MapMode mode_ = MapMode::Text;
  IPoint winOrg_{0, 0}, vpOrg_{0, 0};
  ISize winExt_{1, 1}, vpExt_{1, 1};
  ISize vpExtRequested_{1, 1};
  double scaleX_ = 1, scaleY_ = 1;  // vpExt_ over winExt_
  Pen pen_{};
  Brush brush_{};
  Rop2 rop_ = Rop2::CopyPen;
  Rgb textColor_{0, 0, 0};
  Rgb bkColor_{255, 255, 255};
  bool bkOpaque_ = true;
  int fontHeight_ = 0;
  IPoint pos_{0, 0};
  std::vector<IRect> excluded_;
};

// The 16-colour pen table (index 0 is the background white).
Rgb LineColor(int index);

}  // namespace vx
