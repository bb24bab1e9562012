// Object > Wing/wing intersection, the command: the dialog WINGWING, the
// choices kept between runs, and the run on the object-command frame. The
// second wing is read from its file for the run only; a recorded object
// keeps the second wing's name, so that it replays against the same wing.
#include <algorithm>
#include <string>
#include <vector>

#include "display/display_list.h"
#include "display/export/intersections.h"
#include "display/export/save_output.h"
#include "display/object_command.h"
#include "model/filenames.h"
#include "platform/backend.h"
#include "platform/dialog.h"
#include "platform/file_dialogs.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/prompts.h"
#include "platform/strformat.h"
#include "wing/commands.h"
#include "wing/wing_wing_int.h"

namespace vx {
namespace {

// The second wing's name holds at most 255 characters.
constexpr std::size_t kNameLength = 255;

inline constexpr int WingWingIntId = 10065;

namespace Ctl {
enum : int {
  Name = 101, Browse = 102, PanelLabel = 103, Panel = 104, PanelSpin = 105, Full = 106, Half = 107,
  CompleteGroup = 108, FirstSide = 109, SecondSide = 110, Elbow = 111, HalfGroup = 112, QuadrantLabel = 113,
  Quadrant = 114, QuadrantSpin = 115, IncludeRibs = 116,
};
}

// The side codes: the OutputOptions slot the first radio ("Upper", or on a
// fin the side of its second surface) sets, the second ("Lower", or the
// side of the fin's first surface), and the elbow mode.
inline constexpr int SideFirst = OptionSlot::PortOnly;       // 21
inline constexpr int SideSecond = OptionSlot::StarboardOnly; // 20
inline constexpr int SideElbow = ElbowOption;                // 72

struct WingWingSettings {
  int side = SideFirst;
  std::string name;
  int panel = 1;
  int quadrant = 1;
  bool includeRibs = false;
  bool half = false;
};
ModuleState<WingWingSettings> g_settings;
WingWingSettings& Settings() {
  return *g_settings;
}

class CWingWingDlg : public Dialog {
 public:
  // `fin`: the current wing's span axis is vertical; `firstToPort`: its
  // first surface lies to port (FirstSurfaceToPort).
  CWingWingDlg(Window* owner, WingWingSettings* s, bool fin, bool firstToPort, const DirSettings& dirs,
               bool* cancelled)
      : Dialog("WINGWING", owner), s_(s), fin_(fin), firstToPort_(firstToPort), dirs_(dirs), cancelled_(cancelled) {}

  bool OnInitDialog() override {
    SetItemText(Ctl::Name, s_->name);
    const int count = CountWingBreaks(s_->name, dirs_);
    if (count > 1 && s_->panel > count - 1) s_->panel = 1;
    SetRange(Ctl::QuadrantSpin, 1, 4);
    SetItemText(Ctl::Quadrant, StrFormat("%d", s_->quadrant));
    SetCheck(Ctl::IncludeRibs, s_->includeRibs ? 1 : 0);
    // On a fin each radio names the side its surface lies on: the first
    // radio selects the second surface.
    SetItemText(Ctl::FirstSide, !fin_ ? "Upper" : firstToPort_ ? "Starboard" : "Port");
    SetItemText(Ctl::SecondSide, !fin_ ? "Lower" : firstToPort_ ? "Port" : "Starboard");
    CheckRadioButton(Ctl::FirstSide, Ctl::Elbow,
                     s_->side == SideFirst ? Ctl::FirstSide : s_->side == SideSecond ? Ctl::SecondSide : Ctl::Elbow);
    Update(count);
    return true;
  }

  void OnControl(int id, Notify code) override {
    if (id == Ctl::Name && code == Notify::Change) {
      Update(CountWingBreaks(GetItemText(Ctl::Name), dirs_));
      return;
    }
    if (id == Ctl::Browse && code == Notify::Click) {
      Browse();
      return;
    }
    if ((id == Ctl::Full || id == Ctl::Half) && code == Notify::Click) {
      EnableGroups();
      return;
    }
    Dialog::OnControl(id, code);
  }

  void OnOK() override {
    // A panel of the second wing lies between two of its breaks; the box is
    // enabled only when the named file has two breaks at least.
    if (!CheckTextLength(*this, Ctl::Name, kNameLength)) return;
    const int panels = CountWingBreaks(GetItemText(Ctl::Name), dirs_) - 1;
    if (!CheckWholeBox(*this, Ctl::Panel, 1, std::max(panels, 1)) || !CheckWholeBox(*this, Ctl::Quadrant, 1, 4))
      return;
    s_->side = GetCheck(Ctl::FirstSide) ? SideFirst : GetCheck(Ctl::SecondSide) ? SideSecond : SideElbow;
    s_->includeRibs = GetCheck(Ctl::IncludeRibs) != 0;
    s_->half = GetCheck(Ctl::Half) != 0;
    ReadWholeText(GetItemText(Ctl::Panel), s_->panel);
    ReadWholeText(GetItemText(Ctl::Quadrant), s_->quadrant);
    s_->name = GetItemText(Ctl::Name);
    *cancelled_ = false;
    EndDialog(IDOK);
  }

  void OnCancel() override {
    *cancelled_ = true;
    EndDialog(IDCANCEL);
  }

 private:
  // The panel controls and the Full and Half radios follow the break count
  // of the named file: without one they and both groups are disabled.
  void Update(int count) {
    const bool on = count > 1;
    for (int id : {Ctl::PanelLabel, Ctl::Panel, Ctl::PanelSpin, Ctl::Full, Ctl::Half}) EnableItem(id, on);
    if (on) {
      SetRange(Ctl::PanelSpin, 1, count - 1);
      const int panel = std::min(s_->panel, count - 1);
      SetPos(Ctl::PanelSpin, panel);
      SetItemText(Ctl::Panel, StrFormat("%d", panel));
      CheckRadioButton(Ctl::Full, Ctl::Half, s_->half ? Ctl::Half : Ctl::Full);
    } else {
      SetCheck(Ctl::Full, 0);
      SetCheck(Ctl::Half, 0);
    }
    EnableGroups();
  }

  void EnableGroups() {
    const bool full = GetCheck(Ctl::Full) != 0, half = GetCheck(Ctl::Half) != 0;
    for (int id : {Ctl::CompleteGroup, Ctl::FirstSide, Ctl::SecondSide, Ctl::Elbow}) EnableItem(id, full);
    for (int id : {Ctl::HalfGroup, Ctl::QuadrantLabel, Ctl::Quadrant, Ctl::QuadrantSpin, Ctl::IncludeRibs})
      EnableItem(id, half);
  }

  void Browse() {
    std::string path = GetItemText(Ctl::Name);
    std::string ext = "WI";
    const std::string before = FileDialogDir();
    SetFileDialogDir(dirs_.current.wi);
    const int chosen = GetFileName(&path, "Wing files (*.wi)|*.wi|All files (*.*)|*.*||", &ext, 1);
    SetFileDialogDir(before);
    if (!chosen) return;
    SetItemText(Ctl::Name, path);
    Update(CountWingBreaks(path, dirs_));
  }

  WingWingSettings* s_;
  bool fin_;
  bool firstToPort_;
  const DirSettings& dirs_;
  bool* cancelled_;
};

// The side code into the records.
void ApplySide(Records& r, int side) {
  if (side == SideFirst) {
    r.option(OptionSlot::PortOnly) = 1;
    r.option(OptionSlot::StarboardOnly) = 0;
  } else if (side == SideSecond) {
    r.option(OptionSlot::StarboardOnly) = 1;
    r.option(OptionSlot::PortOnly) = 0;
  } else {
    r.option(ElbowOption) = 1;
  }
}

}  // namespace

void WingWingIntCommand(CommandContext& c) {
  Records& r = c.records;
  WingWingSettings& s = Settings();
  // The run's second wing: the dialog's, or the replayed object's.
  std::string second = s.name;
  std::vector<Point3> curve;
  ObjectCommand cmd;
  cmd.commandId = WingWingIntId;
  cmd.family = FamilyWing;
  cmd.refusal = "No wing data in use";
  cmd.dialog = [&] {
    bool cancelled = true;
    CWingWingDlg dlg(c.owner, &s, c.data.wing.spanAxis != 0, FirstSurfaceToPort(c.data.wing), c.dirs, &cancelled);
    dlg.DoModal();
    if (cancelled) return false;
    ApplySide(r, s.side);
    r.ic(IntSlot::WingWingPanel) = s.panel;
    second = s.name;
    return true;
  };
  cmd.restore = [&](const std::vector<double>&) {
    if (c.list.replayed != nullptr && c.list.replayed->commandId == WingWingIntId) second = c.list.replayed->name;
  };
  cmd.compute = [&] {
    WaitCursor wait;
    WingWingRequest request;
    request.secondWing = second;
    request.panel = r.ic(IntSlot::WingWingPanel);
    if (WingWingInt(c.data.wing, request, r, c.dirs, PlatformWingPrompts(), curve) != WingWingStatus::Done)
      return false;
    // Wings that do not meet give no curve: said, and not recorded.
    const std::vector<Point3> curves[1] = {curve};
    if (!NoPlacedPoint(curves)) return true;
    SayEmpty(r, "The wings do not meet");
    return false;
  };
  const auto output = [&](const IntersectionTarget& target) {
    const std::vector<Point3> curves[1] = {curve};
    WriteIntersections(curves, target, r);
  };
  cmd.draw = [&] {
    IntersectionTarget target;
    target.toScreen = true;
    output(target);
  };
  cmd.save = [&] {
    SaveFileRequest request;
    request.form = PointLineForm(SaveFormOf(r));
    request.extension = request.form == SaveForm::Dxf ? "dxf" : request.form == SaveForm::Script ? "scr" : "INT";
    request.keptExtension = request.form == SaveForm::Dxf ? "dxf" : request.form == SaveForm::Script ? "scr" : "int";
    SaveIntersections(c, request, output);
  };
  cmd.list = [&] {
    IntersectionTarget target;
    target.listWindow = &c.listWindow;
    output(target);
  };
  const int before = c.list.count;
  RunObjectCommand(c, cmd);
  if (c.list.count > before) c.list.objects[static_cast<size_t>(c.list.count - 1)].name = second.substr(0, MaxRecordedName);
}

}  // namespace vx
