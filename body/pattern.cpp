#include "body/pattern.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "display/draw.h"
#include "display/export/dxf.h"
#include "display/export/save_output.h"
#include "display/print_report.h"
#include "display/view.h"
#include "formats/point_rows.h"
#include "geometry/frames.h"
#include "geometry/plane.h"
#include "geometry/pointlist.h"
#include "geometry/seclist.h"
#include "model/filenames.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {

namespace {

// Most stations one pattern develops; a Step that asks for more is refused
// rather than left to exhaust the memory.
constexpr long kMaxPatternStations = 1000000;

bool Usable(double v) { return std::isfinite(v) && v != NoVal && v != NoHit; }

// The extension of a pattern file of `form`.
const char* ExtensionOf(SaveForm form) {
  switch (form) {
    case SaveForm::Dxf: return "dxf";
    case SaveForm::Script: return "scr";
    default: return "pat";
  }
}

// The developed stations: Stop, Stop - Step, ... while above Start, then
// Start itself. Each is taken from its index, so that rounding neither adds
// a station a hair above Start nor drops one.
std::vector<double> PatternStations(double start, double stop, double step) {
  std::vector<double> out;
  const double band = StepBand(0.0, step, std::fabs(start) + std::fabs(stop));
  bool last = false;
  for (long i = 0; !last; ++i) out.push_back(SteppedStation(stop, -step, start, band, i, last));
  return out;
}

// The apex over the base (b0, b1) at s1 from b1 and s2 from b0: `side` 0 to
// the right of b0 -> b1, 1 to its left. False (apex untouched) when the
// base's points coincide.
bool Apex(const Point2& b0, const Point2& b1, double s1, double s2, int side, Point2& apex) {
  const std::array<Point2, 2> base{b0, b1};
  std::array<double, 3> sides{0.0, s1, s2};
  std::array<Point2, 2> out{};
  if (TriangleApex(base, sides, out, false) == 0) return false;
  apex = out[static_cast<size_t>(side)];
  return true;
}

}  // namespace

int PatternStripCount(const Body& part) {
  if (part.kind == BodyKind::Bottom) return 2;
  return part.lineCount() / 5;
}

int StripEdges(const Body& part, StationValues& values, CSecFrame& frame, int strip, double x, Point3& p0,
               Point3& p1) {
  double fore = 0.0, aft = 0.0;
  if (LineEnds(part, fore, aft) == 0) return 0;
  if (aft < fore) std::swap(fore, aft);
  if (!(x >= fore && x <= aft)) return 0;
  if (GetStationValues(part, x, values) == 0) return 0;
  if (Restring(values, part.lineCount(), part.kind, frame) <= 0) return 0;
  if (strip < 0 || static_cast<size_t>(strip) >= frame.segments.size()) return 0;
  const Segment& s = frame.segments[static_cast<size_t>(strip)];
  if (!Usable(s.foreEnd.x) || !Usable(s.foreEnd.y) || !Usable(s.aftEnd.x) || !Usable(s.aftEnd.y)) return 0;
  p0 = {x, s.foreEnd.x, s.foreEnd.y};
  p1 = {x, s.aftEnd.x, s.aftEnd.y};
  return 1;
}

int FlattenStep(Point2& u0, Point2& u1, const Point3& q0, const Point3& q1, const Point3& p0, const Point3& p1) {
  Point2 v1;
  if (!Apex(u0, u1, Dist3(q1, p1), Dist3(q0, p1), 1, v1)) return 0;
  u1 = v1;
  Point2 v0;
  if (!Apex(u0, u1, Dist3(p0, p1), Dist3(q0, p0), 1, v0)) return 0;
  u0 = v0;
  return 1;
}

std::string PatternRangeProblem(const Body& part, std::span<const double> c, int precision) {
  const double start = c[ConstSlot::Start], stop = c[ConstSlot::Stop], step = c[ConstSlot::Step];
  if (!(step > 0.0) || !std::isfinite(step)) return "Invalid parameter: STEP must be greater than 0";
  if (!(stop > start)) return "Invalid parameter: STOP must be greater than START";
  double fore = 0.0, aft = 0.0;
  if (LineEnds(part, fore, aft) == 0) return "The body's first line has no segments";
  if (aft < fore) std::swap(fore, aft);
  // Outside the part the strip has no edge points: a pattern would have to
  // make them up.
  if (start < fore || stop > aft)
    return StrFormat("Invalid parameter: START and STOP must lie within FS%.*f to FS%.*f", precision, fore,
                     precision, aft);
  if ((stop - start) / step > static_cast<double>(kMaxPatternStations))
    return "Invalid parameter: STEP is too small for a pattern";
  return {};
}

int DevelopStrip(const Body& part, StationValues& values, CSecFrame& frame, int strip,
                 std::span<const double> c, std::vector<Point2>& a, std::vector<Point2>& b, DevelopResult* why,
                 double* failedAt) {
  a.clear();
  b.clear();
  auto fail = [&](DevelopResult r, double x) {
    if (why) *why = r;
    if (failedAt) *failedAt = x;
    a.clear();
    b.clear();
    return 0;
  };
  if (!PatternRangeProblem(part, c, 4).empty()) return fail(DevelopResult::BadRange, 0.0);
  const std::vector<double> stations =
      PatternStations(c[ConstSlot::Start], c[ConstSlot::Stop], c[ConstSlot::Step]);
  a.reserve(stations.size() + 1);
  b.reserve(stations.size() + 1);

  // Esc, or the application quitting, stops the development before its
  // next station.
  BusyScope busy;
  // The first station where the strip has width; the point stations before
  // it give the apex the pattern starts from.
  size_t i = 0;
  Point3 p0, p1, q0, q1;
  bool pointBefore = false;
  for (;; ++i) {
    if (i == stations.size()) return fail(DevelopResult::NoWidth, 0.0);
    if (StopRequested()) return fail(DevelopResult::Stopped, stations[i]);
    if (StripEdges(part, values, frame, strip, stations[i], p0, p1) == 0)
      return fail(DevelopResult::NoSection, stations[i]);
    if (!Pt3Equal(p0, p1)) break;
    q0 = p0, q1 = p1;
    pointBefore = true;
  }

  Point2 u0{0.0, 0.0}, u1{0.0, Dist3(p0, p1)};
  Point2 first{0.0, 0.0};
  if (pointBefore) Apex(u0, u1, Dist3(p1, q0), Dist3(p0, q0), 0, first);
  a = {first, u0};
  b = {first, u1};

  for (++i; i < stations.size(); ++i) {
    if (StopRequested()) return fail(DevelopResult::Stopped, stations[i]);
    q0 = p0, q1 = p1;
    if (StripEdges(part, values, frame, strip, stations[i], p0, p1) == 0)
      return fail(DevelopResult::NoSection, stations[i]);
    if (Pt3Equal(p0, p1)) {
      // The strip closes to a point: both edges end at its image.
      Point2 apex = u0;
      Apex(u0, u1, Dist3(p0, q1), Dist3(p0, q0), 1, apex);
      a.push_back(apex);
      b.push_back(apex);
      break;
    }
    FlattenStep(u0, u1, q0, q1, p0, p1);
    a.push_back(u0);
    b.push_back(u1);
  }

  // The fore end of edge A to the origin.
  const Point2 offset{-a.back().x, -a.back().y};
  ScalePts(a, a, offset, {0.0, 0.0}, {1.0, 1.0});
  ScalePts(b, b, offset, {0.0, 0.0}, {1.0, 1.0});
  if (why) *why = DevelopResult::Done;
  return static_cast<int>(a.size());
}

std::vector<Point2> PatternOutline(const std::vector<Point2>& a, const std::vector<Point2>& b) {
  std::vector<Point2> out(a);
  size_t k = b.size();
  if (k > 0 && !a.empty() && Pt2Equal(b.back(), a.back())) --k;
  for (size_t i = k; i-- > 0;) out.push_back(b[i]);
  return out;
}

int WritePattern(DataSet& set, Records& r, int strip, const PatternSetup& setup) {
  if (set.BodyCount <= 0) {
    ShowMessage("No body in use");
    return 0;
  }
  const bool print = r.request(RequestSlot::PrintData) != 0;
  const bool save = !print && r.request(RequestSlot::Save) != 0;
  const bool draw = r.request(RequestSlot::Screen) != 0 || r.request(RequestSlot::PrintScreen) != 0;
  if (save && r.fileNames[FileSlot::Output].empty()) {
    ShowMessage("No destination file specified");
    return 0;
  }

  // The development first: a pattern that cannot be made touches no file
  // and no printer.
  const Body& part = set.parts[0];
  const std::string problem = PatternRangeProblem(part, r.constants, r.precision);
  if (!problem.empty()) {
    ShowMessage(problem);
    return 0;
  }
  std::vector<Point2> a, b;
  DevelopResult why = DevelopResult::Done;
  double failedAt = 0.0;
  if (DevelopStrip(part, set.values[0], set.frames[0], strip, r.constants, a, b, &why, &failedAt) == 0) {
    if (why == DevelopResult::NoSection)
      ShowMessage(StrFormat("Strip %d has no section at FS%.*f", strip + 1, r.precision, failedAt));
    else if (why == DevelopResult::NoWidth)
      ShowMessage(StrFormat("Strip %d has no width between START and STOP", strip + 1));
    // A save or print stopped before its file or report is said; a
    // drawing stopped by the user's own Esc is not.
    else if (why == DevelopResult::Stopped && (save || print))
      SayUserAbort();
    return 0;
  }
  const std::vector<Point2> outline = PatternOutline(a, b);

  int result = 1;
  if (print) {
    // The printed pattern: the outline's rows as the .pat file holds them.
    std::FILE* f = OpenPrinter(ReportCode::Pattern, r.fileNames[FileSlot::Input], ReportDate());
    if (f == nullptr) return 0;
    PointRowForm form;
    form.dims = 2;
    form.width = r.fieldWidth;
    form.decimals = r.precision;
    WritePoints(outline.data(), nullptr, static_cast<int>(outline.size()), 0, form, f, nullptr);
    if (!ClosePrinter()) result = 0;
  } else if (save) {
    const SaveForm form = PointLineForm(SaveFormOf(r));
    SaveFileRequest request;
    request.form = form;
    request.extension = request.keptExtension = ExtensionOf(form);
    SaveFile out = OpenSaveOutput(r, setup.target, request);
    if (!out.file) {
      ShowMessage("Unable to open file");
      return 0;
    }
    // One closed outline: a flat polyline in DXF (the flat points upright,
    // (x, 0, y)), else rows of two numbers. The script format writes script
    // rows, and so does any format while the request asks for rows in
    // script form (ObjectFlags[28]).
    SaveWriter w(form, out.file.get(), r.fieldWidth, r.precision);
    w.dxfKind = kDxf2dPolyline;
    if (form != SaveForm::Dxf) {
      w.scriptRows = form == SaveForm::Script || r.objectFlags[FlagSlot::ScriptRows] != 0;
      if (w.scriptRows) w.lineHead = r.option(OptionSlot::Coords3D) ? "3DPOLY\n" : "PLINE\n";
      w.lineEnd = w.scriptRows ? "\n" : "\n\n";
    }
    w.Head(out.append);
    w.BeginLine();
    w.Points(std::span<const Point2>(outline));
    w.EndLine();
    w.Tail();
    const bool written = std::fflush(out.file.get()) == 0 && std::ferror(out.file.get()) == 0;
    out.file.reset();
    if (!written) {
      ShowMessage(fs::WithCause(StrFormat("Unable to write %s", fs::ShownName(out.path).c_str())));
      result = 0;
    }
  }

  if (draw) {
    // A pattern drawn over the flat plot of an area distribution keeps its
    // scale; otherwise the view is fitted to the pattern.
    if (View().previousViewCode != Views::Flat) {
      ClearForNewMapping();
      PlaneBox box{};
      BoundBox(a, box);
      PlaneBox boxB{};
      BoundBox(b, boxB);
      const ViewBox fit{std::max(box[0], boxB[0]), std::min(box[1], boxB[1]), std::min(box[2], boxB[2]),
                        std::max(box[3], boxB[3])};
      ZoomToBox(&fit, 2, 1.1, 0);
    }
    DisplayDC display(r.option(OptionSlot::PrinterPage));
    if (DeviceContext* dc = display.Get()) {
      const int marks = r.option(OptionSlot::MarkPoints);
      ShowLine(*dc, a, setup.lineColor, PenSolid, 0, marks);
      ShowLine(*dc, b, setup.lineColor, PenSolid, 0, marks);
    }
  }
  return result;
}

}  // namespace vx
