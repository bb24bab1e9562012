// Object > Body mesh > Wing root (also the toolbar button "Body + wing root
// mesh"): the dialog ROOTMESH and the choices it remembers, then the mesh of
// the body around the wing root (mesh/wing_root.h), which draws, saves or
// writes its joined file by itself.
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "geometry/count_limit.h"
#include "display/body_display.h"
#include "display/export/save_output.h"
#include "display/object_command.h"
#include "display/patch_display.h"
#include "geometry/frames.h"
#include "mesh/commands.h"
#include "mesh/wing_root.h"
#include "model/filenames.h"
#include "model/keep_list.h"
#include "model/request_slots.h"
#include "platform/backend.h"
#include "platform/dialog.h"
#include "platform/file_dialogs.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/number_text.h"
#include "platform/prompts.h"
#include "platform/strformat.h"

namespace vx {
namespace {

namespace Ctl {
enum : int {
  WingBrowse = 100, WingFile = 101, WingPanels = 104, BodyPanels = 106, BelowLe = 108, BelowTe = 146,
  ForeBrowse = 110, Fore = 111, ForeBands = 113, AftBrowse = 116, Aft = 117, AftBands = 118,
  Straight = 119, Oblique = 120, FlowAround = 121, FlowThrough = 122, Starboard = 139, Port = 140,
  SpacePerSd = 150, WingPanelsLabel = 151, Increment = 129, Step = 138, KeepLe = 141, LeName = 142,
  KeepTe = 143, TeName = 144,
};
// The radios of the spacing kinds 0..4 (Full cosine, Fore cosine, Aft
// cosine, Equal intervals, Fixed step) in the fore and the aft group.
constexpr int ForeKinds[5] = {125, 123, 124, 126, 127};
constexpr int AftKinds[5] = {132, 130, 131, 133, 134};
}  // namespace Ctl

constexpr size_t MaxKeepName = 63;
// A fore or aft limit: a station, or the name of a line or section.
constexpr size_t kLimitLength = 255;

// What Wing root remembers from one run to the next (not saved).
struct RootMeshSettings {
  std::string wingFile;
  std::string foreName, aftName;
  std::string leName, teName;
  int foreKind = 0, aftKind = 1;
  int oblique = 0, flowThrough = 1, starboard = 1, port = 0;
  int keepLe = 0, keepTe = 0;
  int foreIsName = 0, aftIsName = 0;
  int spacePerSd = 0;
  std::string foreExt = "cs", aftExt = "cs";  // the limit choosers' last extensions
  std::string wingExt = "WI";
};

ModuleState<RootMeshSettings> g_settings;
RootMeshSettings& Settings() {
  return *g_settings;
}

class CRootMeshDlg : public Dialog {
 public:
  CRootMeshDlg(Window* owner, RootMeshSettings* s, Records* r, const KeepList* keep, bool* cancelled)
      : Dialog("ROOTMESH", owner), s_(s), r_(r), keep_(keep), cancelled_(cancelled) {}

  bool OnInitDialog() override {
    Records& r = *r_;
    const int p = r.precision;
    SetItemText(Ctl::WingFile, s_->wingFile);
    SetItemText(Ctl::WingPanels, StrFormat("%d", r.ic(IntSlot::Count)));
    SetItemText(Ctl::BodyPanels, StrFormat("%d", r.ic(IntSlot::Panels)));
    SetItemText(Ctl::BelowLe, StrFormat("%d", r.ic(IntSlot::RootPanelsLe)));
    SetItemText(Ctl::BelowTe, StrFormat("%d", r.ic(IntSlot::RootPanelsTe)));
    SetItemText(Ctl::ForeBands, StrFormat("%d", r.ic(IntSlot::RootBandsFore)));
    SetItemText(Ctl::AftBands, StrFormat("%d", r.ic(IntSlot::RootBandsAft)));
    SetItemText(Ctl::Increment, StrFormat("%.*f", p, r.c(ConstSlot::Increment)));
    SetItemText(Ctl::Step, StrFormat("%.*f", p, r.c(ConstSlot::Step)));
    // The limit boxes show the stored limits; with files kept they list the
    // keep names and show the first of them instead.
    SetItemText(Ctl::Fore, s_->foreIsName ? s_->foreName : StrFormat("%.*f", p, r.c(ConstSlot::RangeResetStart)));
    SetItemText(Ctl::Aft, s_->aftIsName ? s_->aftName : StrFormat("%.*f", p, r.c(ConstSlot::RangeResetStop)));
    for (const int id : {Ctl::Fore, Ctl::Aft}) {
      ListReset(id);
      if (!keep_ || keep_->count() == 0) continue;
      for (const KeptFile& k : keep_->entries()) ListAdd(id, k.keepName.substr(0, 19));  // stored in lower case
      ListSetCurSel(id, 0);
    }
    CheckRadioButton(Ctl::Straight, Ctl::Oblique, s_->oblique ? Ctl::Oblique : Ctl::Straight);
    CheckRadioButton(Ctl::FlowAround, Ctl::FlowThrough, s_->flowThrough ? Ctl::FlowThrough : Ctl::FlowAround);
    SetCheck(Ctl::Starboard, s_->starboard);
    SetCheck(Ctl::Port, s_->port);
    SetCheck(Ctl::SpacePerSd, s_->spacePerSd);
    CheckRadioButton(123, 127, Ctl::ForeKinds[KindIndex(s_->foreKind)]);
    CheckRadioButton(130, 134, Ctl::AftKinds[KindIndex(s_->aftKind)]);
    SetCheck(Ctl::KeepLe, s_->keepLe);
    SetItemText(Ctl::LeName, s_->leName);
    SetCheck(Ctl::KeepTe, s_->keepTe);
    SetItemText(Ctl::TeName, s_->teName);
    OnSpacePerSd();
    return true;
  }

  void OnControl(int id, Notify code) override {
    if (code == Notify::Click) {
      switch (id) {
        case Ctl::WingBrowse: OnWingFile(); return;
        case Ctl::ForeBrowse: OnLimitFile(Ctl::Fore, s_->foreExt); return;
        case Ctl::AftBrowse: OnLimitFile(Ctl::Aft, s_->aftExt); return;
        case Ctl::Oblique:
          if (GetCheck(Ctl::Oblique) && GetCheck(Ctl::FlowThrough))
            CheckRadioButton(Ctl::FlowAround, Ctl::FlowThrough, Ctl::FlowAround);
          break;
        case Ctl::FlowThrough:
          if (GetCheck(Ctl::FlowThrough) && GetCheck(Ctl::Oblique))
            CheckRadioButton(Ctl::Straight, Ctl::Oblique, Ctl::Straight);
          break;
        case Ctl::SpacePerSd: OnSpacePerSd(); break;
        default: break;
      }
    }
    Dialog::OnControl(id, code);
  }

  void OnOK() override {
    if (!CheckNumberBoxes(*this, {Ctl::Increment, Ctl::Step})) return;
    // A limit box holds a station or a name; one that reads as a number is
    // refused past the bound, not taken as a name.
    for (const int id : {Ctl::Fore, Ctl::Aft})
      if (HoldsNumber(GetItemText(id)) && !CheckNumberBox(*this, id)) return;
    // Names too long for what keeps them are refused whole, never cut.
    if (!CheckTextLength(*this, Ctl::Fore, kLimitLength) || !CheckTextLength(*this, Ctl::Aft, kLimitLength) ||
        (GetCheck(Ctl::KeepLe) && !CheckTextLength(*this, Ctl::LeName, MaxKeepName)) ||
        (GetCheck(Ctl::KeepTe) && !CheckTextLength(*this, Ctl::TeName, MaxKeepName)))
      return;
    Records& r = *r_;
    // The counts: each must lie in its range, or the dialog stays open with
    // all of them as they were. The panels below either edge lie within
    // the girth as it will be.
    int girth = r.ic(IntSlot::Panels);
    if (!CheckWholeBox(*this, Ctl::WingPanels, 2, MaxBoxCount, "Wing panels chordwise") ||
        !CheckWholeBox(*this, Ctl::BodyPanels, 1, MaxBoxCount, "Body panels girthwise"))
      return;
    ReadWholeText(GetItemText(Ctl::BodyPanels), girth);
    // The panels below either edge are none when their edit is empty.
    const auto belowEmpty = [&](int id) { return TrimNumberText(GetItemText(id)).empty(); };
    if ((!belowEmpty(Ctl::BelowLe) && !CheckWholeBox(*this, Ctl::BelowLe, 0, girth, "Panels below the leading edge")) ||
        (!belowEmpty(Ctl::BelowTe) && !CheckWholeBox(*this, Ctl::BelowTe, 0, girth, "Panels below the trailing edge")) ||
        !CheckWholeBox(*this, Ctl::ForeBands, 0, MaxBoxCount, "Fore bands") ||
        !CheckWholeBox(*this, Ctl::AftBands, 0, MaxBoxCount, "Aft bands"))
      return;
    const auto count = [&](int id, int current, bool emptyIsZero) {
      const std::string t = GetItemText(id);
      int v = emptyIsZero ? 0 : current;
      ReadWholeText(t, v);
      return v;
    };
    // Every girth station runs along the root and the bands fore and aft of it:
    // a mesh past what a run makes is refused before any of it is made.
    if (const double points = (girth + 1.0) * (count(Ctl::WingPanels, r.ic(IntSlot::Count), false) + count(Ctl::ForeBands, r.ic(IntSlot::RootBandsFore), false) + count(Ctl::AftBands, r.ic(IntSlot::RootBandsAft), false) + 1.0); TooMany(points, MaxMadeMeshPoints))
    {
      ShowMessage(TooManyMessage("mesh points", points, MaxMadeMeshPoints));
      return;
    }
    r.ic(IntSlot::Count) = count(Ctl::WingPanels, r.ic(IntSlot::Count), false);
    r.ic(IntSlot::Panels) = girth;
    r.ic(IntSlot::RootPanelsLe) = count(Ctl::BelowLe, 0, true);
    r.ic(IntSlot::RootPanelsTe) = count(Ctl::BelowTe, 0, true);
    r.ic(IntSlot::RootBandsFore) = count(Ctl::ForeBands, r.ic(IntSlot::RootBandsFore), false);
    r.ic(IntSlot::RootBandsAft) = count(Ctl::AftBands, r.ic(IntSlot::RootBandsAft), false);
    if (const std::string t = GetItemText(Ctl::WingFile); !t.empty()) s_->wingFile = t;
    ReadLimit(Ctl::Fore, ConstSlot::RangeResetStart, s_->foreName, s_->foreIsName);
    ReadLimit(Ctl::Aft, ConstSlot::RangeResetStop, s_->aftName, s_->aftIsName);
    s_->oblique = GetCheck(Ctl::Oblique) ? 1 : 0;
    s_->flowThrough = GetCheck(Ctl::FlowThrough) ? 1 : 0;
    s_->starboard = GetCheck(Ctl::Starboard) ? 1 : 0;
    s_->port = GetCheck(Ctl::Port) ? 1 : 0;
    s_->spacePerSd = GetCheck(Ctl::SpacePerSd) ? 1 : 0;
    s_->foreKind = CheckedKind(Ctl::ForeKinds);
    s_->aftKind = CheckedKind(Ctl::AftKinds);
    if (const std::string t = GetItemText(Ctl::Increment); !t.empty()) r.c(ConstSlot::Increment) = TextToDouble(t);
    if (const std::string t = GetItemText(Ctl::Step); !t.empty()) r.c(ConstSlot::Step) = TextToDouble(t);
    s_->keepLe = GetCheck(Ctl::KeepLe) ? 1 : 0;
    if (s_->keepLe) {
      const std::string t = GetItemText(Ctl::LeName);
      s_->leName = t.empty() ? "le" : t;
    }
    s_->keepTe = GetCheck(Ctl::KeepTe) ? 1 : 0;
    if (s_->keepTe) {
      const std::string t = GetItemText(Ctl::TeName);
      s_->teName = t.empty() ? "te" : t;
    }
    *cancelled_ = false;
    EndDialog(IDOK);
  }

  void OnCancel() override { EndDialog(IDCANCEL); }

 private:
  static int KindIndex(int kind) { return kind >= 0 && kind <= 4 ? kind : 0; }
  int CheckedKind(const int (&radios)[5]) const {
    for (const int kind : {1, 2, 0, 4})
      if (GetCheck(radios[kind])) return kind;
    return 3;
  }

  void ReadLimit(int id, int slot, std::string& name, int& isName) {
    const std::string t = GetItemText(id);
    if (t.empty()) return;
    // A number under the one grammar ("+60" too) is the limit's station;
    // anything else names a file.
    if (HoldsNumber(t)) {
      ParseNumber(t, &r_->c(slot));
      name.clear();
      isName = 0;
    } else {
      name = t;
      r_->c(slot) = NoVal;
      isName = 1;
    }
  }

  void OnSpacePerSd() {
    s_->spacePerSd = GetCheck(Ctl::SpacePerSd) ? 1 : 0;
    EnableItem(Ctl::WingPanelsLabel, !s_->spacePerSd);
    EnableItem(Ctl::WingPanels, !s_->spacePerSd);
  }

  void OnWingFile() {
    std::string path;
    if (GetFileName(&path,
                    "Wing files (*.wi)|*.wi|Intersection files (*.int)|*.int|Body trim line files (*.btl)|*.btl|"
                    "All files (*.*)|*.*||",
                    &s_->wingExt, 1) &&
        !path.empty())
      s_->wingFile = fs::UpperName(path);
    SetItemText(Ctl::WingFile, s_->wingFile);
  }

  void OnLimitFile(int box, std::string& ext) {
    std::string path;
    if (GetFileName(&path, "Normal section files (*.cs)|*.cs|Oblique section files (*.ob)|*.ob|All files (*.*)|*.*||",
                    &ext, 1) &&
        !path.empty())
      SetItemText(box, fs::UpperName(path));
  }

  RootMeshSettings* s_;
  Records* r_;
  const KeepList* keep_;
  bool* cancelled_;
};

}  // namespace

void RootMeshCommand(CommandContext& c) {
  Records& r = c.records;
  RootMeshSettings& s = Settings();
  // The run works on its own copy of the records: the dialog's values and
  // what the mesh settles go back to the records only once the mesh is
  // made, so that a cancelled or refused request leaves them as they were.
  Records work = r;
  // The choices of this run: those accepted in the dialog, or on a replay
  // those its object recorded; the remembered ones are only what the next
  // dialog opens on.
  RootMeshSettings chosen = s;
  ObjectCommand cmd;
  cmd.commandId = RootMeshCommandId;
  cmd.family = FamilyBody;
  cmd.dialog = [&] {
    s.wingFile = FileNamePart(c.data.WingFileName);
    if (s.foreIsName && !s.foreName.empty()) work.SetFileName(FileSlot::ForeSection, s.foreName);
    if (s.aftIsName && !s.aftName.empty()) work.SetFileName(FileSlot::AftSection, s.aftName);
    work.ic(IntSlot::Count) = work.ic(IntSlot::StationCount) - 1;
    work.ic(IntSlot::RootPanelsTe) = 0;
    work.ic(IntSlot::RootPanelsLe) = 0;
    for (std::string* name : {&s.leName, &s.teName, &s.foreName, &s.aftName}) StripDir(*name);
    bool cancelled = true;
    CRootMeshDlg dlg(c.owner, &s, &work, c.keepList, &cancelled);
    dlg.DoModal();
    if (cancelled) return false;
    // One side only: starboard wins when both are checked.
    if (s.starboard) s.port = 0;
    else if (s.port) s.starboard = 0;
    chosen = s;
    return true;
  };
  cmd.settings = [&] {
    return std::vector<double>{double(chosen.foreKind),    double(chosen.aftKind),   double(chosen.oblique),
                               double(chosen.flowThrough), double(chosen.starboard), double(chosen.port),
                               double(chosen.keepLe),      double(chosen.keepTe),    double(chosen.foreIsName),
                               double(chosen.aftIsName),   double(chosen.spacePerSd)};
  };
  cmd.restore = [&](const std::vector<double>& v) {
    if (v.size() < 11) return;
    int* const fields[] = {&chosen.foreKind,  &chosen.aftKind,    &chosen.oblique,   &chosen.flowThrough,
                           &chosen.starboard, &chosen.port,       &chosen.keepLe,    &chosen.keepTe,
                           &chosen.foreIsName, &chosen.aftIsName, &chosen.spacePerSd};
    for (std::size_t i = 0; i < std::size(fields); ++i) *fields[i] = static_cast<int>(v[i]);
  };
  cmd.texts = [&] {
    return std::vector<std::string>{chosen.wingFile, chosen.foreName, chosen.aftName, chosen.leName, chosen.teName};
  };
  cmd.restoreTexts = [&](const std::vector<std::string>& v) {
    if (v.size() < 5) return;
    chosen.wingFile = v[0];
    chosen.foreName = v[1];
    chosen.aftName = v[2];
    chosen.leName = v[3];
    chosen.teName = v[4];
  };
  // The mesh draws, saves or writes its joined file itself: every output
  // case is its compute step.
  cmd.compute = [&] {
    // The request as the frame has set it since the dialog.
    work.outputRequest = r.outputRequest;
    work.ic(IntSlot::RootSpacingFore) = chosen.foreKind;
    work.ic(IntSlot::RootSpacingAft) = chosen.aftKind;
    work.ic(IntSlot::StationCount) = work.ic(IntSlot::Count) + 1;
    work.option(OptionSlot::ObliqueRoot) = chosen.oblique;
    if (chosen.starboard) {
      work.option(OptionSlot::StarboardOnly) = 1;
      work.option(OptionSlot::PortOnly) = 0;
    } else if (chosen.port) {
      work.option(OptionSlot::PortOnly) = 1;
      work.option(OptionSlot::StarboardOnly) = 0;
    }
    work.option(OptionSlot::FlowThrough) = chosen.flowThrough;
    work.option(OptionSlot::KeepLeSection) = chosen.keepLe;
    work.option(OptionSlot::KeepTeSection) = chosen.keepTe;
    // A section named by the dialog, in the output directory unless it has
    // its own; false, said, when the path is too long to be kept whole.
    const auto nameSlot = [&](int slot, const std::string& name) {
      std::string path = name;
      if (!HasPath(path)) PrependDir(path, c.outputDir());
      if (work.SetFileName(slot, path)) return true;
      ShowMessage(PathTooLong(path));
      return false;
    };
    const auto limitSlot = [&](int slot, int isName, const std::string& name) {
      if (isName) return nameSlot(slot, name);
      // A numeric limit: a name left in the slot by an earlier run or by
      // another mesh command must not take its place.
      work.SetFileName(slot, "");
      return true;
    };
    if (!limitSlot(FileSlot::ForeSection, chosen.foreIsName, chosen.foreName) ||
        !limitSlot(FileSlot::AftSection, chosen.aftIsName, chosen.aftName))
      return false;
    double& fore = work.c(ConstSlot::RangeResetStart);
    double& aft = work.c(ConstSlot::RangeResetStop);
    // Within the bodies' length; a limit given by name stands at their end.
    fore = fore == NoVal ? work.c(ConstSlot::RangeFore) : std::max(fore, work.c(ConstSlot::RangeFore));
    aft = aft == NoVal ? work.c(ConstSlot::RangeAft) : std::min(aft, work.c(ConstSlot::RangeAft));
    if ((chosen.keepLe && !nameSlot(FileSlot::KeptLe, chosen.leName)) ||
        (chosen.keepTe && !nameSlot(FileSlot::KeptTe, chosen.teName)))
      return false;

    WaitCursor wait;
    WingRootRun job;
    job.parts = PartsOf(c.data);
    job.parts.precision = work.precision;
    job.records = &work;
    job.fileName = chosen.wingFile;
    job.spacePerSd = chosen.spacePerSd != 0;
    job.keepList = c.keepList;
    job.dirs = c.dirs;
    job.prompts = PlatformWingPrompts();
    if (work.request(RequestSlot::Save)) {
      SaveFileRequest request;
      request.form = SaveForm::Patch;
      request.extension = work.option(OptionSlot::Dxf) ? "dxf" : work.option(OptionSlot::Script) ? "scr" : "pch";
      request.append = false;
      job.joinedName = SaveOutputPath(work, SaveTargetOf(c), request);
      // The mesh is written as patches, a DXF drawing or a script; any other
      // form chosen is said before the patch file is written.
      if (work.fromSaveOutput && !work.option(OptionSlot::Kept) && !work.option(OptionSlot::Dxf) &&
          !work.option(OptionSlot::Script) && !work.option(OptionSlot::Patch)) {
        const char* asked = work.option(OptionSlot::Iges)         ? "IGES"
                            : work.option(OptionSlot::Ibl)        ? "IBL"
                            : work.option(OptionSlot::TextFormat) ? "Text"
                            : work.option(OptionSlot::SdFormat)   ? "SD"
                                                                  : "Plain";
        ShowMessage(StrFormat("The wing root mesh is not saved as %s: its patches are saved in %s", asked,
                              fs::ShownName(job.joinedName).c_str()));
      }
    }
    // The pieces are drawn in the view fitted to the body, not each fitted
    // to the first piece drawn.
    job.show = [&work, &c](const std::string& path) {
      FitViewToBodyWhenDue(c.data, work);
      ShowPatchFile(path, work.option(OptionSlot::PrinterPage));
    };
    // Only a mesh that was made is stored and recorded: a refused request
    // leaves the records as they were and is never replayed.
    if (Transita(job) != 1) return false;
    r = work;
    return true;
  };
  cmd.draw = [] {};
  RunObjectCommand(c, cmd);
}

}  // namespace vx
