// The flap designer's mouse and keys: the coordinate readouts, the zoom
// box, the pan line, the locate hairlines, the drag of the plot frame, the
// drags of a hinged flap (its deflection about the hinge, the hinge itself
// on the end breaks, the nose bulge of an offcenter hinge), Esc, and Enter,
// which applies the shown deflection or plots the page. The drags of a
// track flap's basis section are in flap/basis_drags.cpp.
#include <algorithm>
#include <cmath>
#include <memory>

#include "display/draw.h"
#include "display/underlay.h"
#include "display/view.h"
#include "flap/flap_picture.h"
#include "flap/flap_section.h"
#include "flap/flap_window.h"
#include "geometry/curves.h"
#include "geometry/pointlist.h"
#include "platform/strformat.h"

namespace vx {
namespace {

constexpr double kDegPerRad = 57.29577951308;
constexpr double kNearPlot = 40.0;   // plot units within which a handle is grabbed
constexpr int kTurnColour = 13;      // the deflected flap, drawn in XOR
constexpr int kCrossHalf = 21;
constexpr int kHingeColour = 6;
constexpr int kEsc = 27, kEnter = 13;

IPoint PlotOf(const Point2& p) { return {WorldToPlotX(p.x), WorldToPlotY(p.y)}; }

double PlotDistance(IPoint a, IPoint b) { return std::hypot(double(a.x - b.x), double(a.y - b.y)); }

// The angle from the anchor to the point in plot units, clockwise positive
// (the trailing edge down); straight below the anchor a quarter turn,
// straight above three quarters.
double TurnAngle(IPoint anchor, IPoint p) {
  if (p.x == anchor.x) {
    if (p.y < anchor.y) return 1.5707963267949603;
    if (p.y > anchor.y) return 4.712388980384881;
    return 0.0;
  }
  return std::atan(double(anchor.y - p.y) / double(p.x - anchor.x));
}

}  // namespace

int CFlapWnd::NearHandle(IPoint pixel, const Point2& world) {
  const IPoint p = PixelToPlot(pixel);
  return PlotDistance(p, PlotOf(world)) < kNearPlot ? 1 : 0;
}

double CFlapWnd::BasisMidY(const FlapState& s, double x) {
  double y = 0.0;
  if (s.UseMorph) {
    Curint(std::span<const Point2>(s.MeanLine.data(), std::min<size_t>(s.MeanLine.size(), 30)), x, y);
    return y;
  }
  if (s.MorphSection.size() < 58) return 0.0;
  double upper = 0.0, lower = 0.0;
  Curint(std::span<const Point2>(s.MorphSection.data(), 29), x, upper);
  Curint(std::span<const Point2>(s.MorphSection.data() + 29, 29), x, lower);
  return 0.5 * (upper + lower);
}

template <class Draw>
void CFlapWnd::OnClient(Draw draw) {
  if (!IsOpenFrame()) return;
  std::unique_ptr<DeviceContext> dc = Ui().GetDC();
  SetupDC(*dc, 1, 0);
  draw(*dc);
  dc->Flush();
}

// The dotted XOR rectangle (or line) from the drag's start to `to`.
void CFlapWnd::XorRubber(IPoint to, bool box) {
  OnClient([&](DeviceContext& dc) {
    const IPoint a = PixelToPlot(mouse_.DragStart), b = PixelToPlot(to);
    const Rop2 rop = dc.SetRop2(Rop2::XorPen);
    const Pen pen = dc.SelectPen(Pen{LineColorOf(10), PenStyle::Dot, 1});
    dc.MoveTo(a.x, a.y);
    if (box) {
      dc.LineTo(b.x, a.y);
      dc.LineTo(b.x, b.y);
      dc.LineTo(a.x, b.y);
      dc.LineTo(a.x, a.y);
    } else {
      dc.LineTo(b.x, b.y);
    }
    dc.SelectPen(pen);
    dc.SetRop2(rop);
  });
}

void CFlapWnd::LeaveLocate() {
  OnClient([&](DeviceContext& dc) {
    if (mouse_.HairlinesShown) DrawHairlines(dc, mouse_.DragLast, LineColorOf(10));
    dc.TextOut(20, 1920, std::string(40, ' '));
  });
  if (IsOpenFrame()) Ui().ClipCursor(nullptr);
  m_.LocateMode = 0;
  mouse_.FirstMove = 0;
  mouse_.HairlinesShown = 0;
}

void CFlapWnd::OnLButtonDown(int keys, IPoint pt) {
  // A hinged flap is worked on once its inboard break is accepted.
  if (s_.BreakCount > 0 && s_.Breaks[0].FlapType != FlapTypeTrack && !s_.Breaks[0].Accepted) return;
  Mouse& u = mouse_;
  u.LeftDown = u.ButtonDown = 1;
  u.MousePixel = pt;
  u.MouseKeys = keys;
  if (!s_.Drawn) return;
  u.MouseWorld = PixelToWorld(pt);
  if (m_.ZoomMode) {
    m_.ZoomMode = 0;
    u.ZoomBoxDrag = u.FirstMove = 1;
    u.DragStart = u.DragLast = pt;
    return;
  }
  if (m_.PlotFrameOn) {
    const PlotFrame& f = plot_.frame;
    const Point2 w = u.MouseWorld;
    if (w.x > f.x && w.x < f.x + f.width && w.y > f.y && w.y < f.y + f.height) {
      u.PlotFrameDrag = 1;
      u.DragStart = pt;
      u.FrameAtPress = {f.x, f.y};
    }
    return;
  }
  if (m_.LocateMode) {
    LeaveLocate();
    return;
  }
  if (s_.BreakCount > 0 && (m_.BlendPickMode || m_.BlendEndPick)) {
    PickBlendPoint();
    return;
  }
  if (s_.BreakCount < 1 || m_.BlendPickMode || m_.BlendEndPick) return;
  // Travel: a roller path in roller mode.
  if (TravelLButtonDown(pt) || m_.RollerMode) return;
  FlapBreak& b = s_.Breaks[static_cast<size_t>(s_.CurBreak)];
  // Travel: the highlighted setting of the outboard track, else the basis
  // section's handles.
  if (b.FlapType == FlapTypeTrack && TravelSettingGrab(pt)) return;
  if (b.FlapType == FlapTypeTrack && PressBasisLeft(pt)) {
    s_.Drawn = 0;
    u.FirstMove = 1;
    u.DragStart = u.DragLast = pt;
    return;
  }
  if (b.FlapType == FlapTypeTrack || s_.FlapSection.empty()) return;
  const IPoint at = PixelToPlot(pt);
  const Point2& nose = s_.FlapSection[static_cast<size_t>(s_.LeIndex)];
  const double toHinge = PlotDistance(at, PlotOf(b.Hinge)), toNose = PlotDistance(at, PlotOf(nose));
  if (NearHandle(pt, s_.FlapSection.front())) {
    u.FlapTurnDrag = 1;
    u.Anchor = PlotOf(b.Hinge);
  } else if (NearHandle(pt, b.Hinge) && toHinge < toNose) {
    u.HingeDrag = 1;
    u.Anchor = at;
    u.HingeAtPress = b.Hinge;
  } else if (b.FlapType == FlapOffcenterHinge && NearHandle(pt, nose) && toNose <= toHinge) {
    u.NoseDrag = 1;
    u.Anchor = at;
    s_.BulgeWork = b.Bulge;
    u.NoseXAtPress = nose.x;
  } else {
    return;
  }
  s_.Drawn = 0;
  u.FirstMove = 1;
  u.DragStart = u.DragLast = pt;
}

void CFlapWnd::DragHinge() {
  FlapBreak& b = s_.Breaks[static_cast<size_t>(s_.CurBreak)];
  OnClient([&](DeviceContext& dc) {
    if (!mouse_.FirstMove) {
      const IPoint h = PlotOf(b.Hinge);
      DrawCross(h.x, h.y, kCrossHalf, LineColorOf(kHingeColour), dc, 1);
      ShowLine(dc, s_.FlapSection, kTurnColour, PenSolid, 1, 0);
    }
  });
  const Point2 before = b.Hinge;
  b.Hinge = mouse_.MouseWorld;
  if (BuildFlap(false)) {
    s_.FlapSectionCopy = s_.FlapSection;
    b.HingeXC = 1.0 - (s_.TePoint.x - b.Hinge.x) / b.WingChord;
    b.HingeYC = (b.Hinge.y - s_.TePoint.y) / b.WingChord;
    mouse_.Anchor = PixelToPlot(mouse_.MousePixel);
    s_.Saved = 0;
  } else {
    // The flap as it was before this move, with its hinge.
    s_.FlapSection = s_.FlapSectionCopy;
    b.Hinge = before;
    mouse_.Anchor = PlotOf(b.Hinge);
  }
  OnClient([&](DeviceContext& dc) {
    ShowLine(dc, s_.FlapSection, kTurnColour, PenSolid, 1, 0);
    const IPoint h = PlotOf(b.Hinge);
    DrawCross(h.x, h.y, kCrossHalf, LineColorOf(kHingeColour), dc, 1);
  });
}

void CFlapWnd::DragNose() {
  FlapBreak& b = s_.Breaks[static_cast<size_t>(s_.CurBreak)];
  OnClient([&](DeviceContext& dc) {
    if (!mouse_.FirstMove) ShowLine(dc, s_.FlapSection, kTurnColour, PenSolid, 1, 0);
  });
  const double before = b.Bulge;
  const double span = b.Hinge.x - mouse_.NoseXAtPress;
  if (span != 0.0) b.Bulge = (b.Hinge.x - mouse_.MouseWorld.x) * s_.BulgeWork / span;
  if (BuildInternalHingeFlap(s_, ctx_.records.c(ConstSlot::Tolerance), PlatformFlapPrompts())) {
    s_.FlapSectionCopy = s_.FlapSection;
    s_.Saved = 0;
  } else {
    s_.FlapSection = s_.FlapSectionCopy;
    b.Bulge = before;
  }
  OnClient([&](DeviceContext& dc) { ShowLine(dc, s_.FlapSection, kTurnColour, PenSolid, 1, 0); });
}

void CFlapWnd::OnMouseMove(int keys, IPoint pt) {
  if (m_.BlendDone || m_.BlendPickMode || m_.BlendEndPick || m_.ZoomMode) return;
  Mouse& u = mouse_;
  u.MousePixel = pt;
  u.MouseKeys = keys;
  u.MouseWorld = PixelToWorld(pt);
  const bool readouts = View().statusShown != 0 && IsOpenFrame();
  if (readouts) {
    const int d = ctx_.records.precision;
    Ui().SetStatusText(0, StrFormat("X %.*f   Y %.*f           ", d, u.MouseWorld.x, d, u.MouseWorld.y));
    Ui().SetStatusText(4, StrFormat("Ang %.2f  ", u.ShownAngle));
  }
  if (u.ZoomBoxDrag || u.PanDrag) {
    if (!u.FirstMove) XorRubber(u.DragLast, u.ZoomBoxDrag != 0);
    XorRubber(pt, u.ZoomBoxDrag != 0);
    u.FirstMove = 0;
  } else if (m_.LocateMode) {
    OnClient([&](DeviceContext& dc) {
      if (!u.HairlinesShown) {
        u.HairlinesShown = 1;
        const double s = std::fabs(PixelToWorld({1, 0}).x - PixelToWorld({0, 0}).x);
        u.LocateDecimals = s > 1.0 ? 1 : s > 0.1 ? 2 : s > 0.01 ? 3 : 4;
      } else {
        DrawHairlines(dc, u.DragLast, LineColorOf(10));
      }
      DrawHairlines(dc, pt, LineColorOf(10));
      const int d = u.LocateDecimals;
      dc.TextOut(20, 1920, StrFormat("%.*f, %.*f               ", d, u.MouseWorld.x, d, u.MouseWorld.y));
    });
  } else if (u.FlapTurnDrag) {
    const FlapBreak& b = s_.Breaks[static_cast<size_t>(s_.CurBreak)];
    const double a = TurnAngle(u.Anchor, PixelToPlot(pt));
    u.ShownAngle = a * kDegPerRad;
    OnClient([&](DeviceContext& dc) {
      if (!u.FirstMove) ShowLine(dc, s_.FlapSectionCopy, kTurnColour, PenSolid, 1, 0);
      s_.FlapSectionCopy.resize(s_.FlapSection.size());
      RotatePts(s_.FlapSection, s_.FlapSectionCopy, b.Hinge, a);
      ShowLine(dc, s_.FlapSectionCopy, kTurnColour, PenSolid, 1, 0);
    });
    if (readouts) Ui().SetStatusText(4, StrFormat("Ang %.2f  ", u.ShownAngle));
    u.FirstMove = 0;
  } else if (u.HingeDrag) {
    // The end breaks' hinges define the hinge line; the others follow it.
    if (s_.CurBreak <= 1) {
      DragHinge();
      u.FirstMove = 0;
    }
  } else if (u.NoseDrag) {
    DragNose();
    u.FirstMove = 0;
  } else if (MoveBasis()) {
    u.FirstMove = 0;
  } else {
    // Travel: roller, actuator and setting drags, the setting highlight.
    TravelMouseMove(pt);
  }
  if (u.PlotFrameDrag) {
    PlotFrame& f = plot_.frame;
    const Point2 start = PixelToWorld(u.DragStart);
    OnClient([&](DeviceContext& dc) {
      DrawPlotFrame(f, dc);
      f.x = u.FrameAtPress.x + u.MouseWorld.x - start.x;
      f.y = u.FrameAtPress.y + u.MouseWorld.y - start.y;
      DrawPlotFrame(f, dc);
    });
  }
  u.DragLast = pt;
}

void CFlapWnd::OnLButtonUp(int keys, IPoint pt) {
  Mouse& u = mouse_;
  u.LeftDown = 0;
  if (!u.RightDown) u.ButtonDown = 0;
  u.MouseKeys = keys;
  if (s_.BreakCount > 0 && s_.Breaks[0].FlapType != FlapTypeTrack && !s_.Breaks[0].Accepted) return;
  if (u.ZoomBoxDrag) {
    if (!u.FirstMove) XorRubber(u.DragLast, true);
    u.ZoomBoxDrag = 0;
    const IPoint a = PixelToPlot(u.DragStart), b = PixelToPlot(pt);
    const double x0 = PlotToWorldX(a.x), x1 = PlotToWorldX(b.x);
    const double y0 = PlotToWorldY(a.y), y1 = PlotToWorldY(b.y);
    // A click without a drag spans no box: the view stays.
    if (x0 != x1 && y0 != y1)
      SetViewArea(ViewBox{std::max(y0, y1), std::min(y0, y1), std::min(x0, x1), std::max(x0, x1)}, 1.0, 0);
    PressModeButton(FlapCmd::Zoom, false);
  } else if (u.FlapTurnDrag) {
    // The deflection is only shown, never stored.
    u.FlapTurnDrag = 0;
    s_.FlapSectionCopy = s_.FlapSection;
    u.ShownAngle = 0.0;
  } else if (u.HingeDrag || u.NoseDrag) {
    s_.FlapSectionCopy = s_.FlapSection;
    if (u.HingeDrag && s_.Breaks[static_cast<size_t>(s_.CurBreak)].FlapType == FlapOffcenterHinge)
      SetHingeHeightRatio(s_, PlatformFlapPrompts());
    u.HingeDrag = u.NoseDrag = 0;
  } else {
    TravelLButtonUp(pt);
  }
  EndBasisDrags(false);
  u.PlotFrameDrag = 0;
  u.FirstMove = 0;
  s_.Drawn = 1;
  if (IsOpenFrame()) Ui().ClipCursor(nullptr);
  if (!m_.BlendDone) RedrawFlap();
}

void CFlapWnd::OnRButtonDown(int keys, IPoint pt) {
  Mouse& u = mouse_;
  u.RightDown = u.ButtonDown = 1;
  u.MousePixel = pt;
  u.MouseKeys = keys;
  u.MouseWorld = PixelToWorld(pt);
  if (PressBasisRight(pt)) {
    u.FirstMove = 1;
    u.DragStart = u.DragLast = pt;
    s_.Drawn = 0;
    return;
  }
  // Travel: the rod end at the nested setting, the actuator pivot.
  if (TravelRButtonDown(pt)) return;
  const IRect& client = View().clientRect;
  if (pt.x >= client.left && pt.x < client.right && pt.y >= client.top && pt.y < client.bottom) {
    u.PanDrag = u.FirstMove = 1;
    u.DragStart = u.DragLast = pt;
    ConfineCursor();
    PressModeButton(FlapCmd::Pan, true);
  }
  s_.Drawn = 0;
}

void CFlapWnd::OnRButtonUp(int keys, IPoint pt) {
  Mouse& u = mouse_;
  u.RightDown = 0;
  if (!u.LeftDown) u.ButtonDown = 0;
  u.MouseKeys = keys;
  EndBasisDrags(true);
  // Travel: a dragged pivot or rod end is confirmed or typed.
  TravelRButtonUp();
  if (u.PanDrag) {
    if (!u.FirstMove) XorRubber(u.DragLast, false);
    u.PanDrag = 0;
    const Point2 a = PixelToWorld(u.DragStart), b = PixelToWorld(pt);
    const double dx = a.x - b.x, dy = a.y - b.y;
    const ViewArea& v = View().area;
    SetViewArea(ViewBox{v.yMax + dy, v.yMin + dy, v.xMin + dx, v.xMax + dx}, 1.0, 1);
    PressModeButton(FlapCmd::Pan, false);
  }
  u.FirstMove = 0;
  s_.Drawn = 1;
  if (IsOpenFrame()) Ui().ClipCursor(nullptr);
  RedrawFlap();
}

// Enter during a deflection drag: the shown angle becomes the arc its hinge
// can open to (an upward deflection of an upper-surface hinge, a downward
// one of a lower-surface hinge, either of an offcenter hinge), and the flap
// is rebuilt with it; a failed build leaves the arc as it was.
void CFlapWnd::ApplyDeflection() {
  FlapBreak& b = s_.Breaks[static_cast<size_t>(s_.CurBreak)];
  const double a = mouse_.ShownAngle;
  double* arc = nullptr;
  double value = 0.0;
  if (b.FlapType == FlapUpperHinge && a < 0.0) arc = &b.LowerArc, value = -a;
  else if (b.FlapType == FlapLowerHinge && a > 0.0) arc = &b.UpperArc, value = a;
  else if (b.FlapType == FlapOffcenterHinge && a > 0.0) arc = &b.UpperArc, value = a;
  else if (b.FlapType == FlapOffcenterHinge && a < 0.0) arc = &b.LowerArc, value = -a;
  if (arc == nullptr) return;
  OnClient([&](DeviceContext& dc) { ShowLine(dc, s_.FlapSectionCopy, kTurnColour, PenSolid, 1, 0); });
  const double before = *arc;
  *arc = value;
  const double tolerance = ctx_.records.c(ConstSlot::Tolerance);
  const int built = b.FlapType == FlapOffcenterHinge
                        ? BuildInternalHingeFlap(s_, tolerance, PlatformFlapPrompts())
                        : BuildSurfaceHingeFlap(s_, b.FlapType, tolerance, PlatformFlapPrompts());
  if (built) {
    s_.FlapSectionCopy.resize(s_.FlapSection.size());
    RotatePts(s_.FlapSection, s_.FlapSectionCopy, b.Hinge, a / kDegPerRad);
    s_.Saved = 0;
  } else {
    *arc = before;
  }
  OnClient([&](DeviceContext& dc) { ShowLine(dc, s_.FlapSectionCopy, kTurnColour, PenSolid, 1, 0); });
}

// Enter with the plot frame shown: the wing and the flap drawn through the
// frame's page mapping on the plot's printer, with the registration
// crosses; the frame then steps 10 pixels for the next plot.
void CFlapWnd::PlotPage() {
  PlotFrame& f = plot_.frame;
  if (plot_.printer) {
    DeviceContext& dc = *plot_.printer;
    if (dc.StartDoc("Screen")) {
      View().plotWindow = {f.y + f.height, f.y, f.x, f.x + f.width};
      View().plotMode = 1;
      DrawWing(s_, dc, ctx_.lineColor);
      if (m_.FlapShown) DrawFlapSection(s_, dc);
      PlotTravel(dc);
      if (s_.TickSpacing > 0.0)
        PlotGridCrosses(Point2{f.x, f.y}, s_.TickSpacing, ctx_.records.plotArea.width, dc);
      View().plotMode = 0;
      dc.EndDoc();
    }
  }
  const Point2 o = PixelToWorld({0, 0}), step = PixelToWorld({10, 10});
  f.x += std::fabs(step.x - o.x);
  f.y += std::fabs(step.y - o.y);
  OnClient([&](DeviceContext& dc) { DrawPlotFrame(f, dc); });
  mouse_.PlotFrameDrag = 0;
}

void CFlapWnd::OnChar(int ch) {
  Mouse& u = mouse_;
  // Travel: + and - move the flap along the shown track, E toggles erasing.
  if (TravelKey(ch)) return;
  if (ch == kEsc) {
    for (int id : {FlapCmd::Zoom, FlapCmd::Pan, FlapCmd::MarkBlend}) PressModeButton(id, false);
    if (u.ZoomBoxDrag) {
      if (!u.FirstMove) XorRubber(u.DragLast, true);
      u.ZoomBoxDrag = 0;
    } else if (m_.LocateMode) {
      LeaveLocate();
    } else if (m_.PlotFrameOn) {
      m_.PlotFrameOn = 0;
      u.PlotFrameDrag = 0;
      View().plotMode = 0;
      RedrawFlap();
    } else if (m_.RollerMode) {
      LeaveRollerMode();
    } else if (m_.BlendDone) {
      ClearView(0);
      if (s_.CurBreak == 0) {
        OnNewFlap();
      } else {
        ResetModes();
        s_.Drawn = 1;
        RedrawFlap();
      }
      return;
    }
    s_.UpperBlendSet = s_.LowerBlendSet = 0;
    // The points are dropped, so the picking ends with them: a later click
    // must not blend with an upper point Esc discarded.
    if (m_.BlendPickMode || m_.BlendEndPick) {
      m_.BlendPickMode = m_.BlendEndPick = 0;
      RedrawFlap();
    }
    return;
  }
  if (ch == kEnter) {
    if (u.FlapTurnDrag) ApplyDeflection();
    else if (m_.PlotFrameOn) PlotPage();
  }
}

}  // namespace vx
