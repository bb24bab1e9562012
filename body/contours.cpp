#include "body/contours.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

#include "display/draw.h"
#include "display/export/dxf.h"
#include "display/export/section_writers.h"
#include "display/view.h"
#include "formats/point_rows.h"
#include "geometry/body_lines.h"
#include "geometry/csec.h"
#include "geometry/holdbuf.h"
#include "geometry/oblique.h"
#include "geometry/seclist.h"
#include "geometry/transform.h"
#include "model/filenames.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {

namespace {

// Most points a side of one contour takes without asking.
constexpr int kManyContourPoints = 3000;

// Where the level of the contour being cut is shown, in plot units.
constexpr int kLevelTextX = 20;
constexpr int kLevelTextY = 1920;

// The output form of a save run.
enum class ContourForm { None, Plain, Script, Dxf };

ContourForm FormOf(const Records& r) {
  if (r.option(OptionSlot::Dxf)) return ContourForm::Dxf;
  if (r.option(OptionSlot::Script)) return ContourForm::Script;
  if (r.option(OptionSlot::Plain)) return ContourForm::Plain;
  return ContourForm::None;
}

const char* ExtensionOf(ContourForm form) {
  switch (form) {
    case ContourForm::Dxf: return "dxf";
    case ContourForm::Script: return "scr";
    default: return "con";
  }
}

bool Usable(double v) { return std::isfinite(v) && v != NoVal && v != NoHit; }

// The output file of a save run, opened as the records ask; null after a
// message.
fs::File OpenContourFile(Records& r, ContourForm form, const ContoursSetup& setup, std::string& path) {
  const bool kept = r.option(OptionSlot::Kept) != 0;
  std::string name = r.fileNames[1];
  // A kept file keeps the name the keep list gave it; the list learns the
  // extension instead.
  if (kept) {
    if (setup.keptExtension) *setup.keptExtension = ExtensionOf(form);
  } else {
    name = SetExt(name, ExtensionOf(form));
  }
  path = name;
  if (!HasPath(path)) PrependDir(path, setup.outputDir);
  if (!FileExists(path)) r.option(OptionSlot::Append) = 0;
  const bool append = r.option(OptionSlot::Append) != 0;
  fs::File out;
  if (form == ContourForm::Dxf && append) {
    // The new polylines join the drawing before its tail, which is cut off
    // only once the shortened copy is complete.
    out = DxfAppend(fs::File{}, path);
  } else {
    out = fs::Open(path, append ? "a" : "w");
    if (out && form == ContourForm::Dxf) DxfBegin(out.get());
  }
  if (!out) ShowMessage(StrFormat("Can't open %s\n", fs::UpperName(path).c_str()));
  return out;
}

// One contour into the file.
void WriteContour(std::FILE* f, ContourForm form, const std::vector<Point3>& outline, const Records& r,
                  bool& continuation) {
  switch (form) {
    case ContourForm::Dxf:
      DxfPolyline(f, continuation);
      continuation = false;
      DxfPolyFlags(kDxf3dPolyline, 0, 0, f);
      for (const Point3& p : outline) DxfVertex(p, kDxf3dPolyline, r.precision, f);
      DxfSeqend(f);
      break;
    case ContourForm::Script:
      std::fputs("3DPOLY\n", f);
      for (const Point3& p : outline) {
        const std::string row = StrFormat("%.*f,%.*f,%.*f\n", r.precision, p.x, r.precision, p.y, r.precision, p.z);
        std::fputs(row.c_str(), f);
      }
      std::fputc('\n', f);
      break;
    case ContourForm::Plain:
      for (const Point3& p : outline) {
        std::string row;
        AppendField(row, p.x, r.fieldWidth, r.precision);
        AppendField(row, p.y, r.fieldWidth, r.precision);
        AppendField(row, p.z, r.fieldWidth, r.precision);
        row += '\n';
        std::fputs(row.c_str(), f);
      }
      std::fputc('\n', f);
      break;
    case ContourForm::None:
      break;
  }
}

}  // namespace

ContourChoices& ContourState() {
  static ContourChoices choices;
  return choices;
}

void SetContourOptions(int kind, Records& r) {
  switch (kind) {
    case ContourKind::PortBL: r.option(83) = 1, r.option(80) = 1; break;
    case ContourKind::TopWL: r.option(56) = 1, r.option(79) = 1; break;
    case ContourKind::BottomWL: r.option(57) = 1, r.option(79) = 1; break;
    default: r.option(84) = 1, r.option(80) = 1; break;
  }
}

bool BodyFsRange(const SectionParts& parts, double& fore, double& aft) {
  bool any = false;
  for (const Body& part : parts.parts) {
    double a, b;
    if (!LineEnds(part, a, b)) continue;
    if (b < a) std::swap(a, b);
    fore = any ? std::min(fore, a) : a;
    aft = any ? std::max(aft, b) : b;
    any = true;
  }
  return any;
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
  options[79] = wlContour ? 1 : 0;
  options[80] = wlContour ? 0 : 1;
  options[81] = 0;
  SectionBox box{};
  SectionExtents(parts, fore, aft, box, 1.1);
  HoldMode = 0;
  const int got = ObSection(first, second, n + 2, r.constants, options, box, plane, parts);
  first.resize(static_cast<size_t>(std::max(got, 0)));
  second.resize(static_cast<size_t>(std::max(got, 0)));
  return std::max(got, 0);
}

std::vector<Point3> ContourOutline(const std::vector<Point3>& first, const std::vector<Point3>& second) {
  std::vector<Point3> out(first);
  if (second.empty()) return out;
  size_t k = second.size();
  const Point3& a = second.back();
  if (!first.empty() && a.x == first.back().x && a.y == first.back().y && a.z == first.back().z) --k;
  for (size_t i = k; i-- > 0;) out.push_back(second[i]);
  return out;
}

int Contours(DataSet& set, Records& r, double spacing, const ContoursSetup& setup) {
  SectionParts parts = PartsOf(set);
  parts.precision = r.precision;
  // A spacing that does not advance would cut the same plane for ever.
  if (!(spacing > 0.0) || !std::isfinite(spacing)) {
    ShowMessage("Invalid parameter: Spacing must be greater than 0");
    return 0;
  }

  // 1. Points a side: the body's range at Increment.
  const int n = PointsASide(parts, r);
  if (n <= 0) return 0;
  if (n > kManyContourPoints && !AskOkCancel("The increment is quite small.\nDo you want to continue?")) return 0;

  // 2. The first level, before any file is touched: a body without a
  // section at the range's fore end writes nothing.
  const double lo = std::max(r.c(ConstSlot::RangeFore), r.c(ConstSlot::Start));
  Point2 reference;
  if (!ContourReference(parts, lo, reference)) return 0;
  const bool wl = r.option(79) != 0;
  double step = spacing;
  if (r.option(57) || r.option(83)) step = -step;
  const double firstLevel = wl ? reference.y : reference.x;

  // 3. The output file of a save run.
  const bool save = r.request(RequestSlot::Save) != 0;
  const bool screen = !save && (r.request(RequestSlot::Screen) || r.request(RequestSlot::PrintScreen));
  ContourForm form = ContourForm::None;
  fs::File out;
  std::string path;
  if (save) {
    form = FormOf(r);
    if (form == ContourForm::None) {
      ShowMessage("Contours can be saved as Plain, Script or DXF only");
      return 0;
    }
    // Scripts carry three coordinates.
    if (form == ContourForm::Script) r.option(OptionSlot::Coords3D) = 1;
    out = OpenContourFile(r, form, setup, path);
    if (!out) return 0;
  }
  bool continuation = save && form == ContourForm::Dxf && r.option(OptionSlot::Append) != 0;

  // 4. The drawing context.
  std::optional<DisplayDC> display;
  DeviceContext* dc = nullptr;
  if (screen) {
    display.emplace(r.option(OptionSlot::PrinterPage));
    dc = display->Get();
  }

  // 5. The view fitted to the body when a refit is due.
  if (r.request(RequestSlot::Screen) && View().refitNeeded) {
    FitView(set, r, ViewBox{}, 22, 0, 0, [&parts, &r](ViewBox& b) {
      std::array<double, 4> box{};
      const int ok = BodyViewBox(parts, r, View().viewMatrix, box);
      b = {box[0], box[1], box[2], box[3]};
      return ok;
    });
  }

  // 6. The levels.
  BusyScope busy;
  WaitCursor wait;
  std::vector<Point3> first, second;
  int result = 1;
  for (long i = 0; !g_abortRequest; ++i) {
    const double level = firstLevel + static_cast<double>(i) * step;
    if (dc) {
      dc->TextOut(kLevelTextX, kLevelTextY, std::string(30, ' '));
      dc->TextOut(kLevelTextX, kLevelTextY, StrFormat("%s %.*f", wl ? "WL" : "BL", r.precision, level));
    }
    if (ContourCut(parts, r, wl, level, first, second) == 0) break;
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
    if (out) WriteContour(out.get(), form, ContourOutline(first, second), r, continuation);
    if (PumpMessages() == 0) break;
  }
  if (g_abortRequest) result = 0;

  // 7. The file's tail.
  if (out) {
    std::FILE* f = out.get();
    if (form == ContourForm::Dxf) DxfEnd(f);
    else if (form == ContourForm::Script) std::fputc('\n', f);
    else std::fputs("\n\n", f);
    const bool failed = std::fflush(f) != 0 || std::ferror(f) != 0;
    out.reset();
    if (failed) {
      ShowMessage(StrFormat("Unable to write %s", fs::UpperName(path).c_str()));
      return 0;
    }
  }
  if (dc) DrawGrid(*dc, 1, 15, View().gridShown);
  return result;
}

ObjectOutcome ContoursCommand(ContoursHost& h) {
  ObjectCommandContext& c = h.context;
  // A save without a destination is refused before anything else.
  if (c.list.replaying && c.records.request(RequestSlot::Save) && c.records.fileNames[1].empty() &&
      c.data.BodyCount > 0) {
    ShowMessage("No destination file specified");
    return ObjectOutcome::Nothing;
  }
  ContourChoices& choices = ContourState();
  if (!(choices.spacing > 0.0)) choices.spacing = c.records.c(ConstSlot::Step);
  auto run = [&h, &choices] {
    ObjectCommandContext& cc = h.context;
    // A replay draws or writes the object as it was recorded: its options
    // hold the kind it was made with, whatever kind was chosen since.
    if (!cc.list.replaying) SetContourOptions(choices.kind, cc.records);
    ContoursSetup setup;
    setup.lineColor = h.lineColor;
    setup.outputDir = h.outputDir;
    std::string kept;
    setup.keptExtension = &kept;
    const std::string path = cc.records.fileNames[1];
    Contours(cc.data, cc.records, choices.spacing, setup);
    if (!kept.empty() && h.keepList) h.keepList->StoreExtension(path, kept);
  };
  ObjectCommand cmd;
  cmd.commandId = ContoursId;
  cmd.family = FamilyBody;
  cmd.dialog = h.dialog;
  cmd.draw = run;
  cmd.save = run;
  return RunObjectCommand(c, cmd);
}

}  // namespace vx
