#pragma once
// The drawing primitives of the view, on a context prepared by SetupDC:
// polylines of world points (runs outside the view area dropped), the
// clearing of the view, point marks, the XOR hairlines and plot-page frame
// that follow the mouse, the scale grid with its ticks and labels, the
// orientation glyph shown while the view is slewed, and the polylines of the
// plot page. Every pen, brush and raster operation a routine selects is put
// back before it returns.
#include <array>
#include <functional>
#include <memory>
#include <span>

#include "display/view.h"
#include "model/points.h"
#include "platform/dc.h"
#include "platform/frame.h"

namespace vx {

// Selects a pen, brush and raster operation for one routine and puts the
// previous ones back when it ends.
class DcState {
 public:
  explicit DcState(DeviceContext& dc)
      : dc_(dc), pen_(dc.CurrentPen()), brush_(dc.CurrentBrush()), rop_(dc.CurrentRop()) {}
  ~DcState() {
    dc_.SelectPen(pen_);
    dc_.SelectBrush(brush_);
    dc_.SetRop2(rop_);
  }
  DcState(const DcState&) = delete;
  DcState& operator=(const DcState&) = delete;

 private:
  DeviceContext& dc_;
  Pen pen_;
  Brush brush_;
  Rop2 rop_;
};

// Pen styles of ShowLine.
enum : int { PenSolid = 0, PenDashed = 1, PenDotted = 2 };

// Half size, in plot units, of the cross that marks every drawn point when
// "Mark points" is on.
inline constexpr int PointMarkHalfSize = 7;

// Draws the polyline in pen-table colour `colour`; XOR when `xorMode`, a
// cross on every drawn point when `marks`. One point draws one pixel.
void ShowLine(DeviceContext& dc, std::span<const Point2> points, int colour, int penStyle, int xorMode,
              int marks);
// The same over Point3 (x and y drawn; the caller has turned the points).
void ShowLine3(DeviceContext& dc, std::span<const Point3> points, int colour, int penStyle, int xorMode,
               int marks);
int IsOutsideView(const Point2& p);
int IsOutsideView3(const Point3& p);

// The main window's printer context while Print screen or Plot runs
// (nullptr otherwise); the main window sets and clears it around the job.
void SetPrinterDC(DeviceContext* dc);
DeviceContext* PrinterDC();

// The context an object display draws on: the printer page while
// OutputOptions[102] is set, else a client context of the view window set up
// for the view. Get() is nullptr when neither exists (no view window, or no
// print job). The client context is flushed when this ends.
class DisplayDC {
 public:
  explicit DisplayDC(int printerPage);
  ~DisplayDC();
  DisplayDC(const DisplayDC&) = delete;
  DisplayDC& operator=(const DisplayDC&) = delete;
  DeviceContext* Get() const { return dc_; }

 private:
  std::unique_ptr<DeviceContext> client_;
  DeviceContext* dc_ = nullptr;
};

// Paints the plot rectangle of the view window in pen-table colour `colour`.
void ClearView(int colour);

// A picture is drawn in the mapping of the view it is shown in. A plot (the
// area and line plots, the radii plot, a 2D section or profile with its
// scale) maps the world without the 3D turn; the 3D objects map it turned.
//
// The view is in a plot's mapping.
bool InPlotMapping();
// Before a 3D object is drawn: a view left in a plot's mapping goes back to
// the 3D view (code 4 with the turn in use) and is to be refitted; the plot,
// which cannot be drawn in the 3D mapping, is cleared from the screen. Then
// whether the view is to be fitted to the object (RefitNeeded).
bool RefitDue();
// A drawing that starts the picture afresh (a plot about to take a mapping
// of its own, a 3D object after a plot, a display redone at a finer step):
// what the screen holds is cleared, and the picture-cleared handler is told
// so. A printed page (Print screen in progress) keeps what is on it.
void ClearForNewMapping();
// Called when ClearForNewMapping has cleared the screen: the main window
// forgets the recorded objects that are no longer on it, so that a redraw
// and Print screen show what the screen shows. Empty: nothing is called.
void SetPictureClearedHandler(std::function<void()> handler);

// Dotted XOR lines across the view through a client pixel point.
void DrawHairlines(DeviceContext& dc, IPoint pixel, Rgb colour);
// A plus at a plot point, half arms `half`; XOR when asked.
void DrawCross(int x, int y, int half, Rgb colour, DeviceContext& dc, int xorMode);
void DrawSquareMark(double x, double y, double half, Rgb colour, DeviceContext& dc);
void DrawTriangleMark(double x, double y, double side, Rgb colour, DeviceContext& dc);
// The centroid symbol: four filled quarter polygons of radius r.
void DrawCentroidMark(DeviceContext& dc, double x, double y, double r);
// XOR outline of the plot page with its diagonals and inner rectangle.
void DrawPlotFrame(const Point2& corner, const Point2& size, DeviceContext& dc);

// Minor and major tick steps of one axis, and the label decimals.
struct TickSteps {
  double minor = 0.0;
  double major = 0.0;
  int decimals = 0;
};
TickSteps TickStep(double span);
// The scale grid of the current 2D view (kind 0 draws nothing).
void DrawGrid(DeviceContext& dc, int kind, int colour, int gridLines);
// The orientation glyph turned by the angles, in its white box.
void DrawAxisTriad(FrameWindow* window, const std::array<double, 3>& angles);

// Polylines on the plot page; returns the pen state after the last point.
int PlotLine(DeviceContext& dc, std::span<const Point2> points, int penDown);
int PlotLine3(DeviceContext& dc, std::span<const Point3> points, int penDown);
// Registration crosses every `spacing` world units over the plot page, the
// first labelled with its position; plotAreaWidth is the page's width in
// the current units (setting "Plotting area X").
void PlotGridCrosses(const Point2& origin, double spacing, double plotAreaWidth, DeviceContext& dc);

}  // namespace vx
