#pragma once
// The state of the 3D view and the chain that turns a world point into a
// device position: the standard view codes and the three view angles that
// build the view matrix, the world window of the 2D view (`ViewArea`) with its
// scales, the fitting of that window to an object, the mapping of world
// coordinates into the logical plot plane (2000 units high, y up) and back,
// the conversion of mouse pixels, the mapping of screen and printer device
// contexts, and the 16-colour pen table.
//
// The view state is one module-level record (View()), shared by the one
// thread of the program. Every conversion of a double into a plot, page or
// pixel integer truncates toward zero; a world point whose plot or page
// position lies within a rounding error of its world values of a whole
// unit takes that unit.
#include <array>
#include <functional>
#include <span>

#include "geometry/transform.h"
#include "model/dataset.h"
#include "model/points.h"
#include "model/records.h"
#include "platform/dc.h"

namespace vx {

// The standard view in use.
using ViewCode = int;
namespace Views {
enum : int {
  None = 0,
  Top = 2,
  Front = 3,
  Free = 4,       // the free view angles of the last Viewpoint, Viewing angles, slew or Default
  Flat = 6,       // 2D drawings shown unturned
  LinePlot = 7,   // values along the fuselage station
  Bottom = 8,
  GridScale = 10, // only while a 2D section display draws its scale grid
  Starboard = 12,
  Port = 13,
  Rear = 14,
};
}  // namespace Views

// The exact angle constants of the orthogonal views (slightly above pi/2 and pi).
inline constexpr double ViewHalfTurn = 1.5707963267949603;
inline constexpr double ViewFullTurn = 3.1415926535899206;
// Degrees per radian as the dialogs convert (slightly below 180/pi).
inline constexpr double DegreesPerRadian = 57.29577951308;

// A world box in ViewArea order: yMax, yMin, xMin, xMax.
using ViewBox = std::array<double, 4>;

// The world window of the 2D view with its scales.
struct ViewArea {
  double yMax = 0.0, yMin = 0.0, xMin = 0.0, xMax = 0.0;
  double aspect = 1.4;           // client width / height in pixels
  double worldPerPlotX = 0.0;    // width / (aspect x 2000)
  double worldPerPlotY = 0.0;    // height / 2000
  double plotPerPixelX = 0.0;    // aspect x 2000 / client width
  double plotPerPixelY = 0.0;    // 2000 / client height
  double worldPerPixelX = 0.0;   // width / client width
  double worldPerPixelY = 0.0;   // height / client height

  ViewBox Box() const { return {yMax, yMin, xMin, xMax}; }
};

// 4x4 view matrix (row vectors, p' = p M).
using ViewMatrix = Mat4;

// The 16-colour pen table; index 0 (white) is the background.
using LineColors = std::array<Rgb, 16>;

// The table's colours (red, green, blue).
LineColors DefaultLineColors();

// Number of fit-kind flags.
inline constexpr int FitKindCount = 15;

struct ViewState {
  ViewCode viewCode = 0;          // the current view code
  int previousViewCode = 4;       // the view code of the last fit or view change
  std::array<double, 3> viewAngles{};
  std::array<double, 3> savedViewAngles{};
  std::array<double, 3> defaultViewAngles{0.6981317007977601, -2.7925268031910404, 0.0};
  Point3 viewDirection;
  ViewMatrix viewMatrix{};
  int refitNeeded = 1;
  int zoomOutFactor = 1;
  std::array<int, FitKindCount> fitKind{};
  ViewArea area;
  IRect clientRect{0, 0, 1400, 1000};   // pixels; read anew from the view window
  IRect plotRect{0, 2000, 2799, 0};     // left 0, top 2000, right trunc(aspect x 2000) - 1, bottom 0
  int toolbarBand = 0;                  // plot units under the toolbar (30 pixels)
  int statusBand = 0;                   // plot units under the status line (19 pixels)
  int toolbarShown = 1;
  int statusShown = 1;
  int axesShown = 1;                    // setting "Axes"
  int gridShown = 0;                    // setting "Grid"
  UnitSystem units = UnitSystem::English;  // picks the printer units of SetupDC
  int plotMode = 0;                     // 1 while the flap designer plots on the page
  ViewBox plotWindow{};                 // world window of the plot page, ViewArea order
  double plotScaleX = 1.0, plotScaleY = 1.0;
  int gridAxisPosition = 1;             // 1 origin, 2 lower left, 3 upper right, 0 none
  int orthogonalChoice = 0;             // last radio of the Orthogonal view dialog
  LineColors lineColors = DefaultLineColors();
};

// The one view state of the program.
ViewState& View();
// Back to the start values (tests, and the main window before it sets up).
void ResetViewState();

// Fills the pen table.
void InitLineColors();
// The colour of a pen-table index; an index outside 0..15 wraps into it.
Rgb LineColorOf(int index);

// Truncates toward zero into an int; NaN gives 0 and values beyond the
// drawable range saturate, so a degenerate view never overflows.
int TruncToInt(double value);

// Reads the client rectangle of the view window into View().clientRect
// (kept as it is when no view window exists).
void ReadClientRect();

// Sets the view angles for a code, rebuilds the view matrix and the viewing
// direction, records the code; raises RefitNeeded when it changes.
void SetViewAngles(ViewCode code);
// Sets the whole view area from a box (yMax, yMin, xMin, xMax), widened by
// ZoomOutFactor and the factor about its centre; with asGiven 0 one span
// follows the window's aspect ratio. Clears RefitNeeded.
void SetViewArea(const ViewBox& box, double factor, int asGiven);
// SetViewArea with ZoomOutFactor taken as 1 for this call (pan, slew start):
// the box already has the zoomed extent.
void SetViewAreaUnzoomed(const ViewBox& box, double factor, int asGiven);
// Display > Zoom out without the redraw: doubles ZoomOutFactor and sets the
// view area from the current one, as given. Returns the new factor.
int ZoomOutView();
// Moves the view by a world offset without changing its size (the pan).
void PanView(double dx, double dy);

// ToolbarBand and StatusBand from the current area: the heights in plot
// units of the toolbar (30 pixels) and the status line (19 pixels).
void SetBarBands();

void SetFitKind(int index);
int RefitPending();

// World to plot plane (PlotMode 1: the plot page) and back (screen only).
// A position within 2^-40 of a whole unit, relative to the plot size of
// the values it is made of (|x| + |origin| in plot units), is that unit.
int WorldToPlotX(double x);
int WorldToPlotY(double y);
// Appends the plot positions of many world points (x and y), the same as
// WorldToPlotX and WorldToPlotY give one by one, with the mapping read once.
void WorldToPlot(std::span<const Point3> points, std::vector<IPoint>& out);
// The same for the points turned by `turn` first, as TransformPts turns
// them (the turned points are not kept).
void WorldToPlot(std::span<const Point3> points, const Mat4& turn, std::vector<IPoint>& out);
double PlotToWorldX(int px);
double PlotToWorldY(int py);
// Page mapping whatever PlotMode is.
int WorldToPageX(double x);
int WorldToPageY(double y);
// Client pixels (y down) to the plot plane and to the world.
IPoint PixelToPlot(IPoint pixel);
Point2 PixelToWorld(IPoint pixel);

// Sets the context's mapping: the isotropic plot plane over the view's
// client area (useView 1), over the whole device page (useView 0), or true
// printer units (printerUnits 1: 0.001 inch in English units, else 0.01 mm).
void SetupDC(DeviceContext& dc, int useView, int printerUnits);
// The printer page of Print screen: the view's plot rectangle fitted whole
// to the page, isotropic and centred, on a page of either orientation.
void SetupPageDC(DeviceContext& dc);

// SetViewArea on the box (or the current area when none is given), then the
// scale grid when the axes are shown.
void ZoomToBox(const ViewBox* box, int gridKind, double factor, int asGiven);

// The view box of the loaded body for the fits that need it; 0 when a
// segment frame cannot be built. Supplied by the section writers.
using BodyViewBoxFn = std::function<int(ViewBox& box)>;

// Fits the view area to a body object (kinds 13, 14, 22, 35, 62, 63, 999 ...).
// 1, or 0 with the view area unchanged when the body's view box cannot be
// built (or no builder is given for a kind that needs one).
int FitView(DataSet& set, const Records& records, const ViewBox& box, int kind, int gridFlag,
            int boxGiven, const BodyViewBoxFn& bodyViewBox = {});
// Fits the view area to the x and y of the points.
void FitViewToPoints(std::span<const Point3> points);
// Fits the view area to a box (x1, x2, y1, y2, z1, z2) turned by the view matrix.
void FitViewToBox(const std::array<double, 6>& box);

}  // namespace vx
