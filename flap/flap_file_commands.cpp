// The flap designer's File commands (New flap, Open .FG file, Save, Save
// as, Save Morph, Delete this flap, Done), Define flap > Edit parameters,
// and the flap-building step behind them: a new or opened flap shows its
// inboard break.
#include <algorithm>

#include "display/draw.h"
#include "display/view.h"
#include "flap/fg_file.h"
#include "flap/flap_breaks.h"
#include "flap/flap_picture.h"
#include "flap/flap_section.h"
#include "flap/flap_window.h"
#include "flap/sections_at.h"
#include "formats/break_sections.h"
#include "formats/sd_file.h"
#include "formats/wi_file.h"
#include "geometry/seclist.h"
#include "model/filenames.h"
#include "platform/backend.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/strformat.h"

namespace vx {
namespace {

constexpr const char* kFgFilter = "Flap geometry files (*.fg)|*.fg||All files (*.*)|*.*||";
constexpr const char* kFlapSaveFilter = "Flap files (*.fg)|*.fg|All files (*.*)|*.*||";
constexpr const char* kSdFilter = "Section data files (*.sd)|*.sd|All files (*.*)|*.*||";
constexpr const char* kDefineEnds = "Define both inboard and outboard\nbreaks before saving";
constexpr const char* kAcceptEnds = "Accept both inboard and outboard\nbreaks before saving";

// The BL tolerance of the travel by the length units.
double BLToleranceOf(UnitSystem units) {
  switch (units) {
    case UnitSystem::English: return 0.01;
    case UnitSystem::Metric: return 0.00025;
    case UnitSystem::Millimetric: return 0.25;
  }
  return 0.01;
}

ModuleState<NewFlapValues> g_newFlapValues;
}  // namespace

NewFlapValues& CFlapWnd::newFlapValues() {
  return *g_newFlapValues;
}

void CFlapWnd::SetBLTolerance() { s_.BLTolerance = BLToleranceOf(ctx_.records.units); }

int CFlapWnd::CutBreakSection() {
  FlapBreak& b = s_.Breaks[static_cast<size_t>(s_.CurBreak)];
  SectionAt cut;
  if (WingSectionAt(ctx_.data.wing, b.BL, ctx_.dirs, PlatformFlapPrompts(), cut) != FlapSecPts) return 0;
  s_.BreakSection3 = cut.points3;
  s_.BreakSection = cut.points;
  s_.Rib = cut.rib;
  s_.TePoint = cut.te;
  b.WingChord = cut.chord;
  return 1;
}

int CFlapWnd::BuildFlap(bool draw) {
  FlapBreak& b = s_.Breaks[static_cast<size_t>(s_.CurBreak)];
  if (b.FlapType != FlapTypeTrack) {
    const double tolerance = ctx_.records.c(ConstSlot::Tolerance);
    const FlapPrompts prompts = PlatformFlapPrompts();
    int built = 0;
    switch (b.FlapType) {
      case FlapUpperHinge:
      case FlapLowerHinge: built = BuildSurfaceHingeFlap(s_, b.FlapType, tolerance, prompts); break;
      case FlapOffcenterHinge: built = BuildInternalHingeFlap(s_, tolerance, prompts); break;
      case FlapCenterlineHinge: built = BuildCenterlineHingeFlap(s_, tolerance, prompts); break;
      default: break;
    }
    if (built == 1) m_.FlapShown = 1;
    return built == 1 ? 1 : 0;
  }
  s_.FlapChord = (1.0 - b.HingeXC) * b.WingChord;
  s_.PlacePoint = s_.TePoint;
  s_.UseMorph = 1;
  if (draw && IsOpenFrame()) {
    auto dc = Ui().GetDC();
    SetupDC(*dc, 1, 0);
    DrawMorphSection(s_, *dc);
    DrawGhostSection(s_, *dc);
    dc->Flush();
    s_.Drawn = 1;
  }
  s_.GhostLoaded = 0;
  s_.UseGhost = 0;
  s_.BasisColor = 6;
  return 1;
}

void CFlapWnd::ShowFirstBreak() {
  s_.CurBreak = 0;
  s_.LastBreak = 0;
  // The section of break 0 was cut last or is cut now.
  FitFlapView(s_);
  std::unique_ptr<DeviceContext> dc;
  if (IsOpenFrame()) {
    ClearView(0);
    dc = Ui().GetDC();
    SetupDC(*dc, 1, 0);
    DrawWing(s_, *dc, ctx_.lineColor);
  }
  const int built = BuildFlap(false);
  if (built && s_.Breaks[0].FlapType != FlapTypeTrack && dc) {
    DrawHingeCross(s_, *dc);
    DrawFlapSection(s_, *dc);
  }
  if (dc) dc->Flush();
  s_.Drawn = 1;
}

void CFlapWnd::OnNewFlap() {
  if (!s_.Saved && !AskOkCancel("Discard current geometry without saving?")) return;
  if (!LeaveTravel()) return;
  ClearView(0);
  const Wing& wing = ctx_.data.wing;
  NewFlapValues& v = newFlapValues();
  v.name = FileNamePart(s_.FlapName);
  v.inboard = SpanCoordinate(wing.breaks.front().axis, wing.spanAxis);
  v.outboard = SpanCoordinate(wing.breaks.back().axis, wing.spanAxis);
  v.wingKnown = true;
  v.wingFirst = v.inboard, v.wingLast = v.outboard;
  bool cancelled = true;
  CMakeFlapDlg dlg(this);
  dlg.SetUp(&v, ctx_.records.precision, &cancelled);
  dlg.DoModal();
  if (cancelled) {
    FlapDone();
    return;
  }
  s_.FlapName = v.name;
  s_.Breaks.assign(2, FlapBreak{});
  for (FlapBreak& b : s_.Breaks) b.Accepted = v.type == FlapTypeTrack ? 0 : 1;
  s_.UpperBlendSet = s_.LowerBlendSet = 0;
  ResetModes();
  if (s_.TravelWorkReady) FreeTravelWork(s_);
  AllocFlapBuffers(s_);
  s_.LipRadii.assign(2, {0.0, 0.0});
  s_.BreakCount = 2;
  s_.Saved = 0;
  s_.TravelNamed = 0;
  s_.WingPts = FlapSecPts;
  // The outboard break first, so that the inboard one's section is the one
  // left in the work buffers.
  for (int k : {1, 0}) {
    s_.CurBreak = k;
    FlapBreak& b = s_.Breaks[static_cast<size_t>(k)];
    b.BL = k == 0 ? v.inboard : v.outboard;
    b.FlapType = v.type;
    if (!CutBreakSection()) {
      // The wing cannot be cut there (its own message said why): no flap.
      FreeFlapBuffers(s_);
      ClearView(0);
      return;
    }
    b.TrailingEdge = s_.TePoint;
    b.UpperArc = v.type == FlapOffcenterHinge ? v.upperArc : v.oppositeArc;
    b.LowerArc = v.lowerArc;
    b.Bulge = s_.BulgeWork = v.bulge;
    b.Offset = v.hingeDistance;
    b.Hinge.x = s_.TePoint.x - v.chordRatio * b.WingChord;
    b.HingeXC = 1.0 - v.chordRatio;
    if (v.type == FlapOffcenterHinge) b.Hinge.y = s_.TePoint.y;
    if (v.type == FlapTypeTrack) {
      b.NacaDigits = s_.Naca.digits;
      b.MorphCamber = s_.Naca.camber;
      b.Thickness = s_.Naca.thickness;
      b.Distortion = {s_.Naca.distortX, s_.Naca.distortY};
      b.CamberXC = b.NacaDigits == 4 ? s_.Naca.camberXC4 : s_.Naca.camberXC5;
      b.MorphAngle = s_.MorphTurn;
      b.GhostAngle = s_.GhostTurn;
      b.Basis = BasisMorph;
      b.GhostSd = s_.SdPath;
    }
  }
  s_.UseMorph = s_.UseGhost = s_.GhostLoaded = s_.ShowSetting = 0;
  s_.BasisColor = 6;
  m_.FlapShown = 0;
  SetBLTolerance();
  ShowFirstBreak();
}

void CFlapWnd::OnOpenFG() {
  if (s_.BuffersReady) {
    if (s_.Breaks.size() >= 2 && s_.Breaks[0].Accepted && s_.Breaks[1].Accepted && !s_.Saved &&
        !AskOkCancel("Discard current geometry without saving?"))
      return;
  }
  if (!LeaveTravel()) return;
  if (s_.BuffersReady) FreeFlapBuffers(s_);
  if (s_.TravelWorkReady) FreeTravelWork(s_);
  s_.TravelNamed = 0;

  FileDialogRequest req;
  req.open = true;
  req.filter = kFgFilter;
  req.defExt = "FG";
  if (lastFgPath_.empty()) {
    req.startDir = ctx_.outputDir();
    req.startName = "*.fg";
  } else {
    req.startName = lastFgPath_;
    const std::string name = FileNamePart(lastFgPath_);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot + 1 < name.size()) req.defExt = name.substr(dot + 1);
  }
  std::vector<std::string> chosen;
  if (!CurrentBackend().RunFileDialog(req, chosen) || chosen.empty()) return;
  const std::string path = chosen.front();
  lastFgPath_ = path;

  AllocFlapBuffers(s_);
  s_.TravelWorkReady = 1;  // the travel's holders: empty until the travel is built
  const std::vector<double> stations = SectionStations();
  MissingSections missing;
  const FgContext fg{ctx_.dirs, ctx_.data.WingFileName, stations, &missing, nullptr};
  s_.BreakCount = ReadFG(s_, path, s_.TravelName, fg);
  if (s_.BreakCount == 0) {
    FreeFlapBuffers(s_);
    if (s_.TravelWorkReady) FreeTravelWork(s_);
    return;
  }
  s_.FlapName = path;
  ResetModes();
  // The flap as opened is the flap its files hold.
  s_.Saved = 1;
  s_.CurBreak = 0;
  s_.LastBreak = 0;
  s_.UseGhost = 0;
  if (s_.Breaks[0].FlapType == FlapTypeTrack) s_.UseMorph = 1;
  s_.BasisColor = 6;
  SetBLTolerance();
  s_.LipRadii.assign(static_cast<size_t>(s_.BreakCount), {0.0, 0.0});
  // The file marks the blend points as set: they are the break's lips,
  // where its accepted contour left the wing.
  s_.UpperBlend = s_.Breaks[0].UpperLip;
  s_.LowerBlend = s_.Breaks[0].LowerLip;
  // Break 0 is shown as a new flap shows it, so that Redraw finds it built.
  if (!CutBreakSection()) {
    FreeFlapBuffers(s_);
    if (s_.TravelWorkReady) FreeTravelWork(s_);
    ClearView(0);
    return;
  }
  ShowFirstBreak();
}

void CFlapWnd::OnEditParameters() {
  if (s_.Breaks.empty() || !s_.Breaks[0].Accepted || s_.BreakCount < 1) return;
  FlapParmsValues v = FlapParmsOf(s_);
  bool cancelled = true;
  CFlapParmsDlg dlg(this);
  dlg.SetUp(&v, ctx_.records.precision, &cancelled);
  // Values that would collapse or balloon the morph are refused in the
  // dialog, which stays open with everything typed so far.
  dlg.CheckAgainst(&s_);
  dlg.DoModal();
  if (cancelled) return;
  ApplyFlapParms(s_, v);
}

bool CFlapWnd::EndBreaksAccepted() const {
  return s_.BreakCount >= 2 && s_.Breaks.size() >= 2 && s_.Breaks[0].Accepted && s_.Breaks[1].Accepted;
}

// Every break can be filed: accepted, and its section file written (a
// hinged flap's end breaks count as accepted from New flap on, but have no
// section until Accept builds it). Says what is missing when one cannot:
// a break without its section would be filed with an empty section name.
bool CFlapWnd::BreaksReadyToSave() const {
  if (!EndBreaksAccepted()) {
    ShowMessage(kDefineEnds);
    return false;
  }
  if (s_.Breaks[0].SdName.empty() || s_.Breaks[1].SdName.empty()) {
    ShowMessage(kAcceptEnds);
    return false;
  }
  const size_t count = std::min(static_cast<size_t>(s_.BreakCount), s_.Breaks.size());
  for (size_t i = 2; i < count; ++i) {
    const FlapBreak& b = s_.Breaks[i];
    if (!b.Accepted || b.SdName.empty()) {
      ShowMessage(StrFormat("Accept the break at BL %.*f before saving", ctx_.records.precision, b.BL));
      return false;
    }
  }
  return true;
}

int CFlapWnd::SaveFlapFiles(const std::string& name) {
  const int spanAxis = ctx_.data.wing.spanAxis;
  for (int i = 0; i < s_.BreakCount; ++i) {
    s_.CurBreak = i;
    if (!CutBreakSection()) continue;
    BuildFlap(false);
    SetFlapWingRecord(s_, i, s_.Rib, spanAxis);
  }
  Wing own = FlapWingInFileOrder(s_);
  const std::string wiPath = FlapWiPath(name, ctx_.dirs);
  const std::string fgPath = FgPath(name, ctx_.dirs);
  auto overwrite = [](const std::string& path) {
    return !FileExists(path) || AskOkCancel(StrFormat("%s exists. Overwrite?", fs::ShownName(path).c_str()));
  };
  // The .FG names the breaks of its .WI: the two are replaced together or
  // not at all, so that a file the user keeps, or a failure, leaves the old
  // pair as it was (one written alone would no longer open with the other).
  if (!overwrite(wiPath) || !overwrite(fgPath)) return 0;
  const std::vector<double> stations = SectionStations();
  MissingSections missing;
  const FgContext fg{ctx_.dirs, ctx_.data.WingFileName, stations, &missing, nullptr};
  fs::ReplacingFile wiOut(wiPath);
  if (!wiOut.IsOpen()) {
    ShowMessage(fs::WithCause("Can't open " + fs::ShownName(wiPath) + "\n"));
    return 0;
  }
  if (!WriteWiInto(own, wiOut, wiPath, ctx_.dirs)) return 0;
  fs::ReplacingFile fgOut(fgPath);
  if (!fgOut.IsOpen()) {
    ShowMessage(StrFormat("Failed to open %s", fs::ShownName(fgPath).c_str()));
    return 0;
  }
  const std::string text = FgText(s_, s_.TravelName, fg);
  std::fwrite(text.data(), 1, text.size(), fgOut.Get());
  if (!CommitPairWithBak(wiOut, wiPath, fgOut, fgPath)) return 0;
  s_.Saved = 1;
  return 1;
}

void CFlapWnd::SaveFlap() { SaveFlapFiles(s_.FlapName); }

void CFlapWnd::OnSave() {
  if (s_.BreakCount == 0) return;
  if (s_.FlapName.empty()) {
    AskOkCancel("No .FG file name: use File > Save as");
    return;
  }
  if (!BreaksReadyToSave()) return;
  SaveFlap();
}

void CFlapWnd::OnSaveAs() {
  if (s_.BreakCount == 0) return;
  if (!BreaksReadyToSave()) return;
  FileDialogRequest req;
  req.open = false;
  req.filter = kFlapSaveFilter;
  req.defExt = ".FG";
  req.startDir = ctx_.dirs.current.wi;
  req.startName = "*.fg";
  std::vector<std::string> chosen;
  if (!CurrentBackend().RunFileDialog(req, chosen) || chosen.empty()) return;
  s_.FlapName = chosen.front();
  if (!HasPath(s_.FlapName)) PrependDir(s_.FlapName, ctx_.dirs.current.wi);
  SaveFlap();
}

void CFlapWnd::OnSaveMorph() {
  if (s_.BreakCount == 0 || !s_.UseMorph ||
      s_.Breaks[static_cast<size_t>(s_.CurBreak)].FlapType != FlapTypeTrack)
    return;
  FileDialogRequest req;
  req.open = false;
  req.filter = kSdFilter;
  req.defExt = ".SD";
  req.startDir = ctx_.dirs.current.sd;
  req.startName = "*.sd";
  std::vector<std::string> chosen;
  if (!CurrentBackend().RunFileDialog(req, chosen) || chosen.empty()) return;
  std::string path = chosen.front();
  if (!HasPath(path)) PrependDir(path, ctx_.dirs.current.sd);
  // The unit morph of the values now set, as the picture shows it.
  BuildMorphSection(s_);
  const std::vector<Point2> unit = MorphUnitSection(s_.MorphUnit);
  if (unit.empty()) return;
  int at = 0;
  if (WriteSd(path, unit, 1.0, 0.0, MaxThickness(unit, at)) == 0)
    ShowMessage(StrFormat("Failed to save section as %s", fs::ShownName(path).c_str()));
}

void CFlapWnd::OnDeleteFlap() {
  if (s_.FlapName.empty()) return;
  const std::vector<std::string> files = FlapFiles(s_, ctx_.dirs);
  std::string text = "The following files will be deleted:\n\n";
  for (const std::string& f : files) text += fs::ShownName(f) + "\n";
  text += "\nContinue?";
  if (!AskOkCancel(text)) return;
  for (const std::string& f : files) fs::Remove(f);
  s_.Breaks.resize(2);
  s_.FlapWing.breaks.resize(2);
  if (s_.LipRadii.size() > 2) s_.LipRadii.resize(2);
  s_.BreakCount = 2;
  s_.Breaks[0].Accepted = s_.Breaks[1].Accepted = 0;
  if (s_.CurBreak > 1) s_.CurBreak = 0;
  if (s_.LastBreak > 1) s_.LastBreak = 0;
  ClearView(0);
  ResetModes();
}

void CFlapWnd::OnDone() {
  if (s_.BuffersReady && EndBreaksAccepted() && !s_.Saved &&
      !AskOkCancel("Discard current geometry without saving?"))
    return;
  if (!LeaveTravel()) return;
  FlapDone();
}

}  // namespace vx
