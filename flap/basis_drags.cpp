// The drags of a track flap's basis section, the morph (a NACA section) or
// the ghost (a placed section file), in the flap designer. The left button
// on the nose slides the section (or, when the nose lies right of the
// cursor, stretches its chord), on the trailing edge turns it about the
// nose, on the T, C and D handles changes its thickness, the morph's
// camber and its thickness distortion; the right button on the nose turns
// it about the trailing edge and on the trailing edge moves it. While the
// flap is shown at a travel setting, the nose slides the flap along the
// viewed track and the trailing edge turns it at the setting.
//
// Each move erases the section (it is drawn in XOR), changes the value the
// handle stands for, rebuilds the section and draws it again. A value that
// gives no section (a chord or thickness at or below zero, a NACA set that
// fails) leaves the section and the value as they were before the move.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "display/draw.h"
#include "display/view.h"
#include "flap/flap_picture.h"
#include "flap/flap_section.h"
#include "flap/flap_window.h"
#include "flap/travel_kinematics.h"
#include "flap/travel_picture.h"
#include "geometry/curves.h"
#include "geometry/plane.h"
#include "platform/strformat.h"

namespace vx {
namespace {

constexpr double kDegPerRad = 57.29577951308;
constexpr int kMorphColour = 6;
constexpr int kGhostColour = 11;
constexpr int kSettingColour = 11;  // the flap at the setting the drag reached
constexpr int kBackground = 0;

IPoint PlotOf(const Point2& p) { return {WorldToPlotX(p.x), WorldToPlotY(p.y)}; }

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

// The flap is shown on a travel: the viewed track has settings to move on.
bool OnTravel(const FlapState& s) { return s.ShowSetting && !s.ViewTrack.Segments.empty(); }

bool BasisShown(const FlapState& s) {
  return (s.UseMorph || s.UseGhost) && s.MorphSection.size() == static_cast<size_t>(FlapSecPts);
}

// The nose handle: the flap's leading edge at the travel setting, else the
// nose of the shown basis section.
Point2 NoseOf(const FlapState& s) {
  if (OnTravel(s)) return s.FlapLE;
  return s.MorphSection[static_cast<size_t>(s.LeIndex)];
}

void Blank(DeviceContext& dc, const Point2& at, int dx, int dy) {
  const IPoint p = PlotOf(at);
  dc.TextOut(p.x + dx, p.y + dy, " ");
}

// Blanks where DrawHandleLetters wrote.
void EraseHandleLetters(const FlapState& s, DeviceContext& dc) {
  const int font = dc.FontHeight();
  dc.SetFontHeight(0);
  if (!s.ShowSetting) {
    Blank(dc, s.TeHandle, -8, 14);
    Blank(dc, s.NoseHandle, 20, 14);
  } else {
    Blank(dc, s.TeHandle, 0, 0);
    Blank(dc, s.NoseHandle, 0, 0);
  }
  if (s.UseMorph || s.UseGhost) {
    Blank(dc, s.NoseHandle, -32, 14);
    Blank(dc, s.ThickHandle, -8, 14);
  }
  if (s.UseMorph) {
    Blank(dc, s.CamberHandle, -8, 14);
    Blank(dc, s.DistHandle, -8, 14);
  }
  dc.SetFontHeight(font);
}

// The shown basis section drawn again in XOR, which takes it off the screen.
void EraseBasis(const FlapState& s, DeviceContext& dc) {
  EraseHandleLetters(s, dc);
  if (s.UseGhost) {
    ShowLine(dc, s.MorphSection, kGhostColour, PenSolid, 1, 0);
  } else if (s.UseMorph) {
    ShowLine(dc, s.MorphSection, kMorphColour, PenSolid, 1, 0);
    ShowLine(dc, s.MeanLine, kMorphColour, PenDotted, 1, 0);
  }
}

void DrawBasis(FlapState& s, DeviceContext& dc) {
  if (s.UseGhost) DrawGhostSection(s, dc);
  else if (s.UseMorph) DrawMorphSection(s, dc);
}

// The flap at a setting of the viewed track in `colour` (the background
// colour erases it), with the actuator in XOR when it is shown.
void DrawFlapAt(const FlapState& s, DeviceContext& dc, const Point2& le, double incidence, int colour) {
  const std::vector<Point2> placed = ShiftRotatePts(s.MorphSection, le, incidence / kDegPerRad);
  ShowLine(dc, placed, colour, PenSolid, 0, 0);
  if (s.ShowActuator) DrawActuator(dc, s.ViewTrack.ActuatorPivot, RodEndAtSetting(s.ViewTrack, incidence, le));
}

// What a move may change, to be put back when the section cannot be
// rebuilt with the new value.
struct BasisValues {
  Point2 PlacePoint;
  double FlapChord, MorphTurn, GhostTurn;
  NacaWork Naca;
  std::vector<Point2> GhostWork, MorphSection, MeanLine;

  explicit BasisValues(const FlapState& s)
      : PlacePoint(s.PlacePoint), FlapChord(s.FlapChord), MorphTurn(s.MorphTurn), GhostTurn(s.GhostTurn),
        Naca(s.Naca), GhostWork(s.GhostWork), MorphSection(s.MorphSection), MeanLine(s.MeanLine) {}
  void Restore(FlapState& s) const {
    s.PlacePoint = PlacePoint;
    s.FlapChord = FlapChord;
    s.MorphTurn = MorphTurn;
    s.GhostTurn = GhostTurn;
    s.Naca = Naca;
    s.GhostWork = GhostWork;
    s.MorphSection = MorphSection;
    s.MeanLine = MeanLine;
  }
};

// Builds the basis section from the working values: the morph from its
// NACA values (a chord and a thickness above zero), the ghost placed from
// GhostWork. 1 when built.
int RebuildBasis(FlapState& s) {
  if (s.UseMorph) {
    if (!(s.FlapChord > 0.0) || !(s.Naca.thickness > 0.0)) return 0;
    return BuildMorphSection(s);
  }
  if (s.GhostWork.size() != static_cast<size_t>(FlapSecPts)) return 0;
  s.MorphSection.assign(FlapSecPts, Point2{});
  PlaceUnitSection(s.GhostWork, s.MorphSection, s.PlacePoint, s.GhostScale, s.GhostTurn);
  s.FlapSectionCopy = s.MorphSection;
  return 1;
}

void SetTurn(FlapState& s, double a) {
  if (s.UseMorph) s.MorphTurn = a;
  else if (s.UseGhost) s.GhostTurn = a - s.GhostChordAngle;
}

}  // namespace

bool CFlapWnd::BasisDrags::Any() const {
  return BasisSlideDrag || BasisStretchDrag || BasisTurnNoseDrag || BasisTurnTeDrag || BasisMoveDrag ||
         ThicknessDrag || CamberDrag || DistortionDrag;
}

bool CFlapWnd::PressBasisLeft(IPoint pt) {
  const bool travel = OnTravel(s_);
  if (!BasisShown(s_) && !(travel && s_.MorphSection.size() == static_cast<size_t>(FlapSecPts))) return false;
  BasisDrags& g = basis_;
  const Point2 m = mouse_.MouseWorld;
  SetHandles(s_);
  s_.NoseHandle = NoseOf(s_);
  const auto grab = [&](const Point2& handle) { g.GrabOffset = {handle.x - m.x, handle.y - m.y}; };
  if (NearHandle(pt, s_.NoseHandle)) {
    const Point2 nose = s_.MorphSection[static_cast<size_t>(s_.LeIndex)];
    if (PlotOf(nose).x < PixelToPlot(pt).x || s_.ShowSetting) {
      g.BasisSlideDrag = 1;
      g.GrabOffset = {m.x - s_.NoseHandle.x, m.y - s_.NoseHandle.y};
    } else {
      g.BasisStretchDrag = 1;
      grab(s_.NoseHandle);
    }
    return true;
  }
  if (NearHandle(pt, s_.TeHandle) && !(s_.ShowSetting && m_.EditingSlave)) {
    g.BasisTurnNoseDrag = 1;
    mouse_.Anchor = PlotOf(s_.NoseHandle);
    g.TurnCentre = s_.NoseHandle;
    grab(s_.TeHandle);
    return true;
  }
  if (!BasisShown(s_)) return false;
  if (NearHandle(pt, s_.ThickHandle)) {
    g.ThicknessDrag = 1;
    grab(s_.ThickHandle);
    g.ReferenceHeight = BasisMidY(s_, m.x);
    g.ThicknessAtPress = 2.0 * (g.ReferenceHeight - s_.ThickHandle.y);
    g.MorphThicknessAtPress = s_.Naca.thickness;
    return true;
  }
  if (s_.UseMorph && NearHandle(pt, s_.CamberHandle)) {
    g.CamberDrag = 1;
    g.ReferenceHeight = BasisMidY(s_, m.x);
    grab(s_.CamberHandle);
    return true;
  }
  if (s_.UseMorph && NearHandle(pt, s_.DistHandle)) {
    g.DistortionDrag = 1;
    g.ReferenceHeight = BasisMidY(s_, m.x);
    grab(s_.DistHandle);
    return true;
  }
  return false;
}

bool CFlapWnd::PressBasisRight(IPoint pt) {
  if (s_.BreakCount < 1 || s_.Breaks[static_cast<size_t>(s_.CurBreak)].FlapType != FlapTypeTrack) return false;
  if (!BasisShown(s_)) return false;
  BasisDrags& g = basis_;
  const Point2 m = mouse_.MouseWorld;
  SetHandles(s_);
  s_.NoseHandle = NoseOf(s_);
  if (NearHandle(pt, s_.NoseHandle)) {
    g.BasisTurnTeDrag = 1;
    mouse_.Anchor = PlotOf(s_.PlacePoint);
    g.GrabOffset = {s_.NoseHandle.x - m.x, s_.NoseHandle.y - m.y};
    return true;
  }
  if (NearHandle(pt, s_.TeHandle)) {
    g.BasisMoveDrag = 1;
    g.GrabOffset = {s_.TeHandle.x - m.x, s_.TeHandle.y - m.y};
    return true;
  }
  return false;
}

bool CFlapWnd::MoveBasis() {
  BasisDrags& g = basis_;
  if (!g.Any()) return false;
  Mouse& u = mouse_;
  const Point2 m = u.MouseWorld;
  std::unique_ptr<DeviceContext> dc;
  if (IsOpenFrame()) {
    dc = Ui().GetDC();
    SetupDC(*dc, 1, 0);
  }
  const bool readouts = View().statusShown != 0 && IsOpenFrame();

  // On a travel the nose slides the flap along the viewed track, and with
  // no basis section shown the trailing edge turns it at its setting.
  const bool travel = OnTravel(s_);
  if (travel && (g.BasisSlideDrag || (g.BasisTurnNoseDrag && !s_.UseMorph && !s_.UseGhost))) {
    const FlapTrack& track = s_.ViewTrack;
    const Point2 le0 = s_.FlapLE;
    const double inc0 = s_.FlapIncidence;
    if (dc) EraseHandleLetters(s_, *dc);
    if (g.BasisSlideDrag) {
      const Point2 d{m.x - s_.NoseHandle.x - g.GrabOffset.x, m.y - s_.NoseHandle.y - g.GrabOffset.y};
      const double x0 = s_.FlapLE.x, x1 = x0 + d.x;
      s_.FlapLE = {x1, s_.FlapLE.y + d.y};
      const double nested = track.Segments.front().StartLE.x;
      if (x1 != x0 && (x0 - nested) * (x1 - nested) <= 0.0) {
        s_.FlapIncidence = track.Segments.front().StartIncidence;
      } else {
        for (const TravelSegment& seg : track.Segments) {
          const double e = seg.EndLE.x;
          if ((x1 > x0 && x0 <= e && e <= x1) || (x1 < x0 && x1 <= e && e <= x0)) {
            s_.FlapIncidence = seg.EndIncidence;
            break;
          }
        }
      }
      s_.PlacePoint = TurnedAbout({s_.FlapLE.x + track.FlapChord, s_.FlapLE.y}, s_.FlapLE, s_.FlapIncidence);
    } else {
      const double a = TurnAngle(u.Anchor, PixelToPlot(u.MousePixel)) + track.WingIncidence / kDegPerRad;
      const double r = std::hypot(s_.NoseHandle.x - s_.PlacePoint.x, s_.NoseHandle.y - s_.PlacePoint.y);
      s_.PlacePoint = {s_.NoseHandle.x + r * std::cos(a), s_.NoseHandle.y - r * std::sin(a)};
      s_.FlapIncidence = a * kDegPerRad;
      u.ShownAngle = s_.FlapIncidence;
      if (readouts) {
        if (s_.ShowActuator) {
          const Point2 rod = RodEndAtSetting(track, s_.FlapIncidence, s_.FlapLE);
          const double ext = std::hypot(rod.x - track.ActuatorPivot.x, rod.y - track.ActuatorPivot.y) -
                             track.ActuatorLength;
          Ui().SetStatusText(3, StrFormat("Ext %.*f", ctx_.records.precision / 2, ext));
        }
        Ui().SetStatusText(4, StrFormat("Ang %.2f  ", u.ShownAngle));
      }
    }
    s_.NoseHandle = s_.FlapLE;
    s_.TeHandle = s_.PlacePoint;
    if (dc) {
      if (s_.EraseWhileAnimating) DrawFlapAt(s_, *dc, le0, inc0, kBackground);
      DrawFlapAt(s_, *dc, s_.FlapLE, s_.FlapIncidence, kSettingColour);
      dc->Flush();
    }
    return true;
  }
  if (!BasisShown(s_)) return true;

  if (dc) EraseBasis(s_, *dc);
  const BasisValues before(s_);
  bool changed = true;
  if (g.BasisSlideDrag) {
    const Point2 nose = NoseOf(s_);
    s_.PlacePoint.x += m.x - nose.x - g.GrabOffset.x;
    s_.PlacePoint.y += m.y - nose.y - g.GrabOffset.y;
  } else if (g.BasisMoveDrag) {
    s_.PlacePoint = {m.x + g.GrabOffset.x, m.y + g.GrabOffset.y};
  } else if (g.BasisTurnNoseDrag || g.BasisTurnTeDrag) {
    double a = 0.0;
    if (g.BasisTurnNoseDrag) {
      // About the nose grabbed: the chord keeps its length.
      a = TurnAngle(u.Anchor, PixelToPlot(u.MousePixel));
      if (travel) a += s_.ViewTrack.WingIncidence / kDegPerRad;
      const Point2 c = g.TurnCentre;
      const double r = std::hypot(c.x - s_.PlacePoint.x, c.y - s_.PlacePoint.y);
      s_.PlacePoint = {c.x + r * std::cos(a), c.y - r * std::sin(a)};
    } else {
      // About the trailing edge, to where the grabbed nose now is.
      a = TurnAngle(u.Anchor, PlotOf({m.x + g.GrabOffset.x, m.y + g.GrabOffset.y}));
    }
    SetTurn(s_, a);
    u.ShownAngle = a * kDegPerRad;
    if (readouts) Ui().SetStatusText(4, StrFormat("Ang %.2f  ", u.ShownAngle));
  } else if (g.BasisStretchDrag) {
    const double chord = (s_.PlacePoint.x - m.x) / std::cos(s_.MorphTurn) - g.GrabOffset.x;
    s_.FlapChord = chord;
    if (s_.UseGhost) {
      const double length = s_.PlacePoint.x - s_.MorphSection[static_cast<size_t>(s_.LeIndex)].x;
      const double k = length != 0.0 ? (s_.PlacePoint.x - m.x - g.GrabOffset.x) / length : 0.0;
      if (k > 0.0) {
        for (Point2& p : s_.GhostWork) p.x = 1.0 - (1.0 - p.x) * k;
      } else {
        changed = false;
      }
    }
  } else if (g.ThicknessDrag) {
    // The thickness under the grabbed handle follows the cursor; the whole
    // thickness distribution scales with it.
    const double t = 2.0 * (g.ReferenceHeight - m.y - g.GrabOffset.y);
    const double k = g.ThicknessAtPress > 0.0 ? t / g.ThicknessAtPress : 0.0;
    if (!(k > 0.0)) {
      changed = false;
    } else if (s_.UseMorph) {
      s_.Naca.thickness = g.MorphThicknessAtPress * k;
    } else if (s_.GhostThick > 0.0 && s_.GhostScale > 0.0 && s_.GhostSection.size() == s_.GhostWork.size()) {
      // GhostThick is the ghost's thickness ratio as read; t is a length
      // on the section placed at GhostScale.
      const double f = t / s_.GhostScale / s_.GhostThick;
      for (size_t i = 0; i < s_.GhostWork.size(); ++i) s_.GhostWork[i].y = s_.GhostSection[i].y * f;
    } else {
      changed = false;
    }
  } else if (g.CamberDrag) {
    // Measured at the grabbed handle, so that it keeps its distance from
    // the cursor.
    const Point2 h{m.x + g.GrabOffset.x, m.y + g.GrabOffset.y};
    const Point2 nose = s_.MorphSection[static_cast<size_t>(s_.LeIndex)];
    const double yc = Interp(nose.x, nose.y, s_.PlacePoint.x, s_.PlacePoint.y, h.x);
    const double c = std::cos(s_.MorphTurn);
    NacaWork& n = s_.Naca;
    n.camber = (h.y - yc) * c / s_.FlapChord;
    if (n.digits == 5) n.camber *= 10.0;
    double p = 1.0 - ((s_.PlacePoint.x - h.x) / c) / s_.FlapChord;
    if (n.digits == 5) {
      p = std::clamp(p, 0.05, 0.25);
      n.camberXC5 = p;
    } else {
      p = std::clamp(p, 0.01, 0.99);
      n.camberXC4 = p;
    }
    n.camberXC = p;
  } else if (g.DistortionDrag) {
    const double size = s_.DistBox[3];
    if (size > 0.0) {
      s_.Naca.distortY = std::clamp((m.x - s_.DistBox[5]) / size, 0.0, 1.0);
      s_.Naca.distortX = std::clamp((m.y - s_.DistBox[6]) / size, 0.0, 1.0);
    }
  }
  if (!changed || !RebuildBasis(s_)) {
    before.Restore(s_);
    RebuildBasis(s_);
  }
  if (dc) {
    DrawBasis(s_, *dc);
    dc->Flush();
  } else {
    SetHandles(s_);
  }
  return true;
}

void CFlapWnd::EndBasisDrags(bool right) {
  BasisDrags& g = basis_;
  if (right) {
    g.BasisMoveDrag = g.BasisTurnTeDrag = 0;
  } else {
    g.BasisSlideDrag = g.BasisStretchDrag = g.BasisTurnNoseDrag = 0;
    g.ThicknessDrag = g.CamberDrag = g.DistortionDrag = 0;
  }
}

}  // namespace vx
