// The editor's mouse and keyboard: the cursor readout in the status bar,
// the highlight of the segment or joint under the cursor while a pick is
// armed, the press that runs the armed tool or starts a live drag, the
// drag drawn in XOR on every move, the release that confirms the drag in a
// small dialog and ends every gesture, Esc, and the cursor confinement of
// the pick.
#include <algorithm>
#include <cmath>

#include "body/body_dimensions.h"
#include "display/body_display.h"
#include "display/draw.h"
#include "display/view.h"
#include "editor/line_editor.h"
#include "geometry/plane.h"
#include "editor/tangent_ops.h"
#include "geometry/moldline.h"
#include "platform/messages.h"
#include "platform/prompts.h"
#include "platform/strformat.h"

namespace vx {

void CLineEditWnd::TrackMouse(int keys, IPoint pt) {
  s_.mousePixel = pt;
  s_.mouseKeys = keys;
  const Point2 w = PixelToWorld(pt);
  s_.mouseX = w.x;
  s_.mouseY = w.y;
}

void CLineEditWnd::XorSegFrame(int seg, int colour) {
  const Body& body = *s_.body;
  if (s_.selLine < 0 || s_.selLine >= body.lineCount()) return;
  const Moldline& line = body.lines[static_cast<size_t>(s_.selLine)];
  if (seg < 0 || seg >= line.count()) return;
  DisplayDC display(0);
  DeviceContext* dc = display.Get();
  if (!dc) return;
  Segment s = line.segments[static_cast<size_t>(seg)];
  // A Bottom body's MB is a half-breadth from the plane of symmetry: its
  // frame is shown where the line is drawn.
  if (s_.mode == EditMode::Body && body.kind == BodyKind::Bottom && s_.selLine == 3 && body.lineCount() > 6 &&
      body.lines[6].IsDefined()) {
    const Segment& pos = body.lines[6].segments[0];
    for (Point2* p : {&s.corner, &s.foreEnd, &s.aftEnd})
      p->y += Interp(pos.foreEnd.x, pos.foreEnd.y, pos.aftEnd.x, pos.aftEnd.y, p->x);
  }
  ShowSegFrame(s, colour, 1, *dc);
}

void CLineEditWnd::XorZoomBox(IPoint corner) {
  DisplayDC display(0);
  DeviceContext* dc = display.Get();
  if (!dc) return;
  const IPoint a = PixelToPlot(s_.zoomStart), b = PixelToPlot(corner);
  const Rop2 rop = dc->SetRop2(Rop2::XorPen);
  const Pen pen = dc->SelectPen(Pen{LineColorOf(10), PenStyle::Dot, 1});
  dc->MoveTo(a.x, a.y);
  dc->LineTo(b.x, a.y);
  dc->LineTo(b.x, b.y);
  dc->LineTo(a.x, b.y);
  dc->LineTo(a.x, a.y);
  dc->SelectPen(pen);
  dc->SetRop2(rop);
}

namespace {

// MOVELINE: the shift of a dragged line or slid tangent, confirmed as it
// is, typed as a shift (mode 1), or given as a point (FS, New Y) the line
// is to pass through (mode 0, selected at start).
class CMoveLineDlg : public Dialog {
 public:
  enum : int { Shift = 101, Fs = 106, NewY = 107, UpDown = 108, MatchPoint = 109 };
  CMoveLineDlg(Window* owner, double* point, double* shift, int* mode, int* cancelled)
      : Dialog("MOVELINE", owner), point_(point), shift_(shift), mode_(mode), cancelled_(cancelled) {}

  bool OnInitDialog() override {
    const int d = DisplayDecimals();
    SetItemText(Shift, FormatFixed(*shift_, d));
    SetItemText(Fs, FormatFixed(point_[0], d));
    SetItemText(NewY, FormatFixed(point_[1], d));
    CheckRadioButton(UpDown, MatchPoint, MatchPoint);
    return true;
  }
  void OnOK() override {
    if (!CheckNumberBoxes(*this, {Shift, Fs, NewY})) return;
    *mode_ = GetCheck(UpDown) ? 1 : 0;
    auto read = [this](int id, double& value) {
      const std::string text = GetItemText(id);
      if (!text.empty()) value = TextToDouble(text);
    };
    read(Shift, *shift_);
    read(Fs, point_[0]);
    read(NewY, point_[1]);
    *cancelled_ = 0;
    EndDialog(IDOK);
  }

 private:
  double* point_;
  double* shift_;
  int* mode_;
  int* cancelled_;
};

// Runs MOVELINE; on OK the point, shift and mode take the dialog's values,
// on Cancel the shift becomes 0. True on OK.
bool MoveLineDlg(Window* owner, double point[2], double* shift, int* mode) {
  int cancelled = 1;
  CMoveLineDlg dlg(owner, point, shift, mode, &cancelled);
  dlg.DoModal();
  if (cancelled) *shift = 0.0;
  return cancelled == 0;
}

// A value as a dialog shows it at the display precision and reads it back:
// what OK gives for a field left as it was.
double AsShown(double v) { return TextToDouble(FormatFixed(v, DisplayDecimals())); }

bool HasCorner(const Segment& s) { return !s.straight && !s.IsFiled(); }

// A line and its copy source, as kept for Undo.
Moldline UndoCopyOfLine(const Moldline& line) {
  Moldline copy;
  CopyLine(copy, line, false);
  copy.copyOf = line.copyOf;
  return copy;
}

constexpr const char* CannotTangent = "Cannot pivot/slide/rock this tangent";

}  // namespace

double CLineEditWnd::MbOffset(double x) const {
  const Body& body = *s_.body;
  if (s_.mode != EditMode::Body || body.kind != BodyKind::Bottom || s_.selLine != 3 || body.lineCount() <= 6 ||
      !body.lines[6].IsDefined())
    return 0.0;
  const Segment& pos = body.lines[6].segments[0];
  return Interp(pos.foreEnd.x, pos.foreEnd.y, pos.aftEnd.x, pos.aftEnd.y, x);
}

Moldline CLineEditWnd::WithMbOffset(const Moldline& line, double sign) const {
  Moldline out = line;
  if (MbOffset(0.0) == 0.0 && MbOffset(1.0) == 0.0) return out;
  for (Segment& s : out.segments) {
    if (HasCorner(s)) s.corner.y += sign * MbOffset(s.corner.x);
    s.foreEnd.y += sign * MbOffset(s.foreEnd.x);
    s.aftEnd.y += sign * MbOffset(s.aftEnd.x);
    for (Point2& p : s.filedPoints) p.y += sign * MbOffset(p.x);
  }
  return out;
}

void CLineEditWnd::RegisterDragCommands() {
  SetCommand(EditCmd::TangentDrag, [this] { ArmJointPick(EditCmd::TangentDrag, Tool::TangentDrag); });
  SetCommand(EditCmd::Rock, [this] { ArmJointPick(EditCmd::Rock, Tool::Rock); });
  SetCommand(EditCmd::Pivot, [this] { ArmJointPick(EditCmd::Pivot, Tool::Pivot); });
  SetCommand(EditCmd::Slide, [this] { ArmJointPick(EditCmd::Slide, Tool::Slide); });
  SetCommand(EditCmd::TangentAlign, [this] { ArmJointPick(EditCmd::TangentAlign, Tool::TangentAlign); });
  SetCommand(EditCmd::LineDrag, [this] {
    if (!DefinedSelection()) return;
    SetTool(EditCmd::LineDrag);
    s_.toolFlags[Tool::LineDrag] = 1;
  });
}

void CLineEditWnd::ArmJointPick(int id, int tool) {
  if (!DefinedSelection()) return;
  SetTool(id);
  s_.toolFlags[Tool::PickJoint] = 1;
  s_.toolFlags[static_cast<size_t>(tool)] = 1;
  s_.litJoint = -1;
  s_.atForeEnd = s_.atAftEnd = false;
}

void CLineEditWnd::XorJointTangent(int joint) {
  const Moldline* sel = DefinedSelection();
  if (!sel || joint < 0) return;
  const std::vector<Point2> pts = JointTangentPoints(WithMbOffset(*sel, 1.0), joint);
  if (pts.empty()) return;
  DisplayDC display(0);
  if (DeviceContext* dc = display.Get()) ShowLine(*dc, pts, 5, 0, 1, 0);
}

void CLineEditWnd::StartDrag(int drag, int first, int last, bool eraseFrames) {
  Moldline* sel = DefinedSelection();
  if (!sel) return;
  // Undo last gives back the line as it was before the drag.
  s_.undoLine = UndoCopyOfLine(*sel);
  s_.undoOthers.clear();
  s_.undoMovedEnd = false;
  s_.copyUndo = false;
  s_.pressLine = *sel;
  s_.workLine = *sel;
  s_.workFirst = std::max(first, 0);
  s_.workLast = std::min(last, sel->count() - 1);
  if (eraseFrames)
    for (int i = s_.workFirst; i <= s_.workLast; ++i) XorSegFrame(i, 3);
  s_.dragFlags[static_cast<size_t>(drag)] = 1;
  s_.firstMove = true;
  s_.dragK = s_.startK =
      s_.pickedSeg >= 0 && s_.pickedSeg < sel->count() ? sel->segments[static_cast<size_t>(s_.pickedSeg)].k : 0.0;
  XorWork();
  s_.workDrawn = true;
}

void CLineEditWnd::XorWork() {
  DisplayDC display(0);
  DeviceContext* dc = display.Get();
  if (!dc || s_.workLast < s_.workFirst) return;
  const Moldline shown = WithMbOffset(s_.workLine, 1.0);
  const double step = ctx_.records.c(ConstSlot::Step);
  std::vector<Point2> pts;
  for (int i = s_.workFirst; i <= s_.workLast; ++i) {
    const Segment& seg = shown.segments[static_cast<size_t>(i)];
    if (seg.IsFiled()) {
      ShowLine(*dc, seg.filedPoints, 13, 0, 1, 0);
      continue;
    }
    if (SampleEditSeg(seg, step, pts) > 0) ShowLine(*dc, pts, 13, 0, 1, 0);
    ShowSegFrame(seg, 3, 1, *dc);
  }
  // The radii, section and planform follow the dragged line: drawn from it
  // put in the place of the selected line for the moment.
  if (s_.showRadii == 0 && s_.showSection <= 2 && !(s_.mode == EditMode::Wing && s_.planformShown)) return;
  Moldline& line = s_.body->lines[static_cast<size_t>(s_.selLine)];
  std::swap(line.segments, s_.workLine.segments);
  if (s_.showRadii != 0) ShowEditRadii(*dc);
  if (s_.showSection > 2 && ComputeEditSection() > 2) {
    ZoomToBox(&s_.sectionBox, 0, 1.2, 0);
    SetupEditorDC(*dc);
    ShowLine(*dc, s_.sectionPts, 10, 0, 1, 0);
    ZoomToBox(&s_.homeView, 0, 1.0, 1);
    SetupEditorDC(*dc);
  }
  if (s_.mode == EditMode::Wing && s_.planformShown) ShowEditPlanform(*dc);
  std::swap(line.segments, s_.workLine.segments);
}

void CLineEditWnd::JointPress(int tool, int joint) {
  Moldline* sel = DefinedSelection();
  if (!sel) return;
  const int n = sel->count();
  auto refuse = [this](const char* text) {
    ShowMessage(text);
    SetTool(0);
    RedrawEditor();
  };
  auto withoutCorner = [&](int seg) { return seg >= 0 && seg < n && !HasCorner(sel->segments[static_cast<size_t>(seg)]); };
  const JointSpan span = SegmentsOfJoint(*sel, joint);
  switch (tool) {
    case Tool::TangentDrag:
      if (joint < 0) return refuse(CannotTangent);
      StartDrag(Drag::Joint, span.first, span.last, true);
      return;
    case Tool::Rock:
      if (joint < 0) return refuse(CannotTangent);
      if (joint == 0 || joint == n) {
        ShowMessage("Cannot rock an end point");
        SetTool(0);
        return;
      }
      StartDrag(Drag::Rock, span.first, span.last, false);
      return;
    case Tool::Pivot:
    case Tool::Slide: {
      if (joint < 0 || withoutCorner(joint - 1) || (joint < n && withoutCorner(joint)) ||
          (joint == 0 && withoutCorner(0)))
        return refuse(CannotTangent);
      if (tool == Tool::Slide) {
        // An end whose end tangent is vertical cannot slide up or down.
        const Segment& first = sel->segments.front();
        const Segment& last = sel->segments.back();
        if ((joint == 0 && first.corner.x == first.foreEnd.x) || (joint == n && last.corner.x == last.aftEnd.x))
          return refuse(CannotTangent);
      }
      StartDrag(tool == Tool::Pivot ? Drag::Pivot : Drag::Slide, span.first, span.last, true);
      return;
    }
    case Tool::TangentAlign: {
      const Moldline before = UndoCopyOfLine(*sel);
      EditOutcome outcome;
      outcome.changed = AlignTangent(*sel, joint) != 0;
      FinishEdit(before, outcome);
      RedrawEditor();
      return;
    }
    default:
      return;
  }
}

void CLineEditWnd::DragStep() {
  const Moldline* sel = DefinedSelection();
  if (!sel) return;
  const int j = s_.pickedJoint;
  // The mouse in the line's own values (MB without POS).
  const Point2 mouse{s_.mouseX, s_.mouseY - MbOffset(s_.mouseX)};
  const auto& d = s_.dragFlags;
  Moldline next = s_.workLine;
  if (d[Drag::Curvature]) {
    const double k = CurvatureThrough(s_.pressLine, s_.pickedSeg, mouse);
    if (k == 0.0) return;  // no K factor passes there: the drawing stays
    next.segments[static_cast<size_t>(s_.pickedSeg)].k = k;
    s_.dragK = k;
  } else if (d[Drag::Joint]) {
    DragTangentStep(next, s_.pressLine, j, mouse, s_.movingFore || s_.movingAft);
  } else if (d[Drag::Corner]) {
    DragCornerStep(next.segments[static_cast<size_t>(s_.pickedSeg)], mouse);
  } else if (d[Drag::Line]) {
    next = s_.pressLine;
    ShiftLine(next, HeightAboveLine(s_.pressLine, mouse));
  } else if (d[Drag::Rock]) {
    if (s_.firstMove) s_.rock = StartRock(*s_.body, s_.selLine, s_.pressLine, j, ctx_.records);
    next = s_.pressLine;
    RockStep(next, s_.pressLine, *s_.body, s_.selLine, j, s_.rock, mouse.x, ctx_.records);
  } else if (d[Drag::Pivot] || d[Drag::Slide]) {
    const int n = s_.pressLine.count();
    const Segment& left = s_.pressLine.segments[static_cast<size_t>(std::max(j - 1, 0))];
    const Segment& right = s_.pressLine.segments[static_cast<size_t>(std::min(j, n - 1))];
    const Point2 joint = j == n ? right.aftEnd : right.foreEnd;
    if (s_.firstMove) {
      // The tangent slope at the joint itself, so that a slid tangent keeps
      // the slope it had.
      TangentSlopes(*s_.body, s_.selLine, d[Drag::Pivot] ? mouse.x : joint.x, s_.slopes, ctx_.records, left, right);
      s_.pivotRef = mouse.x == joint.x ? Point2{mouse.x, joint.y - 1.0}
                                       : Point2{mouse.x, JointTangentY(s_.pressLine, j, mouse.x)};
      if (d[Drag::Slide] && ((j == 0 && s_.slopes.foreVertical) || (j == n && s_.slopes.aftVertical))) {
        ShowMessage("Cannot slide vertical segment");
        if (s_.workDrawn) XorWork();
        ResetOperation();
        return;
      }
    } else if (d[Drag::Pivot] && mouse.x == s_.pivotRef.x && mouse.y == s_.pivotRef.y) {
      return;
    }
    next = s_.pressLine;
    const EditOutcome o = d[Drag::Pivot] ? PivotTangent(next, j, s_.slopes, mouse)
                                         : SlideTangent(next, j, s_.slopes, mouse.y);
    // Straight above or below the pivot there is no slope: the tangent
    // stays as the last move left it.
    if (!o.changed) {
      s_.firstMove = false;
      return;
    }
    if (d[Drag::Pivot]) s_.slopes.joint = (mouse.y - joint.y) / (mouse.x - joint.x);
  } else {
    return;
  }
  s_.firstMove = false;
  if (s_.workDrawn) XorWork();  // drawn again: removed
  s_.workLine = std::move(next);
  XorWork();
  s_.workDrawn = true;
}

bool CLineEditWnd::WriteWork() {
  Moldline* sel = DefinedSelection();
  if (!sel) return false;
  // A line the body reader would refuse is not written.
  if (const std::string fault = EditedLineFault(s_.workLine, s_.workFirst, s_.workLast, LineDirection(s_.pressLine)); !fault.empty()) {
    ShowMessage(fault);
    return false;
  }
  const Moldline before = UndoCopyOfLine(s_.pressLine);
  for (int i = s_.workFirst; i <= s_.workLast; ++i)
    sel->segments[static_cast<size_t>(i)] = s_.workLine.segments[static_cast<size_t>(i)];
  EditOutcome outcome;
  outcome.changed = true;
  FinishEdit(before, outcome);
  return true;
}

void CLineEditWnd::FinishDrag(int drag) {
  Moldline* sel = DefinedSelection();
  if (!sel) return;
  Records& r = ctx_.records;
  const int j = s_.pickedJoint, n = sel->count();
  const Point2 mouse{s_.mouseX, s_.mouseY - MbOffset(s_.mouseX)};
  Moldline& w = s_.workLine;
  switch (drag) {
    case Drag::Curvature: {
      double k = s_.dragK;
      if (!GetCurv(this, &k)) return;
      if (const std::string fault = KFactorFault(k); !fault.empty()) {
        ShowMessage(fault);
        return;
      }
      w.segments[static_cast<size_t>(s_.pickedSeg)].k = k;
      WriteWork();
      return;
    }
    case Drag::Joint: {
      const bool fore = s_.movingFore, aft = s_.movingAft;
      Point2& p = j == n ? w.segments.back().aftEnd : w.segments[static_cast<size_t>(j)].foreEnd;
      double xy[2] = {p.x, p.y + MbOffset(p.x)};
      if (!GetCoor2(xy)) return;
      p = {xy[0], xy[1] - MbOffset(xy[0])};
      if (j > 0 && j < n) w.segments[static_cast<size_t>(j - 1)].aftEnd = p;
      if (fore || aft)
        FinishMoveEnd(fore);
      else
        WriteWork();
      return;
    }
    case Drag::Corner: {
      Segment& seg = w.segments[static_cast<size_t>(s_.pickedSeg)];
      double xy[2] = {seg.corner.x, seg.corner.y + MbOffset(seg.corner.x)};
      if (!GetCoor2(xy)) return;
      seg.corner = {xy[0], xy[1] - MbOffset(xy[0])};
      WriteWork();
      return;
    }
    case Drag::Line: {
      double point[2] = {s_.mouseX, s_.mouseY};
      double shift = HeightAboveLine(w, mouse);
      int mode = 0;
      const double offered[3] = {AsShown(point[0]), AsShown(point[1]), AsShown(shift)};
      if (!MoveLineDlg(this, point, &shift, &mode)) return;  // the line stays as it was
      const bool unchanged = point[0] == offered[0] && point[1] == offered[1] && shift == offered[2];
      if (mode == 1)
        ShiftLine(w, shift);
      else if (!unchanged)
        ShiftLine(w, HeightAboveLine(w, {point[0], point[1] - MbOffset(point[0])}));
      WriteWork();
      return;
    }
    case Drag::Rock: {
      double fs = w.segments[static_cast<size_t>(j)].foreEnd.x;
      if (!GetDbl(&fs, "Set FS", r.precision)) return;
      const double a = r.c(ConstSlot::RangeFore), b = r.c(ConstSlot::RangeAft);
      const Segment& left = w.segments[static_cast<size_t>(j - 1)];
      const Segment& right = w.segments[static_cast<size_t>(j)];
      // Within the FS range, and between the neighbouring joints.
      const bool inRange = fs >= std::min(a, b) && fs <= std::max(a, b);
      const bool between = (fs - left.foreEnd.x) * (right.aftEnd.x - fs) >= 0.0;
      if (!inRange || !between) {
        ShowMessage("FS out of range");
        return;
      }
      w.segments[static_cast<size_t>(j - 1)].aftEnd.x = fs;
      w.segments[static_cast<size_t>(j)].foreEnd.x = fs;
      WriteWork();
      return;
    }
    case Drag::Pivot: {
      const double shown = AsShown(std::atan(s_.slopes.joint) * 57.29577951308);
      double angle = shown;
      if (!GetAngle(&angle)) return;
      if (angle != shown) {
        const Segment& right = s_.pressLine.segments[static_cast<size_t>(std::min(j, n - 1))];
        const Point2 joint = j == n ? right.aftEnd : right.foreEnd;
        const double slope = std::tan(angle / 57.29577951308);
        w = s_.pressLine;
        PivotTangent(w, j, s_.slopes, {joint.x + 1.0, joint.y + slope});
      }
      WriteWork();
      return;
    }
    case Drag::Slide: {
      double point[2] = {s_.mouseX, s_.mouseY};
      double shift = mouse.y - JointTangentY(w, j, mouse.x);
      int mode = 0;
      const double offered[3] = {AsShown(point[0]), AsShown(point[1]), AsShown(shift)};
      if (!MoveLineDlg(this, point, &shift, &mode)) return;
      const bool unchanged = point[0] == offered[0] && point[1] == offered[1] && shift == offered[2];
      const Segment& right = w.segments[static_cast<size_t>(std::min(j, n - 1))];
      const double value = j == n ? right.aftEnd.y : right.foreEnd.y;
      double dy = 0.0;
      if (mode == 1)
        dy = shift;
      else if (!unchanged)
        dy = point[1] - MbOffset(point[0]) - JointTangentY(w, j, point[0]);
      if (dy != 0.0) {
        w = s_.pressLine;
        SlideTangent(w, j, s_.slopes, value + dy);
      }
      WriteWork();
      return;
    }
    default:
      return;
  }
}

void CLineEditWnd::FinishMoveEnd(bool fore) {
  Moldline* sel = DefinedSelection();
  if (!sel) return;
  Body& body = *s_.body;
  Records& r = ctx_.records;
  const Moldline& w = s_.workLine;
  const Point2 oldEnd = fore ? s_.pressLine.segments.front().foreEnd : s_.pressLine.segments.back().aftEnd;
  const Point2 newEnd = fore ? w.segments.front().foreEnd : w.segments.back().aftEnd;
  // Every other line goes to the same end; the whole change is refused when
  // any line would then be one the body reader refuses.
  Body moved = body;
  moved.lines[static_cast<size_t>(s_.selLine)] = w;
  const bool bodyLines = s_.mode == EditMode::Body;
  MoveOtherEnds(moved, s_.selLine, fore, newEnd.x, oldEnd.y, newEnd.y,
                [&](int i) { return !bodyLines || IsKLine(body, i); });
  for (int i = 0; i < moved.lineCount(); ++i) {
    const Moldline& line = moved.lines[static_cast<size_t>(i)];
    if (line.segments.empty()) continue;
    const int end = fore ? 0 : line.count() - 1;
    const int first = i == s_.selLine ? s_.workFirst : end, last = i == s_.selLine ? s_.workLast : end;
    const int direction = LineDirection(body.lines[static_cast<size_t>(i)]);
    if (const std::string fault = EditedLineFault(line, first, last, direction); !fault.empty()) {
      ShowMessage(fault);
      return;
    }
  }
  const Moldline before = UndoCopyOfLine(s_.pressLine);
  for (int i = 0; i < body.lineCount(); ++i) {
    Moldline& line = body.lines[static_cast<size_t>(i)];
    const int copyOf = line.copyOf;
    line.segments = moved.lines[static_cast<size_t>(i)].segments;
    line.copyOf = copyOf;
  }
  // A copy whose end the rules moved apart from its source's keeps its own
  // segments: written as a reference it would read back as the source's.
  SettleLineReferences(body);
  if (fore) {
    r.c(ConstSlot::RangeFore) = r.c(ConstSlot::Start) = newEnd.x;
  } else {
    r.c(ConstSlot::RangeAft) = r.c(ConstSlot::Stop) = newEnd.x;
  }
  // The stations of the radii display over the line's new length.
  const double step = r.c(ConstSlot::Step);
  const double ratio = step != 0.0 ? (r.c(ConstSlot::RangeAft) - r.c(ConstSlot::RangeFore)) / step : 0.0;
  const double count = std::isfinite(ratio) ? std::trunc(ratio + (ratio < 0 ? -0.5 : 0.5)) + 2.0 : 50.0;
  const int m = static_cast<int>(std::clamp(count, 2.0, 100000.0));
  const double x0 = sel->segments.front().foreEnd.x, xEnd = sel->segments.back().aftEnd.x;
  const double h = std::min((xEnd - x0) / 50.0, step);
  // A station within the band of the aft end is that end, written once.
  const double band = StepBand(r.c(ConstSlot::Tolerance), h, std::fabs(x0) + std::fabs(xEnd));
  s_.sampleX.clear();
  for (int i = 0; i < m - 1 && h > 0.0; ++i) {
    const double x = x0 + i * h;
    if (!(x < xEnd - band)) break;
    s_.sampleX.push_back({x, 0.0});
  }
  s_.sampleX.push_back({xEnd, 0.0});
  s_.sampleX0 = s_.sampleX;
  if (s_.showRadii != 0) s_.showRadii = static_cast<int>(s_.sampleX.size());
  const double first = s_.sampleX.front().x, last = s_.sampleX.back().x, span = last - first;
  s_.radiiBox = {1.05, 0.0, first - 0.05 * span, last + 0.05 * span};
  EditOutcome outcome;
  outcome.changed = true;
  FinishEdit(before, outcome);
  s_.undoMovedEnd = true;
}

void CLineEditWnd::OnMouseMove(int keys, IPoint pt) {
  TrackMouse(keys, pt);
  s_.zoomEnd = pt;
  if (View().statusShown) {
    const int d = ctx_.records.precision;
    Ui().SetStatusText(0, StrFormat("X %.*f   Y %.*f           ", d, s_.mouseX, d, s_.mouseY));
  }
  if (s_.toolFlags[Tool::PickSegment]) {
    const Moldline* sel = DefinedSelection();
    if (!sel) return;
    s_.pickedSeg = SegmentAtX(*sel, s_.mouseX);
    if (s_.pickedSeg == s_.litSeg) return;
    if (s_.litSeg != -1) XorSegFrame(s_.litSeg, 5);  // drawn again: removed
    if (s_.pickedSeg != -1) XorSegFrame(s_.pickedSeg, 5);
    s_.litSeg = s_.pickedSeg;
    return;
  }
  if (s_.toolFlags[Tool::PickJoint]) {
    const Moldline* sel = DefinedSelection();
    if (!sel) return;
    s_.pickedJoint = NearestJoint(*sel, s_.mouseX, s_.atForeEnd, s_.atAftEnd);
    if (s_.pickedJoint == s_.litJoint) return;
    XorJointTangent(s_.litJoint);  // drawn again: removed
    XorJointTangent(s_.pickedJoint);
    s_.litJoint = s_.pickedJoint;
    return;
  }
  for (int f : s_.dragFlags)
    if (f) return DragStep();
  if (s_.zoomBoxActive) {
    if (!s_.zoomBoxFresh) XorZoomBox(s_.zoomDrawn);  // drawn again: removed
    s_.zoomBoxFresh = false;
    XorZoomBox(pt);
    s_.zoomDrawn = pt;
  }
}

void CLineEditWnd::OnLButtonDown(int keys, IPoint pt) {
  s_.buttonDown = s_.leftDown = true;
  TrackMouse(keys, pt);
  const Moldline* sel = DefinedSelection();
  if (s_.toolFlags[Tool::PickSegment]) {
    s_.toolFlags[Tool::PickSegment] = 0;
    // The segment under the press itself, as the last move highlighted it.
    if (sel) s_.pickedSeg = SegmentAtX(*sel, s_.mouseX);
    for (int tool : {Tool::Delete, Tool::Split, Tool::Curvature, Tool::CornerRemove, Tool::CornerAdd,
                     Tool::CornerAlign, Tool::CornerDrag, Tool::Filed, Tool::Template}) {
      if (!s_.toolFlags[static_cast<size_t>(tool)]) continue;
      s_.toolFlags[static_cast<size_t>(tool)] = 0;
      SegmentPress(tool, s_.pickedSeg);
      return;
    }
    return;
  }
  if (s_.toolFlags[Tool::PickJoint]) {
    s_.toolFlags[Tool::PickJoint] = 0;
    if (sel) s_.pickedJoint = NearestJoint(*sel, s_.mouseX, s_.atForeEnd, s_.atAftEnd);
    for (int tool : {Tool::TangentDrag, Tool::Rock, Tool::Pivot, Tool::Slide, Tool::TangentAlign}) {
      if (!s_.toolFlags[static_cast<size_t>(tool)]) continue;
      s_.toolFlags[static_cast<size_t>(tool)] = 0;
      JointPress(tool, s_.pickedJoint);
      return;
    }
    return;
  }
  if (s_.toolFlags[Tool::LineDrag]) {
    s_.toolFlags[Tool::LineDrag] = 0;
    if (sel) StartDrag(Drag::Line, 0, sel->count() - 1, false);
    return;
  }
  if (s_.toolFlags[Tool::MoveEnd]) {
    s_.toolFlags[Tool::MoveEnd] = 0;
    if (!sel) return;
    const int j = NearestJoint(*sel, s_.mouseX, s_.atForeEnd, s_.atAftEnd);
    if (j < 0 || !(s_.atForeEnd || s_.atAftEnd)) return;
    s_.pickedJoint = j;
    s_.movingFore = s_.atForeEnd;
    s_.movingAft = s_.atAftEnd;
    const JointSpan span = SegmentsOfJoint(*sel, j);
    StartDrag(Drag::Joint, span.first, span.last, true);
    return;
  }
  if (s_.toolFlags[Tool::ZoomArmed]) {
    s_.toolFlags[Tool::ZoomArmed] = 0;
    s_.zoomBoxActive = s_.zoomBoxFresh = true;
    s_.zoomStart = s_.zoomEnd = s_.zoomDrawn = pt;
  }
}

void CLineEditWnd::OnLButtonUp(int keys, IPoint pt) {
  if (!s_.rightDown) s_.buttonDown = false;
  s_.leftDown = false;
  TrackMouse(keys, pt);
  if (s_.zoomBoxActive) {
    s_.zoomBoxActive = false;
    if (!s_.zoomBoxFresh) XorZoomBox(s_.zoomDrawn);
    s_.zoomEnd = pt;
    // The rectangle's corners in the world make the new view and home view.
    const IPoint a = PixelToPlot(s_.zoomStart), b = PixelToPlot(s_.zoomEnd);
    const double x0 = PlotToWorldX(a.x), x1 = PlotToWorldX(b.x);
    const double y0 = PlotToWorldY(a.y), y1 = PlotToWorldY(b.y);
    // A click without a drag gives no box: the view stays.
    if (x0 != x1 && y0 != y1) {
      const ViewBox box{std::max(y0, y1), std::min(y0, y1), std::min(x0, x1), std::max(x0, x1)};
      SetViewArea(box, 1.0, s_.kLine ? 1 : 0);
      s_.homeView = box;
    }
  }
  int drag = -1;
  for (int i = 0; i < Drag::Count; ++i)
    if (s_.dragFlags[static_cast<size_t>(i)]) drag = i;
  if (drag >= 0) {
    // A pivot or slide released where it was pressed has not taken its
    // tangents yet: they are those at the joint.
    if ((drag == Drag::Pivot || drag == Drag::Slide) && s_.firstMove) {
      const Moldline& line = s_.pressLine;
      const int j = s_.pickedJoint, n = line.count();
      const Segment& left = line.segments[static_cast<size_t>(std::max(j - 1, 0))];
      const Segment& right = line.segments[static_cast<size_t>(std::min(j, n - 1))];
      const double x = j == n ? right.aftEnd.x : right.foreEnd.x;
      TangentSlopes(*s_.body, s_.selLine, x, s_.slopes, ctx_.records, left, right);
    }
    // The drag is ended before its confirmation, so that nothing follows
    // the mouse while the dialog is up.
    const bool fore = s_.movingFore, aft = s_.movingAft;
    ResetOperation();
    s_.movingFore = fore, s_.movingAft = aft;
    FinishDrag(drag);
    s_.movingFore = s_.movingAft = false;
    // The section shown is that of the line as it now is.
    if (s_.showSection > 2) s_.showSection = ComputeEditSection();
  }
  // Every gesture ends here, a click or not: the tool is disarmed and the
  // line drawn as it now is.
  ctx_.SetDataSaved(false);
  if (s_.mode == EditMode::Body) ctx_.SetPartSaved(0, false);
  RedrawEditor();
  SetTool(0);
}

void CLineEditWnd::OnRButtonDown(int keys, IPoint pt) {
  s_.rightDown = s_.buttonDown = true;
  s_.mousePixel = pt;
  s_.mouseKeys = keys;
}

void CLineEditWnd::OnRButtonUp(int keys, IPoint pt) {
  if (!s_.leftDown) s_.buttonDown = false;
  s_.rightDown = false;
  s_.mousePixel = pt;
  s_.mouseKeys = keys;
}

void CLineEditWnd::OnChar(int ch) {
  if (ch != 27) return;
  if (s_.zoomBoxActive) {
    // The rectangle goes; the view stays as it was.
    if (!s_.zoomBoxFresh) XorZoomBox(s_.zoomDrawn);
    s_.zoomBoxActive = false;
  }
  // A drag changes only its working copy: the line stays as it was.
  bool dragging = false;
  for (int f : s_.dragFlags) dragging = dragging || f != 0;
  SetTool(0);
  if (dragging && s_.showSection > 2) s_.showSection = ComputeEditSection();
  RedrawEditor();
}

void CLineEditWnd::ClipCursorToSpan(int left, int top, int right, int bottom) {
  if (!IsCreated()) return;
  const ISize client = Ui().ClientSize();
  IRect r{0, 0, client.cx, client.cy};
  if (left >= 0) r.left = left;
  if (top >= 0) r.top = top;
  if (right >= 0) r.right = right;
  if (bottom >= 0) r.bottom = bottom;
  Ui().ClipCursor(&r);
}

}  // namespace vx
