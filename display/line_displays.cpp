#include "display/line_displays.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

#include "display/draw.h"
#include "display/export/section_writers.h"
#include "display/view.h"
#include "geometry/body_lines.h"
#include "geometry/count_limit.h"
#include "geometry/frames.h"
#include "geometry/holdbuf.h"
#include "geometry/moldline.h"
#include "geometry/plane.h"
#include "geometry/pointlist.h"
#include "geometry/seclist.h"
#include "geometry/transform.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {
namespace {

// ------------------------------------------------------------ body lines

// A polyline drawn in pieces: consecutive segments that are drawn join into
// one run, which goes out as one polyline when the line breaks or ends.
class LineRun {
 public:
  // The point of this station; `draw` joins it to the previous station's
  // point (when there was one).
  void Add(const Point3& p, bool draw) {
    if (draw && hasPrevious_) {
      if (run_.empty()) run_.push_back(previous_);
      run_.push_back(p);
    } else {
      Flush();
    }
    previous_ = p;
    hasPrevious_ = true;
  }
  // Ends the run without a new point (a station that gave no frame keeps
  // the previous point, so the line continues from the last good station).
  void Flush() {
    if (run_.size() >= 2) {
      if (turn_) {
        if (TransformPts(run_, View().viewMatrix) != 0) ShowLine3(*dc_, run_, colour_, PenSolid, xor_, marks_);
      } else {
        std::vector<Point2> flat;
        flat.reserve(run_.size());
        for (const Point3& q : run_) flat.push_back({q.x, q.y});
        ShowLine(*dc_, flat, colour_, PenSolid, xor_, marks_);
      }
    }
    run_.clear();
  }
  void Setup(DeviceContext* dc, int colour, bool turn, int xorMode, int marks) {
    dc_ = dc, colour_ = colour, turn_ = turn, xor_ = xorMode, marks_ = marks;
  }

 private:
  DeviceContext* dc_ = nullptr;
  int colour_ = 1;
  bool turn_ = true;
  int xor_ = 0;
  int marks_ = 0;
  std::vector<Point3> run_;
  Point3 previous_;
  bool hasPrevious_ = false;
};

// The stations of one part: stepped from lo (the last exactly at hi) or the
// listed ones, never beyond hi.
std::vector<double> PartStations(const BodyLinesView& v, bool stepped, int m, double lo, double hi, double step) {
  std::vector<double> out(static_cast<size_t>(m));
  for (int i = 0; i < m; ++i) {
    double fs = 0.0;
    if (stepped) fs = i + 1 == m ? hi : lo + i * step;
    else fs = static_cast<size_t>(i) < v.stations.size() ? v.stations[static_cast<size_t>(i)] : hi;
    out[static_cast<size_t>(i)] = std::min(fs, hi);
  }
  return out;
}

// Step 5: a Strips part, its lines read from its frame at every station.
void DrawStripsLines(DataSet& set, int p, const Records& r, std::span<const double> stations, int line,
                     int colour, int xorMode, int marks, DeviceContext& dc) {
  const Body& part = set.parts[static_cast<size_t>(p)];
  StationValues& values = set.values[static_cast<size_t>(p)];
  CSecFrame& frame = set.frames[static_cast<size_t>(p)];
  const int n = (part.lineCount() - 2) / 5;
  if (n < 1) return;
  const bool later = p > 0;
  const int boundaryColour = later ? LaterPartColor : colour;
  const int cornerColour = later ? LaterPartColor : colour + 2;

  // The runs: all lines (n + 1 boundaries, n corners) or the one line.
  const bool all = line == AllLines;
  const int s = all ? 0 : line / 5;
  const int kind = all ? -1 : (line % 5 == 1 ? 0 : line % 5 == 3 ? 2 : line % 5);
  std::vector<LineRun> boundaries(all ? static_cast<size_t>(n + 1) : 0);
  std::vector<LineRun> corners(all ? static_cast<size_t>(n) : 0);
  LineRun single;
  for (LineRun& b : boundaries) b.Setup(&dc, boundaryColour, true, xorMode, marks);
  for (LineRun& c : corners) c.Setup(&dc, cornerColour, true, xorMode, marks);
  if (kind == 4) single.Setup(&dc, KLineColor, false, xorMode, marks);
  else single.Setup(&dc, kind == 2 ? cornerColour : boundaryColour, true, xorMode, marks);
  if (!all && (s > n || (s == n && kind != 0))) return;

  for (double fs : stations) {
    GetStationValues(part, fs, values);
    const int got = Restring(values, part.lineCount(), part.kind, frame);
    if (got < 0) {
      ShowMessage(StrFormat("Invalid segment frame (C = M), FS%.*f, strip %d", r.precision, fs, -got));
      continue;
    }
    if (got == 0 || static_cast<int>(frame.segments.size()) < n) continue;
    auto seg = [&frame](int j) -> const Segment& { return frame.segments[static_cast<size_t>(j)]; };
    if (all) {
      for (int j = 0; j <= n; ++j) {
        const size_t b = static_cast<size_t>(5 * j);
        boundaries[static_cast<size_t>(j)].Add({fs, values[b], values[b + 1]}, true);
        if (j < n)
          corners[static_cast<size_t>(j)].Add({fs, values[b + 2], values[b + 3]}, seg(j).k != 0.0);
      }
    } else if (kind == 4) {
      single.Add({fs, seg(s).k, 0.0}, true);
    } else if (kind == 2) {
      single.Add({fs, seg(s).corner.x, seg(s).corner.y}, true);
    } else {
      const Point2& q = s == n ? seg(n - 1).aftEnd : seg(s).foreEnd;
      single.Add({fs, q.x, q.y}, true);
    }
    // Stopped: the runs collected so far are not drawn either.
    if (StopRequested()) return;
  }
  for (LineRun& b : boundaries) b.Flush();
  for (LineRun& c : corners) c.Flush();
  single.Flush();
}

// Step 6: a part that is not a Strips part, each line traced on its own
// over the part's stations.
int DrawTracedLines(DataSet& set, int p, const Records& r, const BodyLineTraceRequest& request,
                    std::span<const double> stations, int line, int colour, int xorMode, int marks,
                    DeviceContext& dc) {
  static const std::array<int, 1> bothSides{1};
  SectionParts one;
  one.parts = std::span<const Body>(&set.parts[static_cast<size_t>(p)], 1);
  one.values = std::span<StationValues>(&set.values[static_cast<size_t>(p)], 1);
  one.frames = std::span<CSecFrame>(&set.frames[static_cast<size_t>(p)], 1);
  // A part drawn on its own shows both of its sides.
  one.usesStarboard = bothSides;
  one.usesPort = bothSides;
  one.symmetricSet = set.SymmetricSet;
  one.precision = r.precision;
  const Body& part = set.parts[static_cast<size_t>(p)];
  const int drawColour = p > 0 ? LaterPartColor : colour;

  const std::vector<int> lines = line == AllLines ? std::vector<int>{0, 2, 3, 7} : std::vector<int>{line};
  for (int k : lines) {
    if (k != lines.front() && StopRequested()) break;
    std::vector<Point2> points;
    int got = 0;
    try {
      points.reserve(stations.size() + 1);
      HoldMode = 0;
      got = TraceBodyLine(one, true, request, k, points);
    } catch (const std::bad_alloc&) {
      AskOkCancel("Insufficient RAM space");
      return -1;
    }
    if (g_abortRequest) break;
    got = std::min({got, static_cast<int>(points.size()), static_cast<int>(stations.size())});
    if (got < 1) continue;
    if (part.kind == BodyKind::Bottom && (k == 4 || k == 5)) {
      std::vector<Point2> plot(static_cast<size_t>(got));
      for (int i = 0; i < got; ++i)
        plot[static_cast<size_t>(i)] = {stations[static_cast<size_t>(i)], points[static_cast<size_t>(i)].y};
      ShowLine(dc, plot, drawColour, PenSolid, xorMode, marks);
    } else {
      std::vector<Point3> world(static_cast<size_t>(got));
      for (int i = 0; i < got; ++i)
        world[static_cast<size_t>(i)] = {stations[static_cast<size_t>(i)], points[static_cast<size_t>(i)].x,
                                         points[static_cast<size_t>(i)].y};
      if (TransformPts(world, View().viewMatrix) == 0) continue;
      ShowLine3(dc, world, drawColour, PenSolid, xorMode, marks);
    }
  }
  return 1;
}

}  // namespace

int ShowBodyLines(DataSet& set, Records& r, const BodyLinesView& v, int line, int colour, int xorMode,
                  DeviceContext& dc) {
  const double savedFore = r.c(ConstSlot::RangeFore), savedAft = r.c(ConstSlot::RangeAft);
  auto finish = [&](int result) {
    r.c(ConstSlot::RangeFore) = savedFore;
    r.c(ConstSlot::RangeAft) = savedAft;
    return result;
  };
  if (set.BodyCount < 1) return finish(0);
  if (colour == -1) colour = v.currentColor;
  const int marks = r.option(OptionSlot::MarkPoints);
  ViewState& view = View();

  // The view: a K line is plotted against FS; anything else goes back to the
  // 3D view (and refits) after a line plot.
  const bool kLine = line != AllLines && IsKLine(set.parts[0], line);
  if (!kLine) {
    if (view.previousViewCode == Views::LinePlot) {
      view.viewCode = Views::Free;
      view.refitNeeded = 1;
    }
  } else {
    if (view.previousViewCode != Views::LinePlot) view.refitNeeded = 1;
    view.viewCode = Views::LinePlot;
  }

  BusyScope busy;
  const int count = std::min(set.BodyCount, MaxBodies);
  for (int p = 0; p < count && !g_abortRequest; ++p) {
    const Body& part = set.parts[static_cast<size_t>(p)];
    double fore = 0.0, aft = 0.0;
    if (LineEnds(part, fore, aft) == 0) continue;
    r.c(ConstSlot::RangeFore) = fore;
    r.c(ConstSlot::RangeAft) = aft;

    // Station count. Parts after the first are always stepped over their
    // own range: the listed stations belong to the first part's request.
    const bool stepped = v.stationMode == SteppedStations || p > 0;
    int m = 0;
    if (stepped) {
      m = StationCount(fore, aft, r.constants);
      if (!ConfirmBodyLineStations(m)) return finish(0);
      r.ic(IntSlot::BodyStations) = m;
    } else {
      m = std::clamp(r.ic(IntSlot::BodyStations), 0, static_cast<int>(v.stations.size()));
    }
    if (m <= 0) continue;

    const double lo = std::max(fore, r.c(ConstSlot::Start));
    const double hi = std::min(r.c(ConstSlot::Stop), aft);
    const double step = r.c(ConstSlot::Step);
    std::vector<double> stations;
    try {
      stations = PartStations(v, stepped, m, lo, hi, step);
    } catch (const std::bad_alloc&) {
      AskOkCancel("Insufficient RAM space");
      return finish(-1);
    }

    if (p == 0 && view.refitNeeded) {
      const int kind = view.viewCode == Views::LinePlot ? 35 : 999;
      const int fitted = FitView(set, r, ViewBox{}, kind, 1, 0, [&set, &r](ViewBox& b) {
        SectionParts parts = PartsOf(set);
        parts.precision = r.precision;
        std::array<double, 4> out{};
        const int ok = BodyViewBox(parts, r, View().viewMatrix, out);
        b = {out[0], out[1], out[2], out[3]};
        return ok;
      });
      if (fitted == 0) return finish(0);
    }

    if (part.kind == BodyKind::Strips) {
      DrawStripsLines(set, p, r, stations, line, colour, xorMode, marks, dc);
    } else {
      // Every station pumps: Esc or a close stops the line under way, and
      // it is not drawn.
      const BodyLineTraceRequest request{r.constants, r.intConstants, stations,
                                         stepped ? SteppedStations : v.stationMode, [] { return StopRequested(); }};
      // The traced stations are the list just made, one a point.
      const int ok = DrawTracedLines(set, p, r, request, stations, line, colour, xorMode, marks, dc);
      if (ok < 0) return finish(-1);
    }
    if (!g_abortRequest && PumpMessages() == 0) g_abortRequest = 1;
  }
  return finish(line);
}

// ----------------------------------------------------------------- radii

double RadiusOrdinate(double referenceRadius, double r) {
  if (r == 0.0) return 0.0;
  return std::sqrt(referenceRadius / r);
}

namespace {

// The long names of a Bottom part's lines.
constexpr const char* kBottomNames[] = {"Bottom waterline", "Waist waterline", "Top waterline",
                                        "Maximum buttline", "Bottom K factor",  "Top K factor",
                                        "Plane of Symmetry"};

std::string RadiusLineName(const Body& part, int k) {
  if (part.kind == BodyKind::Bottom)
    return k >= 0 && k < 7 ? kBottomNames[k] : std::string();
  return LineName(k);
}

}  // namespace

int ShowRadii(const Body& part, Records& r, const std::string& lineName, DeviceContext& dc) {
  // 1. The line.
  std::string name = lineName;
  int chosen = LineIndex(name);
  if (chosen == -1) chosen = AllLines;
  if (chosen != AllLines && chosen >= part.lineCount()) return 0;

  // 2. Sizes.
  const double start = r.c(ConstSlot::Start), stop = r.c(ConstSlot::Stop), step = r.c(ConstSlot::Step);
  const double length = stop - start;
  const double R = length / 25.0;
  // The plot runs from Start to Stop: an empty or reversed range has no
  // scale (and no view area) to draw on.
  if (!(length > 0.0)) {
    ShowMessage("Invalid parameter: STOP must be greater than START");
    return 0;
  }
  // A mistyped Step would draw for hours: one that makes more stations
  // than a run takes is refused with the limit before the plot.
  if (const double count = StepsOver(length, step) + 1; step > 0.0 && TooMany(count)) {
    ShowMessage(TooManyMessage("stations", count));
    return 0;
  }

  // 3. View.
  ViewState& vs = View();
  vs.viewCode = Views::Flat;
  vs.previousViewCode = Views::Flat;
  SetViewAngles(Views::Flat);
  if (!vs.fitKind[Views::Flat]) {
    ClearForNewMapping();
    const ViewBox box{1.05, 0.0, start - 0.025 * length, stop + 0.025 * length};
    ZoomToBox(&box, 0, 1.0, 1);
  }
  SetFitKind(Views::Flat);
  DrawGrid(dc, 1, 15, vs.gridShown);
  const ViewArea& a = vs.area;

  // 4. Baseline.
  const double yb = std::clamp(0.0, std::min(a.yMin, a.yMax), std::max(a.yMin, a.yMax));

  // 5. Level labels, left out within 8 pixels of the top or bottom edge.
  const Rgb black{0, 0, 0};
  const Rgb oldText = dc.TextColor();
  dc.SetTextColor(black);
  const double edge = 8.0 * a.worldPerPixelY;
  const int labelX = WorldToPlotX(a.xMin + 0.02 * (a.xMax - a.xMin));
  const char* labels[] = {"(1)", "(10)", "(100)", "(1000)"};
  double divisor = 1.0;
  for (const char* label : labels) {
    const double level = std::sqrt(R / divisor);
    if (level > a.yMin + edge && level < a.yMax - edge) dc.TextOut(labelX, WorldToPlotY(level), label);
    divisor *= 10.0;
  }

  // 6. Eligible lines and their colours.
  std::vector<int> lines;
  for (int k = 0; k < part.lineCount(); ++k) {
    if (part.kind == BodyKind::Bottom && k == 1) continue;
    if (chosen != AllLines && k != chosen) continue;
    if (part.kind == BodyKind::Strips && part.lines[static_cast<size_t>(k)].segments.empty()) continue;
    lines.push_back(k);
  }
  auto colourOf = [](size_t i) { return static_cast<int>(i % 10) + 1; };

  // 7. Names.
  const int nameX = WorldToPlotX(a.xMin + 0.75 * (a.xMax - a.xMin));
  double nameY = a.yMax - 0.05 * (a.yMax - a.yMin);
  for (size_t i = 0; i < lines.size(); ++i) {
    dc.SetTextColor(LineColorOf(colourOf(i)));
    dc.TextOut(nameX, WorldToPlotY(nameY), RadiusLineName(part, lines[i]));
    nameY -= 16.0 * a.worldPerPixelY;
  }
  dc.SetTextColor(black);

  // 8. Joint marks at the aft end of every segment but the last.
  const double d = (a.yMax - a.yMin) / 20.0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::vector<Segment>& segs = part.lines[static_cast<size_t>(lines[i])].segments;
    for (size_t s = 0; s + 1 < segs.size(); ++s) {
      const double fs = segs[s].aftEnd.x;
      const Point2 mark[2] = {{fs, yb + d}, {fs, yb - d}};
      ShowLine(dc, mark, colourOf(i), PenDotted, 0, 0);
    }
  }

  // 9. Curves: the circle through the line's values 0.1 before, at and 0.1
  // after every station.
  const double lo = std::max(r.c(ConstSlot::RangeFore), start) + 0.1;
  const double hi = std::min(r.c(ConstSlot::RangeAft), stop) - 0.1;
  const double kScale = (r.c(ConstSlot::RangeAft) - r.c(ConstSlot::RangeFore)) / 5.0;
  StationValues before, at, after;
  // Every station pumps messages: Esc, or the application quitting, stops
  // the curves, and the line under way is not drawn.
  BusyScope busy;
  for (size_t i = 0; i < lines.size() && step > 0.0; ++i) {
    const int k = lines[i];
    const double scale = IsKLine(part, k) ? kScale : 1.0;
    std::vector<Point2> curve;
    // Stations from their index: a sum of steps a rounding short of hi
    // adds no station there.
    const double band = StepBand(0.0, step, hi);
    for (long n = 0;; ++n) {
      if (StopRequested()) {
        dc.SetTextColor(oldText);
        return 1;
      }
      const double x = lo + static_cast<double>(n) * step;
      if (!(x < hi - band)) break;
      if (GetStationValues(part, x - 0.1, before) == 0 || GetStationValues(part, x, at) == 0 ||
          GetStationValues(part, x + 0.1, after) == 0)
        continue;
      const size_t j = static_cast<size_t>(k);
      // A line that does not reach this station has no curvature here.
      if (before[j] == NoVal || at[j] == NoVal || after[j] == NoVal) continue;
      Point2 centre;
      const double radius =
          CircleThru3({x - 0.1, scale * before[j]}, {x, scale * at[j]}, {x + 0.1, scale * after[j]}, centre);
      curve.push_back({x, RadiusOrdinate(R, radius)});
    }
    ShowLine(dc, curve, colourOf(i), PenSolid, 0, 0);
  }
  dc.SetTextColor(oldText);
  return 1;
}

// ------------------------------------------------------------ 2D section

int ShowSection(DeviceContext& dc, std::span<const Point2> points, int profile, int marks, int colour) {
  ViewState& vs = View();
  if (!(vs.previousViewCode == 11 || (vs.previousViewCode == Views::GridScale && !profile))) SetFitKind(0);
  if (RefitPending()) {
    ClearForNewMapping();
    PlaneBox box{};
    if (BoundBox(points, box) > 0) SetViewArea(ViewBox{box[0], box[1], box[2], box[3]}, 1.05, 0);
    vs.previousViewCode = profile ? 11 : Views::GridScale;
    SetFitKind(vs.previousViewCode);
  }
  if (!points.empty()) {
    ShowLine(dc, points, colour, PenSolid, 0, marks);
    const Point2 closing[2] = {points.back(), points.front()};
    ShowLine(dc, closing, colour, PenSolid, 0, 0);
  }
  const int code = vs.viewCode;
  vs.viewCode = Views::GridScale;
  DrawGrid(dc, 2, 15, vs.gridShown);
  vs.viewCode = code;
  return 1;
}

// ------------------------------------------------------------ 3D outline

int ShowOutline3(DeviceContext& dc, std::vector<Point3>& points, int filled, int marks, Rgb colour) {
  if (points.empty()) return 1;
  if (TransformPts(points, View().viewMatrix) == 0) return 0;
  if (RefitDue()) FitViewToPoints(points);
  std::vector<IPoint> plot;
  try {
    plot.reserve(points.size() + 1);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  for (const Point3& p : points) plot.push_back({WorldToPlotX(p.x), WorldToPlotY(p.y)});
  plot.push_back(plot.front());
  const Pen oldPen = dc.SelectPen(Pen{colour, PenStyle::Solid, 1});
  if (filled) dc.Polygon(plot);
  else dc.Polyline(plot);
  if (marks)
    for (const IPoint& q : plot) DrawCross(q.x, q.y, PointMarkHalfSize, colour, dc, 0);
  dc.SelectPen(oldPen);
  return 1;
}

// ------------------------------------------------------------------ mesh

void ShowMesh(DeviceContext& dc, std::span<std::vector<Point3>> rows) {
  for (std::vector<Point3>& row : rows) TransformPts(row, View().viewMatrix);
  auto plotOf = [](const Point3& p) { return IPoint{WorldToPlotX(p.x), WorldToPlotY(p.y)}; };
  for (size_t i = 0; i + 1 < rows.size(); ++i) {
    const size_t n = std::min(rows[i].size(), rows[i + 1].size());
    for (size_t j = 0; j < n; ++j) {
      const IPoint a = plotOf(rows[i][j]), b = plotOf(rows[i + 1][j]);
      dc.MoveTo(a.x, a.y);
      dc.LineTo(b.x, b.y);
    }
  }
  for (const std::vector<Point3>& row : rows) {
    if (row.size() < 2) continue;
    std::vector<IPoint> pts;
    pts.reserve(row.size());
    for (const Point3& p : row) pts.push_back(plotOf(p));
    dc.Polyline(pts);
  }
}

}  // namespace vx
