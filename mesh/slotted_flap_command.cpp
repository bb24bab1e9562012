// Object > Wing mesh > Slotted flap, the command: the dialog SLOTTED (the
// flap's .WI file, the lips, the panel counts, the nose position, the
// deflection, the transitions and the yaw angle), the values remembered
// between runs and the run on the object-command frame (mesh/slotted_flap.h).
#include <cstdio>
#include <string>
#include <vector>

#include "geometry/count_limit.h"
#include "display/draw.h"
#include "display/export/save_output.h"
#include "display/object_command.h"
#include "display/patch_display.h"
#include "display/view.h"
#include "formats/break_sections.h"
#include "formats/wi_file.h"
#include "geometry/transform.h"
#include "mesh/commands.h"
#include "mesh/slotted_flap.h"
#include "model/filenames.h"
#include "platform/backend.h"
#include "platform/dialog.h"
#include "platform/file_dialogs.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/prompts.h"
#include "platform/strformat.h"
#include "wingshape/wing_lines.h"

namespace vx {
namespace {

constexpr std::size_t kNameLength = 254;  // the flap's .WI name
constexpr const char* kWiFilter = "Wing files (*.wi)|*.wi|All files (*.*)|*.*||";

namespace Ctl {
enum : int {
  Browse = 101, Name = 102, UpperLip = 104, LowerLip = 106, Chordwise = 108, Spanwise = 110, WingPanels = 112,
  NoseX = 114, NoseY = 116, Deflection = 118, Inboard = 120, Outboard = 121, Yaw = 123,
};
}

ModuleState<SlottedFlapSettings> g_settings;
SlottedFlapSettings& Settings() {
  return *g_settings;
}

ModuleState<std::string> g_lastBrowsed;

// Where the browse starts: the current .WI directory the first time, the
// last file chosen after that.
std::string& LastBrowsed() {
  return *g_lastBrowsed;
}

// The path of the flap's .WI file: extension WI, the current .WI directory
// in front of a bare name.
std::string FlapWiPath(const std::string& name, const DirSettings& dirs) {
  std::string path = SetExt(name, "WI");
  if (path.find('/') == std::string::npos) PrependDir(path, dirs.current.wi);
  return path;
}

class CSlottedDlg : public Dialog {
 public:
  CSlottedDlg(Window* owner, SlottedFlapSettings* s, const DirSettings* dirs, int precision, bool* cancelled)
      : Dialog("SLOTTED", owner), s_(s), dirs_(dirs), precision_(precision), cancelled_(cancelled) {}

  bool OnInitDialog() override {
    const SlottedFlapSettings& s = *s_;
    const int p = precision_;
    SetItemText(Ctl::Name, s.flapWi);
    SetItemText(Ctl::UpperLip, StrFormat("%.*f", p, s.upperLip));
    SetItemText(Ctl::LowerLip, StrFormat("%.*f", p, s.lowerLip));
    SetItemText(Ctl::NoseX, StrFormat("%.*f", p, s.noseX));
    SetItemText(Ctl::NoseY, StrFormat("%.*f", p, s.noseY));
    SetItemText(Ctl::Deflection, StrFormat("%.*f", p, s.deflection));
    SetItemText(Ctl::Yaw, StrFormat("%.*f", p, s.yaw));
    SetItemText(Ctl::Chordwise, StrFormat("%d", s.chordwise));
    SetItemText(Ctl::Spanwise, StrFormat("%d", s.spanwise));
    SetItemText(Ctl::WingPanels, StrFormat("%d", s.wingPanels));
    SetCheck(Ctl::Inboard, s.inboardTransition);
    SetCheck(Ctl::Outboard, s.outboardTransition);
    ready_ = true;
    return true;
  }

  void OnControl(int id, Notify code) override {
    if (id == Ctl::Browse && code == Notify::Click) {
      Browse();
      return;
    }
    if (id == Ctl::Name && code == Notify::Change && ready_) {
      NameChanged();
      return;
    }
    Dialog::OnControl(id, code);
  }

  void OnOK() override {
    if (!CheckNumberBoxes(*this, {Ctl::UpperLip, Ctl::LowerLip}) ||
        !CheckNumberBox(*this, Ctl::NoseX, "Flap nose X") || !CheckNumberBox(*this, Ctl::NoseY, "Flap nose Y") ||
        !CheckNumberBoxes(*this, {Ctl::Deflection, Ctl::Yaw}))
      return;
    // The mesh needs a panel each way on the flap and two across the wing's
    // chord (one above and one below the flap).
    if (CountRefused(GetItemText(Ctl::Chordwise), "Flap panels chordwise", 1, MaxBoxCount) ||
        CountRefused(GetItemText(Ctl::Spanwise), "Flap panels spanwise", 1, MaxBoxCount) ||
        CountRefused(GetItemText(Ctl::WingPanels), "Wing panels (full chord)", 2, MaxBoxCount) ||
        !CheckTextLength(*this, Ctl::Name, kNameLength))
      return;
    SlottedFlapSettings& s = *s_;
    const auto typed = [&](int id, int current) {
      ReadWholeText(GetItemText(id), current);
      return static_cast<double>(current);
    };
    // Every span station holds the flap's section (both surfaces) and the wing's:
    // a mesh past what a run makes is refused before any of it is made.
    if (const double points = (typed(Ctl::Spanwise, s.spanwise) + 1) * (2 * typed(Ctl::Chordwise, s.chordwise) + typed(Ctl::WingPanels, s.wingPanels) + 2); TooMany(points, MaxMadeMeshPoints))
    {
      ShowMessage(TooManyMessage("mesh points", points, MaxMadeMeshPoints));
      return;
    }
    const std::string name = GetItemText(Ctl::Name);
    if (!name.empty()) s.flapWi = name;
    auto real = [&](int id, double& v) {
      const std::string text = GetItemText(id);
      if (!text.empty()) v = TextToDouble(text);
    };
    auto count = [&](int id, int& v) {
      const std::string text = GetItemText(id);
      ReadWholeText(text, v);
    };
    real(Ctl::UpperLip, s.upperLip);
    real(Ctl::LowerLip, s.lowerLip);
    real(Ctl::NoseX, s.noseX);
    real(Ctl::NoseY, s.noseY);
    real(Ctl::Deflection, s.deflection);
    real(Ctl::Yaw, s.yaw);
    count(Ctl::Chordwise, s.chordwise);
    count(Ctl::Spanwise, s.spanwise);
    count(Ctl::WingPanels, s.wingPanels);
    s.inboardTransition = GetCheck(Ctl::Inboard) ? 1 : 0;
    s.outboardTransition = GetCheck(Ctl::Outboard) ? 1 : 0;
    *cancelled_ = false;
    EndDialog(IDOK);
  }

  void OnCancel() override {
    *cancelled_ = true;
    EndDialog(IDCANCEL);
  }

 private:
  void Browse() {
    std::string& last = LastBrowsed();
    std::string path = last.empty() ? dirs_->current.wi + StartPattern("WI") : last;
    std::string ext = "WI";
    if (!GetFileName(&path, kWiFilter, &ext, 1)) return;
    last = fs::UpperName(path);
    SetItemText(Ctl::Name, last);
  }

  // A flap .WI file named in the edit: its first break's section file gives
  // the lip stations.
  void NameChanged() {
    const std::string name = GetItemText(Ctl::Name);
    if (name.empty()) return;
    fs::File f = fs::Open(FlapWiPath(name, *dirs_), "r");
    if (!f) return;
    // Past eight ':' lies the first break's "Section file:" value.
    int colons = 0;
    for (int ch; colons < 8 && (ch = std::fgetc(f.get())) != EOF;)
      if (ch == ':') ++colons;
    char word[255] = {};
    if (colons < 8 || std::fscanf(f.get(), "%254s", word) != 1) return;
    double upper = s_->upperLip, lower = s_->lowerLip;
    if (!ReadFlapLipsSD(word, *dirs_, PlatformWingPrompts(), upper, lower)) return;
    SetItemText(Ctl::UpperLip, StrFormat("%.*f", precision_, upper));
    SetItemText(Ctl::LowerLip, StrFormat("%.*f", precision_, lower));
  }

  SlottedFlapSettings* s_;
  const DirSettings* dirs_;
  int precision_;
  bool* cancelled_;
  bool ready_ = false;
};

// The run's numbers as recorded with the object (the .WI name stays the
// remembered one).
std::vector<double> Encode(const SlottedFlapSettings& s) {
  return {s.upperLip, s.lowerLip, s.noseX, s.noseY, s.deflection, s.yaw, static_cast<double>(s.chordwise),
          static_cast<double>(s.spanwise), static_cast<double>(s.wingPanels),
          static_cast<double>(s.inboardTransition), static_cast<double>(s.outboardTransition)};
}

void Decode(const std::vector<double>& v, SlottedFlapSettings& s) {
  if (v.size() < 11) return;
  s.upperLip = v[0], s.lowerLip = v[1], s.noseX = v[2], s.noseY = v[3], s.deflection = v[4], s.yaw = v[5];
  s.chordwise = static_cast<int>(v[6]), s.spanwise = static_cast<int>(v[7]), s.wingPanels = static_cast<int>(v[8]);
  s.inboardTransition = static_cast<int>(v[9]), s.outboardTransition = static_cast<int>(v[10]);
}

}  // namespace

void SlottedFlapCommand(CommandContext& c) {
  Records& r = c.records;
  SlottedFlapSettings& s = Settings();
  SlottedFlapSettings run = s;
  std::vector<Patch> patches;
  ObjectCommand cmd;
  cmd.commandId = SlottedFlapCommandId;
  cmd.family = FamilyWing;
  cmd.dialog = [&] {
    if (s.wingPanels < 0) s.wingPanels = r.ic(IntSlot::StationCount) - 1;
    bool cancelled = true;
    CSlottedDlg dlg(c.owner, &s, &c.dirs, r.precision, &cancelled);
    dlg.DoModal();
    if (cancelled) return false;
    if (!SlottedLipsValid(s.upperLip, s.lowerLip)) {
      ShowMessage("Illegal lip station");
      return false;
    }
    run = s;
    return true;
  };
  cmd.settings = [&] { return Encode(run); };
  cmd.restore = [&](const std::vector<double>& recorded) { Decode(recorded, run); };
  cmd.compute = [&] {
    if (run.wingPanels < 0) run.wingPanels = r.ic(IntSlot::StationCount) - 1;
    const std::string path = FlapWiPath(run.flapWi, c.dirs);
    Wing flap;
    MissingSections missing;
    if (ReadWi(path, flap, c.dirs, SectionStations(), missing) < 2) {
      ShowMessage(StrFormat("Could not get flap data from %s", fs::ShownName(path).c_str()));
      return false;
    }
    SlottedFlapEnv env{c.dirs, r.c(ConstSlot::Step), r.precision, c.list.replaying != 0, PlatformWingPrompts()};
    WaitCursor wait;
    return SlottedFlapPatches(c.data.wing, flap, run, env, patches) > 0;
  };
  cmd.draw = [&] {
    if (RefitDue()) {
      std::vector<Point3> outline, axis;
      if (WingLELine(c.data.wing, BreakPointCount, outline, axis, r.c(ConstSlot::Step), r.c(ConstSlot::Tolerance),
                     c.dirs, PlatformWingPrompts()) > 0 &&
          TransformPts(outline, View().viewMatrix) != 0)
        FitViewToPoints(outline);
    }
    ShowPatches(patches, PatchFileColor, PatchFileColor, 1, r.option(OptionSlot::PrinterPage), 1);
  };
  cmd.save = [&] {
    SaveFileRequest q;
    q.form = SaveForm::Patch;
    q.extension = "PCH";
    q.keptExtension = "PCH";
    const std::string path = SaveOutputPath(r, SaveTargetOf(c), q);
    if (!MayReplaceSaveOutput(r, path)) return;
    // The writer says "Unable to open %s" when it cannot create the file.
    WritePatchFile(path, patches, false, g_patchForm, 0, true, {r.fieldWidth, r.precision}, true);
  };
  RunObjectCommand(c, cmd);
}

}  // namespace vx
