#include "editor/line_editor.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "body/commands.h"
#include "display/body_display.h"
#include "display/draw.h"
#include "display/line_displays.h"
#include "display/pickers.h"
#include "editor/filed_files.h"
#include "editor/wing_edit_lines.h"
#include "formats/new_data.h"
#include "formats/save_files.h"
#include "geometry/moldline.h"
#include "geometry/plane.h"
#include "geometry/seclist.h"
#include "platform/file_dialogs.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/resources.h"

// MarkViewLines lives with Object > Body lines.
#include "body/body_lines.h"

namespace vx {
namespace {

ModuleState<CLineEditWnd*> g_editor;

// The FS range of the loaded bodies, set as loading them sets it: the
// fore-most and aft-most line ends over every part, also as the request's
// range, the range a reset goes back to and the model's extent.
void SetRangeFromBodies(const DataSet& set, Records& r) {
  bool any = false;
  double fore = 0.0, aft = 0.0;
  for (int k = 0; k < set.BodyCount && k < static_cast<int>(set.parts.size()); ++k) {
    double a = 0.0, b = 0.0;
    if (!LineEnds(set.parts[static_cast<size_t>(k)], a, b)) continue;
    fore = any ? std::min(fore, a) : a;
    aft = any ? std::max(aft, b) : b;
    any = true;
  }
  if (!any) return;
  r.c(ConstSlot::RangeFore) = r.c(ConstSlot::RequestFore) = r.c(ConstSlot::RangeResetStart) =
      r.c(ConstSlot::ModelFsMin) = fore;
  r.c(ConstSlot::RangeAft) = r.c(ConstSlot::RequestAft) = r.c(ConstSlot::RangeResetStop) =
      r.c(ConstSlot::ModelFsMax) = aft;
}

// Choices kept from one Save as to the next.
struct SaveAsChoices {
  std::string ext = "LFT";
  std::string filter = ".LFT files (*.lft)|*.lft|All files (*.*)|*.*||";
  std::string name = "*.lft";
};
ModuleState<SaveAsChoices> g_saveAsState;
SaveAsChoices& SaveAsState() {
  return *g_saveAsState;
}

ModuleState<bool> g_moveEndWarned;

double LineLength(const Moldline& line) {
  if (!line.IsDefined()) return 0.0;
  return line.segments.back().aftEnd.x - line.segments.front().foreEnd.x;
}

bool SameLines(const Body& a, const Body& b) {
  if (a.kind != b.kind || a.lineCount() != b.lineCount()) return false;
  for (int i = 0; i < a.lineCount(); ++i) {
    const auto& x = a.lines[static_cast<size_t>(i)].segments;
    const auto& y = b.lines[static_cast<size_t>(i)].segments;
    if (x.size() != y.size()) return false;
    for (size_t j = 0; j < x.size(); ++j) {
      const Segment &s = x[j], &t = y[j];
      if (s.foreEnd.x != t.foreEnd.x || s.foreEnd.y != t.foreEnd.y || s.aftEnd.x != t.aftEnd.x ||
          s.aftEnd.y != t.aftEnd.y || s.corner.x != t.corner.x || s.corner.y != t.corner.y || s.k != t.k)
        return false;
    }
  }
  return true;
}

const std::vector<int>& EditToolbarSlots() {
  static const std::vector<int> slots = [] {
    const res::ToolbarTemplate* t = res::Embedded().FindToolbar(EditToolbarName);
    return t ? t->slots : std::vector<int>{};
  }();
  return slots;
}

}  // namespace

const char* EditMenuName(EditMode mode) {
  switch (mode) {
    case EditMode::Wing: return "IDR_EDITWING";
    case EditMode::Fillet: return "IDR_EDITFILLET";
    default: return "IDR_EDITBODY";
  }
}

std::vector<int> ModeDisabledButtons(EditMode mode) {
  switch (mode) {
    case EditMode::Wing: return {EditCmd::HideLines, EditCmd::CopyMirrored};
    case EditMode::Fillet: return {EditCmd::HideLines, EditCmd::CopyMirrored, EditCmd::Dimensions};
    default: return {};
  }
}

std::string EditToolTip(int id) {
  static const std::map<int, const char*> tips = {
      {13155, "Select line"},    {13015, "Zoom in"},      {13115, "Zoom out"},        {13150, "Stretch Y"},
      {13116, "Reset scale"},    {13161, "Hide lines"},   {13016, "Delete segment"},  {13001, "Split segment"},
      {13002, "Change curvature"}, {13003, "Drag tangent"}, {13004, "Rock tangent"},  {13005, "Pivot Tangent"},
      {13006, "Slide tangent"},  {13007, "Align tangent"}, {13008, "Drag corner"},    {13009, "Add corner"},
      {13010, "Delete corner"},  {13011, "Align corner"}, {13012, "Move line"},       {13132, "Copy line"},
      {13133, "Mirror line"},    {13134, "Undo last"},    {13153, "Datum/Scale"},     {13137, "Save"},
      {13160, "Print screen"},
  };
  auto it = tips.find(id);
  return it == tips.end() ? std::string() : std::string(it->second);
}

namespace {
ModuleState<std::array<RememberedLine, 3>> g_lastEdited;
}  // namespace

RememberedLine& LastEdited(EditMode mode) {
  return (*g_lastEdited)[static_cast<size_t>(mode)];
}

CLineEditWnd* OpenEditor() { return *g_editor; }

CLineEditWnd::CLineEditWnd(const CommandContext& context, EditMode mode, Body* body, const std::string& fileName)
    : ctx_(context) {
  ctx_.owner = this;
  s_.mode = mode;
  Records& r = ctx_.records;
  DataSet& d = ctx_.data;
  if (mode == EditMode::Wing) {
    BuildWingLines(d.wing, s_.wingLines);
    s_.body = &s_.wingLines;
    s_.fileName = d.WingFileName;
  } else {
    s_.body = body;
    s_.fileName = mode == EditMode::Fillet ? fileName : d.bodyNames[0];
  }
  // What Done puts back even when no line is ever selected.
  s_.savedStep = r.c(ConstSlot::Step);
  s_.savedFsStart = r.c(ConstSlot::RangeFore);
  s_.savedFsEnd = r.c(ConstSlot::RangeAft);
  s_.savedLineName = r.requestName;
  s_.undoLine.segments.clear();
}

void CLineEditWnd::Open(FrameWindow& owner, int offeredLine, const std::string& offeredName) {
  RegisterCommands();
  toolTip = [](int id) { return EditToolTip(id); };
  OwnedFrameLook look;
  look.title = "Editing " + fs::UpperName(s_.fileName);
  look.menu = EditMenuName(s_.mode);
  look.toolbar = EditToolbarName;
  look.disabledButtons = ModeDisabledButtons(s_.mode);
  look.toolbarShown = View().toolbarShown != 0;
  look.statusShown = View().statusShown != 0;
  // One pane as wide as the main window's client area.
  look.statusPanes = {owner.IsCreated() ? owner.Ui().ClientSize().cx : -1};
  OpenOver(owner, look);
  EnableButtonsByCommands(EditToolbarSlots(), look.disabledButtons);
  ResetOperation();
  s_.selLine = offeredLine >= 0 && offeredLine < s_.body->lineCount() ? offeredLine : -1;
  s_.lineName = s_.selLine >= 0 ? offeredName : std::string();
  s_.askLine = s_.selLine == -1;
  SelectLine();
}

void CLineEditWnd::RegisterCommands() {
  SetCommand(EditCmd::SelectLine, [this] { SelectLine(); });
  SetCommand(EditCmd::Done, [this] { EditDone(); });
  SetCommand(EditCmd::Save, [this] { OnSave(); });
  SetCommand(EditCmd::SaveAs, [this] { OnSaveAs(); });
  SetCommand(EditCmd::CopyTo, [this] { CopyLineTo(false); });
  SetCommand(EditCmd::UndoLast, [this] { UndoLast(); });
  RegisterSegmentCommands();
  RegisterDisplayCommands();
  RegisterDragCommands();
  if (s_.mode == EditMode::Body) {
    SetCommand(EditCmd::CopyMirrored, [this] { CopyLineTo(true); });
    SetCommand(EditCmd::StarS, [this] { StarLine(); });
  }
  if (s_.mode == EditMode::Fillet) return;
  SetCommand(EditCmd::MoveEnd, [this] { OnMoveEnd(); });
  if (s_.mode != EditMode::Body) return;
  // Wing > Dimensions would scale the fuselage: shown disabled in wing mode.
  SetCommand(EditCmd::Dimensions, [this] { OnDimensions(); });
  SetCommand(EditCmd::SaveAType, [this] { OnSaveAType(); });
}

void CLineEditWnd::ResetOperation() {
  s_.toolFlags.fill(0);
  s_.dragFlags.fill(0);
  s_.movingFore = s_.movingAft = false;
  s_.zoomBoxActive = false;
  s_.litSeg = s_.litJoint = -1;
  s_.firstMove = false;
  s_.workDrawn = false;
  if (IsCreated()) Ui().ClipCursor(nullptr);
}

void CLineEditWnd::SetTool(int id) {
  ResetOperation();
  if (!IsCreated()) return;
  for (int b = 13001; b <= 13016; ++b) Ui().PressButton(b, false);
  if (id > 13000 && id < 13017) Ui().PressButton(id, true);
}

void CLineEditWnd::UpdateTitle() {
  std::string title = "Editing " + fs::UpperName(s_.fileName);
  if (s_.lineReady) {
    std::string line = s_.lineName;
    for (char& c : line) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    title += " (" + line + ")";
  }
  Ui().SetTitle(title);
}

void CLineEditWnd::SelectLine() {
  Records& r = ctx_.records;
  Body& body = *s_.body;
  const bool wing = s_.mode == EditMode::Wing, fillet = s_.mode == EditMode::Fillet;
  const int previous = s_.selLine;
  const std::string previousName = s_.lineName;
  int line = s_.selLine;
  std::string name = s_.lineName;
  bool cancelled = false;
  if (s_.askLine || s_.selLine == -1) {
    std::string chosen = r.requestName;
    const int index = PickLine(&body, &chosen, 1, wing ? 1 : 0, fillet ? 1 : 0, 0, this);
    if (index < 0) {
      cancelled = true;
    } else {
      name = chosen;
      r.requestName = chosen;
      if (s_.mode == EditMode::Body) {
        std::string code = chosen;
        line = LineIndex(code);
      } else {
        line = index;
      }
    }
  }
  if (!cancelled && (line < 0 || line >= body.lineCount() || !body.lines[static_cast<size_t>(line)].IsDefined()))
    cancelled = true;
  // MB is kept as an offset from POS, which the editor can add only while
  // POS is one straight segment.
  if (!cancelled && s_.mode == EditMode::Body && body.kind == BodyKind::Bottom && line == 3 && body.lineCount() > 6) {
    const Moldline& pos = body.lines[6];
    if (pos.count() > 1 || (pos.count() == 1 && !pos.segments[0].straight)) {
      AskOkCancel("MB frames cannot be edited when\nthe plane of symmetry is curved");
      s_.selLine = previous;
      s_.lineName = previousName;
      return;
    }
  }
  s_.askLine = true;
  if (cancelled) {
    s_.selLine = previous;
    s_.lineName = previousName;
    SetTool(0);
    UpdateTitle();
    return;
  }
  s_.selLine = line;
  s_.lineName = name;
  s_.savedLineName = name;
  s_.kLine = false;
  s_.templatePts.clear();
  // The radii and the section belong to the line they were shown over.
  s_.showRadii = s_.showSection = 0;
  s_.sectionPts.clear();
  const Moldline& sel = body.lines[static_cast<size_t>(line)];
  s_.undoLine = Moldline{};
  CopyLine(s_.undoLine, sel, false);
  s_.undoLine.copyOf = sel.copyOf;
  // The undo copy is now the selected line's alone.
  s_.undoOthers.clear();
  s_.undoMovedEnd = false;
  s_.copyUndo = false;

  // Sample stations: about as many as Step gives along line 0, at least 50.
  int n = 50;
  double h = 0.02;
  const double step = r.c(ConstSlot::Step);
  const double length = LineLength(sel);
  if (!fillet) {
    const double ratio = step != 0.0 ? LineLength(body.lines[0]) / step : 0.0;
    double count = std::isfinite(ratio) ? std::trunc(ratio + (ratio < 0 ? -0.5 : 0.5)) + 2.0 : 50.0;
    if (count > 100000.0) count = 100000.0;  // a Step far below the body's length
    n = std::max(50, static_cast<int>(count));
    h = length / n;
  }
  if (!s_.selectedOnce) s_.savedStep = step;
  if (!fillet || !s_.selectedOnce) {
    s_.savedFsStart = r.c(ConstSlot::RangeFore);
    s_.savedFsEnd = r.c(ConstSlot::RangeAft);
  }
  s_.selectedOnce = true;
  r.c(ConstSlot::Step) = h;
  if (fillet) {
    r.c(ConstSlot::RangeFore) = 0.0;
    r.c(ConstSlot::RangeAft) = 1.0;
  }

  const double x0 = sel.segments.front().foreEnd.x, xEnd = sel.segments.back().aftEnd.x;
  // A station within the band of the aft end is that end, written once.
  const double band = StepBand(r.c(ConstSlot::Tolerance), h, std::fabs(x0) + std::fabs(xEnd));
  s_.sampleX.clear();
  for (int i = 0; i < n - 1; ++i) {
    const double x = x0 + i * h;
    if (!(x < xEnd - band)) break;
    s_.sampleX.push_back({x, 0.0});
  }
  s_.sampleX.push_back({xEnd, 0.0});
  s_.sampleX0 = s_.sampleX;
  const double first = s_.sampleX.front().x, last = s_.sampleX.back().x, span = last - first;
  s_.radiiBox = {1.05, 0.0, first - 0.05 * span, last + 0.05 * span};

  // The view for the line.
  bool boxGiven = false;
  if (wing) {
    const Moldline& l0 = body.lines[0];
    const double a = l0.segments.front().foreEnd.x, b = l0.segments.back().aftEnd.x;
    const int m = h > 0.0 ? static_cast<int>(std::min(std::abs(b - a) / h, 100000.0)) : 0;
    double lo = 1e300, hi = -1e300;
    for (int i = 0; i <= m; ++i) {
      // The last station is the aft end itself: a + (b - a) m / m may land a
      // rounding beyond it, where the line has no value.
      const double x = m == 0 ? a : i == m ? b : a + (b - a) * i / m;
      double v = 0.0;
      if (LineAt(sel, x, v) >= 0) lo = std::min(lo, v), hi = std::max(hi, v);
    }
    if (lo > hi) lo = hi = 0.0;
    s_.lineBox = {hi, lo, a, b};
    s_.viewCode = Views::Flat;
    s_.fitFlags = 22;
    boxGiven = true;
  } else if (fillet) {
    const bool k = line == 2 || line == 5;
    s_.lineBox = {k ? 1.0 : 0.5, k ? 0.5 : -0.5, 0.0, 1.0};
    s_.viewCode = Views::Flat;
    s_.fitFlags = 22;
    boxGiven = true;
  } else if (IsKLine(body, line)) {
    s_.viewCode = Views::LinePlot, s_.fitFlags = 35, s_.kLine = true;
  } else if (IsBLLine(body, line)) {
    s_.viewCode = Views::Top, s_.fitFlags = 62;
  } else if (IsWLLine(body, line)) {
    s_.viewCode = Views::Port, s_.fitFlags = 22;
  }
  SetViewAngles(s_.viewCode);
  FitView(ctx_.data, r, s_.lineBox, s_.fitFlags, 0, boxGiven ? 1 : 0);
  s_.homeView = View().area.Box();
  ZoomToBox(&s_.homeView, 2, 1.0, 1);
  s_.lineReady = true;
  LastEdited(s_.mode) = {s_.fileName, s_.selLine, s_.lineName};
  RedrawEditor();
  SetTool(0);
  UpdateTitle();
}

void CLineEditWnd::RedrawEditor() {
  // While Print screen runs the picture goes to the page, not the window.
  if (!s_.printing) ClearView(0);
  if (!s_.lineReady || s_.selLine < 0 || s_.selLine >= s_.body->lineCount()) return;
  DisplayDC display(s_.printing ? 1 : 0);
  DeviceContext* dc = display.Get();
  if (!dc) return;
  Body& body = *s_.body;
  const int sel = s_.selLine;
  Records& r = ctx_.records;
  // A line left undefined by */S (the next pick cancelled) is no line to
  // draw: the other lines are shown behind nothing.
  const bool selDefined = body.lines[static_cast<size_t>(sel)].IsDefined();
  if (!selDefined) {
    if (s_.mode == EditMode::Body) {
      const BodyLinesView view{ctx_.stations.body, 4, ctx_.lineColor};
      ShowBodyLines(ctx_.data, r, view, AllLines, 3, 0, *dc);
    }
    ctx_.SetDataSaved(false);
    if (s_.mode == EditMode::Body) ctx_.SetPartSaved(0, false);
    DrawGrid(*dc, 2, 15, View().gridShown);
    return;
  }
  if (s_.mode == EditMode::Body) {
    const BodyLinesView view{ctx_.stations.body, 4, ctx_.lineColor};
    int drawn = sel;
    if (!s_.kLine) {
      if (!s_.hiddenLines.empty()) {
        // One busy state over the shown lines: an Esc stops the lines after
        // it, as it does when all lines are drawn at once.
        BusyScope busy;
        for (int i = 0; i < body.lineCount() && !g_abortRequest; ++i) {
          if (!LineHasData(body.lines[static_cast<size_t>(i)]) || IsKLine(body, i)) continue;
          if (std::find(s_.hiddenLines.begin(), s_.hiddenLines.end(), i) != s_.hiddenLines.end()) continue;
          ShowBodyLines(ctx_.data, r, view, i, 3, 0, *dc);
        }
      } else {
        // All lines at once; a drawing abandoned on the way marks only the
        // selected line.
        if (ShowBodyLines(ctx_.data, r, view, AllLines, 3, 0, *dc) == AllLines) drawn = AllLines;
      }
      ShowBodyLines(ctx_.data, r, view, sel, 0, 0, *dc);
    }
    MarkViewLines(body, s_.viewCode, ctx_.data.perLine, drawn);
    ShowBodyLines(ctx_.data, r, view, sel, 13, 1, *dc);
  } else {
    const Moldline& line = body.lines[static_cast<size_t>(sel)];
    const double length = LineLength(line);
    const double step = std::min(length / 50.0, r.c(ConstSlot::Step));
    std::vector<Point2> pts;
    if (step > 0.0) SampleLine(line, step, pts, static_cast<int>(s_.sampleX.size()) + 5, r.c(ConstSlot::Tolerance));
    ShowLine(*dc, pts, 13, 0, 0, 0);
  }
  if (s_.mode == EditMode::Body) {
    ShowLineFrames(body, sel, 3, 1, *dc);
  } else {
    // The wing and fillet lines are no body lines: drawn as lines of their
    // own, so that the frames of "Chord" are not lifted as a Bottom body's
    // MB would be (by the thickness line in the place of POS).
    Body own;
    own.kind = BodyKind::Axis;
    own.lines.push_back(body.lines[static_cast<size_t>(sel)]);
    ShowLineFrames(own, 0, 3, 1, *dc);
  }
  if (!s_.templatePts.empty()) ShowLine(*dc, s_.templatePts, 10, 0, 0, 0);
  if (s_.mode == EditMode::Wing && s_.planformShown) ShowEditPlanform(*dc);
  DrawOverlays(*dc);
  Ui().ClipCursor(nullptr);
  // The data set has been drawn from edited lines: Exit asks before quitting.
  ctx_.SetDataSaved(false);
  if (s_.mode == EditMode::Body) ctx_.SetPartSaved(0, false);
  DrawGrid(*dc, 2, 15, View().gridShown);
}

void CLineEditWnd::ShowEditPlanform(DeviceContext& dc) {
  const int line = s_.selLine;
  if (line < 0 || line > 3) return;
  std::vector<Point3> outline, axis;
  std::array<double, 4> box{};
  const bool fin = ctx_.data.wing.spanAxis != 0;
  if (WingPlanform(*s_.body, fin, ctx_.records.c(ConstSlot::Step), outline, axis, box,
                   ctx_.records.c(ConstSlot::Tolerance)) == 0)
    return;
  const ViewBox planBox{box[0], box[1], box[2], box[3]};
  ZoomToBox(&planBox, 0, 1.3, 0);
  SetupEditorDC(dc);
  auto flat = [&](const std::vector<Point3>& pts) {
    std::vector<Point2> out;
    out.reserve(pts.size());
    for (const Point3& p : pts) {
      const double span = fin ? p.z : p.y, height = fin ? p.y : p.z;
      out.push_back(line == 0 ? Point2{height, p.x} : Point2{p.x, span});
    }
    return out;
  };
  ShowLine(dc, flat(outline), 9, 0, 1, 0);
  ShowLine(dc, flat(axis), 15, 0, 1, 0);
  ZoomToBox(&s_.homeView, 0, 1.0, 1);
  SetupEditorDC(dc);
}

void CLineEditWnd::EditDone() {
  if (*g_editor == this) *g_editor = nullptr;
  SetTool(0);
  ClearView(0);
  s_.undoLine = Moldline{};
  s_.undoOthers.clear();
  s_.undoMovedEnd = false;
  s_.copyUndo = false;
  s_.sampleX.clear();
  s_.sampleX0.clear();
  s_.hiddenLines.clear();
  s_.templatePts.clear();
  s_.showRadii = s_.showSection = 0;
  s_.sectionPts.clear();
  s_.showUnderlay = false;
  s_.lineReady = false;
  Records& r = ctx_.records;
  // The main window's view as after its own view reset.
  SetViewAngles(Views::Free);
  SetFitKind(0);
  View().refitNeeded = 1;
  r.c(ConstSlot::Step) = s_.savedStep;
  r.c(ConstSlot::RangeFore) = s_.savedFsStart;
  r.c(ConstSlot::RangeAft) = s_.savedFsEnd;
  // Edited bodies may end elsewhere now (Move end, an end joint dragged):
  // the FS range is theirs, as loading them gives it, not the one saved
  // when the editor opened.
  if (s_.mode == EditMode::Body) SetRangeFromBodies(ctx_.data, r);
  r.requestName = s_.savedLineName;
  CommandContext main = ctx_;
  CloseFrame([main] { main.Redraw(); });
}

void CLineEditWnd::PropagateCopies(int line, bool markOwn) {
  Body& body = *s_.body;
  const int n = body.lineCount();
  if (line < 0 || line >= n) return;
  if (markOwn) body.lines[static_cast<size_t>(line)].copyOf = OwnSegments;
  for (int i = line + 1; i < n; ++i) {
    const int source = body.lines[static_cast<size_t>(i)].copyOf;
    if (source == OwnSegments) continue;
    const bool mirrorOfZero = source == -n && line == 0;
    if (std::abs(source) != line && !mirrorOfZero) continue;
    // As the body reader makes a copy: a mirrored one negates every value,
    // the ends of filed segments with their points, and reads the files
    // mirrored.
    Moldline& copy = body.lines[static_cast<size_t>(i)];
    CloneLine(copy, body.lines[static_cast<size_t>(line)]);
    if (source < 0) MirrorSegments(copy.segments);
    PropagateCopies(i, false);
  }
}

// ------------------------------------------------------------ the last menu

void CLineEditWnd::OnSave() {
  DataSet& d = ctx_.data;
  const DirSettings& dirs = ctx_.dirs;
  switch (s_.mode) {
    case EditMode::Fillet: {
      std::string name = s_.fileName;
      if (!CarryFiledPoints()) return;
      if (!SaveWrf(name, *s_.body, dirs)) return;
      break;
    }
    case EditMode::Wing: {
      // The edited lines go into the breaks first, or nothing is written.
      const std::string refused = CarryWingLines(s_.wingLines, d.wing);
      if (!refused.empty()) {
        ShowMessage(refused);
        return;
      }
      std::string name = d.WingFileName;
      if (!SaveWi(name, d.wing, dirs)) return;
      break;
    }
    case EditMode::Body: {
      std::string name = d.bodyNames[0];
      if (!CarryFiledPoints()) return;
      if (!SaveLft(name, *s_.body, dirs)) return;
      ctx_.SetPartSaved(0, true);
      break;
    }
  }
  ctx_.SetDataSaved(true);
}

void CLineEditWnd::OnSaveAs() {
  SaveAsChoices& c = SaveAsState();
  DataSet& d = ctx_.data;
  const DirSettings& dirs = ctx_.dirs;
  std::string filter = c.filter, ext = c.ext, path = c.name;
  if (s_.mode == EditMode::Fillet) {
    ext = "WRF";
    filter = "Fillet files (*.wrf)|*.wrf||";
    path = dirs.current.wi + "*.wrf";
  } else if (s_.mode == EditMode::Wing) {
    // The wing is saved as a wing file (.WI).
    ext = "WI";
    filter = "Wing files (*.wi)|*.wi|All files (*.*)|*.*||";
    path = dirs.current.wi + "*.wi";
  } else if (fs::DirPart(path).empty()) {
    path = dirs.current.lft + path;
  }
  if (!GetFileName(&path, filter, &ext, 0)) return;
  if (s_.mode != EditMode::Wing && !CarryFiledPoints()) return;
  int written = 0;
  switch (s_.mode) {
    case EditMode::Fillet:
      written = SaveWrf(path, *s_.body, dirs);
      if (written) s_.fileName = path;  // a later Save writes there
      break;
    case EditMode::Wing: {
      const std::string refused = CarryWingLines(s_.wingLines, d.wing);
      if (!refused.empty()) {
        ShowMessage(refused);
        return;
      }
      written = SaveWi(path, d.wing, dirs);
      if (written) d.WingFileName = s_.fileName = path;
      break;
    }
    case EditMode::Body:
      c.ext = ext;
      c.name = path;
      written = SaveLft(path, *s_.body, dirs);
      if (written) d.bodyNames[0] = s_.fileName = path;
      break;
  }
  if (!written) return;
  ctx_.SetDataSaved(true);
  if (s_.mode == EditMode::Body) ctx_.SetPartSaved(0, true);
  Ui().SetTitle("Editing " + fs::UpperName(fs::NamePart(path)));
}

bool CLineEditWnd::CarryFiledPoints() {
  return CarryFiledFiles(
      *s_.body, ctx_.dirs.current.lft, [](const std::string& question) { return AskYesNo(question); },
      [](const std::string& text) { ShowMessage(text); });
}

void CLineEditWnd::OnSaveAType() {
  if (s_.body->kind == BodyKind::Strips) {
    ShowMessage("Body is already A-type");
    return;
  }
  Body aType;
  if (!ToAType(*s_.body, aType)) return;
  SaveAsChoices& c = SaveAsState();
  std::string path, ext = c.ext;
  if (!GetFileName(&path, ".LFT files (*.lft)|*.lft|All files (*.*)|*.*||", &ext, 0)) return;
  c.ext = ext;
  SaveLft(path, aType, ctx_.dirs);
}

void CLineEditWnd::OnDimensions() {
  const Body before = *s_.body;
  // The main window's picture is not drawn into the editor's view.
  CommandContext context = ctx_;
  context.redraw = nullptr;
  BodyDimensionsCommand(context);
  if (SameLines(before, *s_.body)) return;
  // The body changed under the editor: nothing selected, hidden or kept for
  // undo from the body before is used again.
  const bool roll = before.kind != s_.body->kind || before.lineCount() != s_.body->lineCount();
  s_.hiddenLines.clear();
  s_.lineReady = false;
  if (roll || s_.selLine < 0 || s_.selLine >= s_.body->lineCount()) {
    s_.selLine = -1;
    s_.askLine = true;
  } else {
    s_.askLine = false;
  }
  SelectLine();
  if (!s_.lineReady) RedrawEditor();
}

void CLineEditWnd::OnMoveEnd() {
  if (!s_.lineReady) {
    SelectLine();
    return;
  }
  if (!*g_moveEndWarned) {
    ShowMessage("Warning: Undo will not work for moved ends");
    *g_moveEndWarned = true;
  }
  ResetOperation();
  s_.toolFlags[Tool::MoveEnd] = 1;
}

CLineEditWnd* OpenLineEditor(CommandContext& context, EditMode mode, Body* body, const std::string& fileName) {
  auto* owner = dynamic_cast<FrameWindow*>(context.owner);
  if (!owner) owner = ViewWindow();
  if (!owner) throw std::logic_error("The line editor needs a window to open over");
  auto editor = std::make_unique<CLineEditWnd>(context, mode, body, fileName);
  CLineEditWnd* e = editor.get();
  owner->Adopt(std::move(editor));
  *g_editor = e;
  const RememberedLine& last = LastEdited(mode);
  const bool same = last.file == e->state().fileName;
  e->Open(*owner, same ? last.line : -1, same ? last.name : std::string());
  return e;
}

}  // namespace vx
