// The flap designer's Define flap commands (Edit a break, Mark blend
// points, Accept this break, Delete this break), Display > Use Morph and
// Use Ghost, and the copy of the shown end break to the other end.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "display/draw.h"
#include "display/pickers.h"
#include "display/view.h"
#include "flap/flap_breaks.h"
#include "flap/flap_picture.h"
#include "flap/flap_window.h"
#include "formats/sd_file.h"
#include "geometry/airfoil.h"
#include "geometry/curves.h"
#include "geometry/pointlist.h"
#include "model/filenames.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/prompts.h"

namespace vx {
namespace {

constexpr int kGhostPlacedColour = 13;
constexpr int kBlendPause = 1500;  // ms the blended picture is left before it is redrawn
// Milliseconds the accepted break stays in view before the question about the outboard break
// covers it.
constexpr int kAskPause = 500;

// The thickness ratio of a unit ghost section, measured at three quarters
// of its points along each surface.
double GhostThickOf(const FlapState& s) {
  // Takes the height between the surfaces at one x and divides it by the chord. With 59 points the
  // x is that of point 44 (3 * 59 / 4), the upper curve is points 0 to 28 and the lower one starts
  // at the nose, index 29. A result of 0 means it could not be measured: too few points, a failed
  // interpolation or no length.
  const std::vector<Point2>& g = s.GhostSection;
  const int n = static_cast<int>(g.size());
  if (n < 8 || s.LeIndex >= n) return 0.0;
  const double x = g[static_cast<size_t>(3 * n / 4)].x;
  const int half = n / 2;
  const std::span<const Point2> upper(g.data(), static_cast<size_t>(half));
  const std::span<const Point2> lower(g.data() + s.LeIndex, static_cast<size_t>(std::min(half, n - s.LeIndex)));
  double yu = 0.0, yl = 0.0;
  if (!Curint(upper, x, yu) || !Curint(lower, x, yl)) return 0.0;
  const double length = g.front().x - g[static_cast<size_t>(s.LeIndex)].x;
  return length != 0.0 ? (yu - yl) / length : 0.0;
}

bool YesNo(const std::string& text, const std::string& caption) {
  // Any answer other than Yes counts as No.
  return MessageBoxEx(text, caption, MsgButtons::YesNo, MsgIcon::Question) == MsgResult::Yes;
}

}  // namespace

// Redraws a hinged break from its stored hinge. Drawn and LastBreak are set at the end, so a
// section that cannot be cut or built leaves LastBreak at the break shown before.
void CFlapWnd::ShowHingedBreak() {
  ClearView(0);
  ResetModes();
  if (!CutBreakSection()) return;
  FlapBreak& b = s_.Breaks[static_cast<size_t>(s_.CurBreak)];
  // The hinge fractions are derived again from the hinge point and the section just cut. With the
  // trailing edge at x 120, the hinge at 100 and a chord of 80, HingeXC is 1 - 20 / 80 = 0.75.
  b.HingeXC = 1.0 - (s_.TePoint.x - b.Hinge.x) / b.WingChord;
  b.HingeYC = (b.Hinge.y - s_.TePoint.y) / b.WingChord;
  if (!BuildFlap(false)) return;
  FitFlapView(s_);
  if (IsOpenFrame()) {
    auto dc = Ui().GetDC();
    SetupDC(*dc, 1, 0);
    DrawWing(s_, *dc, ctx_.lineColor);
    DrawHingeCross(s_, *dc);
    DrawFlapSection(s_, *dc);
    dc->Flush();
  }
  s_.Drawn = 1;
  s_.LastBreak = s_.CurBreak;
}

void CFlapWnd::OnEditBreak() {
  if (s_.BreakCount == 0) return;
  const FlapPrompts prompts = PlatformFlapPrompts();
  // Breaks left unaccepted are dropped; the end breaks stay and are said so.
  for (int i = s_.BreakCount - 1; i >= 0; --i)
    if (!s_.Breaks[static_cast<size_t>(i)].Accepted) DeleteBreak(s_, i, prompts);
  for (int id : {FlapCmd::EditMaster, FlapCmd::EditSlave, FlapCmd::ViewRoller}) PressModeButton(id, false);
  PressModeButton(FlapCmd::EditBreak, true);

  std::vector<double> stations;
  // The list follows the order of Breaks, so an index picked from it is also a break index. An
  // index at or past BreakCount means a new station, returned in station.
  for (int i = 0; i < s_.BreakCount; ++i) stations.push_back(s_.Breaks[static_cast<size_t>(i)].BL);
  double station = stations.front();
  const int picked = PickStation(stations, 0.0, &station, this);
  if (picked < 0) return;
  bool added = false;
  if (picked < s_.BreakCount) {
    s_.CurBreak = picked;
    // An unaccepted end break becomes the current one, but no section is loaded or drawn for it.
    if (!s_.Breaks[static_cast<size_t>(picked)].Accepted) return;
  } else {
    if (!InsertBreak(s_, station, ctx_.data.wing, ctx_.dirs, prompts)) return;
    added = true;
  }

  // Taken only after InsertBreak, which may grow Breaks and would leave an earlier reference
  // dangling.
  FlapBreak& b = s_.Breaks[static_cast<size_t>(s_.CurBreak)];
  if (b.FlapType != FlapTypeTrack) {
    // Editing of the bulge starts from the value stored in the break.
    s_.BulgeWork = b.Bulge;
    ShowHingedBreak();
    return;
  }
  // Neither basis is in use until the user chooses Use Morph or Use Ghost; Mark blend points does
  // nothing before that.
  s_.UseMorph = s_.UseGhost = 0;
  ClearView(0);
  ResetModes();
  if (!CutBreakSection()) return;
  s_.WingPts = FlapSecPts;
  FitFlapView(s_);
  std::unique_ptr<DeviceContext> dc;
  if (IsOpenFrame()) {
    dc = Ui().GetDC();
    SetupDC(*dc, 1, 0);
    DrawWing(s_, *dc, ctx_.lineColor);
    dc->Flush();
  }
  s_.LastBreak = s_.CurBreak;
  // A break just added starts from the section of the break it copied.
  s_.SdPath = added ? b.GhostSd : b.SdName;
  PrependDir(s_.SdPath, ctx_.dirs.current.sd);
  if (ReadSd(s_.SdPath, s_.GhostSection, nullptr, nullptr, nullptr, FlapSecPts) == 0) {
    ShowMessage("Section file missing or faulty: " + fs::ShownName(s_.SdPath));
    return;
  }
  // The section on file has unit chord, so the wing chord scales it, and it is placed at the
  // wing's trailing edge without a turn.
  s_.GhostScale = b.WingChord;
  s_.PlacePoint = s_.TePoint;
  s_.GhostWork = s_.GhostSection;
  // Use Ghost now takes this section without asking for a file name.
  s_.GhostLoaded = 1;
  s_.GhostThick = GhostThickOf(s_);
  s_.MorphSection.assign(FlapSecPts, Point2{});
  PlaceUnitSection(s_.GhostWork, s_.MorphSection, s_.PlacePoint, s_.GhostScale, 0.0);
  s_.FlapSectionCopy = s_.MorphSection;
  if (dc) {
    ShowLine(*dc, s_.MorphSection, kGhostPlacedColour, PenSolid, 0, 0);
    dc->Flush();
  }
  s_.FlapSection = s_.MorphSection;
  // The chord is measured along x from the nose point to the trailing edge, so it needs the placed
  // section, not the unit one.
  s_.FlapChord = s_.TePoint.x - s_.FlapSection[static_cast<size_t>(s_.LeIndex)].x;
  // Lets OnAccept take this track flap as it stands, without new blend points.
  s_.ShowSetting = 1;
}

// Makes a ghost section the basis of the current break. The basis flags change only after the file
// has been read, so a cancelled prompt or a faulty file leaves the former basis in use.
void CFlapWnd::OnUseGhost() {
  if (s_.BreakCount == 0) return;
  // The morph section is kept in MorphUnit because both bases share MorphSection; OnUseMorph
  // copies it back.
  if (s_.UseMorph) s_.MorphUnit = s_.MorphSection;
  if (!s_.GhostLoaded) {
    const FlapBreak& b = s_.Breaks[static_cast<size_t>(s_.CurBreak)];
    const FlapBreak* previous = s_.CurBreak > 0 ? &s_.Breaks[static_cast<size_t>(s_.CurBreak - 1)] : nullptr;
    if (b.Accepted)
      s_.SdPath = b.SdName;
    else if (previous && previous->Accepted)
      s_.SdPath = previous->SdName;
    else
      s_.SdPath = "new____0";
    if (!GetFnam(&s_.SdPath, "Ghost SD file name")) return;
    // A bare name is looked up in the current section directory; a name with a path is used as
    // typed.
    if (!HasPath(s_.SdPath)) PrependDir(s_.SdPath, ctx_.dirs.current.sd);
    if (ReadSd(s_.SdPath, s_.GhostSection, nullptr, nullptr, nullptr, FlapSecPts) == 0) {
      ShowMessage("Section file missing or faulty: " + fs::ShownName(s_.SdPath));
      return;
    }
  }
  s_.UseGhost = 1;
  s_.ShowSetting = 0;
  s_.GhostLoaded = 1;
  s_.UseMorph = 0;
  s_.GhostScale = s_.Breaks[static_cast<size_t>(s_.CurBreak)].WingChord;
  s_.PlacePoint = s_.TePoint;
  s_.GhostWork = s_.GhostSection;
  s_.GhostTurn = 0.0;
  const std::vector<Point2>& g = s_.GhostSection;
  if (g.size() > static_cast<size_t>(s_.LeIndex)) {
    const Point2 te = MidPt(g.front(), g.back());
    const Point2 le = g[static_cast<size_t>(s_.LeIndex)];
    // Positive when the trailing edge lies below the nose: with the nose at (0, 0.1) and the
    // trailing edge at (1, 0) this is atan(-0.1 / -1), about 0.0997 radians.
    s_.GhostChordAngle = std::atan((te.y - le.y) / (le.x - te.x));
  }
  s_.GhostThick = GhostThickOf(s_);
  s_.BasisColor = 11;
  RedrawFlap();
}

void CFlapWnd::OnUseMorph() {
  if (s_.BreakCount == 0) return;
  if (s_.UseGhost) {
    // The ghost as placed, turned back and brought to unit chord, so that
    // Use Ghost finds it where the user left it.
    std::vector<Point2> placed = s_.MorphSection;
    if (!placed.empty()) {
      const Point2 m = MidPt(placed.front(), placed.back());
      // The turn is undone about the trailing edge midpoint first, since the scaling below
      // measures from that same point.
      RotatePts(placed, placed, m, -s_.GhostTurn);
      const double c = s_.Breaks[static_cast<size_t>(s_.CurBreak)].WingChord;
      // With the midpoint at x 100 and a chord of 50, a point at x 75 becomes 1 - 25 / 50 = 0.5,
      // and the trailing edge becomes 1.
      for (Point2& p : placed) p = {1.0 - (m.x - p.x) / c, (p.y - m.y) / c};
      s_.GhostWork = placed;
    }
    s_.MorphSection = s_.MorphUnit;
  }
  s_.UseMorph = 1;
  s_.UseGhost = 0;
  s_.BasisColor = 6;
  RedrawFlap();
}

// Either blends at once at the ghost's present blend points or starts pick mode for marking new
// ones. The first way sets BlendDone, which OnAccept tests.
void CFlapWnd::OnMarkBlend() {
  if (s_.BreakCount == 0 || (!s_.UseMorph && !s_.UseGhost)) return;
  if (s_.UseGhost && AskYesNo("Use existing blend points?")) {
    // Here the fractions are of the flap chord: with the trailing edge at x 100, a blend point at
    // 85 and a flap chord of 20, the value is 1 - 15 / 20 = 0.25.
    s_.UpperBlendXC = 1.0 - (s_.PlacePoint.x - s_.UpperBlend.x) / s_.FlapChord;
    s_.LowerBlendXC = 1.0 - (s_.PlacePoint.x - s_.LowerBlend.x) / s_.FlapChord;
    s_.UpperBlendSet = s_.LowerBlendSet = 1;
    m_.BlendPickMode = m_.BlendEndPick = 0;
    const int blended = BlendIntoFlapSection();
    Delay(kBlendPause);
    ClearView(0);
    if (IsOpenFrame()) {
      auto dc = Ui().GetDC();
      SetupDC(*dc, 1, 0);
      DrawWing(s_, *dc, ctx_.lineColor);
      DrawFlapSection(s_, *dc);
      dc->Flush();
    }
    if (blended > 0) {
      const double c = s_.Breaks[static_cast<size_t>(s_.CurBreak)].WingChord;
      // After a successful blend the same points are stored as fractions of the wing chord: with a
      // wing chord of 100, the point above becomes 1 - 15 / 100 = 0.85.
      s_.UpperBlendXC = 1.0 - (s_.TePoint.x - s_.UpperBlend.x) / c;
      s_.LowerBlendXC = 1.0 - (s_.TePoint.x - s_.LowerBlend.x) / c;
      m_.BlendDone = 1;
    }
    return;
  }
  // Both marks are cleared so that points from an earlier blend do not count as picked.
  s_.UpperBlendSet = s_.LowerBlendSet = 0;
  m_.BlendPickMode = 1;
  s_.Drawn = 1;
  PressModeButton(FlapCmd::MarkBlend, true);
}

void CFlapWnd::DrawShownBreak() {
  ClearView(0);
  if (!IsOpenFrame()) return;
  auto dc = Ui().GetDC();
  SetupDC(*dc, 1, 0);
  DrawWing(s_, *dc, ctx_.lineColor);
  DrawFlapSection(s_, *dc);
  dc->Flush();
}

void CFlapWnd::ClearFlapSection() {
  // The points are zeroed but the size is kept, so code that indexes the section by LeIndex or
  // LastIndex stays in range.
  std::fill(s_.FlapSection.begin(), s_.FlapSection.end(), Point2{});
  s_.Drawn = 1;
  RedrawFlap();
}

// Checks the section, files the break through AcceptBreak, then redraws it and, after the inboard
// end, offers to go on to the outboard one. Nothing is accepted while a master or slave setting is
// being edited.
void CFlapWnd::OnAccept() {
  if (s_.BreakCount == 0 || m_.EditingMaster || m_.EditingSlave) return;
  // A track flap is accepted once blended or shown; a cleared section (after
  // "Define outboard break?" was answered No) is no flap to file.
  const FlapBreak& current = s_.Breaks[static_cast<size_t>(s_.CurBreak)];
  if (!FlapSectionBuilt(s_) ||
      (current.FlapType == FlapTypeTrack && !m_.BlendDone && !m_.FlapShown && !s_.ShowSetting)) {
    ShowMessage("No flap section to accept: edit the break first");
    return;
  }
  // A track flap's section that could not be built is refused here, where
  // the user can still change it: the break stays unaccepted.
  if (current.FlapType == FlapTypeTrack) {
    const std::string fault = TrackBreakFault(s_);
    if (!fault.empty()) {
      ShowMessage(fault);
      return;
    }
  }
  const FlapPrompts prompts = PlatformFlapPrompts();
  // Declined at the overwrite question: the break stays as it was.
  if (AcceptBreak(s_, ctx_.data.wing, ctx_.dirs, prompts) < 0) return;
  // A fresh blend ends the marking mode here; a break accepted without one only has its trailing
  // edge gap measured and its picture redrawn.
  if (m_.BlendDone) {
    DrawShownBreak();
    m_.BlendDone = 0;
    PressModeButton(FlapCmd::MarkBlend, false);
    ResetModes();
    if (s_.CurBreak == 0 && !s_.Breaks[1].Accepted) {
      Delay(kAskPause);
      if (YesNo("Define outboard break?", "Continue"))
        StartOutboardBreak();
      else
        ClearFlapSection();
    }
  } else {
    // The first point ends the upper surface and the last one the lower, so heights of 1.25 and
    // 1.0 give a gap of 0.25.
    s_.FlapTeGap = s_.FlapSection[0].y - s_.FlapSection[static_cast<size_t>(s_.LastIndex)].y;
    s_.Drawn = 0;
    RedrawFlap();
  }
  // Hinged flaps get their question here; their outboard flap is built straight from the copied
  // hinge, with no blending step.
  if (s_.Breaks[static_cast<size_t>(s_.CurBreak)].FlapType != FlapTypeTrack && s_.CurBreak == 0) {
    Delay(kBlendPause);
    ResetModes();
    if (YesNo("Define outboard break?", "Continue?")) {
      CopyBreakTo(s_, 1, 0, ctx_.data.wing, ctx_.dirs, PlatformFlapPrompts());
      ClearView(0);
      if (!CutBreakSection()) return;
      FitFlapView(s_);
      std::unique_ptr<DeviceContext> dc;
      if (IsOpenFrame()) {
        dc = Ui().GetDC();
        SetupDC(*dc, 1, 0);
        DrawWing(s_, *dc, ctx_.lineColor);
      }
      if (BuildFlap(false) && dc) {
        DrawHingeCross(s_, *dc);
        DrawFlapSection(s_, *dc);
      }
      // Flushed even when the flap could not be built, so that the wing section still appears.
      if (dc) dc->Flush();
      s_.Drawn = 1;
    } else {
      ClearFlapSection();
    }
  }
}

// Prepares the outboard end of a track flap as a copy of the inboard one, ready for new blend
// points.
void CFlapWnd::StartOutboardBreak() {
  CopyBreakTo(s_, 1, 0, ctx_.data.wing, ctx_.dirs, PlatformFlapPrompts());
  // The copy still has to be accepted by the user, whatever the inboard break's state.
  s_.Breaks[1].Accepted = 0;
  s_.Drawn = 1;
  // Set before the section is cut, so that the cut is made at the outboard station.
  s_.CurBreak = 1;
  m_.FlapShown = 0;
  if (!CutBreakSection()) return;
  ClearView(0);
  FitFlapView(s_);
  const FlapBreak& b = s_.Breaks[1];
  // The flap chord runs from the hinge to the trailing edge: HingeXC 0.75 on a wing chord of 80
  // gives 20.
  s_.FlapChord = (1.0 - b.HingeXC) * b.WingChord;
  s_.TePoint = MidPt(s_.BreakSection.front(), s_.BreakSection.back());
  s_.PlacePoint = s_.TePoint;
  s_.Breaks[1].TrailingEdge = s_.PlacePoint;
  PlaceBlendPoints(s_);
  // Without an open frame nothing is drawn, but the morph section is still built for later steps.
  if (!IsOpenFrame()) {
    BuildMorphSection(s_);
    return;
  }
  auto dc = Ui().GetDC();
  SetupDC(*dc, 1, 0);
  DrawWing(s_, *dc, ctx_.lineColor);
  DrawBlendMarks(s_, *dc);
  DrawMorphSection(s_, *dc);
  dc->Flush();
}

void CFlapWnd::OnDeleteBreak() {
  if (s_.BreakCount == 0) return;
  // The picture stays when DeleteBreak reports that nothing was deleted.
  if (DeleteBreak(s_, s_.CurBreak, PlatformFlapPrompts())) ClearView(0);
}

void CFlapWnd::OnCopyEnd() {
  // Only the end breaks, 0 and 1, can be copied to each other; 1 - LastBreak below gives the
  // opposite end.
  if (s_.BreakCount < 2 || s_.LastBreak > 1) return;
  if (!s_.Breaks[static_cast<size_t>(s_.LastBreak)].Accepted) {
    ShowMessage("Accept current break before copying");
    return;
  }
  CopyBreakTo(s_, 1 - s_.LastBreak, s_.LastBreak, ctx_.data.wing, ctx_.dirs, PlatformFlapPrompts());
}

}  // namespace vx
