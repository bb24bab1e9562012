// Object > Body mesh > Transition, the command: the dialog TRANSITMESH, the
// choices kept between runs, and the run of MatchTransitionSections
// (mesh/transition.h) on the object-command frame: the rows drawn as a mesh,
// or written by a Save output replay as one patch.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "display/body_display.h"
#include "display/draw.h"
#include "display/export/line_writers.h"
#include "display/export/save_output.h"
#include "display/export/section_writers.h"
#include "display/line_displays.h"
#include "display/object_command.h"
#include "display/view.h"
#include "formats/patch_file.h"
#include "geometry/frames.h"
#include "mesh/commands.h"
#include "mesh/transition.h"
#include "model/filenames.h"
#include "platform/backend.h"
#include "platform/dialog.h"
#include "platform/file_dialogs.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/prompts.h"
#include "platform/strformat.h"

namespace vx {
namespace {

// A box takes no longer name than a file name slot holds.
constexpr std::size_t kSectionNameLength = MaxFileName;

namespace Ctl {
enum : int {
  ForeBrowse = 101, Fore = 102, AftBrowse = 104, Aft = 105, Bands = 107, ForeCosine = 109, AftCosine = 110,
  FullCosine = 111, Equal = 112, Fixed = 113, Step = 115, Starboard = 116, Port = 117,
};
}

// The choices of the dialog, kept for the run.
struct TransitionSettings {
  int law = PanelSpacing::Equal;
  int bands = 10;
  bool stepSet = false;
  double step = 0.0;
  int starboard = 1, port = 0;
  std::string fore, aft;
  std::string browseExt = "cs";  // the file dialogs start at the extension last chosen
};

ModuleState<TransitionSettings> g_settings;
TransitionSettings& Settings() {
  return *g_settings;
}

// What one run uses: the dialog's choices on a run from the menu, the
// recorded object's on a replay.
struct TransitionRun {
  int law = PanelSpacing::Equal;
  int bands = 10;
  double step = 0.0;
  bool port = false;

  std::vector<double> Encode() const { return {double(law), double(bands), step, port ? 1.0 : 0.0}; }
  void Decode(const std::vector<double>& v) {
    if (v.size() < 4) return;
    law = static_cast<int>(v[0]);
    bands = static_cast<int>(v[1]);
    step = v[2];
    port = v[3] != 0.0;
  }
};

class CTransitMeshDlg : public Dialog {
 public:
  CTransitMeshDlg(Window* owner, TransitionSettings* s, const KeepList* keep, int precision, bool* cancelled)
      : Dialog("TRANSITMESH", owner), s_(s), keep_(keep), precision_(precision), cancelled_(cancelled) {}

  bool OnInitDialog() override {
    for (int id : {Ctl::Fore, Ctl::Aft}) {
      ListReset(id);
      if (keep_)
        for (const KeptFile& k : keep_->entries()) ListAdd(id, k.keepName);
    }
    SetItemText(Ctl::Fore, s_->fore);
    SetItemText(Ctl::Aft, s_->aft);
    SetItemText(Ctl::Bands, StrFormat("%d", s_->bands));
    SetItemText(Ctl::Step, StrFormat("%.*f", precision_, s_->step));
    int law = Ctl::Equal;
    switch (s_->law) {
      case PanelSpacing::ForeCosine: law = Ctl::ForeCosine; break;
      case PanelSpacing::AftCosine: law = Ctl::AftCosine; break;
      case PanelSpacing::FullCosine: law = Ctl::FullCosine; break;
      case PanelSpacing::FixedStep: law = Ctl::Fixed; break;
      default: break;
    }
    CheckRadioButton(Ctl::ForeCosine, Ctl::Fixed, law);
    SetCheck(Ctl::Starboard, s_->starboard);
    SetCheck(Ctl::Port, s_->port);
    return true;
  }

  void OnControl(int id, Notify code) override {
    if (code == Notify::Click && (id == Ctl::ForeBrowse || id == Ctl::AftBrowse)) {
      std::string path;
      std::string ext = s_->browseExt;
      if (GetFileName(&path,
                      "Normal section files (*.cs)|*.cs|Oblique section files (*.ob)|*.ob|All files (*.*)|*.*||",
                      &ext, 1) &&
          !path.empty()) {
        SetItemText(id == Ctl::ForeBrowse ? Ctl::Fore : Ctl::Aft, path);
        s_->browseExt = ext;
      }
      return;
    }
    Dialog::OnControl(id, code);
  }

  void OnOK() override {
    // A section name longer than its box takes is refused whole, never cut
    // to another file's name.
    if (!CheckTextLength(*this, Ctl::Fore, kSectionNameLength) ||
        !CheckTextLength(*this, Ctl::Aft, kSectionNameLength) || !CheckNumberBox(*this, Ctl::Step))
      return;
    if (CountRefused(GetItemText(Ctl::Bands), "Number of bands", 1, MaxBoxCount)) return;
    // A step of 0 or below never reaches the aft section: refused with the
    // dialog kept open for correction, before any value is taken.
    const std::string step = GetItemText(Ctl::Step);
    if (!step.empty()) {
      const double v = TextToDouble(step);
      if (!(v > 0.0 && std::isfinite(v))) {
        ShowMessage(StrFormat("Step must be greater than 0: %s was typed", step.c_str()));
        return;
      }
    }
    s_->law = PanelSpacing::Equal;
    if (GetCheck(Ctl::ForeCosine)) s_->law = PanelSpacing::ForeCosine;
    else if (GetCheck(Ctl::AftCosine)) s_->law = PanelSpacing::AftCosine;
    else if (GetCheck(Ctl::FullCosine)) s_->law = PanelSpacing::FullCosine;
    else if (GetCheck(Ctl::Fixed)) s_->law = PanelSpacing::FixedStep;
    s_->starboard = GetCheck(Ctl::Starboard) ? 1 : 0;
    s_->port = GetCheck(Ctl::Port) ? 1 : 0;
    ReadWholeText(GetItemText(Ctl::Bands), s_->bands);
    if (!step.empty()) s_->step = TextToDouble(step);
    if (const std::string t = GetItemText(Ctl::Fore); !t.empty()) s_->fore = t;
    if (const std::string t = GetItemText(Ctl::Aft); !t.empty()) s_->aft = t;
    *cancelled_ = false;
    EndDialog(IDOK);
  }

  void OnCancel() override {
    *cancelled_ = true;
    EndDialog(IDCANCEL);
  }

 private:
  TransitionSettings* s_;
  const KeepList* keep_;
  int precision_;
  bool* cancelled_;
};

// A name as the dialog shows it: a kept file by its keep name, a file
// without its directory.
std::string Shown(const CommandContext& c, std::string name) {
  if (c.keepList) c.keepList->PathToKeptName(name);
  return FileNamePart(name);
}

// The band count of a run: at least 1 (the spacing laws need an interval),
// at least 2 with equal intervals.
int BandsOf(const TransitionRun& run) {
  const int least = run.law == PanelSpacing::Equal ? 2 : 1;
  return std::max(run.bands, least);
}

void Draw(CommandContext& c, std::vector<std::vector<Point3>> rows) {
  Records& r = c.records;
  DisplayDC display(r.option(OptionSlot::PrinterPage));
  DeviceContext* dc = display.Get();
  if (dc == nullptr) return;
  FitViewToBodyWhenDue(c.data, r);
  const Pen old = dc->SelectPen(Pen{LineColorOf(c.lineColor), PenStyle::Solid, 1});
  ShowMesh(*dc, rows);
  dc->SelectPen(old);
}

void Save(CommandContext& c, const std::vector<std::vector<Point3>>& rows) {
  Records& r = c.records;
  // The rows make one panel-code patch; the point-line forms would need a
  // mesh of their own.
  if (SaveFormOf(r) != SaveForm::Patch) {
    ShowMessage("Transition can be saved as Patch only");
    return;
  }
  SaveFileRequest request;
  request.form = SaveForm::Patch;
  request.keptExtension = "PCH";
  const std::string path = SaveOutputPath(r, SaveTargetOf(c), request);
  const int n = static_cast<int>(rows.front().size());
  const bool kept = r.option(OptionSlot::Kept) != 0;
  // The writer gives the file the .PCH extension; a kept output stays in
  // the file the keep list made, so it is written beside it and its text
  // then replaces the kept file as any saved file is replaced.
  const std::string written = SetExt(path, "PCH");
  if (!MayReplaceSaveOutput(r, written)) return;
  // A Keep that fails keeps nothing: the kept file stays as it was, and a
  // new one, still empty, is removed, so that Keep --> Save finds no file
  // rather than copying an empty one over the user's.
  const auto failedKeep = [&] {
    if (!kept) return;
    fs::FileStamp stamp;
    if (written != path && fs::StampOf(path, stamp) && stamp.size == 0) fs::Remove(path);
  };
  if (WriteTransitionMesh(rows, n, path, 1, c.label, g_patchForm, false, false, c.data.SymmetricSet,
                          {r.fieldWidth, r.precision}) != 1) {
    failedKeep();
    return;
  }
  if (!kept || written == path) return;
  std::string text;
  bool read = false;
  if (fs::File in = fs::Open(written, "rb")) {
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, in.get())) > 0;) text.append(buffer, got);
    read = std::ferror(in.get()) == 0;
  }
  if (!read) {
    std::string keepName = path;
    if (c.keepList) c.keepList->PathToKeptName(keepName);
    ShowMessage(
        StrFormat("%s was not kept: the patch written could not be read back", fs::UpperName(keepName).c_str()));
    fs::Remove(written);
    failedKeep();
    return;
  }
  fs::ReplacingFile out(path);
  if (!out.IsOpen()) {
    ShowMessage(fs::WithMissingFolder(StrFormat("Unable to open %s", fs::ShownName(path).c_str()), path));
    fs::Remove(written);
    failedKeep();
    return;
  }
  std::fwrite(text.data(), 1, text.size(), out.Get());
  if (CommitReplacing(out, path) != 1) failedKeep();
  fs::Remove(written);
}

}  // namespace

void TransitionCommand(CommandContext& c) {
  Records& r = c.records;
  TransitionSettings& s = Settings();
  TransitionRun run{s.law, s.bands, s.step, s.port != 0};
  // The end sections of the run: those stored, or those the dialog names.
  std::string foreName = r.fileNames[FileSlot::ForeSection], aftName = r.fileNames[FileSlot::AftSection];
  TransitionRows result;
  ObjectCommand cmd;
  cmd.commandId = TransitionCommandId;
  cmd.family = FamilyBody;
  cmd.dialog = [&] {
    if (!s.stepSet) {
      s.step = r.c(ConstSlot::Step);
      s.stepSet = true;
    }
    const std::string foreShown = s.fore = Shown(c, r.fileNames[FileSlot::ForeSection]);
    const std::string aftShown = s.aft = Shown(c, r.fileNames[FileSlot::AftSection]);
    bool cancelled = true;
    CTransitMeshDlg dlg(c.owner, &s, c.keepList, r.precision, &cancelled);
    dlg.DoModal();
    if (cancelled) return false;
    // A name shown without its directory and left as it was keeps its
    // directory, so that a section chosen elsewhere is found again.
    if (s.fore != foreShown) foreName = s.fore;
    if (s.aft != aftShown) aftName = s.aft;
    run = {s.law, s.bands, s.step, s.port != 0 && s.starboard == 0};
    return true;
  };
  cmd.settings = [&] { return run.Encode(); };
  cmd.restore = [&](const std::vector<double>& recorded) { run.Decode(recorded); };
  cmd.compute = [&] {
    const int bands = BandsOf(run);
    if (run.port) {
      r.option(OptionSlot::PortOnly) = 1;
      r.option(OptionSlot::StarboardOnly) = 0;
    } else {
      r.option(OptionSlot::StarboardOnly) = 1;
    }
    WaitCursor wait;
    TransitionRequest request;
    request.parts = PartsOf(c.data);
    request.parts.precision = r.precision;
    request.records = &r;
    request.bands = bands;
    request.law = run.law;
    request.step = run.step;
    request.port = run.port;
    request.foreName = foreName;
    request.aftName = aftName;
    request.keepList = c.keepList;
    request.outputDir = c.outputDir();
    const int made = MatchTransitionSections(request, result);
    if (made == -1) ShowMessage("The fore and aft sections are each one point: no transition lies between them");
    if (made <= 0) return false;
    // A failed section ends the mesh at the rows built before it.
    if (result.failedRow >= 0) {
      ShowMessage(StrFormat("No section at FS %.*f: the transition stops there", r.precision,
                            result.stations[static_cast<size_t>(result.failedRow)]));
      result.rows.resize(static_cast<size_t>(result.failedRow));
      result.stations.resize(result.rows.size());
      if (result.rows.size() < 2) return false;
    }
    // Built: the end sections and the band count are kept for the next run;
    // a refused run leaves them as they were.
    r.SetFileName(FileSlot::ForeSection, foreName);
    r.SetFileName(FileSlot::AftSection, aftName);
    if (!c.list.replaying) r.ic(IntSlot::Count) = bands;
    c.stations.body = result.stations;
    r.ic(IntSlot::BodyStations) = static_cast<int>(result.stations.size());
    return true;
  };
  cmd.draw = [&] { Draw(c, result.rows); };
  cmd.save = [&] { Save(c, result.rows); };
  RunObjectCommand(c, cmd);
}

}  // namespace vx
