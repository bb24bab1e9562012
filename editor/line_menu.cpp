// The editor's Line menu: Copy to, Copy mirrored to, */S and Undo last.
#include <cstdio>
#include <cstdlib>
#include <set>

#include "display/pickers.h"
#include "editor/line_editor.h"
#include "geometry/moldline.h"
#include "platform/messages.h"

namespace vx {
namespace {

// Whether line i's copy source is line `source` of a body of n lines.
bool CopiesLine(const Moldline& line, int source, int n) {
  const int c = line.copyOf;
  if (c == OwnSegments) return false;
  if (source == 0) return c == 0 || c == -n;
  return std::abs(c) == source;
}

// A line and its copy source, as kept for Undo.
Moldline UndoCopy(const Moldline& line) {
  Moldline copy;
  CopyLine(copy, line, false);
  copy.copyOf = line.copyOf;
  return copy;
}

void Restore(Moldline& line, const Moldline& saved) {
  CopyLine(line, saved, false);
  line.copyOf = saved.copyOf;
}

}  // namespace

Moldline* CLineEditWnd::DefinedSelection() {
  if (!s_.lineReady || s_.selLine < 0 || s_.selLine >= s_.body->lineCount()) return nullptr;
  Moldline& line = s_.body->lines[static_cast<size_t>(s_.selLine)];
  return line.IsDefined() ? &line : nullptr;
}

void CLineEditWnd::CopyLineTo(bool mirrored) {
  Moldline* sel = DefinedSelection();
  if (!sel) return;
  if (mirrored && s_.kLine) return;
  Body& body = *s_.body;
  const int n = body.lineCount();
  std::string name = ctx_.records.requestName;
  const int index = PickLine(&body, &name, 1, s_.mode == EditMode::Wing ? 1 : 0,
                             s_.mode == EditMode::Fillet ? 1 : 0, 1, this);
  if (index < 0) return;
  int target = index;
  if (s_.mode == EditMode::Body) target = LineIndex(name);
  if (target < 0 || target >= n || target == s_.selLine) return;
  Moldline& dst = body.lines[static_cast<size_t>(target)];
  s_.undoLine = UndoCopy(dst);
  s_.undoOthers.clear();
  s_.undoMovedEnd = false;
  s_.copyUndo = true;
  s_.copyTarget = target;

  // A mirrored copy negates every value: the ends of a filed segment go with
  // its points, and the file names them as mirrored.
  CloneLine(dst, *sel);
  if (mirrored) MirrorSegments(dst.segments);
  ctx_.SetDataSaved(false);
  if (s_.mode == EditMode::Body) ctx_.SetPartSaved(0, false);
  // A lower line copies into a higher one as a recorded copy, which later
  // edits of the source follow. A target below the source gets segments of
  // its own: as a copy of some other line it would be overwritten by that
  // line's next edit.
  if (s_.selLine < target)
    dst.copyOf = CopyCode(s_.selLine, mirrored, n);
  else
    dst.copyOf = OwnSegments;
  PropagateCopies(target, false);
  RedrawEditor();
}

void CLineEditWnd::StarLine() {
  Moldline* sel = DefinedSelection();
  if (!sel) return;
  Body& body = *s_.body;
  const int n = body.lineCount(), k = s_.selLine;
  // Only a strip body may hold undefined lines.
  if (body.kind != BodyKind::Strips || IsKLine(body, k) || k <= 1 || k >= n - 2) {
    ShowMessage("Operation invalid for this moldline");
    return;
  }
  auto defined = [&](int i) { return i >= 0 && i < n && body.lines[static_cast<size_t>(i)].IsDefined(); };
  std::vector<int> cleared;
  const int m = k % 5, base = 5 * (k / 5);
  if (m == 0 || m == 1) {
    if (!defined(m == 0 ? k + 1 : k - 1)) return;
    if (!defined(base - 1) || !defined(base + 4)) {
      ShowMessage("Neighboring corners invalid for interpolating this moldline");
      return;
    }
    cleared = {k};
  } else {
    cleared = {base + 2, base + 3, base + 4};
  }
  // A later line that copies a cleared one would be written as a copy of a
  // line with no segments, which the reader refuses.
  const std::set<int> clearedSet(cleared.begin(), cleared.end());
  for (int c : cleared) {
    for (int i = c + 1; i < n; ++i) {
      if (clearedSet.count(i) || !CopiesLine(body.lines[static_cast<size_t>(i)], c, n)) continue;
      char text[160];
      std::snprintf(text, sizeof text, "Cannot interpolate %s: %s is a copy of it", LineName(c).c_str(),
                    LineName(i).c_str());
      ShowMessage(text);
      return;
    }
  }
  s_.undoLine = UndoCopy(*sel);
  s_.undoOthers.clear();
  s_.undoMovedEnd = false;
  s_.copyUndo = false;
  for (int c : cleared) {
    Moldline& line = body.lines[static_cast<size_t>(c)];
    if (c != k) s_.undoOthers.emplace_back(c, UndoCopy(line));
    line.segments.clear();
    line.copyOf = OwnSegments;  // an undefined line copies nothing
  }
  ctx_.SetDataSaved(false);
  ctx_.SetPartSaved(0, false);
  s_.askLine = true;
  SelectLine();
  // The pick cancelled: the cleared line stays selected, drawn as no line.
  if (s_.selLine == k) RedrawEditor();
}

void CLineEditWnd::UndoLast() {
  if (s_.undoMovedEnd && !s_.copyUndo) {
    ShowMessage("Undo does not work for moved ends: the lines stay as they are");
    return;
  }
  Body& body = *s_.body;
  const int n = body.lineCount();
  // Copy to's undo copy is the target's; it stays so (a second Undo gives
  // the same state) until anything else refills the undo copy.
  const int line = s_.copyUndo ? s_.copyTarget : (s_.lineReady ? s_.selLine : -1);
  if (line < 0 || line >= n || (!s_.copyUndo && !s_.undoLine.IsDefined())) return;
  Restore(body.lines[static_cast<size_t>(line)], s_.undoLine);
  for (const auto& [index, saved] : s_.undoOthers)
    if (index >= 0 && index < n) Restore(body.lines[static_cast<size_t>(index)], saved);
  PropagateCopies(line, false);
  for (const auto& other : s_.undoOthers) PropagateCopies(other.first, false);
  ctx_.SetDataSaved(false);
  if (s_.mode == EditMode::Body) ctx_.SetPartSaved(0, false);
  RedrawEditor();
  SetTool(0);
}

}  // namespace vx
