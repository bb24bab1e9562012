#include "display/view.h"

#include <algorithm>
#include <cmath>
#include <experimental/simd>
#include <memory>

#include "display/draw.h"
#include "geometry/frames.h"
#include "geometry/pointlist.h"
#include "platform/frame.h"
#include "platform/module_state.h"

namespace vx {

namespace {
ModuleState<ViewState> g_viewOwner;
ViewState& g_view = *g_viewOwner;

// Plot coordinates beyond this are far outside any device; conversions
// saturate here so that a degenerate view area never overflows an int.
constexpr double kPlotLimit = 134217727.0;  // 2^27 - 1

// aspect = w / h; 1.4 when the quotient is 0 or undefined (no client area).
double AspectOf(int w, int h) {
  if (h <= 0 || w <= 0) return 1.4;
  return static_cast<double>(w) / h;
}

// A span of 0 counts as positive.
double WithSignOf(double value, double reference) {
  return reference < 0.0 ? -std::fabs(value) : std::fabs(value);
}

bool IsSideView(int view) {
  return view == Views::Starboard || view == Views::Port || view == Views::Top || view == Views::Bottom;
}

void FitKindByView(int view) {
  if (view == Views::Free) SetFitKind(5);
  else if (IsSideView(view)) SetFitKind(2);
}
}  // namespace

ViewState& View() { return g_view; }

void ResetViewState() { g_view = ViewState{}; }

LineColors DefaultLineColors() {
  LineColors colors{};
  for (int i = 0; i < 16; ++i) colors[static_cast<size_t>(i)] = LineColor(i);
  return colors;
}

void InitLineColors() { g_view.lineColors = DefaultLineColors(); }

Rgb LineColorOf(int index) { return g_view.lineColors[static_cast<size_t>(index & 15)]; }

int TruncToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value > kPlotLimit) return static_cast<int>(kPlotLimit);
  if (value < -kPlotLimit) return -static_cast<int>(kPlotLimit);
  return static_cast<int>(value);  // toward zero
}

void ReadClientRect() {
  FrameWindow* w = ViewWindow();
  if (w == nullptr || !w->IsCreated()) return;
  const ISize s = w->Ui().ClientSize();
  g_view.clientRect = {0, 0, s.cx, s.cy};
}

void SetViewAngles(ViewCode code) {
  const double h = ViewHalfTurn, p = ViewFullTurn;
  auto& a = g_view.viewAngles;
  switch (code) {
    case Views::Top: a = {-h, -h, 0.0}; break;
    case Views::Front: a = {0.0, -p, 0.0}; break;
    case Views::Free: a = g_view.savedViewAngles; break;
    case Views::Bottom: a = {-h, h, 0.0}; break;
    case Views::Starboard: a = {h, -p, 0.0}; break;
    case Views::Port: a = {-h, p, 0.0}; break;
    case Views::Rear: a = {p, p, 0.0}; break;
    default: break;
  }
  Mat4 m;
  MatIdentity(m);
  MatMultiply(m, BuildViewMatrix(a), g_view.viewMatrix);
  double third = 0.0;
  AnglesToVec(a, g_view.viewDirection, third);
  if (code != g_view.previousViewCode) g_view.refitNeeded = 1;
  g_view.viewCode = code;
  g_view.previousViewCode = code;
}

void SetViewArea(const ViewBox& box, double factor, int asGiven) {
  ReadClientRect();
  const int w = g_view.clientRect.right - g_view.clientRect.left;
  const int h = g_view.clientRect.bottom - g_view.clientRect.top;
  ViewArea& v = g_view.area;
  v.aspect = AspectOf(w, h);
  // Pixel scales of an empty client area are taken over one pixel.
  const double wp = w > 0 ? w : 1, hp = h > 0 ? h : 1;

  const double sx = (box[3] - box[2]) * g_view.zoomOutFactor;
  const double sy = (box[0] - box[1]) * g_view.zoomOutFactor;
  const double cx = (box[3] + box[2]) * 0.5;
  const double cy = (box[0] + box[1]) * 0.5;
  double wx, wy;
  if (asGiven) {
    wx = sx * factor;
    wy = sy * factor;
  } else if (sy == 0.0 || std::fabs(sx / sy) > v.aspect) {
    wx = sx * factor;
    wy = WithSignOf(wx / v.aspect, sy);
  } else {
    wy = sy * factor;
    wx = WithSignOf(wy * v.aspect, sx);
  }
  v.xMin = cx - wx * 0.5;
  v.xMax = v.xMin + wx;
  v.yMin = cy - wy * 0.5;
  v.yMax = v.yMin + wy;
  v.worldPerPlotX = wx / (v.aspect * 2000.0);
  v.worldPerPlotY = wy / 2000.0;
  v.worldPerPixelX = wx / wp;
  v.worldPerPixelY = wy / hp;
  v.plotPerPixelX = v.aspect * 2000.0 / wp;
  v.plotPerPixelY = 2000.0 / hp;
  g_view.refitNeeded = 0;
}

void SetViewAreaUnzoomed(const ViewBox& box, double factor, int asGiven) {
  const int kept = g_view.zoomOutFactor;
  g_view.zoomOutFactor = 1;
  SetViewArea(box, factor, asGiven);
  g_view.zoomOutFactor = kept;
}

int ZoomOutView() {
  const ViewBox saved = g_view.area.Box();
  g_view.zoomOutFactor *= 2;
  SetViewArea(saved, 1.0, 1);
  return g_view.zoomOutFactor;
}

void PanView(double dx, double dy) {
  const ViewArea& v = g_view.area;
  SetViewAreaUnzoomed({v.yMax + dy, v.yMin + dy, v.xMin + dx, v.xMax + dx}, 1.0, 1);
}

void SetBarBands() {
  g_view.toolbarBand = TruncToInt(30.0 * g_view.area.plotPerPixelY);
  g_view.statusBand = TruncToInt(19.0 * g_view.area.plotPerPixelY);
}

void SetFitKind(int index) {
  g_view.fitKind.fill(0);
  if (index >= 0 && index < FitKindCount) g_view.fitKind[static_cast<size_t>(index)] = 1;
}

int RefitPending() { return g_view.fitKind[0] != 0 ? 1 : 0; }

namespace {
// A world value carries rounding errors of a few units in the last place
// of the values it is made of, and the order of those roundings varies
// from machine to machine. A plot position within kSnap of the size of
// those values (in plot units) of a whole unit is taken as that unit, so
// that a point meant to lie on a whole plot unit (a corner, a tick end)
// does not truncate to the unit below on one machine and not on another.
constexpr double kSnap = 1.0 / 1099511627776.0;  // 2^-40

// The plot position q as an int; `snap` is the band around a whole unit
// (kSnap times the plot size of the values q is made of). Truncating q moved
// away from zero by the band takes a q within the band below a whole unit
// (above, for a negative q) to that unit and leaves every other q's unit as
// it is; no rounding to the nearest unit is needed.
inline int SnapToInt(double q, double snap) { return TruncToInt(q + std::copysign(snap, q)); }

// The plot position of a world value: its offset from `origin` divided by
// the world units per plot unit `per`, or multiplied by the plot units per
// world unit `scale`. `band` is kSnap / |per| (or kSnap x |scale|), taken
// once for many points: the band is a tolerance, not a position, so it may
// be a product where the position is a quotient.
inline int PlotOfQuotient(double value, double origin, double per, double band) {
  return SnapToInt((value - origin) / per, (std::fabs(value) + std::fabs(origin)) * band);
}
inline int PlotOfProduct(double value, double origin, double scale, double band) {
  return SnapToInt((value - origin) * scale, (std::fabs(value) + std::fabs(origin)) * band);
}
// The band factor of a divisor `per` or a factor `scale`.
inline double QuotientBand(double per) { return kSnap / std::fabs(per); }
inline double ProductBand(double scale) { return std::fabs(scale) * kSnap; }
}  // namespace

int WorldToPageX(double x) {
  return PlotOfProduct(x, g_view.plotWindow[2], g_view.plotScaleX, ProductBand(g_view.plotScaleX));
}
int WorldToPageY(double y) {
  return PlotOfProduct(y, g_view.plotWindow[1], g_view.plotScaleY, ProductBand(g_view.plotScaleY));
}

int WorldToPlotX(double x) {
  if (g_view.plotMode) return WorldToPageX(x);
  const double per = g_view.area.worldPerPlotX;
  return PlotOfQuotient(x, g_view.area.xMin, per, QuotientBand(per)) + g_view.plotRect.left;
}

int WorldToPlotY(double y) {
  if (g_view.plotMode) return WorldToPageY(y);
  const double per = g_view.area.worldPerPlotY;
  return PlotOfQuotient(y, g_view.area.yMin, per, QuotientBand(per)) + g_view.plotRect.bottom;
}

namespace {

// A point's x and y side by side, so that both are mapped in one go.
namespace stdx = std::experimental;
using Pair = stdx::simd<double, stdx::simd_abi::deduce_t<double, 2>>;
using IntPair = stdx::rebind_simd_t<int, Pair>;

// SnapToInt of x and y at once, value for value the same (TruncToInt's
// clamp as the processor's minimum and maximum take it, a NaN given 0).
inline IntPair SnapToInt(Pair q, Pair snap) {
  const Pair v = q + stdx::copysign(snap, q);
  Pair within = stdx::min(stdx::max(v, Pair(-kPlotLimit)), Pair(kPlotLimit));
  stdx::where(!(v == v), within) = 0.0;
  return stdx::static_simd_cast<IntPair>(within);
}

// The points as `turn` gives them (x and y as a Pair), to plot positions in
// `to`, each as WorldToPlotX and WorldToPlotY give it.
template <class Turn>
void ProjectPoints(const Point3* from, size_t n, IPoint* to, const Turn& turn) {
  const bool page = g_view.plotMode != 0;
  const Pair origin = page ? Pair([](auto k) { return k == 0 ? g_view.plotWindow[2] : g_view.plotWindow[1]; })
                           : Pair([](auto k) { return k == 0 ? g_view.area.xMin : g_view.area.yMin; });
  const Pair size = stdx::abs(origin);
  if (page) {
    const Pair scale([](auto k) { return k == 0 ? g_view.plotScaleX : g_view.plotScaleY; });
    const Pair band([&](auto k) { return ProductBand(scale[k]); });
    for (size_t i = 0; i < n; ++i) {
      const Pair p = turn(from[i]);
      const IntPair at = SnapToInt((p - origin) * scale, (stdx::abs(p) + size) * band);
      to[i] = {at[0], at[1]};
    }
    return;
  }
  const Pair per([](auto k) { return k == 0 ? g_view.area.worldPerPlotX : g_view.area.worldPerPlotY; });
  const Pair band([&](auto k) { return QuotientBand(per[k]); });
  const IntPair offset([](auto k) { return k == 0 ? g_view.plotRect.left : g_view.plotRect.bottom; });
  for (size_t i = 0; i < n; ++i) {
    const Pair p = turn(from[i]);
    const IntPair at = SnapToInt((p - origin) / per, (stdx::abs(p) + size) * band) + offset;
    to[i] = {at[0], at[1]};
  }
}

// Appends room for `count` plot positions to `out`.
IPoint* Extend(std::vector<IPoint>& out, size_t count) {
  const size_t base = out.size();
  out.resize(base + count);
  return out.data() + base;
}
}  // namespace

void WorldToPlot(std::span<const Point3> points, std::vector<IPoint>& out) {
  IPoint* to = Extend(out, points.size());
  ProjectPoints(points.data(), points.size(), to,
                [](const Point3& p) { return Pair([&](auto k) { return k == 0 ? p.x : p.y; }); });
}

void WorldToPlot(std::span<const Point3> points, const Mat4& turn, std::vector<IPoint>& out) {
  IPoint* to = Extend(out, points.size());
  // The sums of TransformPts, in its order: p' = (x, y, z, 0) M.
  const Pair mx([&](auto k) { return turn[0][k]; });
  const Pair my([&](auto k) { return turn[1][k]; });
  const Pair mz([&](auto k) { return turn[2][k]; });
  ProjectPoints(points.data(), points.size(), to, [=](const Point3& p) { return p.x * mx + p.y * my + p.z * mz; });
}

double PlotToWorldX(int px) {
  return (px - g_view.plotRect.left) * g_view.area.worldPerPlotX + g_view.area.xMin;
}

double PlotToWorldY(int py) {
  return (py - g_view.plotRect.bottom) * g_view.area.worldPerPlotY + g_view.area.yMin;
}

IPoint PixelToPlot(IPoint pixel) {
  return {TruncToInt(pixel.x * g_view.area.plotPerPixelX),
          TruncToInt((g_view.clientRect.bottom - pixel.y) * g_view.area.plotPerPixelY)};
}

Point2 PixelToWorld(IPoint pixel) {
  return {g_view.area.xMin + pixel.x * g_view.area.worldPerPixelX,
          g_view.area.yMax - pixel.y * g_view.area.worldPerPixelY};
}

void SetupDC(DeviceContext& dc, int useView, int printerUnits) {
  if (printerUnits)
    dc.SetMapMode(g_view.units == UnitSystem::English ? MapMode::HiEnglish : MapMode::HiMetric);
  else
    dc.SetMapMode(MapMode::Isotropic);
  dc.SetWindowExt(2000, -2000);
  if (useView) {
    ReadClientRect();
    const int w = g_view.clientRect.right - g_view.clientRect.left;
    const int h = g_view.clientRect.bottom - g_view.clientRect.top;
    const double aspect = AspectOf(w, h);
    dc.SetViewportExt(w > 0 ? w : 1, h > 0 ? h : 1);
    dc.SetViewportOrg(0, g_view.clientRect.bottom - 1);
    g_view.plotRect = {0, 2000, TruncToInt(aspect * 2000.0) - 1, 0};
    // Nothing is drawn under the bars.
    dc.ResetClip();
    const int right = g_view.plotRect.right;
    if (g_view.toolbarShown) dc.ExcludeClipRect({0, 2000, right, 2000 - g_view.toolbarBand});
    if (g_view.statusShown) dc.ExcludeClipRect({0, g_view.statusBand, right, 0});
  } else {
    const ISize page = dc.DeviceSize();
    dc.SetViewportExt(page.cx, page.cy);
    dc.SetViewportOrg(0, page.cy - 1);
  }
}

void SetupPageDC(DeviceContext& dc) {
  // The screen's plot rectangle, aspect x 2000 by 2000 plot units, is put
  // whole on the page, isotropic and centred, whichever way the page
  // stands: the page shows what the screen shows.
  dc.SetMapMode(MapMode::Isotropic);
  const int width = std::max(1, TruncToInt(g_view.area.aspect * 2000.0));
  dc.SetWindowExt(width, -2000);
  const ISize page = dc.DeviceSize();
  const int cx = page.cx > 0 ? page.cx : 1, cy = page.cy > 0 ? page.cy : 1;
  dc.SetViewportExt(cx, cy);
  const double scale = std::min(static_cast<double>(cx) / width, static_cast<double>(cy) / 2000.0);
  dc.SetViewportOrg(TruncToInt((cx - width * scale) * 0.5), cy - 1 - TruncToInt((cy - 2000.0 * scale) * 0.5));
}

void ZoomToBox(const ViewBox* box, int gridKind, double factor, int asGiven) {
  const ViewBox copy = box != nullptr ? *box : g_view.area.Box();
  SetViewArea(copy, factor, asGiven);
  if (!g_view.axesShown) return;
  FrameWindow* w = ViewWindow();
  if (w == nullptr || !w->IsCreated()) return;
  std::unique_ptr<DeviceContext> dc = w->Ui().GetDC();
  SetupDC(*dc, 1, 0);
  DrawGrid(*dc, gridKind, 15, g_view.gridShown);
  dc->Flush();
}

int FitView(DataSet& set, const Records& records, const ViewBox& box, int kind, int gridFlag,
            int boxGiven, const BodyViewBoxFn& bodyViewBox) {
  const int view = g_view.viewCode;
  double f = 1.1;
  ViewBox b{};
  const bool sideLike = IsSideView(view) || view == Views::Flat;
  if ((kind == 22 || kind == 62 || kind == 63) && sideLike) {
    SectionBox e{};
    if (boxGiven) {
      e = box;
    } else {
      SectionExtents(PartsOf(set), records.c(ConstSlot::RequestFore), records.c(ConstSlot::RequestAft), e,
                     1.1);
    }
    if (boxGiven) {
      b[2] = e[2];
      b[3] = e[3];
    } else {
      // The FS range as the view turns it: a view from starboard puts the
      // aft end on the left (x = -FS), and the window must follow it.
      const double s = g_view.viewMatrix[0][0];
      const double x1 = records.c(ConstSlot::RangeFore) * s, x2 = records.c(ConstSlot::RangeAft) * s;
      b[2] = std::min(x1, x2);
      b[3] = std::max(x1, x2);
    }
    if (view == Views::Top || view == Views::Bottom) {
      const double mid = (e[BoxMaxBL] + e[BoxMinBL]) * 0.5;
      if (kind == 62) b[0] = e[BoxMaxBL], b[1] = mid;
      else if (kind == 63) b[0] = mid, b[1] = e[BoxMinBL];
      else b[0] = e[BoxMaxBL], b[1] = e[BoxMinBL];
    } else {
      b[0] = e[BoxTopWL];
      b[1] = e[BoxBottomWL];
    }
    if (e[0] == e[1]) b[0] = e[0] + 1.0, b[1] = e[0] - 1.0;
  } else if (kind == 13 || kind == 14) {
    if (set.BodyCount > 1 || kind == 13) {
      b = box;
    } else {
      SectionBox s{};
      const Body& part = set.parts[0];
      if (part.kind == BodyKind::Strips)
        StripsFrameBox(set.frames[0], part.symmetric, s);
      else
        BottomFrameBox(set.values[0], s);
      b = {s[BoxTopWL], s[BoxBottomWL], s[BoxMinBL], s[BoxMaxBL]};
      if (s[BoxTopWL] == s[BoxBottomWL] && s[BoxMinBL] == s[BoxMaxBL]) {
        b[0] = s[BoxTopWL] + 1.0;
        b[1] = s[BoxTopWL] - 1.0;
      }
    }
    SetFitKind(1);
  } else if (kind == 35) {
    b = {1.2, -0.2, std::max(records.c(ConstSlot::RangeFore), records.c(ConstSlot::Start)),
         std::min(records.c(ConstSlot::RangeAft), records.c(ConstSlot::Stop))};
    if (g_view.fitKind[2] || g_view.fitKind[4]) f = 1.0;
  } else {
    if (!bodyViewBox || bodyViewBox(b) == 0) return 0;
    if (kind == 999 && (view == Views::Front || view == Views::Rear)) SetFitKind(1);
  }

  FitKindByView(view);
  if (view == Views::Front || view == Views::Rear) SetFitKind(1);
  else if (view == Views::LinePlot) SetFitKind(4);
  const int g = (view == Views::Free || gridFlag == 0) ? 0 : 1;
  const int asGiven = (view == Views::Flat || view == Views::LinePlot) ? 1 : 0;
  ZoomToBox(&b, g, f, asGiven);
  g_view.previousViewCode = view;
  g_view.refitNeeded = 0;
  return 1;
}

namespace {
void FitToExtents(const PlaneBox& e) {
  const int view = g_view.viewCode;
  FitKindByView(view);
  const int g = view == Views::Free ? 0 : 1;
  const ViewBox b{e[0], e[1], e[2], e[3]};
  ZoomToBox(&b, g, 1.1, 0);
  g_view.previousViewCode = view;
  if (view == Views::Front || view == Views::Rear) SetFitKind(1);
  else SetFitKind(view);
  g_view.refitNeeded = 0;
}
}  // namespace

void FitViewToPoints(std::span<const Point3> points) {
  PlaneBox e{};
  if (BoundBox3(points, e) == 0) return;
  FitToExtents(e);
}

void FitViewToBox(const std::array<double, 6>& box) {
  std::array<Point3, 8> corners;
  int k = 0;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      for (int l = 0; l < 2; ++l)
        corners[static_cast<size_t>(k++)] = {box[static_cast<size_t>(i)], box[static_cast<size_t>(2 + j)],
                                             box[static_cast<size_t>(4 + l)]};
  TransformPts(corners, g_view.viewMatrix);
  PlaneBox e{};
  BoundBox3(corners, e);
  FitToExtents(e);
}

}  // namespace vx
