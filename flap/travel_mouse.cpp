// The flap designer's travel input and picture: the drags of the travel
// (a roller path in roller mode, the actuator pivot, the rod end at the
// nested setting, a setting of the outboard track moved up or down), the
// highlight of the setting under the cursor, the keys + and - that move the
// flap along the shown track and E that toggles erasing while it moves, and
// the travel parts of the redraw and of the plotted page.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "display/draw.h"
#include "display/view.h"
#include "flap/flap_window.h"
#include "flap/sections_at.h"
#include "flap/travel_kinematics.h"
#include "flap/travel_picture.h"
#include "geometry/plane.h"
#include "platform/messages.h"
#include "platform/prompts.h"
#include "platform/strformat.h"

namespace vx {
namespace {

constexpr double kDegPerRad = 57.29577951308;
constexpr int kAnimColour = 11;     // the flap moved by the keys or a setting drag, XOR
constexpr int kRollerDragColour = 7;
constexpr int kRollerColour = 6;
constexpr int kPlotRollerColour = 11;
constexpr int kPivotCrossColour = 13;
constexpr int kPivotCrossHalf = 21;
constexpr double kHoverReach = 0.005;  // of the flap chord: a setting under the cursor

IPoint PlotOf(const Point2& p) { return {WorldToPlotX(p.x), WorldToPlotY(p.y)}; }

template <class Draw>
void OnClientOf(CFlapWnd& w, Draw draw) {
  if (!w.IsOpenFrame()) return;
  std::unique_ptr<DeviceContext> dc = w.Ui().GetDC();
  SetupDC(*dc, 1, 0);
  draw(*dc);
  dc->Flush();
}

// The flap section laid flat (nose at the origin) placed at a setting, in
// XOR: drawn twice it is gone.
void DrawFlapXor(DeviceContext& dc, const std::vector<Point2>& section, const Point2& le, double incidence,
                 int colour) {
  ShowLine(dc, ShiftRotatePts(section, le, incidence / kDegPerRad), colour, PenSolid, 1, 0);
}

// The per-key step of a straight segment: StraightStep along x and the
// segment's slope in y (no slope for a segment that does not move in x).
Point2 StepOf(const TravelSegment& g, double straightStep) {
  const double dx = g.EndLE.x - g.StartLE.x;
  const double slope = dx == 0.0 ? 0.0 : (g.EndLE.y - g.StartLE.y) / dx;
  return {straightStep, straightStep * slope};
}

// A track taken back from the shown one: the shown track carries no lip
// setback of its own, so the destination keeps its setback.
void CopyTrackInto(FlapTrack& destination, const FlapTrack& source) {
  const double setback = destination.LipSetback;
  destination = source;
  destination.LipSetback = setback;
}

// UpdateTrack, saying so when the rod end does not move over the travel.
void UpdateShownTrack(FlapTrack& track) {
  if (!UpdateTrack(track))
    ShowMessage("The actuator rod end does not move over this travel:\nits travel fractions are set to 0");
}

}  // namespace

void CFlapWnd::StartTravelAnimation() {
  Mouse& u = mouse_;
  u.AnimSegment = 0;
  u.StraightOffset = {};
  u.AnimDrawn = 0;
  u.CrossSegment = -1;
  if (s_.ViewTrack.Segments.empty()) return;
  const TravelSegment& first = s_.ViewTrack.Segments.front();
  u.AnimIncidence = first.StartIncidence;
  u.StepVector = StepOf(first, s_.StraightStep);
  s_.FlapLE = first.StartLE;
  s_.FlapIncidence = first.StartIncidence;
}

// ---- Picture ----

bool CFlapWnd::TravelPictureShown() const {
  return s_.TravelShown && s_.ShowSetting && !s_.UseMorph && !s_.UseGhost && !s_.ViewTrack.Segments.empty();
}

bool CFlapWnd::DrawTrackMain(DeviceContext& dc) {
  if (!TravelPictureShown() || trackMain_.size() < 2) return false;
  DrawGrid(dc, 15, 15, View().gridShown);
  ShowLine(dc, trackMain_, ctx_.lineColor, PenSolid, 0, 0);
  return true;
}

void CFlapWnd::DrawTravelPicture(DeviceContext& dc) {
  // The picture is new: nothing of the animation is on it.
  mouse_.AnimDrawn = 0;
  mouse_.CrossSegment = -1;
  if (!TravelPictureShown()) return;
  const FlapTrack& v = s_.ViewTrack;
  FixedPointMarker(dc, v.UpperLip, v.MainChord);
  DrawTravelPath(dc, s_.MorphSection, v);
  DrawFlapAtSetting(dc, s_.MorphSection, v, s_.FlapLE, s_.FlapIncidence, s_.ShowActuator != 0);
}

void CFlapWnd::DrawWorkRollers(DeviceContext& dc) {
  if (!m_.RollerMode || s_.ViewTrack.Segments.empty()) return;
  for (const FlapRoller& r : s_.WorkRollers)
    if (!r.Steps.empty()) DrawRollerPath(dc, s_.ViewTrack, r.Steps.front().Center, s_.RollerRadius, kRollerColour);
  if (!printing_) DrawRollerPath(dc, s_.ViewTrack, s_.RollerCentre, s_.RollerRadius, kRollerDragColour);
}

void CFlapWnd::PlotTravel(DeviceContext& dc) {
  const FlapTrack& v = s_.ViewTrack;
  if (v.Segments.empty()) return;
  // The path as the picture shows it: only while the flap is shown on it.
  if (TravelPictureShown()) DrawTravelPath(dc, s_.MorphSection, v);
  for (const FlapRoller& r : s_.WorkRollers)
    if (!r.Steps.empty()) DrawRollerPath(dc, v, r.Steps.front().Center, s_.RollerRadius, kPlotRollerColour);
}

// ---- Left button ----

bool CFlapWnd::TravelLButtonDown(IPoint pt) {
  if (!m_.RollerMode) return false;
  Mouse& u = mouse_;
  if (s_.ViewTrack.Segments.empty()) return true;
  OnClientOf(*this, [&](DeviceContext& dc) {
    DrawRollerPath(dc, s_.ViewTrack, u.MouseWorld, s_.RollerRadius, kRollerDragColour);
  });
  u.RollerDrag = 1;
  s_.Drawn = 0;
  u.FirstMove = 1;
  u.DragStart = u.DragLast = pt;
  return true;
}

bool CFlapWnd::TravelSettingGrab(IPoint pt) {
  Mouse& u = mouse_;
  if (!m_.EditingSlave || u.HoverSetting < 1 || u.HoverSetting >= s_.ViewTrack.SegmentCount()) return false;
  u.SettingDrag = 1;
  s_.Drawn = 0;
  u.FirstMove = 1;
  u.DragStart = u.DragLast = pt;
  return true;
}

// A setting s >= 1 moves up or down with the cursor; the rod end at the
// setting stays on its actuator circle (the actuator keeps its length
// there), moving along x, and the setting keeps its x offset from it.
void CFlapWnd::DragSetting(IPoint pt) {
  Mouse& u = mouse_;
  FlapTrack& v = s_.ViewTrack;
  const size_t k = static_cast<size_t>(u.HoverSetting);
  TravelSegment& seg = v.Segments[k];
  TravelSegment& prev = v.Segments[k - 1];
  OnClientOf(*this, [&](DeviceContext& dc) {
    DrawFlapXor(dc, s_.MorphSection, seg.StartLE, seg.StartIncidence, kAnimColour);
  });
  const double dy = (u.DragLast.y - pt.y) * View().area.worldPerPixelY;
  const Point2 pivot = v.ActuatorPivot;
  const double r = std::hypot(prev.RodEndAtEnd.x - pivot.x, prev.RodEndAtEnd.y - pivot.y);
  const double offsetX = seg.StartLE.x - prev.RodEndAtEnd.x;
  seg.StartLE.y += dy;
  prev.EndLE.y = seg.StartLE.y;
  prev.RodEndAtEnd.y += dy;
  std::array<Point2, 2> out{};
  const Point2 a{pivot.x + r, prev.RodEndAtEnd.y}, b{pivot.x + r + 1.0, prev.RodEndAtEnd.y};
  if (LineCircleInt(a, b, pivot, r, nullptr, out) > 0) {
    prev.RodEndAtEnd.x = out[0].x;
    seg.StartLE.x = out[0].x + offsetX;
    prev.EndLE.x = seg.StartLE.x;
  }
  OnClientOf(*this, [&](DeviceContext& dc) {
    DrawFlapXor(dc, s_.MorphSection, seg.StartLE, seg.StartIncidence, kAnimColour);
  });
}

// The first intermediate setting of the outboard track under the cursor is
// highlighted (the flap drawn at it in XOR); leaving it erases the
// highlight again.
void CFlapWnd::HoverSettings() {
  Mouse& u = mouse_;
  const FlapTrack& v = s_.ViewTrack;
  const double reach = kHoverReach * v.FlapChord;
  auto flip = [&](int k) {
    const TravelSegment& g = v.Segments[static_cast<size_t>(k)];
    OnClientOf(*this, [&](DeviceContext& dc) {
      DrawFlapXor(dc, s_.MorphSection, g.StartLE, g.StartIncidence, kAnimColour);
    });
  };
  for (int k = 1; k < v.SegmentCount(); ++k) {
    const Point2& le = v.Segments[static_cast<size_t>(k)].StartLE;
    if (std::hypot(le.x - u.MouseWorld.x, le.y - u.MouseWorld.y) < reach) {
      if (u.HoverSetting != k) {
        if (u.HoverSetting > 0) flip(u.HoverSetting);
        flip(k);
        u.HoverSetting = k;
      }
      return;
    }
    if (u.HoverSetting > 0) {
      flip(u.HoverSetting);
      u.HoverSetting = 0;
    }
  }
}

bool CFlapWnd::TravelMouseMove(IPoint pt) {
  Mouse& u = mouse_;
  if (u.RollerDrag) {
    const Point2 last = PixelToWorld(u.DragLast);
    OnClientOf(*this, [&](DeviceContext& dc) {
      DrawRollerPath(dc, s_.ViewTrack, last, s_.RollerRadius, kRollerDragColour);
      DrawRollerPath(dc, s_.ViewTrack, u.MouseWorld, s_.RollerRadius, kRollerDragColour);
    });
    return true;
  }
  if (u.PivotDrag || u.RodEndDrag) {
    const FlapTrack& v = s_.ViewTrack;
    const Point2 rod = RodEndAtSetting(v, s_.FlapIncidence, s_.FlapLE);
    auto draw = [&](DeviceContext& dc) {
      if (u.PivotDrag) DrawActuator(dc, u.ActuatorEnd, rod);
      else DrawActuator(dc, v.ActuatorPivot, u.ActuatorEnd);
    };
    OnClientOf(*this, [&](DeviceContext& dc) {
      // The redraw showed the actuator only when it is shown with the flap.
      if (!u.FirstMove || s_.ShowActuator) draw(dc);
      u.ActuatorEnd = u.MouseWorld;
      draw(dc);
    });
    u.ActuatorEnd = u.MouseWorld;
    u.FirstMove = 0;
    return true;
  }
  if (u.SettingDrag) {
    DragSetting(pt);
    u.FirstMove = 0;
    return true;
  }
  if (m_.EditingSlave && s_.ShowSetting && !s_.ViewTrack.Segments.empty()) {
    HoverSettings();
    return true;
  }
  return false;
}

bool CFlapWnd::TravelLButtonUp(IPoint pt) {
  Mouse& u = mouse_;
  if (u.RollerDrag) {
    u.RollerDrag = 0;
    s_.RollerCentre = PixelToWorld(pt);
    return true;
  }
  if (u.SettingDrag) {
    u.SettingDrag = 0;
    u.HoverSetting = 0;
    UpdateShownTrack(s_.ViewTrack);
    if (m_.EditingSlave) CopyTrackInto(s_.Travel[1], s_.ViewTrack);
    else if (m_.EditingMaster) CopyTrackInto(s_.Travel[0], s_.ViewTrack);
    TravelEdited(s_);
    return true;
  }
  return false;
}

// ---- Right button: the actuator ----

bool CFlapWnd::TravelRButtonDown(IPoint pt) {
  const FlapTrack& v = s_.ViewTrack;
  // The actuator is one of a track being edited; a track viewed at another
  // buttline has none.
  if (!s_.ShowSetting || v.Segments.empty() || !(m_.EditingMaster || m_.EditingSlave)) return false;
  Mouse& u = mouse_;
  const bool nested = s_.FlapLE.x == v.Segments.front().StartLE.x;
  const Point2 rod = RodEndAtSetting(v, s_.FlapIncidence, s_.FlapLE);
  if (nested && NearHandle(pt, rod)) {
    u.RodEndDrag = 1;
    u.ActuatorEnd = u.ActuatorAtPress = rod;
  } else if (NearHandle(pt, v.ActuatorPivot)) {
    u.PivotDrag = 1;
    u.ActuatorEnd = u.ActuatorAtPress = v.ActuatorPivot;
  } else {
    return false;
  }
  u.FirstMove = 1;
  u.DragStart = u.DragLast = pt;
  s_.Drawn = 0;
  return true;
}

// The dragged point can be typed; on OK it becomes the edited track's
// pivot or rod end and the slave follows the master again. On Cancel the
// track is as it was before the drag.
bool CFlapWnd::TravelRButtonUp() {
  Mouse& u = mouse_;
  if (!u.PivotDrag && !u.RodEndDrag) return false;
  const bool pivot = u.PivotDrag != 0;
  u.PivotDrag = u.RodEndDrag = 0;
  double xy[2] = {u.ActuatorEnd.x, u.ActuatorEnd.y};
  if (!GetCoor2(xy)) {
    u.ActuatorEnd = u.ActuatorAtPress;
    return true;
  }
  FlapTrack& v = s_.ViewTrack;
  (pivot ? v.ActuatorPivot : v.RodEnd) = Point2{xy[0], xy[1]};
  UpdateShownTrack(v);
  const int edited = m_.EditingMaster ? 0 : 1;
  CopyTrackInto(s_.Travel[static_cast<size_t>(edited)], v);
  DeriveSlave();
  // The slave may have been derived again: show the edited track as it is.
  const double flapChord = v.FlapChord;
  CopyTrackInto(v, s_.Travel[static_cast<size_t>(edited)]);
  v.FlapChord = flapChord;
  TravelEdited(s_);
  return true;
}

// ---- Keys ----

bool CFlapWnd::TravelKey(int ch) {
  if (ch != '+' && ch != '-' && ch != 'E' && ch != 'e') return false;
  if (!s_.TravelShown || s_.BreakCount < 1 ||
      s_.Breaks[static_cast<size_t>(s_.CurBreak)].FlapType != FlapTypeTrack)
    return true;
  if (ch == 'E' || ch == 'e') {
    s_.EraseWhileAnimating = !s_.EraseWhileAnimating;
    return true;
  }
  StepAlongTravel(ch == '+' ? 1 : -1);
  return true;
}

// One key's step along the shown track: AngleStep degrees on a turning
// segment, StraightStep of the main chord along a straight one; past a
// segment's end the next begins, below its start the previous resumes at
// its end; the ends of the travel stop the flap.
void CFlapWnd::StepAlongTravel(int direction) {
  const FlapTrack& v = s_.ViewTrack;
  const int n = v.SegmentCount();
  if (n == 0) return;
  Mouse& u = mouse_;
  u.AnimSegment = std::clamp(u.AnimSegment, 0, n - 1);
  const Point2 oldLE = s_.FlapLE;
  const double oldIncidence = s_.FlapIncidence;
  auto enter = [&](int k, bool atEnd) {
    u.AnimSegment = k;
    const TravelSegment& g = v.Segments[static_cast<size_t>(k)];
    u.AnimIncidence = atEnd ? g.EndIncidence : g.StartIncidence;
    u.StraightOffset = atEnd ? Point2{g.EndLE.x - g.StartLE.x, g.EndLE.y - g.StartLE.y} : Point2{};
    if (g.Straight) u.StepVector = StepOf(g, s_.StraightStep);
  };
  const int k = u.AnimSegment;
  const TravelSegment& g = v.Segments[static_cast<size_t>(k)];
  if (!g.Straight) {
    u.AnimIncidence += direction * s_.AngleStep;
    // Summed key steps that come within a rounding of the end they run
    // towards land on it; only a step beyond it passes it.
    const double end = direction > 0 ? g.EndIncidence : g.StartIncidence;
    if (std::fabs(u.AnimIncidence - end) <= StepBand(0.0, s_.AngleStep, end)) u.AnimIncidence = end;
    if (direction > 0 && u.AnimIncidence > g.EndIncidence) {
      if (k == n - 1) u.AnimIncidence = g.EndIncidence;
      else enter(k + 1, false);
    } else if (direction < 0 && u.AnimIncidence < g.StartIncidence) {
      if (k == 0) u.AnimIncidence = g.StartIncidence;
      else enter(k - 1, true);
    }
  } else {
    u.StraightOffset.x += direction * u.StepVector.x * v.MainChord;
    u.StraightOffset.y += direction * u.StepVector.y * v.MainChord;
    // As above: an offset within a rounding of the segment's whole move or
    // of none is that end of the segment.
    const Point2 reach{g.EndLE.x - g.StartLE.x, g.EndLE.y - g.StartLE.y};
    const double band = StepBand(0.0, u.StepVector.x * v.MainChord, std::fabs(g.StartLE.x) + std::fabs(reach.x));
    if (direction > 0 && std::fabs(u.StraightOffset.x - reach.x) <= band) u.StraightOffset = reach;
    if (direction < 0 && std::fabs(u.StraightOffset.x) <= band) u.StraightOffset = {};
    if (direction > 0 && u.StraightOffset.x > reach.x) {
      if (k == n - 1) {
        u.StraightOffset = reach;
        u.AnimIncidence = g.EndIncidence;
      } else {
        enter(k + 1, false);
      }
    } else if (direction < 0 && u.StraightOffset.x < 0.0) {
      if (k == 0) {
        u.StraightOffset = {};
        u.AnimIncidence = g.StartIncidence;
      } else {
        enter(k - 1, true);
      }
    }
  }
  const TravelSegment& at = v.Segments[static_cast<size_t>(u.AnimSegment)];
  s_.FlapLE = at.Straight ? Point2{at.StartLE.x + u.StraightOffset.x, at.StartLE.y + u.StraightOffset.y}
                          : TurnedAbout(at.StartLE, at.Pivot, u.AnimIncidence - at.StartIncidence);
  s_.FlapIncidence = u.AnimIncidence;

  const Point2 rod = RodEndAtSetting(v, s_.FlapIncidence, s_.FlapLE);
  OnClientOf(*this, [&](DeviceContext& dc) {
    // The pivot of the turning segment the flap moves in carries a cross.
    const int crossAt = at.Straight ? -1 : u.AnimSegment;
    if (u.CrossSegment != crossAt) {
      auto cross = [&](int k) {
        const IPoint p = PlotOf(v.Segments[static_cast<size_t>(k)].Pivot);
        DrawCross(p.x, p.y, kPivotCrossHalf, LineColorOf(kPivotCrossColour), dc, 1);
      };
      if (u.CrossSegment >= 0 && u.CrossSegment < n) cross(u.CrossSegment);
      if (crossAt >= 0) cross(crossAt);
      u.CrossSegment = crossAt;
    }
    if (s_.EraseWhileAnimating && u.AnimDrawn) DrawFlapXor(dc, s_.MorphSection, oldLE, oldIncidence, kAnimColour);
    if (s_.ShowActuator) DrawActuator(dc, v.ActuatorPivot, RodEndAtSetting(v, oldIncidence, oldLE));
    DrawFlapXor(dc, s_.MorphSection, s_.FlapLE, s_.FlapIncidence, kAnimColour);
    if (s_.ShowActuator) DrawActuator(dc, v.ActuatorPivot, rod);
  });
  u.AnimDrawn = 1;
  if (IsOpenFrame()) {
    if (s_.ShowActuator) {
      const double extension =
          std::hypot(rod.x - v.ActuatorPivot.x, rod.y - v.ActuatorPivot.y) - v.ActuatorLength;
      Ui().SetStatusText(3, StrFormat("Ext %.*f", ctx_.records.precision / 2, extension));
    }
    Ui().SetStatusText(4, StrFormat("Ang %.2f  ", u.AnimIncidence));
  }
}

}  // namespace vx
