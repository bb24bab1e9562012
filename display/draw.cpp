/*
 * Draws points, marks, axes, grids and frames given in world coordinates on the view window or on
 * a printer page. The screen routines map points through ToPlot and the current View() state, so
 * the view must be set before they run; the Plot routines map to page units and test against the
 * plot window instead. DisplayDC hands out the context to draw on, and the shape routines save and
 * restore its state through DcState, so a caller's pen and raster mode survive. RefitDue and
 * ClearForNewMapping wipe the old picture when the mapping changes, except while a printer context
 * is set.
 */
#include "display/draw.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "geometry/plane.h"
#include "geometry/seclist.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/strformat.h"

namespace vx {

namespace {

// Loops over ticks and grid pixels stop after this many steps, so that a
// step too small to move a large coordinate cannot hang the drawing.
constexpr int kMaxSteps = 100000;

PenStyle StyleOf(int penStyle) {
  switch (penStyle) {
    case PenDashed: return PenStyle::Dash;
    case PenDotted: return PenStyle::Dot;
    default: return PenStyle::Solid;
  }
}

IPoint ToPlot(double x, double y) { return {WorldToPlotX(x), WorldToPlotY(y)}; }

// The edges count as inside: with xMin 0, a point at x = 0 is still drawn.
bool Outside(double x, double y) {
  const ViewArea& v = View().area;
  return x < v.xMin || x > v.xMax || y < v.yMin || y > v.yMax;
}

// Shared body of ShowLine and ShowLine3, which reads x and y alone, so a 3D point is drawn as it
// projects along z. The points are thinned before mapping, which keeps long runs outside the view
// out of the polyline.
template <typename P>
void ShowLineOf(DeviceContext& dc, std::span<const P> points, int colour, int penStyle, int xorMode,
                int marks) {
  if (points.empty()) return;
  DcState keep(dc);
  if (xorMode) dc.SetRop2(Rop2::XorPen);
  const Rgb rgb = LineColorOf(colour);
  // A single point has no line to draw and becomes one pixel; returning here also guarantees that
  // points[1], read below, exists.
  if (points.size() == 1) {
    if (!Outside(points[0].x, points[0].y)) {
      const IPoint p = ToPlot(points[0].x, points[0].y);
      dc.SetPixel(p.x, p.y, rgb);
    }
    return;
  }
  std::vector<IPoint> buffer;
  try {
    buffer.reserve(points.size() + 5);
  } catch (const std::bad_alloc&) {
    ShowMessage("Insufficient memory in ShowLine()");
    return;
  }
  // Every run of points outside the view keeps only its first and last
  // point (the neighbours of the crossings); a run at either end keeps only
  // the point next to the inside part. A one-point run is kept once.
  bool skipping = Outside(points[0].x, points[0].y) && Outside(points[1].x, points[1].y);
  // Index of the last point put in the buffer. It stops a one-point outside run from being added
  // twice, once as the run's start and once as its end.
  int lastAppended = -1;
  auto append = [&](size_t i) {
    buffer.push_back(ToPlot(points[i].x, points[i].y));
    lastAppended = static_cast<int>(i);
  };
  for (size_t i = 0; i < points.size(); ++i) {
    if (!Outside(points[i].x, points[i].y)) {
      if (skipping && i > 0 && lastAppended != static_cast<int>(i) - 1) append(i - 1);
      append(i);
      skipping = false;
    } else if (!skipping) {
      if (i > 0) append(i);
      skipping = true;
    }
  }
  if (buffer.empty()) return;
  dc.SelectPen(Pen{rgb, StyleOf(penStyle), 1});
  if (buffer.size() == 1)
    dc.SetPixel(buffer[0].x, buffer[0].y, rgb);
  else
    dc.Polyline(buffer);
  // Marks go on the points kept in the buffer, not on all the input points. The XOR argument is 0
  // because the raster mode was already chosen above.
  if (marks)
    for (const IPoint& p : buffer) DrawCross(p.x, p.y, PointMarkHalfSize, rgb, dc, 0);
}

// Null when there is no view window or it is not created yet; the callers then skip their drawing.
FrameWindow* LiveViewWindow() {
  FrameWindow* w = ViewWindow();
  return w != nullptr && w->IsCreated() ? w : nullptr;
}

}  // namespace

namespace {
// The context of the page being printed, null otherwise. It is a plain pointer that nothing here
// deletes, so whoever sets it must reset it before the context goes away.
ModuleState<DeviceContext*> g_printerDC;
}  // namespace

void SetPrinterDC(DeviceContext* dc) { *g_printerDC = dc; }
DeviceContext* PrinterDC() { return *g_printerDC; }

// On a printer page the context is borrowed from PrinterDC and may be null. On screen the object
// owns a fresh client context, set up for plot coordinates; without a live window dc_ is not
// assigned at all, so callers have to check for a context before drawing.
DisplayDC::DisplayDC(int printerPage) {
  if (printerPage) {
    dc_ = PrinterDC();
    return;
  }
  FrameWindow* w = LiveViewWindow();
  if (w == nullptr) return;
  client_ = w->Ui().GetDC();
  SetupDC(*client_, 1, 0);
  dc_ = client_.get();
}

DisplayDC::~DisplayDC() {
  // Screen output is flushed when the object goes out of scope; a borrowed printer context leaves
  // client_ empty and is not flushed here.
  if (client_) client_->Flush();
}

int IsOutsideView(const Point2& p) { return Outside(p.x, p.y) ? 1 : 0; }
int IsOutsideView3(const Point3& p) { return Outside(p.x, p.y) ? 1 : 0; }

void ShowLine(DeviceContext& dc, std::span<const Point2> points, int colour, int penStyle, int xorMode,
              int marks) {
  ShowLineOf(dc, points, colour, penStyle, xorMode, marks);
}

void ShowLine3(DeviceContext& dc, std::span<const Point3> points, int colour, int penStyle, int xorMode,
               int marks) {
  ShowLineOf(dc, points, colour, penStyle, xorMode, marks);
}

namespace {
// The previous view code of a profile drawn with its scale.
constexpr int kProfileView = 11;
bool IsPlotCode(int code) {
  return code == Views::Flat || code == Views::LinePlot || code == Views::GridScale || code == kProfileView;
}
}  // namespace

// The previous code is tested as well, because a view can have moved on to another code while the
// picture still uses the plot's scale.
bool InPlotMapping() { return IsPlotCode(View().viewCode) || IsPlotCode(View().previousViewCode); }

// More than a query: when a plot mapping is active it switches both view codes to Free, requests a
// refit and clears the picture, since objects drawn at the plot's scale would not match the new
// one. A second call finds no plot mapping and just reports refitNeeded, which is not reset here.
bool RefitDue() {
  ViewState& view = View();
  if (InPlotMapping()) {
    view.viewCode = view.previousViewCode = Views::Free;
    view.refitNeeded = 1;
    ClearForNewMapping();
  }
  return view.refitNeeded != 0;
}

namespace {
ModuleState<std::function<void()>> g_pictureCleared;
}  // namespace

void SetPictureClearedHandler(std::function<void()> handler) { *g_pictureCleared = std::move(handler); }

// While a page is being printed the screen picture stays as it is, and the handler is not told of
// a clearing. Otherwise the handler runs after the view is cleared, even if there was no window to
// clear.
void ClearForNewMapping() {
  if (PrinterDC() != nullptr) return;
  ClearView(0);
  if (*g_pictureCleared) (*g_pictureCleared)();
}

// Fills the plot rectangle with the given palette colour, outline included. Any colour but 0
// paints over the existing picture without starting it afresh.
void ClearView(int colour) {
  FrameWindow* w = LiveViewWindow();
  if (w == nullptr) return;
  // The background colour starts the picture afresh (the backing store, and
  // a recording, hold nothing of what was drawn before).
  if (colour == 0) w->Ui().ClearView();
  std::unique_ptr<DeviceContext> dc = w->Ui().GetDC();
  SetupDC(*dc, 1, 0);
  DcState keep(*dc);
  const Rgb rgb = LineColorOf(colour);
  dc->SelectPen(Pen{rgb, PenStyle::Solid, 1});
  dc->SelectBrush(Brush{BrushStyle::Solid, rgb});
  const IRect& r = View().plotRect;
  dc->Rectangle(r.left, r.top, r.right, r.bottom);
  dc->Flush();
}

// Drawn in XOR mode, so a second call with the same pixel and colour removes the lines again. The
// vertical line spans 0 to 2000 plot units and the horizontal one scales with the view: an aspect
// of 1.5 takes it to 3000.
void DrawHairlines(DeviceContext& dc, IPoint pixel, Rgb colour) {
  const IPoint p = PixelToPlot(pixel);
  SetupDC(dc, 1, 0);
  DcState keep(dc);
  dc.SetRop2(Rop2::XorPen);
  dc.SelectPen(Pen{colour, PenStyle::Dot, 1});
  dc.MoveTo(p.x, 0);
  dc.LineTo(p.x, 2000);
  dc.MoveTo(0, p.y);
  dc.LineTo(TruncToInt(View().area.aspect * 2000.0), p.y);
}

void DrawCross(int x, int y, int half, Rgb colour, DeviceContext& dc, int xorMode) {
  DcState keep(dc);
  dc.SelectPen(Pen{colour, PenStyle::Solid, 1});
  if (xorMode) dc.SetRop2(Rop2::XorPen);
  dc.MoveTo(x - half, y);
  dc.LineTo(x + half, y);
  dc.MoveTo(x, y - half);
  dc.LineTo(x, y + half);
}

void DrawSquareMark(double x, double y, double half, Rgb colour, DeviceContext& dc) {
  DcState keep(dc);
  dc.SelectPen(Pen{colour, PenStyle::Solid, 1});
  dc.Polyline({ToPlot(x - half, y + half), ToPlot(x + half, y + half), ToPlot(x + half, y - half),
               ToPlot(x - half, y - half), ToPlot(x - half, y + half)});
}

// An equilateral triangle with its centroid at (x, y): the base lies a third of the height below
// and the apex two thirds above. For side 2 the base is at y - 0.577 and the apex at y + 1.155,
// which gives the height of 1.732.
void DrawTriangleMark(double x, double y, double side, Rgb colour, DeviceContext& dc) {
  DcState keep(dc);
  dc.SelectPen(Pen{colour, PenStyle::Solid, 1});
  const double low = y - 0.2887 * side, half = side / 2;
  dc.Polyline({ToPlot(x - half, low), ToPlot(x + half, low), ToPlot(x, y + 0.5773 * side), ToPlot(x - half, low)});
}

// Draws a circle of radius r as four quarter polygons, each starting and ending at the centre, so
// the quarter edges form a cross. No brush is chosen here: the fill comes from the one selected in
// dc.
void DrawCentroidMark(DeviceContext& dc, double x, double y, double r) {
  static const Point2 quarters[4][6] = {
      {{0, 0}, {-1, 0}, {-0.87, 0.58}, {-0.58, 0.87}, {0, 1}, {0, 0}},
      {{0, 0}, {0, 1}, {0.58, 0.87}, {0.87, 0.58}, {1, 0}, {0, 0}},
      {{0, 0}, {1, 0}, {0.87, -0.58}, {0.58, -0.87}, {0, -1}, {0, 0}},
      {{0, 0}, {0, -1}, {-0.58, -0.87}, {-0.87, -0.58}, {-1, 0}, {0, 0}},
  };
  DcState keep(dc);
  dc.SelectPen(Pen{LineColorOf(7), PenStyle::Solid, 1});
  for (const auto& q : quarters) {
    std::vector<IPoint> pts;
    for (const Point2& p : q) pts.push_back(ToPlot(x + r * p.x, y + r * p.y));
    dc.Polygon(pts);
  }
}

// A rectangle with dotted diagonals and an inner rectangle over its middle half, all in XOR mode
// so that drawing it again with the same values erases it. For a corner at (0, 0) and a size of 8
// by 4 the inner one runs from (2, 1) to (6, 3).
void DrawPlotFrame(const Point2& corner, const Point2& size, DeviceContext& dc) {
  DcState keep(dc);
  const Rgb cyan = LineColorOf(10);
  dc.SetRop2(Rop2::XorPen);
  // The hollow brush keeps the rectangles to their outlines; a filled one would XOR the picture
  // inside the frame.
  dc.SelectBrush(Brush{BrushStyle::Hollow, {255, 255, 255}});
  dc.SelectPen(Pen{cyan, PenStyle::Solid, 1});
  const IPoint a = ToPlot(corner.x, corner.y);
  const IPoint b = ToPlot(corner.x + size.x, corner.y + size.y);
  dc.Rectangle(a.x, a.y, b.x, b.y);
  dc.SelectPen(Pen{cyan, PenStyle::Dot, 1});
  dc.MoveTo(a.x, a.y);
  dc.LineTo(b.x, b.y);
  dc.MoveTo(a.x, b.y);
  dc.LineTo(b.x, a.y);
  dc.SelectPen(Pen{cyan, PenStyle::Solid, 1});
  const IPoint c = ToPlot(corner.x + size.x / 4, corner.y + size.y / 4);
  const IPoint d = ToPlot(corner.x + 3 * size.x / 4, corner.y + 3 * size.y / 4);
  dc.Rectangle(c.x, c.y, d.x, d.y);
}

TickSteps TickStep(double span) {
  TickSteps t;
  double a = std::fabs(span);
  // Zero and infinity must leave here, as scaling by ten would never bring them into range and the
  // loops below would not end.
  if (a == 0.0 || !std::isfinite(a)) return t;
  while (a < 10.0) {
    a *= 10.0;
    ++t.decimals;
  }
  while (a >= 100.0) a /= 10.0;
  t.major = std::fabs(NiceStep(0.0, span));
  t.minor = a <= 50.0 ? t.major * 0.1 : t.major * 0.5;
  return t;
}

namespace {

// One axis of the scale grid. For the x axis the axis runs along x at
// y = `at`; for the y axis along y at x = `at`.
struct AxisSpec {
  bool isX;
  double at;           // position of the axis across it
  double lo, hi;       // range along the axis, lo <= hi
  double acrossLo, acrossHi;  // range of the view across the axis
  double tick;         // tick length L in world units across the axis
  TickSteps steps;     // steps along the axis
  double acrossMinor;  // minor step of the other axis (grid pixel spacing x 2)
};

// The one place where the axes differ in geometry: swapping the arguments lets the same tick and
// grid code serve both.
IPoint AxisPoint(const AxisSpec& s, double along, double across) {
  return s.isX ? ToPlot(along, across) : ToPlot(across, along);
}

void Stroke(DeviceContext& dc, const AxisSpec& s, double along, double from, double to) {
  const IPoint a = AxisPoint(s, along, from), b = AxisPoint(s, along, to);
  dc.MoveTo(a.x, a.y);
  dc.LineTo(b.x, b.y);
}

void DrawTickLabel(DeviceContext& dc, const AxisSpec& s, double value, double across, int decimals) {
  const ViewArea& v = View().area;
  const TextMetrics tm = dc.GetTextMetrics();
  const double cw = tm.aveCharWidth * v.worldPerPlotX;
  const double ch = tm.height * v.worldPerPlotY;
  const std::string text = StrFormat("%.*f", decimals, value);
  const double chars = static_cast<double>(text.size());
  IPoint p;
  // Labels of the x axis are centred on their tick and move to the other side when the axis is
  // within 6 text heights of yMax. The toolbar allowance applies to the normal side alone.
  if (s.isX) {
    double dy = 2.0 * ch;
    if (v.yMax - s.at < 6.0 * ch) dy = -1.5 * ch;
    else if (View().toolbarShown) dy += 30.0 * v.worldPerPlotY;
    p = ToPlot(value - chars * cw / 2.0, across + dy);
  } else {
    // Near the right edge the label moves left by its own length plus one character, so "12.50"
    // starts 6 character widths before the tick.
    const double dx = v.xMax - s.at < 3.0 * cw ? -(chars + 1.0) * cw : 3.0 * cw;
    p = ToPlot(across + dx, value + 0.5 * ch);
  }
  dc.TextOut(p.x, p.y, text);
}

void DrawAxis(DeviceContext& dc, const AxisSpec& s, Rgb colour, int gridLines) {
  const IPoint a = AxisPoint(s, s.lo, s.at), b = AxisPoint(s, s.hi, s.at);
  dc.MoveTo(a.x, a.y);
  dc.LineTo(b.x, b.y);
  // A view of zero span has no ticks.
  if (s.steps.major <= 0.0) return;

  const double L = s.tick;
  double start = 0.0;
  if (SnapDown(s.lo, s.steps.minor, start)) {
    int n = 0;
    // The first tick is one step past the snapped start, and the step count ends the loop even if
    // adding the step no longer changes t.
    for (double t = start + s.steps.minor; t < s.hi && n < kMaxSteps; t += s.steps.minor, ++n)
      Stroke(dc, s, t, s.at - L / 2, s.at + L / 2);
  }
  if (!SnapDown(s.lo, s.steps.major, start)) return;
  int n = 0;
  for (double t = start + s.steps.major; t < s.hi && n < kMaxSteps; t += s.steps.major, ++n) {
    // A major tick adds the part from at - L to at - L / 2 to the minor tick at the same place.
    // With L = 4 on an axis at 0, the minor stroke covers -2 to 2 and the major one -4 to -2.
    Stroke(dc, s, t, s.at - L, s.at - L / 2);
    const Rgb textColour = dc.TextColor();
    dc.SetTextColor({0, 0, 0});
    DrawTickLabel(dc, s, t, s.at - L, s.steps.decimals);
    dc.SetTextColor(textColour);
    if (gridLines && s.acrossMinor > 0.0) {
      // Grid lines are rows of single pixels at half the other axis's minor step, which is also
      // why a minor step of 0 draws none.
      const double gap = s.acrossMinor * 0.5;
      double g = 0.0;
      if (!SnapDown(s.acrossLo, gap, g)) continue;
      int m = 0;
      for (; g <= s.acrossHi && m < kMaxSteps; g += gap, ++m) {
        const IPoint p = AxisPoint(s, t, g);
        dc.SetPixel(p.x, p.y, colour);
      }
    }
  }
}

}  // namespace

void DrawGrid(DeviceContext& dc, int kind, int colour, int gridLines) {
  const ViewState& vs = View();
  if (!vs.axesShown || vs.viewCode == Views::Free || vs.previousViewCode == Views::Free || kind == 0) return;
  if (vs.gridAxisPosition < 1 || vs.gridAxisPosition > 3) return;
  if (vs.previousViewCode == Views::LinePlot) gridLines = 0;
  const ViewArea& v = vs.area;
  const double xLo = std::min(v.xMin, v.xMax), xHi = std::max(v.xMin, v.xMax);
  const double yLo = std::min(v.yMin, v.yMax), yHi = std::max(v.yMin, v.yMax);
  double ox = 0.0, oy = 0.0;
  switch (vs.gridAxisPosition) {
    case 1:
      // The axes pass through the world origin when it is in view and otherwise stick to the
      // nearest edge: for x from 5 to 20 the y axis stands at x = 5.
      ox = std::clamp(0.0, xLo, xHi);
      oy = std::clamp(0.0, yLo, yHi);
      break;
    case 2: ox = v.xMin, oy = v.yMin; break;
    default: ox = v.xMax, oy = v.yMax; break;
  }
  const TickSteps tx = TickStep(v.xMax - v.xMin), ty = TickStep(v.yMax - v.yMin);
  const Rgb rgb = LineColorOf(colour);
  DcState keep(dc);
  dc.SelectPen(Pen{rgb, PenStyle::Solid, 1});
  if (oy >= yLo && oy <= yHi) {
    // Ticks are 7 screen pixels long at any zoom. The x axis has its ticks along y, hence the y
    // scale here; the sign follows a range that runs downwards.
    double L = 7.0 * v.worldPerPixelY;
    if (v.yMax < v.yMin) L = -L;
    DrawAxis(dc, AxisSpec{true, oy, xLo, xHi, yLo, yHi, L, tx, ty.minor}, rgb, gridLines);
  }
  if (ox >= xLo && ox <= xHi) {
    double L = 7.0 * v.worldPerPixelX;
    if (v.xMax < v.xMin) L = -L;
    DrawAxis(dc, AxisSpec{false, ox, yLo, yHi, xLo, xHi, L, ty, tx.minor}, rgb, gridLines);
  }
}

// Draws an orientation glyph turned by the view angles. ToPlot uses the current View() mapping, so
// that must suit this window, with -3.5 to 3.5 on both axes covered by the white square that wipes
// the previous glyph.
void DrawAxisTriad(FrameWindow* window, const std::array<double, 3>& angles) {
  if (window == nullptr || !window->IsCreated()) return;
  std::unique_ptr<DeviceContext> dc = window->Ui().GetDC();
  SetupDC(*dc, 1, 0);
  DcState keep(*dc);
  dc->SelectBrush(Brush{BrushStyle::Solid, {255, 255, 255}});
  const IPoint a = ToPlot(-3.5, 3.5), b = ToPlot(3.5, -3.5);
  dc->Rectangle(a.x, a.y, b.x, b.y);

  // Three triangles; the fourth point (the origin) is carried, the fifth
  // orders the drawing by depth.
  std::array<std::array<Point3, 5>, 3> glyph{{
      {{{-2.75, 0, 0}, {2.0, 2.25, -0.1}, {1.25, 0, 0}, {0, 0, 0}, {1.0, 0.9, -0.04}}},
      {{{-2.75, 0, 0}, {2.0, -2.25, -0.1}, {1.25, 0, 0}, {0, 0, 0}, {1.0, -0.9, -0.04}}},
      {{{-0.75, 0, 0}, {1.25, 0, 0}, {2.0, 0, 1.0}, {0, 0, 0}, {1.0, 0, 0.5}}},
  }};
  Mat4 m;
  MatIdentity(m);
  MatMultiply(m, BuildViewMatrix(angles), m);
  for (auto& tri : glyph) TransformPts(tri, m);
  // Sorted after the rotation, by the turned depth point, so that triangles with larger z are
  // painted last and cover the others.
  std::stable_sort(glyph.begin(), glyph.end(),
                   [](const auto& p, const auto& q) { return p[4].z < q[4].z; });
  dc->SelectBrush(Brush{BrushStyle::Solid, {255, 0, 0}});
  dc->SelectPen(Pen{{0, 0, 0}, PenStyle::Solid, 1});
  for (const auto& tri : glyph)
    dc->Polygon({ToPlot(tri[0].x, tri[0].y), ToPlot(tri[1].x, tri[1].y), ToPlot(tri[2].x, tri[2].y)});
  dc->Flush();
}

namespace {
bool InPlotWindow(double x, double y) {
  const ViewBox& w = View().plotWindow;  // yMax, yMin, xMin, xMax
  return Between(x, w[2], w[3]) && Between(y, w[1], w[0]);
}

// Points outside the plot window are skipped and lift the pen; segments are not clipped at the
// border. Starting with the pen up, the points in, in, out, in give a move, a line, nothing, and a
// move. The returned pen state lets the caller continue the same line in a further call.
template <typename P>
int PlotLineOf(DeviceContext& dc, std::span<const P> points, int penDown) {
  for (const P& p : points) {
    if (!InPlotWindow(p.x, p.y)) {
      penDown = 0;
      continue;
    }
    const int x = WorldToPageX(p.x), y = WorldToPageY(p.y);
    if (penDown) {
      dc.LineTo(x, y);
    } else {
      dc.MoveTo(x, y);
      penDown = 1;
    }
  }
  return penDown;
}
}  // namespace

int PlotLine(DeviceContext& dc, std::span<const Point2> points, int penDown) {
  return PlotLineOf(dc, points, penDown);
}

int PlotLine3(DeviceContext& dc, std::span<const Point3> points, int penDown) {
  return PlotLineOf(dc, points, penDown);
}

void PlotGridCrosses(const Point2& origin, double spacing, double plotAreaWidth, DeviceContext& dc) {
  const ViewBox& w = View().plotWindow;
  // Written as negated comparisons so that a NaN is turned away together with zero and negative
  // values.
  if (!(spacing > 0.0) || !(plotAreaWidth > 0.0)) return;
  // Half a cross arm is 0.1 of the unit plotAreaWidth is given in, turned into world units: a
  // window 200 wide on an area of 20 gives h = 1.
  const double h = (w[3] - w[2]) * 0.1 / plotAreaWidth;
  double x0 = 0.0, y0 = 0.0;
  if (!SnapDown(origin.x, spacing, x0) || !SnapDown(origin.y, spacing, y0)) return;
  bool first = true;
  // Columns count as well as crosses: a column with no row on the page adds
  // no cross, and a spacing below the last place of x does not move x on.
  int n = 0, columns = 0;
  for (double x = x0 + spacing; x <= w[3] && n < kMaxSteps && columns < kMaxSteps; x += spacing, ++columns) {
    for (double y = y0 + spacing; y <= w[0] && n < kMaxSteps; y += spacing, ++n) {
      dc.MoveTo(WorldToPageX(x - h), WorldToPageY(y));
      dc.LineTo(WorldToPageX(x + h), WorldToPageY(y));
      dc.MoveTo(WorldToPageX(x), WorldToPageY(y - h));
      dc.LineTo(WorldToPageX(x), WorldToPageY(y + h));
      // The first cross alone carries its coordinates; the others follow from the spacing.
      if (first) {
        dc.TextOut(WorldToPageX(x), WorldToPageY(y), StrFormat("%.2f, %.2f", x, y));
        first = false;
      }
    }
  }
}

}  // namespace vx
