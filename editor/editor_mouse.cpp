// The editor's mouse and keyboard: the cursor readout in the status bar,
// the highlight of the segment under the cursor while a segment pick is
// armed, the press that runs the armed segment or corner tool, the release
// that ends every gesture, Esc, and the cursor confinement of the pick.
#include <algorithm>

#include "display/body_display.h"
#include "display/draw.h"
#include "display/view.h"
#include "editor/line_editor.h"
#include "geometry/plane.h"
#include "platform/strformat.h"

namespace vx {

void CLineEditWnd::TrackMouse(int keys, IPoint pt) {
  s_.mousePixel = pt;
  s_.mouseKeys = keys;
  const Point2 w = PixelToWorld(pt);
  s_.mouseX = w.x;
  s_.mouseY = w.y;
}

void CLineEditWnd::XorSegFrame(int seg) {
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
  ShowSegFrame(s, 5, 1, *dc);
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

void CLineEditWnd::OnMouseMove(int keys, IPoint pt) {
  TrackMouse(keys, pt);
  s_.zoomEnd = pt;
  if (View().statusShown) {
    const int d = ctx_.records.precision;
    Ui().SetStatusText(0, StrFormat("X %.*f   Y %.*f           ", d, s_.mouseX, d, s_.mouseY));
  }
  if (s_.zoomBoxActive) {
    if (!s_.zoomBoxFresh) XorZoomBox(s_.zoomDrawn);  // drawn again: removed
    s_.zoomBoxFresh = false;
    XorZoomBox(pt);
    s_.zoomDrawn = pt;
    return;
  }
  if (!s_.toolFlags[Tool::PickSegment]) return;
  const Moldline* sel = DefinedSelection();
  if (!sel) return;
  s_.pickedSeg = SegmentAtX(*sel, s_.mouseX);
  if (s_.pickedSeg == s_.litSeg) return;
  if (s_.litSeg != -1) XorSegFrame(s_.litSeg);  // drawn again: removed
  if (s_.pickedSeg != -1) XorSegFrame(s_.pickedSeg);
  s_.litSeg = s_.pickedSeg;
}

void CLineEditWnd::OnLButtonDown(int keys, IPoint pt) {
  s_.buttonDown = s_.leftDown = true;
  TrackMouse(keys, pt);
  if (s_.toolFlags[Tool::ZoomArmed]) {
    s_.toolFlags[Tool::ZoomArmed] = 0;
    s_.zoomBoxActive = s_.zoomBoxFresh = true;
    s_.zoomStart = s_.zoomEnd = s_.zoomDrawn = pt;
    return;
  }
  if (!s_.toolFlags[Tool::PickSegment]) return;
  s_.toolFlags[Tool::PickSegment] = 0;
  // The segment under the press itself, as the last move highlighted it.
  if (const Moldline* sel = DefinedSelection()) s_.pickedSeg = SegmentAtX(*sel, s_.mouseX);
  for (int tool : {Tool::Delete, Tool::Split, Tool::Curvature, Tool::CornerRemove, Tool::CornerAdd,
                   Tool::CornerAlign, Tool::CornerDrag, Tool::Filed, Tool::Template}) {
    if (!s_.toolFlags[static_cast<size_t>(tool)]) continue;
    s_.toolFlags[static_cast<size_t>(tool)] = 0;
    SegmentPress(tool, s_.pickedSeg);
    return;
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
  SetTool(0);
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
