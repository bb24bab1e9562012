// The editor's Segment and Corner menus: Split, Delete, Filed points and
// Template; corner Add, Remove and Align with its dialog CORALIGN. On a line
// of one segment a command acts at once; otherwise it arms a segment pick
// and the click (editor_mouse.cpp) runs it on the segment under the cursor.
#include <cmath>

#include "display/view.h"
#include "editor/line_editor.h"
#include "formats/lft_file.h"
#include "geometry/moldline.h"
#include "platform/dialog.h"
#include "platform/file_dialogs.h"
#include "platform/messages.h"

namespace vx {
namespace {

// CORALIGN: which ends of the segment to align. The choice is the caller's
// and stays as it was on Cancel.
class CAlignCornerDlg : public Dialog {
 public:
  enum : int { ForeEnd = 100, AftEnd = 102 };
  CAlignCornerDlg(Window* owner, int* choice, int* cancelled)
      : Dialog("CORALIGN", owner), choice_(choice), cancelled_(cancelled) {}

  bool OnInitDialog() override {
    SetCheck(ForeEnd, *choice_ == AlignChoice::Both || *choice_ == AlignChoice::Fore);
    SetCheck(AftEnd, *choice_ == AlignChoice::Both || *choice_ == AlignChoice::Aft);
    return true;
  }
  void OnOK() override {
    const bool fore = GetCheck(ForeEnd) != 0, aft = GetCheck(AftEnd) != 0;
    *choice_ = fore && aft ? AlignChoice::Both
               : fore      ? AlignChoice::Fore
               : aft       ? AlignChoice::Aft
                           : AlignChoice::Neither;
    *cancelled_ = 0;
    EndDialog(IDOK);
  }
  void OnCancel() override {
    *cancelled_ = 1;
    EndDialog(IDCANCEL);
  }

 private:
  int* choice_;
  int* cancelled_;
};

// A line and its copy source, as kept for Undo.
Moldline UndoCopyOf(const Moldline& line) {
  Moldline copy;
  CopyLine(copy, line, false);
  copy.copyOf = line.copyOf;
  return copy;
}

constexpr const char* FiledFilter =
    "All files (*.*)|*.*|Script files (*.scr)|*.scr|Intersections (*.int)|*.int|Sections (*.cs, "
    "*.ob)|*.cs;*.ob|Mold/control lines (*.ml)|*.ml|Ribs (*.rib)|*.rib||";

}  // namespace

void CLineEditWnd::RegisterSegmentCommands() {
  for (int id : {EditCmd::Split, EditCmd::Delete, EditCmd::Filed, EditCmd::Template, EditCmd::CornerAdd,
                 EditCmd::CornerRemove, EditCmd::CornerAlign, EditCmd::Curvature, EditCmd::CornerDrag})
    SetCommand(id, [this, id] { SegmentCommand(id); });
}

void CLineEditWnd::ArmSegmentPick(int id, int tool) {
  SetTool(id);
  s_.toolFlags[Tool::PickSegment] = 1;
  s_.toolFlags[static_cast<size_t>(tool)] = 1;
  s_.litSeg = -1;
}

void CLineEditWnd::FinishEdit(const Moldline& before, const EditOutcome& outcome) {
  for (const std::string& m : outcome.messages) ShowMessage(m);
  if (!outcome.changed) return;
  // The undo copy is now the selected line's alone.
  s_.undoLine = before;
  s_.undoOthers.clear();
  s_.undoMovedEnd = false;
  s_.copyUndo = false;
  PropagateCopies(s_.selLine, true);
  ctx_.SetDataSaved(false);
  if (s_.mode == EditMode::Body) ctx_.SetPartSaved(0, false);
}

void CLineEditWnd::SegmentCommand(int id) {
  Moldline* sel = DefinedSelection();
  if (!sel) return;
  const bool one = sel->count() == 1;
  const Moldline before = UndoCopyOf(*sel);
  auto actAtOnce = [&](const EditOutcome& outcome) {
    FinishEdit(before, outcome);
    RedrawEditor();
    ResetOperation();
  };
  switch (id) {
    case EditCmd::Split:
      if (!one) return ArmSegmentPick(id, Tool::Split);
      return actAtOnce(SplitSegment(*s_.body, s_.selLine, 0, ctx_.records));
    case EditCmd::Curvature:
      return ArmSegmentPick(id, Tool::Curvature);
    case EditCmd::CornerDrag:
      return ArmSegmentPick(id, Tool::CornerDrag);
    case EditCmd::Delete: {
      if (one) {
        ShowMessage("Only one segment in line");
        return;
      }
      ArmSegmentPick(id, Tool::Delete);
      // The cursor keeps to the columns of the selected line, so that every
      // segment of it can be picked and nothing beyond its ends.
      const ViewArea& area = View().area;
      if (!(area.worldPerPixelX > 0.0)) return;
      auto column = [&](double x) {
        const double px = (x - area.xMin) / area.worldPerPixelX;
        return static_cast<int>(std::lround(std::fmin(std::fmax(px, -1e6), 1e6)));
      };
      int a = column(sel->segments.front().foreEnd.x), b = column(sel->segments.back().aftEnd.x);
      if (a > b) std::swap(a, b);
      ClipCursorToSpan(std::max(a, 0), -1, std::max(b + 1, 0), -1);
      return;
    }
    case EditCmd::Filed:
      if (!one) return ArmSegmentPick(id, Tool::Filed);
      LoadFiledPoints(0);
      RedrawEditor();
      return;
    case EditCmd::Template:
      if (!one) return ArmSegmentPick(id, Tool::Template);
      LoadTemplate(0);
      RedrawEditor();
      return;
    case EditCmd::CornerAdd:
      if (!one) return ArmSegmentPick(id, Tool::CornerAdd);
      return actAtOnce(AddCorner(*sel, 0, s_.kLine));
    case EditCmd::CornerRemove:
      if (!one) return ArmSegmentPick(id, Tool::CornerRemove);
      return actAtOnce(RemoveCorner(*sel, 0));
    case EditCmd::CornerAlign:
      // A single segment has no neighbour to align with.
      if (!one) return ArmSegmentPick(id, Tool::CornerAlign);
      ResetOperation();
      return;
    default:
      return;
  }
}

void CLineEditWnd::SegmentPress(int tool, int seg) {
  Moldline* sel = DefinedSelection();
  if (!sel) return;
  const Moldline before = UndoCopyOf(*sel);
  const bool valid = seg >= 0 && seg < sel->count();
  switch (tool) {
    case Tool::Delete:
      FinishEdit(before, DeleteSegment(*s_.body, s_.selLine, seg, s_.cornerAlignChoice));
      RedrawEditor();
      SetTool(0);
      return;
    case Tool::Split:
      FinishEdit(before, SplitSegment(*s_.body, s_.selLine, seg, ctx_.records));
      RedrawEditor();
      return;
    case Tool::CornerRemove:
      FinishEdit(before, RemoveCorner(*sel, seg));
      RedrawEditor();
      return;
    case Tool::CornerAdd:
      FinishEdit(before, AddCorner(*sel, seg, s_.kLine));
      RedrawEditor();
      return;
    case Tool::CornerAlign: {
      if (valid) {
        const Segment& s = sel->segments[static_cast<size_t>(seg)];
        if (s.IsFiled()) {
          ShowMessage("Unable: segment consists of filed points");
        } else if (s.k == 0.0) {
          ShowMessage("Unable: straight segment");
        } else if (AlignCornerDlg() && s_.cornerAlignChoice != AlignChoice::Neither) {
          EditOutcome outcome;
          AlignCorner(*sel, seg, s_.cornerAlignChoice, outcome);
          FinishEdit(before, outcome);
          RedrawEditor();
        }
      }
      SetTool(0);
      return;
    }
    case Tool::Filed:
      if (valid) LoadFiledPoints(seg);
      RedrawEditor();
      return;
    case Tool::Template:
      if (valid) LoadTemplate(seg);
      RedrawEditor();
      return;
    case Tool::Curvature: {
      if (!valid) return;
      // A K factor shapes a conic between its ends and corner: a segment
      // without a corner has none to shape, and a K factor written for it
      // would leave a body that cannot be read back.
      const Segment& s = sel->segments[static_cast<size_t>(seg)];
      const char* refusal = s.IsFiled() ? "Unable: segment consists of filed points"
                            : s.straight ? "Unable: straight segment"
                                         : nullptr;
      if (refusal) {
        ShowMessage(refusal);
        ResetOperation();
        return;
      }
      StartDrag(Drag::Curvature, seg, seg, false);
      return;
    }
    case Tool::CornerDrag:
      if (!valid) return;
      if (sel->segments[static_cast<size_t>(seg)].straight || sel->segments[static_cast<size_t>(seg)].IsFiled()) {
        ShowMessage("No corner to move");
        ResetOperation();
        return;
      }
      StartDrag(Drag::Corner, seg, seg, false);
      return;
    default:
      return;
  }
}

bool CLineEditWnd::AlignCornerDlg() {
  ClipCursorToSpan(-1, -1, -1, -1);
  int cancelled = 1;
  CAlignCornerDlg dlg(this, &s_.cornerAlignChoice, &cancelled);
  dlg.DoModal();
  return cancelled == 0;
}

bool CLineEditWnd::ReadSegmentPoints(int seg) {
  Moldline* sel = DefinedSelection();
  if (!sel || seg < 0 || seg >= sel->count()) return false;
  std::string path, ext;
  if (!GetFileName(&path, FiledFilter, &ext, 1, "Filed point list for segment")) return false;
  const Segment kept = sel->segments[static_cast<size_t>(seg)];
  // The column the body reader takes for this line when the file is read
  // back (in every mode: a fillet's top lines are waterlines to it).
  const bool waterline = IsWLLine(*s_.body, s_.selLine);
  if (ReadFiledPoints(path, *s_.body, s_.selLine, seg, waterline, false) == 0) {
    // The reader empties the list it refused: the segment is put back whole.
    sel->segments[static_cast<size_t>(seg)] = kept;
    return false;
  }
  // The last point becomes the joint with the next segment. Filed points
  // there start at that joint as they were fitted to it: moving it would
  // leave them apart from their segment's end in memory, and refitted to it
  // when the body is read back.
  if (seg + 1 < sel->count()) {
    const Segment& next = sel->segments[static_cast<size_t>(seg) + 1];
    const Point2 last = sel->segments[static_cast<size_t>(seg)].filedPoints.back();
    if (next.IsFiled() && (last.x != next.foreEnd.x || last.y != next.foreEnd.y)) {
      sel->segments[static_cast<size_t>(seg)] = kept;
      ShowMessage("Unable: next segment consists of filed points");
      return false;
    }
  }
  Segment& s = sel->segments[static_cast<size_t>(seg)];
  // A filed segment has no corner or K factor of its own: the body file
  // gives it none, and a K factor kept here would be written in its column
  // and read back as the next conic's.
  s.straight = s.linear = true;
  s.k = 0.0;
  s.filedMirrored = false;
  s.filedPath = path;
  s.aftEnd = s.filedPoints.back();
  if (seg + 1 < sel->count()) sel->segments[static_cast<size_t>(seg) + 1].foreEnd = s.aftEnd;
  return true;
}

bool CLineEditWnd::LoadFiledPoints(int seg) {
  Moldline* sel = DefinedSelection();
  if (!sel) return false;
  const Moldline before = UndoCopyOf(*sel);
  if (!ReadSegmentPoints(seg)) return false;
  EditOutcome outcome;
  outcome.changed = true;
  FinishEdit(before, outcome);
  return true;
}

void CLineEditWnd::LoadTemplate(int seg) {
  Moldline* sel = DefinedSelection();
  if (!sel) return;
  // The points are fitted to the segment as filed points would be, kept as
  // the template, and the line is put back: a template changes no line.
  const Moldline line = *sel;
  if (ReadSegmentPoints(seg)) s_.templatePts = sel->segments[static_cast<size_t>(seg)].filedPoints;
  *sel = line;
}

}  // namespace vx
