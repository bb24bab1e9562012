#include "body/contours.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

#include "body/normal_sections.h"
#include "display/draw.h"
#include "display/export/dxf.h"
#include "display/export/save_output.h"
#include "display/export/section_writers.h"
#include "display/object_command.h"
#include "display/view.h"
#include "formats/point_rows.h"
#include "geometry/body_lines.h"
#include "geometry/count_limit.h"
#include "geometry/csec.h"
#include "geometry/holdbuf.h"
#include "geometry/oblique.h"
#include "geometry/plane.h"
#include "geometry/seclist.h"
#include "geometry/transform.h"
#include "model/filenames.h"
#include "model/outline_sides.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {

namespace {

// Most points a side of one contour takes without asking.
constexpr int kManyContourPoints = 3000;
// The most levels one run cuts.
constexpr int MaxContourLevels = MaxMadeCount;

// Where the level of the contour being cut is shown, in plot units.
constexpr int kLevelTextX = 20;
constexpr int kLevelTextY = 1920;

// The extension of a contour file of `form`.
const char* ExtensionOf(SaveForm form) {
  switch (form) {
    case SaveForm::Dxf: return "dxf";
    case SaveForm::Script: return "scr";
    default: return "con";
  }
}

bool Usable(double v) { return std::isfinite(v) && v != NoVal && v != NoHit; }

// The output file of a save run, opened as the records ask, and its
// writer; false after a message.
bool OpenContourFile(Records& r, SaveForm form, const ContoursSetup& setup, SaveFile& file,
                     std::optional<SaveWriter>& writer) {
  SaveFileRequest request;
  request.form = form;
  request.extension = request.keptExtension = ExtensionOf(form);
  file = OpenSaveOutput(r, setup.target, request);
  if (!file.file) {
    ShowMessage(fs::CantOpen(file.path, "\n"));
    return false;
  }
  // Every contour is one 3D line.
  SaveWriter& w = writer.emplace(form, file.file.get(), r.fieldWidth, r.precision);
  w.dims = 3;
  w.dxfKind = kDxf3dPolyline;
  if (form == SaveForm::Script) w.lineHead = "3DPOLY\n";
  w.Head(file.append);
  return true;
}

}  // namespace

void SetContourOptions(int kind, Records& r) {
  switch (kind) {
    case ContourKind::PortBL:
      r.option(OptionSlot::ContourPort) = 1;
      r.option(OptionSlot::CantAboutWl) = 1;
      break;
    case ContourKind::TopWL:
      r.option(OptionSlot::ContourTop) = 1;
      r.option(OptionSlot::CantAboutBl) = 1;
      break;
    case ContourKind::BottomWL:
      r.option(OptionSlot::ContourBottom) = 1;
      r.option(OptionSlot::CantAboutBl) = 1;
      break;
    default:
      r.option(OptionSlot::ContourStarboard) = 1;
      r.option(OptionSlot::CantAboutWl) = 1;
      break;
  }
}

bool BodyFsRange(const SectionParts& parts, double& fore, double& aft) {
  return PartsFsRange(parts.parts, fore, aft);
}

namespace {

// The stations of the body's FS range at Increment (the range is stored as
// the request's range); 0 without a range.
int PointsASide(const SectionParts& parts, Records& r) {
  double fore = 0.0, aft = 0.0;
  if (!BodyFsRange(parts, fore, aft)) return 0;
  r.c(ConstSlot::RangeFore) = fore;
  r.c(ConstSlot::RangeAft) = aft;
  std::array<double, ConstantsSize> atIncrement = r.constants;
  atIncrement[ConstSlot::Step] = r.c(ConstSlot::Increment);
  return StationCount(fore, aft, atIncrement);
}

}  // namespace

bool ContourReference(const SectionParts& parts, double fs, Point2& reference) {
  if (parts.parts.empty()) return false;
  const Body& part = parts.parts[0];
  StationValues& values = parts.values[0];
  if (GetStationValues(part, fs, values) == 0) return false;
  if (part.kind == BodyKind::Bottom) {
    if (values.size() < 7 || !Usable(values[6]) || !Usable(values[1])) return false;
    reference = {values[6], values[1]};
    return true;
  }
  CSecFrame& frame = parts.frames[0];
  if (Restring(values, part.lineCount(), part.kind, frame) <= 0 || frame.segments.empty()) return false;
  const Point2 p = frame.segments[0].foreEnd;
  if (!Usable(p.x) || !Usable(p.y)) return false;
  reference = p;
  return true;
}

int ContourCut(const SectionParts& parts, Records& r, bool wlContour, double level, std::vector<Point3>& first,
               std::vector<Point3>& second) {
  first.clear();
  second.clear();
  // Room for a point at every station of the range at Increment, and for
  // the two end points where the plane leaves the body's outline: the walk
  // keeps one place free for the end point and would otherwise stop a
  // station short of the range's end.
  const int n = PointsASide(parts, r);
  if (n <= 0 || n > MaxObliquePairs - 2) return 0;
  const double fore = r.c(ConstSlot::RangeFore), aft = r.c(ConstSlot::RangeAft);

  PlaneSpec plane;
  plane.origin = {std::max(fore, r.c(ConstSlot::Start)), 0.0, 0.0};
  plane.aboutX = AngleNotGiven;
  if (wlContour) {
    plane.aboutY = 0.0, plane.aboutZ = AngleNotGiven, plane.origin.z = level;
  } else {
    plane.aboutY = AngleNotGiven, plane.aboutZ = 0.0, plane.origin.y = level;
  }
  // The plane kind travels in the options: a WL plane is a Y cant, a BL
  // plane a Z cant, whatever else the request carries.
  std::array<int, OutputOptionsSize> options = r.outputOptions;
  options[OptionSlot::CantAboutBl] = wlContour ? 1 : 0;
  options[OptionSlot::CantAboutWl] = wlContour ? 0 : 1;
  options[OptionSlot::BothCants] = 0;
  SectionBox box{};
  SectionExtents(parts, fore, aft, box, 1.1);
  HoldMode = 0;
  // A level beyond the body's extreme is Contours' own (CutAtExtreme).
  const int got = ObSection(first, second, n + 2, r.constants, options, box, plane, parts, false);
  first.resize(static_cast<size_t>(std::max(got, 0)));
  second.resize(static_cast<size_t>(std::max(got, 0)));
  return std::max(got, 0);
}

namespace {
// The cut at the body's extreme beyond the last level, when `level` (whose
// cut is empty) lies past that extreme by no more than the band the data's
// Tolerance gives (at most a quarter of the spacing): such a level is the
// extreme, where the plane touches the body, not a miss by a rounding. The
// extreme is bracketed between a cut that finds the body and one that does
// not; `level` becomes the inner end. False when the body does not reach
// within the band.
bool CutAtExtreme(const SectionParts& parts, Records& r, bool wlContour, double& level, double step,
                  std::vector<Point3>& first, std::vector<Point3>& second) {
  const double band = StepBand(r.c(ConstSlot::Tolerance), std::fabs(step), std::fabs(level));
  double in = level - std::copysign(band, step), out = level;
  if (ContourCut(parts, r, wlContour, in, first, second) == 0) return false;
  for (int k = 0; k < 64; ++k) {
    const double mid = in + (out - in) / 2;
    if (mid == in || mid == out) break;
    if (ContourCut(parts, r, wlContour, mid, first, second) == 0) {
      out = mid;
    } else {
      in = mid;
    }
  }
  level = in;
  return ContourCut(parts, r, wlContour, level, first, second) > 0;
}
}  // namespace

std::vector<Point3> ContourOutline(const std::vector<Point3>& first, const std::vector<Point3>& second) {
  std::vector<Point3> out(first);
  const std::span<const Point3> a(first), b(second);
  for (size_t i = SecondSideBack(a, b); i-- > 0;) out.push_back(second[i]);
  return out;
}

int Contours(DataSet& set, Records& r, double spacing, const ContoursSetup& setup) {
  SectionParts parts = PartsOf(set);
  parts.precision = r.precision;
  // A spacing that does not advance would cut the same plane for ever.
  if (!(spacing > 0.0) || !std::isfinite(spacing)) {
    ShowMessage("Invalid parameter: Spacing must be greater than 0");
    return -1;
  }

  // 1. The stations the planes run over, Start to Stop within the body:
  // none there (Start past Stop, or both off one end of the body) cuts
  // nothing, which is said with what was typed and the body's range.
  double fore = 0.0, aft = 0.0;
  if (!BodyFsRange(parts, fore, aft)) return -1;
  const double start = r.c(ConstSlot::Start), stop = r.c(ConstSlot::Stop);
  const double lo = std::max(fore, start), hi = std::min(aft, stop);
  // Start and Stop are compared as typed; a range that ends before it
  // starts has no station (StationCount's test).
  if (start > stop || lo > hi) {
    const std::string body =
        StrFormat("the body runs from FS %s to %s", ShortestText(fore).c_str(), ShortestText(aft).c_str());
    const std::string typed = ShortestText(start), typedStop = ShortestText(stop);
    SayEmpty(r, start > stop ? StrFormat("No contours: Start FS %s is past Stop FS %s (%s)", typed.c_str(),
                                         typedStop.c_str(), body.c_str())
                             : StrFormat("No contours: Start FS %s to Stop FS %s is off the body: %s",
                                         typed.c_str(), typedStop.c_str(), body.c_str()));
    return -1;
  }

  // 2. Points a side: the range at Increment.
  const int n = PointsASide(parts, r);
  if (n <= 0) return -1;
  // A cut holds at most MaxObliquePairs pairs, two of them the ends where
  // the plane leaves the outline: a finer Increment cuts nothing at any
  // level, which is said before the question and before any file.
  if (n > MaxObliquePairs - 2) {
    SayEmpty(r, ObliqueIncrementTooSmall(r.c(ConstSlot::Increment), static_cast<double>(n) + 2, MaxObliquePairs));
    return -1;
  }
  if (n > kManyContourPoints && !AskOkCancel("The increment is quite small.\nDo you want to continue?"))
    return -1;

  // 3. The first level, before any file is touched: a body without a
  // section at the range's fore end writes nothing.
  Point2 reference;
  if (!ContourReference(parts, lo, reference)) {
    // The contours start on the first part: the station is said as typed
    // when the Precision would round it onto that part's end.
    double partFore = 0.0, partAft = 0.0;
    const std::span<const Body> firstPart(parts.parts.data(), parts.parts.empty() ? 0 : 1);
    if (!PartsFsRange(firstPart, partFore, partAft)) partFore = partAft = NoVal;
    const std::string shown = OffBodyStationText(lo, r.precision, partFore, partAft);
    SayEmpty(r, StrFormat("No contours: FS %s, where they start, is off the body", shown.c_str()));
    return -1;
  }
  const bool wl = r.option(OptionSlot::CantAboutBl) != 0;
  double step = spacing;
  if (r.option(OptionSlot::ContourBottom) || r.option(OptionSlot::ContourPort)) step = -step;
  const double firstLevel = wl ? reference.y : reference.x;
  // The levels from the first to the body's extreme the steps run toward
  // (a level within the band of the extreme is cut at it), refused before
  // any is cut when they are more than a run makes: a spacing of 1e-9
  // would cut some 1e10 planes.
  {
    SectionBox extents{};
    SectionExtents(parts, r.c(ConstSlot::RangeFore), r.c(ConstSlot::RangeAft), extents, 1.0);
    const bool down = step < 0;
    const double extreme = wl ? (down ? extents[BoxBottomWL] : extents[BoxTopWL])
                              : (down ? extents[BoxMinBL] : extents[BoxMaxBL]);
    const double reach = std::max(0.0, (extreme - firstLevel) * (down ? -1.0 : 1.0));
    const double band = StepBand(r.c(ConstSlot::Tolerance), spacing, std::fabs(extreme));
    const double levels = std::floor(StepsOver(reach + band, spacing)) + 1;
    if (TooMany(levels, MaxContourLevels)) {
      SayEmpty(r, TooManyMessage("contours", levels, MaxContourLevels));
      return -1;
    }
  }

  // The first cut, before any file is touched: a first plane that meets
  // nothing between Start and Stop makes no contours, which is said.
  std::vector<Point3> first, second;
  if (ContourCut(parts, r, wl, firstLevel, first, second) == 0) {
    SayEmpty(r, StrFormat("No contours: the first plane, %s %s, meets no body line from FS %s to %s",
                          wl ? "WL" : "BL", ShortestText(firstLevel).c_str(), ShortestText(lo).c_str(),
                          ShortestText(hi).c_str()));
    return -1;
  }

  // 4. The output file of a save run.
  const bool save = r.request(RequestSlot::Save) != 0;
  const bool screen = !save && (r.request(RequestSlot::Screen) || r.request(RequestSlot::PrintScreen));
  SaveFile out;
  std::optional<SaveWriter> writer;
  if (save) {
    const SaveForm form = SaveFormOf(r);
    if (form != SaveForm::Dxf && form != SaveForm::Script && form != SaveForm::Plain) {
      ShowMessage("Contours can be saved as Plain, Script or DXF only");
      return -1;
    }
    // Scripts carry three coordinates.
    if (form == SaveForm::Script) r.option(OptionSlot::Coords3D) = 1;
    if (!OpenContourFile(r, form, setup, out, writer)) return -1;
  }

  // 5. The drawing context.
  std::optional<DisplayDC> display;
  DeviceContext* dc = nullptr;
  if (screen) {
    display.emplace(r.option(OptionSlot::PrinterPage));
    dc = display->Get();
  }

  // 6. The view fitted to the body when a refit is due.
  if (r.request(RequestSlot::Screen) && RefitDue()) {
    FitView(set, r, ViewBox{}, 22, 0, 0, [&parts, &r](ViewBox& b) {
      std::array<double, 4> box{};
      const int ok = BodyViewBox(parts, r, View().viewMatrix, box);
      b = {box[0], box[1], box[2], box[3]};
      return ok;
    });
  }

  // 7. The levels; the first one's cut is the one made above.
  BusyScope busy;
  WaitCursor wait;
  int result = 1;
  const auto showLevel = [&](double level) {
    if (!dc) return;
    dc->TextOut(kLevelTextX, kLevelTextY, std::string(30, ' '));
    dc->TextOut(kLevelTextX, kLevelTextY, StrFormat("%s %.*f", wl ? "WL" : "BL", r.precision, level));
  };
  bool last = false;
  for (long i = 0; !g_abortRequest && !last; ++i) {
    double level = firstLevel + static_cast<double>(i) * step;
    showLevel(level);
    if (i > 0 && ContourCut(parts, r, wl, level, first, second) == 0) {
      if (!CutAtExtreme(parts, r, wl, level, step, first, second)) break;
      showLevel(level);
      last = true;
    }
    if (dc) {
      std::vector<Point3> a = first, b = second;
      if (TransformPts(a, View().viewMatrix) == 0) {
        if (!AskOkCancel("Too many points for rotation")) {
          result = 0;
          break;
        }
      } else {
        TransformPts(b, View().viewMatrix);
        ShowLine3(*dc, a, setup.lineColor, PenSolid, 0, r.option(OptionSlot::MarkPoints));
        ShowLine3(*dc, b, setup.lineColor, PenSolid, 0, r.option(OptionSlot::MarkPoints));
      }
    }
    if (writer) {
      writer->BeginLine();
      writer->Points(ContourOutline(first, second));
      writer->EndLine();
    }
    // Esc, or the application quitting, stops before the next level.
    if (StopRequested()) break;
  }
  if (g_abortRequest) result = 0;
  // A stopped run's levels are not all there: an older file stays as it
  // was, no new one is left, and the stop is said.
  if (writer && g_abortRequest) {
    out.Discard();
    SayUserAbort();
    return 0;
  }

  // 8. The file's tail.
  if (writer) {
    writer->Tail(writer->form() == SaveForm::Script ? "\n" : "\n\n");
    std::FILE* f = out.file.get();
    const bool failed = std::fflush(f) != 0 || std::ferror(f) != 0;
    out.file.reset();
    if (failed) {
      ShowMessage(fs::WithCause(StrFormat("Unable to write %s", fs::ShownName(out.path).c_str())));
      return 0;
    }
  }
  if (dc) DrawGrid(*dc, 1, 15, View().gridShown);
  return result;
}

}  // namespace vx
