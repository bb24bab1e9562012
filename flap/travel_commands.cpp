// The flap designer's Travel menu: the master (inboard) and slave
// (outboard) tracks edited and shown, the settings added, replaced and
// deleted, roller mode at a viewed buttline with its rollers, and the
// travel opened from and saved to its .FT file; the FLAPTRAV dialog that
// starts a travel; and the question asked before an unsaved travel is
// dropped.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "display/draw.h"
#include "display/pickers.h"
#include "display/view.h"
#include "flap/flap_breaks.h"
#include "flap/flap_picture.h"
#include "flap/flap_window.h"
#include "flap/travel_kinematics.h"
#include "flap/travel_picture.h"
#include "flap/travel_rollers.h"
#include "formats/break_sections.h"
#include "formats/text_lines.h"
#include "formats/wi_file.h"
#include "model/filenames.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/prompts.h"
#include "platform/strformat.h"

namespace vx {
namespace {

// The name of a travel: at most 253 characters.
constexpr std::size_t kTravelNameLength = 253;

constexpr int kRollerColour = 12;
constexpr const char* kFtOpenFilter = "Flap travel files (*.ft)|*.ft|All files (*.*)|*.*||";
constexpr const char* kFtSaveFilter = "Flap travel files (*.ft)|*.ft||";

// Controls of FLAPTRAV.
namespace TravCtl {
enum : int { Name = 101, InboardBL = 105, OutboardBL = 106, InboardSetback = 107, OutboardSetback = 109 };
}

// What FLAPTRAV edits.
struct TravValues {
  std::string name;
  std::array<double, 2> bls{};
  std::array<double, 2> setbacks{};
};

class CFlapTravDlg : public Dialog {
 public:
  CFlapTravDlg(Window* owner, TravValues& values, int precision, bool& cancelled)
      : Dialog("FLAPTRAV", owner), v_(values), precision_(precision), cancelled_(cancelled) {
    cancelled_ = true;
  }
  bool OnInitDialog() override {
    const int p = precision_;
    SetItemText(TravCtl::Name, v_.name);
    SetItemText(TravCtl::InboardBL, StrFormat("%.*f", p, v_.bls[0]));
    SetItemText(TravCtl::OutboardBL, StrFormat("%.*f", p, v_.bls[1]));
    SetItemText(TravCtl::InboardSetback, StrFormat("%.*f", p, v_.setbacks[0]));
    SetItemText(TravCtl::OutboardSetback, StrFormat("%.*f", p, v_.setbacks[1]));
    return true;
  }
  // An edit left empty keeps its value.
  void OnOK() override {
    if (!CheckNumberBox(*this, TravCtl::InboardBL, "Inboard track BL") ||
        !CheckNumberBox(*this, TravCtl::OutboardBL, "Outboard track BL") ||
        !CheckNumberBox(*this, TravCtl::InboardSetback, "Inboard upper lip setback") ||
        !CheckNumberBox(*this, TravCtl::OutboardSetback, "Outboard upper lip setback") ||
        !CheckTextLength(*this, TravCtl::Name, kTravelNameLength))
      return;
    const std::string name = GetItemText(TravCtl::Name);
    if (!name.empty()) v_.name = name;
    Number(TravCtl::InboardBL, v_.bls[0]);
    Number(TravCtl::OutboardBL, v_.bls[1]);
    Number(TravCtl::InboardSetback, v_.setbacks[0]);
    Number(TravCtl::OutboardSetback, v_.setbacks[1]);
    cancelled_ = false;
    EndDialog(1);
  }
  void OnCancel() override {
    cancelled_ = true;
    EndDialog(2);
  }

 private:
  void Number(int id, double& value) const {
    const std::string t = GetItemText(id);
    if (!t.empty()) value = TextToDouble(t);
  }
  TravValues& v_;
  int precision_;
  bool& cancelled_;
};

// The flap file's base name with extension FT (no directory).
std::string TravelFileName(const std::string& flapPath) {
  std::string name = FileNamePart(flapPath);
  return SetExt(name.empty() ? std::string("FLAP") : name, "FT");
}

std::string BaseNameUpper(const std::string& path) {
  const std::string name = FileNamePart(path);
  return ToUpper(name.substr(0, name.find('.')));
}

// The .FG names the flap's travel file: a command that leaves another
// travel named there has changed the flap, whose files are then unsaved.
class TravelNameWatch {
 public:
  explicit TravelNameWatch(FlapState& s) : s_(s), before_(Named(s)) {}
  ~TravelNameWatch() {
    if (Named(s_) != before_) s_.Saved = 0;
  }
  TravelNameWatch(const TravelNameWatch&) = delete;
  TravelNameWatch& operator=(const TravelNameWatch&) = delete;

 private:
  static std::string Named(const FlapState& s) { return s.TravelNamed ? BaseNameUpper(s.TravelName) : ""; }
  FlapState& s_;
  const std::string before_;
};

// Draws on the designer's client area.
template <class Draw>
void OnTravelDC(CFlapWnd& w, Draw draw) {
  if (!w.IsOpenFrame()) return;
  std::unique_ptr<DeviceContext> dc = w.Ui().GetDC();
  SetupDC(*dc, 1, 0);
  draw(*dc);
  dc->Flush();
}

// The shown track copied back into the track it shows. The rollers stay
// the track's own: they are stored into it while it is shown, and the
// copy taken when it was shown would bring back the old ones.
void CopyBack(const FlapTrack& view, FlapTrack& track) {
  if (view.Segments.empty()) return;
  std::vector<FlapRoller> rollers = std::move(track.Rollers);
  track = view;
  track.Rollers = std::move(rollers);
}

}  // namespace

void CFlapWnd::RegisterTravelCommands() {
  SetCommand(FlapCmd::EditMaster, [this] { OnEditMaster(); });
  SetCommand(FlapCmd::EditSlave, [this] { OnEditSlave(); });
  SetCommand(FlapCmd::ViewRoller, [this] { OnViewRoller(); });
  SetCommand(FlapCmd::AddSetting, [this] { OnAddSetting(); });
  SetCommand(FlapCmd::ReplaceSetting, [this] { OnReplaceSetting(); });
  SetCommand(FlapCmd::DeleteSetting, [this] { OnDeleteSetting(); });
  SetCommand(FlapCmd::SaveTravel, [this] { OnSaveTravel(); });
  SetCommand(FlapCmd::OpenFT, [this] { OnOpenFT(); });
}

bool CFlapWnd::LeaveTravel() {
  if (!s_.TravelDefined || s_.TravelSaved) return true;
  return AskOkCancel("Leave flap kinematics without saving?");
}

void CFlapWnd::TickTravelItems() {
  if (!IsOpenFrame()) return;
  // Roller mode is a mode of its own, even at a track's buttline.
  const bool master = m_.EditingMaster && !m_.RollerMode, slave = m_.EditingSlave && !m_.RollerMode;
  Ui().CheckMenuItem(FlapCmd::EditMaster, master);
  Ui().CheckMenuItem(FlapCmd::EditSlave, slave);
  Ui().CheckMenuItem(FlapCmd::ViewRoller, m_.RollerMode != 0);
  PressModeButton(FlapCmd::EditMaster, master);
  PressModeButton(FlapCmd::EditSlave, slave);
  PressModeButton(FlapCmd::ViewRoller, m_.RollerMode != 0);
}

bool CFlapWnd::LoadTravelWing() {
  if (s_.FlapName.empty()) {
    ShowMessage("Save the flap before defining its travel");
    return false;
  }
  MissingSections missing;
  return ReadWi(FlapWiPath(s_.FlapName, ctx_.dirs), travelWing_, ctx_.dirs, SectionStations(), missing) > 0;
}

TravelSetup CFlapWnd::TravelSetupNow() const {
  TravelSetup setup;
  setup.wing = &ctx_.data.wing;
  setup.flapWing = &travelWing_;
  setup.dirs = ctx_.dirs;
  setup.wingPath = ctx_.data.WingFileName;
  setup.flapPath = s_.FlapName;
  setup.bls = s_.TrackBLs;
  setup.setbacks = s_.LipSetbacks;
  return setup;
}

bool CFlapWnd::UpdateEditedTrack(FlapTrack& track, const Point2& nestedLE, double nestedIncidence) {
  if (SetNestedFlap(track, nestedLE, nestedIncidence, ctx_.records.precision)) return true;
  ShowMessage(
      "The actuator rod end does not move over the travel:\n"
      "the travel fractions are set to 0 (the last to 1)");
  return false;
}

bool CFlapWnd::DeriveSlave() {
  // The flap's wing as read for the travel; a travel made without the menu
  // (opened with the flap) has only the designer's own flap wing.
  const Wing& own = travelWing_.breaks.empty() ? s_.FlapWing : travelWing_;
  const DirSettings dirs = ctx_.dirs;
  return CopyInboardToOutboard(s_.Travel, [&own, &dirs](double bl, std::vector<Point2>& section) {
    FlapSectionAtResult flap;
    if (!FlapSectionAt(own, bl, dirs, PlatformFlapPrompts(), Point2{}, flap)) return false;
    section = flap.points;
    return true;
  }, PlatformFlapPrompts());
}

void CFlapWnd::DrawShownTrack() {
  if (s_.ViewTrack.Segments.empty()) return;
  RedrawFlap();
  // A hinged flap's redraw shows its hinge, not the travel: the travel
  // picture goes over it here.
  if (s_.BreakCount < 1 || s_.Breaks[static_cast<size_t>(s_.CurBreak)].FlapType == FlapTypeTrack) return;
  OnTravelDC(*this, [&](DeviceContext& dc) { DrawTravelPicture(dc); });
}

bool CFlapWnd::ShowTrack(int t) {
  FlapTrack& k = s_.Travel[static_cast<size_t>(t)];
  if (k.Segments.empty()) return false;
  TrackSectionResult wing;
  FlapSectionAtResult flap;
  if (!TrackSection(ctx_.data.wing, k.TrackBL, ctx_.dirs, PlatformFlapPrompts(), wing)) return false;
  if (!FlapSectionAt(travelWing_, k.TrackBL, ctx_.dirs, PlatformFlapPrompts(), Point2{}, flap)) return false;
  // The nested flap is the designed flap: its nose and incidence in the
  // chord plane as the flap section there has them (as the default travel
  // places it).
  const Point2 le = flap.nose;
  const double incidence = flap.incidence;
  k.FlapChord = flap.trailingEdge.x - flap.nose.x;
  UpdateEditedTrack(k, le, incidence);
  s_.MorphSection = flap.points;
  trackMain_ = wing.points;
  trackMain_.resize(static_cast<size_t>(TrimToLips(trackMain_, k.UpperLip.x, k.LowerLip.x)));

  FitTravelView(s_, k, wing.points);
  s_.ViewTrack = k;
  // The picture is the travel's: the flap stands at the nested setting of
  // the shown track, with its actuator; the keys + and - move it along the
  // track from there.
  s_.ShowSetting = 1;
  s_.TravelShown = 1;
  s_.ShowActuator = 1;
  StartTravelAnimation();
  DrawShownTrack();

  s_.WorkRollers = RollersAtBL(s_.Travel[0], k.TrackBL, s_.BLTolerance);
  s_.WorkRollersHeld = 1;
  s_.WorkRollersBL = k.TrackBL;
  s_.RollersChanged = 0;
  if (IsOpenFrame()) {
    const int d = ctx_.records.precision;
    Ui().SetStatusText(1, StrFormat("BL %.*f", d, k.TrackBL));
    Ui().SetStatusText(3, "Act 0.00");
    Ui().SetStatusText(4, StrFormat("Ang %.2f", incidence));
  }
  return true;
}

void CFlapWnd::OnEditMaster() {
  const TravelNameWatch watch(s_);
  m_.RollerMode = 0;
  if (s_.TravelDefined) {
    if (m_.EditingSlave) CopyBack(s_.ViewTrack, s_.Travel[1]);
    m_.EditingMaster = 1;
    m_.EditingSlave = 0;
    s_.TravelNamed = 1;
    FlapTrack& m = s_.Travel[0];
    m.ActuatorLength = std::hypot(m.RodEnd.x - m.ActuatorPivot.x, m.RodEnd.y - m.ActuatorPivot.y);
  } else {
    if (ctx_.data.wing.breaks.empty()) {
      AskOkCancel("No wing data");
      return;
    }
    if (s_.BreakCount < 2 || s_.Breaks.size() < 2) return;
    TravValues v;
    v.name = TravelFileName(s_.FlapName);
    // A break's BL is its span station (the WL of a vertical wing).
    for (size_t t = 0; t < 2; ++t) v.bls[t] = s_.Breaks[t].BL;
    v.setbacks = {0.0, 0.0};
    bool cancelled = true;
    CFlapTravDlg dlg(this, v, ctx_.records.precision, cancelled);
    dlg.DoModal();
    if (cancelled) {
      s_.TravelDefined = s_.TravelSaved = 0;
      s_.TravelNamed = 0;
      m_.EditingMaster = m_.EditingSlave = 0;
      TickTravelItems();
      return;
    }
    s_.TravelName = v.name;
    s_.TravelNamed = v.name.empty() ? 0 : 1;
    s_.TrackBLs = v.bls;
    s_.LipSetbacks = v.setbacks;
    if (!LoadTravelWing()) return;
    if (!InitTravel(TravelSetupNow(), s_.Travel, PlatformFlapPrompts())) return;
    m_.EditingMaster = 1;
    m_.EditingSlave = 0;
    s_.TravelDefined = 1;
    s_.TravelSaved = 0;
    s_.TravelWorkReady = 1;
  }
  TickTravelItems();
  if (!LoadTravelWing()) return;
  s_.UseMorph = s_.UseGhost = 0;
  ShowTrack(0);
}

void CFlapWnd::OnEditSlave() {
  const TravelNameWatch watch(s_);
  m_.RollerMode = 0;
  if (!s_.TravelDefined) {
    m_.EditingMaster = m_.EditingSlave = 0;
    TickTravelItems();
    ShowMessage("Define inboard travel first");
    return;
  }
  if (m_.EditingMaster) CopyBack(s_.ViewTrack, s_.Travel[0]);
  m_.EditingMaster = 0;
  m_.EditingSlave = 1;
  s_.TravelNamed = s_.TravelName.empty() ? 0 : 1;
  TickTravelItems();
  if (!LoadTravelWing()) return;
  s_.UseMorph = s_.UseGhost = 0;
  ShowTrack(1);
}

// The track the setting commands work on: the slave while it is edited,
// else the master.
FlapTrack& CFlapWnd::EditedTrack() { return s_.Travel[m_.EditingSlave ? 1 : 0]; }

void CFlapWnd::TrackEdited() {
  DeriveSlave();
  // The master's rollers follow its settings: each is laid again from its
  // nested centre on the travel at its buttline, so that its steps match
  // the segments (a roller of other steps could not be read back).
  for (FlapRoller& r : s_.Travel[0].Rollers) {
    FlapTrack view;
    if (r.Steps.empty() || !ViewTrackAt(TravelSetupNow(), PlatformFlapPrompts(), s_.Travel, r.RollerBL, view)) continue;
    r = MakeRollerSteps(view, r.Steps.front().Center, r.Radius);
  }
  TravelEdited(s_);
  s_.ViewTrack = EditedTrack();
  DrawShownTrack();
}

void CFlapWnd::OnAddSetting() {
  if (!s_.TravelDefined) return;
  if (m_.RollerMode) {
    if (s_.WorkRollers.size() >= static_cast<size_t>(MaxRollersAtBL - 1)) {
      ShowMessage("Too many rollers at this BL");
      return;
    }
    double xy[2] = {s_.RollerCentre.x, s_.RollerCentre.y};
    if (!GetCoor2(xy)) return;
    s_.RollerCentre = {xy[0], xy[1]};
    s_.WorkRollers.push_back(MakeRollerSteps(s_.ViewTrack, s_.RollerCentre, s_.RollerRadius));
    s_.RollersChanged = 1;
    OnTravelDC(*this, [&](DeviceContext& dc) {
      DrawRollerPath(dc, s_.ViewTrack, s_.RollerCentre, s_.RollerRadius, kRollerColour);
    });
    return;
  }
  if (!AddSetting(s_.Travel[0], m_.EditingSlave != 0, s_.FlapLE, s_.FlapIncidence, PlatformFlapPrompts())) return;
  TrackEdited();
}

void CFlapWnd::OnReplaceSetting() {
  if (!s_.TravelDefined) return;
  if (m_.RollerMode) {
    if (s_.WorkRollers.empty()) {
      ShowMessage("No roller path defined");
      return;
    }
    const int i = NearestRoller(s_.ViewBL, s_.BLTolerance, s_.RollerCentre, s_.WorkRollers);
    if (i < 0) return;
    double xy[2] = {s_.RollerCentre.x, s_.RollerCentre.y};
    if (!GetCoor2(xy)) return;
    s_.RollerCentre = {xy[0], xy[1]};
    s_.WorkRollers[static_cast<size_t>(i)] = MakeRollerSteps(s_.ViewTrack, s_.RollerCentre, s_.RollerRadius);
    s_.RollersChanged = 1;
    DrawShownTrack();
    return;
  }
  FlapTrack& track = EditedTrack();
  const int setting = NearestSetting(track, s_.FlapLE);
  if (setting == 0) {
    ShowMessage("Nested setting cannot be changed");
    return;
  }
  if (m_.EditingSlave && setting != track.SegmentCount()) {
    ShowMessage("Only the full-flap setting can be replaced\non the outboard end");
    return;
  }
  double xy[2] = {s_.FlapLE.x, s_.FlapLE.y};
  if (!GetCoor2(xy)) return;
  s_.FlapLE = {xy[0], xy[1]};
  if (!ReplaceSetting(track, setting, s_.FlapLE, s_.FlapIncidence)) return;
  // The slave follows the master: a replaced slave setting is derived
  // again from the master by the derivation that follows every edit.
  TrackEdited();
}

void CFlapWnd::OnDeleteSetting() {
  if (!s_.TravelDefined) return;
  if (m_.RollerMode) {
    if (s_.WorkRollers.empty()) return;
    const int i = NearestRoller(s_.ViewBL, s_.BLTolerance, s_.RollerCentre, s_.WorkRollers);
    if (i < 0) return;
    s_.WorkRollers.erase(s_.WorkRollers.begin() + i);
    s_.RollersChanged = 1;
    DrawShownTrack();
    return;
  }
  FlapTrack& track = EditedTrack();
  if (track.SegmentCount() <= 1) {
    ShowMessage("You cannot delete the last remaining travel segment");
    return;
  }
  const int setting = NearestSetting(track, s_.FlapLE);
  if (setting == 0) {
    ShowMessage("Nested setting cannot be deleted");
    return;
  }
  if (!DeleteSetting(track, m_.EditingSlave != 0, setting, PlatformFlapPrompts())) return;
  TrackEdited();
}

void CFlapWnd::LeaveRollerMode() {
  m_.RollerMode = 0;
  TickTravelItems();
  if (s_.RollersChanged &&
      AskOkCancel("You have changed roller geometry at this BL.\nDo you want to save the new version?"))
    OnSaveTravel();
  s_.RollersChanged = 0;
  FreeRollers(s_);
}

void CFlapWnd::OnViewRoller() {
  if (m_.RollerMode) {
    LeaveRollerMode();
    return;
  }
  if (!s_.TravelDefined) {
    ShowMessage("Define inboard travel first");
    return;
  }
  if (!viewBLSet_) {
    s_.ViewBL = s_.Travel[m_.EditingSlave ? 1 : 0].TrackBL;
    viewBLSet_ = 1;
  }
  std::vector<double> stations;
  for (const FlapRoller& r : s_.Travel[0].Rollers) stations.push_back(r.RollerBL);
  stations.push_back(s_.ViewBL);
  double bl = s_.ViewBL;
  if (PickStation(stations, s_.BLTolerance, &bl, this) < 0) {
    TickTravelItems();
    return;
  }
  if (!LoadTravelWing()) return;
  if (s_.ViewTrack.Segments.empty() || bl != s_.ViewTrack.TrackBL) {
    FlapTrack view;
    FlapSectionAtResult flap;
    TrackSectionResult wing;
    if (!ViewTrackAt(TravelSetupNow(), PlatformFlapPrompts(), s_.Travel, bl, view) ||
        !FlapSectionAt(travelWing_, bl, ctx_.dirs, PlatformFlapPrompts(), Point2{}, flap) ||
        !TrackSection(ctx_.data.wing, bl, ctx_.dirs, PlatformFlapPrompts(), wing))
      return;
    s_.ViewTrack = std::move(view);
    s_.MorphSection = flap.points;
    trackMain_ = wing.points;
    trackMain_.resize(
        static_cast<size_t>(TrimToLips(trackMain_, s_.ViewTrack.UpperLip.x, s_.ViewTrack.LowerLip.x)));
    // The flap stands at the nested setting of the viewed buttline, which
    // has no actuator of its own; the picture shows the travel there.
    s_.ShowSetting = 1;
    s_.TravelShown = 1;
    s_.ShowActuator = 0;
    StartTravelAnimation();
    m_.EditingMaster = m_.EditingSlave = 0;
    DrawShownTrack();
  }
  s_.ViewBL = bl;
  m_.RollerMode = 1;
  TickTravelItems();
  s_.WorkRollers = RollersAtBL(s_.Travel[0], s_.ViewBL, s_.BLTolerance);
  s_.WorkRollersHeld = 1;
  s_.WorkRollersBL = s_.ViewBL;
  OnTravelDC(*this, [&](DeviceContext& dc) {
    for (const FlapRoller& r : s_.WorkRollers)
      if (!r.Steps.empty()) DrawRollerPath(dc, s_.ViewTrack, r.Steps.front().Center, r.Radius, kRollerColour);
  });
  if (!s_.WorkRollers.empty() && !s_.WorkRollers.front().Steps.empty())
    s_.RollerCentre = s_.WorkRollers.front().Steps.front().Center;
  s_.RollersChanged = 0;
  if (IsOpenFrame()) {
    const bool atTrack = std::fabs(s_.ViewBL - s_.Travel[0].TrackBL) <= s_.BLTolerance ||
                         std::fabs(s_.ViewBL - s_.Travel[1].TrackBL) <= s_.BLTolerance;
    Ui().SetStatusText(1, StrFormat("BL %.*f", ctx_.records.precision, s_.ViewBL));
    Ui().SetStatusText(3, atTrack ? "Act 0.0" : "");
    const double nested = s_.ViewTrack.Segments.empty() ? 0.0 : s_.ViewTrack.Segments.front().StartIncidence;
    Ui().SetStatusText(4, StrFormat("Ang %.*f", 2, nested));
  }
}

FtHeader CFlapWnd::TravelHeader() const {
  FtHeader header;
  header.wingPath = ctx_.data.WingFileName;
  header.flapPath = s_.FlapName;
  header.decimals = ctx_.records.precision;
  header.date = TodayDate();
  return header;
}

bool CFlapWnd::OnSaveTravel() {
  if (!s_.TravelDefined) return false;
  const TravelNameWatch watch(s_);
  if (!s_.TravelName.empty() && s_.TravelName.front() == '.') {
    s_.TravelName.clear();
    s_.TravelNamed = 0;
  }
  if (!s_.TravelNamed) {
    s_.TravelName = TravelFileName(s_.FlapName);
    PrependDir(s_.TravelName, ctx_.dirs.current.wi);
  }
  FileDialogRequest req;
  req.open = false;
  req.filter = kFtSaveFilter;
  req.defExt = "FT";
  req.startName = s_.TravelName;
  std::vector<std::string> chosen;
  if (!CurrentBackend().RunFileDialog(req, chosen) || chosen.empty()) return false;
  // The working rollers go back to the buttline they were taken from (not
  // ViewBL, which a track shown since may no longer match), and only while
  // they are held: freed ones would delete the rollers stored there.
  if ((!s_.TravelSaved || s_.RollersChanged) && s_.WorkRollersHeld) {
    StoreRollers(s_.WorkRollers, s_.WorkRollersBL, s_.BLTolerance, s_.Travel[0]);
    TravelEdited(s_);
  }
  if (!SaveFT(chosen.front(), s_.Travel, TravelHeader())) return false;
  s_.TravelName = chosen.front();
  s_.TravelNamed = 1;
  s_.TravelSaved = 1;
  s_.RollersChanged = 0;
  return true;
}

void CFlapWnd::OnOpenFT() {
  const TravelNameWatch watch(s_);
  FileDialogRequest req;
  req.open = true;
  req.filter = kFtOpenFilter;
  req.defExt = "FT";
  std::string proposed = SetExt(s_.FlapName.empty() ? std::string("*") : s_.FlapName, "FT");
  if (!HasPath(proposed)) PrependDir(proposed, ctx_.outputDir());
  req.startName = proposed;
  std::vector<std::string> chosen;
  if (!CurrentBackend().RunFileDialog(req, chosen) || chosen.empty()) return;
  const std::string path = chosen.front();
  s_.TravelName = path;
  fs::File f = fs::Open(path, "r");
  if (!f) {
    ShowMessage(StrFormat("%s not found.", fs::ShownName(path).c_str()));
    return;
  }
  // The file is read into a record of its own: a file that cannot be read
  // leaves the open travel (and whether it was saved) as it was; the partial
  // record only goes to err.ft.
  FlapTravel read;
  const std::array<double, 2> setbacks = s_.LipSetbacks;
  const int ok = ReadFT(f.get(), path, read, s_);
  f.reset();
  if (ok != 2) {
    s_.LipSetbacks = setbacks;
    ShowMessage("Error reading .FT file\nWriting ERR.FT");
    SaveFT("err.ft", read, TravelHeader());
    return;
  }
  if (ToUpper(read[0].WingName) != BaseNameUpper(ctx_.data.WingFileName))
    ShowMessage("Filed travel may not match the current wing");
  if (ToUpper(read[0].FlapName) != BaseNameUpper(s_.FlapName))
    ShowMessage("Filed travel may not match the current flap");
  // The file's travel on the current wing: its main element and lips.
  if (!LoadTravelWing()) {
    s_.LipSetbacks = setbacks;
    return;
  }
  for (FlapTrack& k : read) {
    double upper = 0.0, lower = 0.0;
    TrackSectionResult section;
    if (!FlapLipsAt(travelWing_, k.TrackBL, ctx_.dirs, PlatformFlapPrompts(), upper, lower) ||
        !TrackSection(ctx_.data.wing, k.TrackBL, ctx_.dirs, PlatformFlapPrompts(), section)) {
      ShowMessage("Error getting flap lips");
      s_.LipSetbacks = setbacks;
      return;
    }
    k.MainLE = section.le;
    k.WingIncidence = section.incidence;
    k.MainChord = section.chord;
    SetTrackLips(k, section, upper, lower);
    k.DeriveRelative();
  }
  s_.Travel = std::move(read);
  s_.TravelDefined = 1;
  s_.TravelWorkReady = 1;
  s_.TrackBLs = {s_.Travel[0].TrackBL, s_.Travel[1].TrackBL};
  s_.TravelSaved = 1;
  s_.ViewTrack = FlapTrack{};
  FreeRollers(s_);
  m_.EditingMaster = m_.EditingSlave = m_.RollerMode = 0;
  TickTravelItems();
}

}  // namespace vx
