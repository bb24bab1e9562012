// Object > Wing mesh > Bounded region, the command: the dialog WBOUMESH (the
// panel counts, the two boundaries by keep name or file, the spacing laws,
// the match and order choices), the choices remembered between runs and
// the run through the object-command frame (mesh/wing_region.h).
#include <string>
#include <vector>

#include "geometry/count_limit.h"
#include "display/object_command.h"
#include "mesh/commands.h"
#include "mesh/wing_region.h"
#include "model/filenames.h"
#include "model/request_slots.h"
#include "platform/dialog.h"
#include "platform/file_dialogs.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/prompts.h"
#include "platform/strformat.h"
#include "wing/ribs.h"

namespace vx {
namespace {

constexpr std::size_t kKeepNameShown = 19;
// A box takes no longer name than a file name slot holds.
constexpr std::size_t kEdgeNameLength = MaxFileName;

constexpr const char* kInboardFilter = "Intersection files (*.int)|*.int|Rib files (*.rib)|*.rib|All files (*.*)|*.*||";
constexpr const char* kOutboardFilter = "Rib files (*.rib)|*.rib|Intersection files (*.int)|*.int|All files (*.*)|*.*||";

namespace WBouCtl {
enum : int {
  ChordLabel = 100, Chordwise = 101, Spanwise = 103, InboardBrowse = 105, Inboard = 106, OutboardBrowse = 108,
  Outboard = 109, ReverseSections = 110, ReversePoints = 111, Starboard = 112, SpanInboard = 114,
  SpanOutboard = 115, SpanFull = 116, SpanEqual = 117, ChordFore = 119, ChordAft = 120, ChordFull = 121,
  ChordEqual = 122, MatchInboard = 123, MatchOutboard = 124, UseStation = 125, MatchBoth = 126, Station = 151,
  InboardLabel = 104, OutboardLabel = 107,
};
}

// What the command remembers between runs.
struct WingRegionChoices {
  bool firstRun = true;
  int spanSpacing = 0;
  int chordSpacing = 0;
  bool matchInboard = false, matchOutboard = false, matchBoth = false;
  bool reverseSections = false, reversePoints = false, starboard = false;
  bool useStation = false;
  int panelsChordwise = 10;
  int panelsSpanwise = 10;
  double station = 0.0;
  std::string inboardName, outboardName;
};

// The span coordinate of the wing's last break: the station Use station
// starts from and falls back to.
double LastBreakSpan(const Wing& wing) {
  return wing.breakCount() > 0 ? SpanCoordinate(wing.breaks.back().axis, wing.spanAxis) : 0.0;
}

ModuleState<WingRegionChoices> g_choices;
WingRegionChoices& Choices() {
  return *g_choices;
}

class CWingBoundMeshDlg : public Dialog {
 public:
  explicit CWingBoundMeshDlg(Window* owner = nullptr) : Dialog("WBOUMESH", owner) {}
  void SetUp(WingRegionChoices* choices, const KeepList* keep, bool vertical, double lastSpan, int* cancelled) {
    choices_ = choices, keep_ = keep, vertical_ = vertical, lastSpan_ = lastSpan, cancelled_ = cancelled;
  }
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnControl(int id, Notify code) override;

 private:
  // The name an edge field shows: a kept file's keep name, else the file
  // name without its directory.
  std::string Shown(const std::string& stored) const {
    std::string name = stored;
    if (keep_ != nullptr) keep_->PathToKeptName(name);
    return StripDir(name);
  }
  void Browse(int field, const char* filter);
  void ShowMatchBoth(bool both);
  void ShowUseStation(bool use);
  void EnableForUseStation(bool use);

  WingRegionChoices* choices_ = nullptr;
  const KeepList* keep_ = nullptr;
  bool vertical_ = false;
  double lastSpan_ = 0.0;
  int* cancelled_ = nullptr;
  std::string shownInboard_, shownOutboard_;
};

int SpanRadio(int spacing) {
  switch (spacing) {
    case 1: return WBouCtl::SpanInboard;
    case 2: return WBouCtl::SpanOutboard;
    case 3: return WBouCtl::SpanEqual;
    default: return WBouCtl::SpanFull;
  }
}

int ChordRadio(int spacing) {
  switch (spacing) {
    case 1: return WBouCtl::ChordFore;
    case 2: return WBouCtl::ChordAft;
    case 3: return WBouCtl::ChordEqual;
    case 0: return WBouCtl::ChordFull;
    default: return 0;
  }
}

bool CWingBoundMeshDlg::OnInitDialog() {
  const WingRegionChoices& c = *choices_;
  SetItemText(WBouCtl::Chordwise, StrFormat("%d", c.panelsChordwise));
  SetItemText(WBouCtl::Spanwise, StrFormat("%d", c.panelsSpanwise));
  for (int id : {WBouCtl::Inboard, WBouCtl::Outboard}) {
    if (keep_ != nullptr && keep_->count() > 0) {
      ListReset(id);
      for (const KeptFile& k : keep_->entries()) ListAdd(id, k.keepName.substr(0, kKeepNameShown));
    }
  }
  shownInboard_ = Shown(c.inboardName);
  shownOutboard_ = Shown(c.outboardName);
  SetItemText(WBouCtl::Inboard, shownInboard_);
  SetItemText(WBouCtl::Outboard, shownOutboard_);
  SetCheck(WBouCtl::ReverseSections, c.reverseSections ? 1 : 0);
  SetCheck(WBouCtl::ReversePoints, c.reversePoints ? 1 : 0);
  SetCheck(WBouCtl::Starboard, c.starboard ? 1 : 0);
  EnableItem(WBouCtl::Starboard, vertical_);
  SetCheck(SpanRadio(c.spanSpacing), 1);
  if (const int radio = ChordRadio(c.chordSpacing)) SetCheck(radio, 1);
  SetCheck(WBouCtl::MatchInboard, c.matchInboard ? 1 : 0);
  SetCheck(WBouCtl::MatchOutboard, c.matchOutboard ? 1 : 0);
  SetCheck(WBouCtl::MatchBoth, c.matchBoth ? 1 : 0);
  SetCheck(WBouCtl::UseStation, c.useStation ? 1 : 0);
  SetItemText(WBouCtl::Station, StrFormat("%.4f", c.station));
  EnableForUseStation(c.useStation);
  if (!c.useStation) ShowMatchBoth(c.matchBoth);
  return true;
}

// Match both adjusts one end to the other's points: the two match boxes
// name the end that is adjusted, one of them always checked, and the
// chordwise count and spacing come from the matched boundary.
void CWingBoundMeshDlg::ShowMatchBoth(bool both) {
  SetItemText(WBouCtl::MatchInboard, both ? "Adjust outboard" : "Match inboard");
  SetItemText(WBouCtl::MatchOutboard, both ? "Adjust inboard" : "Match outboard");
  if (both && !GetCheck(WBouCtl::MatchInboard) && !GetCheck(WBouCtl::MatchOutboard))
    SetCheck(WBouCtl::MatchInboard, 1);
  for (int id : {WBouCtl::ChordFore, WBouCtl::ChordAft, WBouCtl::ChordFull, WBouCtl::ChordEqual}) {
    if (both) SetCheck(id, 0);
    EnableItem(id, !both);
  }
  EnableItem(WBouCtl::ChordLabel, !both);
  EnableItem(WBouCtl::Chordwise, !both);
}

// Use station meshes from the body root to the station: the edges and the
// match boxes have no part in it.
void CWingBoundMeshDlg::EnableForUseStation(bool use) {
  for (int id : {WBouCtl::InboardBrowse, WBouCtl::OutboardBrowse, WBouCtl::Inboard, WBouCtl::Outboard,
                 WBouCtl::InboardLabel, WBouCtl::OutboardLabel, WBouCtl::MatchInboard, WBouCtl::MatchOutboard,
                 WBouCtl::MatchBoth})
    EnableItem(id, !use);
  EnableItem(WBouCtl::Station, use);
}

// Checked, Use station clears the match boxes and chooses full cosine
// chordwise.
void CWingBoundMeshDlg::ShowUseStation(bool use) {
  EnableForUseStation(use);
  if (!use) return;
  const bool matched = GetCheck(WBouCtl::MatchInboard) || GetCheck(WBouCtl::MatchOutboard) ||
                       GetCheck(WBouCtl::MatchBoth);
  for (int id : {WBouCtl::MatchInboard, WBouCtl::MatchOutboard, WBouCtl::MatchBoth}) SetCheck(id, 0);
  if (matched) ShowMatchBoth(false);
  for (int id : {WBouCtl::ChordFore, WBouCtl::ChordAft, WBouCtl::ChordEqual}) SetCheck(id, 0);
  SetCheck(WBouCtl::ChordFull, 1);
}

void CWingBoundMeshDlg::Browse(int field, const char* filter) {
  std::string path;
  std::string ext = field == WBouCtl::Inboard ? "int" : "rib";
  if (GetFileName(&path, filter, &ext, 1)) SetItemText(field, path);
}

void CWingBoundMeshDlg::OnControl(int id, Notify code) {
  if (code == Notify::Click) {
    switch (id) {
      case WBouCtl::InboardBrowse: Browse(WBouCtl::Inboard, kInboardFilter); return;
      case WBouCtl::OutboardBrowse: Browse(WBouCtl::Outboard, kOutboardFilter); return;
      case WBouCtl::MatchInboard:
      case WBouCtl::MatchOutboard:
        // One boundary is matched at a time.
        if (GetCheck(id))
          SetCheck(id == WBouCtl::MatchInboard ? WBouCtl::MatchOutboard : WBouCtl::MatchInboard, 0);
        return;
      case WBouCtl::MatchBoth: ShowMatchBoth(GetCheck(id) != 0); return;
      case WBouCtl::UseStation:
        ShowUseStation(GetCheck(id) != 0);
        if (!GetCheck(id)) ShowMatchBoth(GetCheck(WBouCtl::MatchBoth) != 0);
        return;
      default: break;
    }
  }
  if (code == Notify::Change && id == WBouCtl::Station && GetItemText(id).empty()) {
    SetItemText(id, StrFormat("%.4f", lastSpan_));
    return;
  }
  Dialog::OnControl(id, code);
}

void CWingBoundMeshDlg::OnOK() {
  // An edge name longer than its box takes is refused whole, never cut to
  // another file's name.
  if (!CheckTextLength(*this, WBouCtl::Inboard, kEdgeNameLength) ||
      !CheckTextLength(*this, WBouCtl::Outboard, kEdgeNameLength) || !CheckNumberBox(*this, WBouCtl::Station))
    return;
  if (CountRefused(GetItemText(WBouCtl::Chordwise), "Panels chordwise", 1, MaxBoxCount) ||
      CountRefused(GetItemText(WBouCtl::Spanwise), "Panels spanwise", 1, MaxBoxCount))
    return;
  WingRegionChoices c = *choices_;
  {
    // Both surfaces of every span station: a mesh past what a run makes is
    // refused before any of it is made.
    int chord = c.panelsChordwise, span = c.panelsSpanwise;
    ReadWholeText(GetItemText(WBouCtl::Chordwise), chord);
    ReadWholeText(GetItemText(WBouCtl::Spanwise), span);
    if (const double points = (2.0 * chord + 1.0) * (span + 1.0); TooMany(points, MaxMadeMeshPoints)) {
      ShowMessage(TooManyMessage("mesh points", points, MaxMadeMeshPoints));
      return;
    }
  }
  if (GetCheck(WBouCtl::ChordFore)) c.chordSpacing = 1;
  else if (GetCheck(WBouCtl::ChordAft)) c.chordSpacing = 2;
  else if (GetCheck(WBouCtl::ChordEqual)) c.chordSpacing = 3;
  else if (GetCheck(WBouCtl::MatchInboard) || GetCheck(WBouCtl::MatchOutboard)) c.chordSpacing = MatchedSpacing;
  else c.chordSpacing = 0;
  if (GetCheck(WBouCtl::SpanInboard)) c.spanSpacing = 1;
  else if (GetCheck(WBouCtl::SpanOutboard)) c.spanSpacing = 2;
  else if (GetCheck(WBouCtl::SpanEqual)) c.spanSpacing = 3;
  else c.spanSpacing = 0;
  c.reverseSections = GetCheck(WBouCtl::ReverseSections) != 0;
  c.reversePoints = GetCheck(WBouCtl::ReversePoints) != 0;
  c.starboard = GetCheck(WBouCtl::Starboard) != 0;
  c.matchInboard = GetCheck(WBouCtl::MatchInboard) != 0;
  c.matchOutboard = GetCheck(WBouCtl::MatchOutboard) != 0;
  c.matchBoth = GetCheck(WBouCtl::MatchBoth) != 0;
  c.useStation = GetCheck(WBouCtl::UseStation) != 0;
  const std::string station = GetItemText(WBouCtl::Station);
  if (!station.empty()) c.station = TextToDouble(station);
  const std::string chord = GetItemText(WBouCtl::Chordwise);
  ReadWholeText(chord, c.panelsChordwise);
  const std::string span = GetItemText(WBouCtl::Spanwise);
  ReadWholeText(span, c.panelsSpanwise);
  // A field left as it was shown keeps the stored name, directory and all:
  // the field shows the name shortened.
  const std::string inboard = GetItemText(WBouCtl::Inboard);
  if (inboard != shownInboard_) c.inboardName = inboard;
  const std::string outboard = GetItemText(WBouCtl::Outboard);
  if (outboard != shownOutboard_) c.outboardName = outboard;
  *choices_ = c;
  *cancelled_ = 0;
  EndDialog(IDOK);
}

void CWingBoundMeshDlg::OnCancel() {
  *cancelled_ = 1;
  EndDialog(IDCANCEL);
}

std::vector<double> SettingsOf(const WingRegionSetup& s) {
  return {static_cast<double>(s.panelsChordwise), static_cast<double>(s.panelsSpanwise),
          static_cast<double>(s.spanSpacing),     static_cast<double>(s.chordSpacing),
          s.matchInboard ? 1.0 : 0.0,             s.matchOutboard ? 1.0 : 0.0,
          s.reverseSections ? 1.0 : 0.0,          s.reversePoints ? 1.0 : 0.0,
          s.matchBoth ? 1.0 : 0.0,                s.starboard ? 1.0 : 0.0,
          s.useStation ? 1.0 : 0.0,               s.station};
}

bool Restore(const std::vector<double>& v, WingRegionSetup& s) {
  if (v.size() < 8) return false;
  s.panelsChordwise = static_cast<int>(v[0]);
  s.panelsSpanwise = static_cast<int>(v[1]);
  s.spanSpacing = static_cast<int>(v[2]);
  s.chordSpacing = static_cast<int>(v[3]);
  s.matchInboard = v[4] != 0.0;
  s.matchOutboard = v[5] != 0.0;
  s.reverseSections = v[6] != 0.0;
  s.reversePoints = v[7] != 0.0;
  // Objects recorded before Match both and Use station carry 8 values.
  if (v.size() >= 12) {
    s.matchBoth = v[8] != 0.0;
    s.starboard = v[9] != 0.0;
    s.useStation = v[10] != 0.0;
    s.station = v[11];
  }
  return true;
}

WingRegionSetup SetupOf(const WingRegionChoices& c, const Records& r) {
  WingRegionSetup s;
  s.panelsChordwise = c.panelsChordwise;
  s.panelsSpanwise = c.panelsSpanwise;
  s.spanSpacing = c.spanSpacing;
  s.chordSpacing = c.chordSpacing;
  s.matchInboard = c.chordSpacing == MatchedSpacing && c.matchInboard;
  s.matchOutboard = c.chordSpacing == MatchedSpacing && !c.matchInboard && c.matchOutboard;
  s.reverseSections = c.reverseSections;
  s.reversePoints = c.reversePoints;
  s.matchBoth = c.chordSpacing == MatchedSpacing && c.matchBoth;
  s.starboard = c.starboard;
  s.useStation = c.useStation;
  s.station = c.station;
  s.step = r.c(ConstSlot::Step);
  s.ccc = r.c(ConstSlot::Ccc);
  return s;
}

// The run's boundaries, counts and choices as the records keep them.
void StoreWingRegion(Records& r, const WingRegionSetup& run) {
  r.SetFileName(InboardEdgeSlot, run.inboardName);
  r.SetFileName(OutboardEdgeSlot, run.outboardName);
  r.ic(IntSlot::Count) = run.panelsSpanwise;
  r.ic(IntSlot::Rows) = run.panelsChordwise;
  r.option(RibOption::Descending) = run.reverseSections ? 1 : 0;
  r.option(RibOption::Reverse) = run.reversePoints ? 1 : 0;
  r.option(OptionSlot::MatchUpper) = run.matchOutboard ? 1 : 0;
  r.option(OptionSlot::MatchLower) = run.matchInboard ? 1 : 0;
  r.option(OptionSlot::MatchBoth) = run.matchBoth ? 1 : 0;
  r.option(OptionSlot::StabilizerDefaults) = run.useStation ? 1 : 0;
  if (run.starboard) r.option(OptionSlot::StarboardOnly) = 1;
  r.c(ConstSlot::RegionA) = run.station;
  // The band of Match both has no place in a skeleton.
  if (run.matchBoth) r.option(OptionSlot::Skeleton) = 0;
  r.option(OptionSlot::MeshDisplay) = 1;
  r.option(OptionSlot::DefaultRib) = 1;
  r.objectFlags[FlagSlot::PatchWriters] = 1;
  g_spacingKind = run.spanSpacing;
}

// Use station made its boundaries for the run only.
void ForgetStationEdges(Records& r, const WingRegionSetup& run) {
  if (!run.useStation) return;
  r.fileNames[InboardEdgeSlot].clear();
  r.fileNames[OutboardEdgeSlot].clear();
}

}  // namespace

void WingRegionCommand(CommandContext& context) {
  Records& r = context.records;
  WingRegionChoices& choices = Choices();
  const bool vertical = context.data.wing.spanAxis != 0;
  if (choices.firstRun && !context.list.replaying) {
    choices.panelsChordwise = r.ic(IntSlot::StationCount) - 1;
    choices.station = LastBreakSpan(context.data.wing);
    choices.firstRun = false;
  }
  if (choices.chordSpacing != MatchedSpacing) choices.matchInboard = choices.matchOutboard = choices.matchBoth = false;
  if (!vertical) choices.starboard = false;

  WingRegionSetup run = SetupOf(choices, r);
  // A run from the menu takes the boundaries typed; a replay those stored.
  bool typed = false;
  ObjectCommand cmd;
  cmd.commandId = WingRegionCommandId;
  cmd.family = FamilyWing;
  cmd.dialog = [&] {
    int cancelled = 1;
    CWingBoundMeshDlg dlg(context.owner);
    dlg.SetUp(&choices, context.keepList, vertical, LastBreakSpan(context.data.wing), &cancelled);
    dlg.DoModal();
    if (cancelled != 0) return false;
    // The names as a file-name slot carries them; they are stored once the
    // mesh is made.
    for (const std::string* name : {&choices.inboardName, &choices.outboardName})
      if (name->size() > MaxFileName) {
        ShowMessage(PathTooLong(*name));
        return false;
      }
    run = SetupOf(choices, r);
    run.inboardName = choices.inboardName;
    run.outboardName = choices.outboardName;
    typed = true;
    return true;
  };
  cmd.restore = [&](const std::vector<double>& settings) {
    if (!Restore(settings, run)) run = SetupOf(choices, r);
  };
  cmd.compute = [&] {
    // A replay's boundaries come through the file-name slots.
    if (!typed) {
      run.inboardName = r.fileNames[InboardEdgeSlot];
      run.outboardName = r.fileNames[OutboardEdgeSlot];
    }
    return true;
  };
  // Only a mesh that was made is stored and recorded, so that a refused
  // one leaves the records as they were and is never replayed.
  cmd.recorded = false;
  cmd.draw = [&] {
    if (WRegion(context, PlatformWingPrompts(), run) != 1) return;
    StoreWingRegion(r, run);
    if (RecordObject(context.list, WingRegionCommandId, FamilyWing, r, {}))
      context.list.objects[static_cast<std::size_t>(context.list.count - 1)].settings = SettingsOf(run);
    ForgetStationEdges(r, run);
  };
  cmd.save = [&] {
    if (WRegion(context, PlatformWingPrompts(), run) != 1) return;
    StoreWingRegion(r, run);
    ForgetStationEdges(r, run);
  };
  RunObjectCommand(context, cmd);
}

}  // namespace vx
