// Edit > Patch > Reconcile, the command: the dialog RECONCILE, the sides
// and file names kept for the run, and the run of ReconcilePatches
// (mesh/reconcile.h) on the object-command frame: drawn, or written by a
// Save output replay. The names live here rather than in the request's
// file-name slots, which other commands own, so that a replay always
// reconciles the files the user chose here.
#include <string>
#include <vector>

#include "display/export/save_output.h"
#include "display/object_command.h"
#include "display/patch_display.h"
#include "mesh/commands.h"
#include "mesh/reconcile.h"
#include "model/filenames.h"
#include "platform/dialog.h"
#include "platform/file_dialogs.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/prompts.h"
#include "platform/strformat.h"

namespace vx {
namespace {

// The longest file name the box takes, as it was read before: a longer
// one is refused whole, never cut to another file's name.
constexpr std::size_t kNameLength = 255;

namespace Ctl {
enum : int { Side = 101, BrowseAdjust = 103, Adjust = 104, NeighbourSide = 106, BrowseNeighbour = 108, Neighbour = 109 };
}

struct ReconcileSettings {
  int side = 1;
  int neighbourSide = 1;
  std::string adjustFile, neighbourFile;
};

ModuleState<ReconcileSettings> g_settings;
ReconcileSettings& Settings() {
  return *g_settings;
}

class CReconcileDlg : public Dialog {
 public:
  CReconcileDlg(Window* owner, ReconcileSettings* s, std::string outputDir, bool* cancelled)
      : Dialog("RECONCILE", owner), s_(s), outputDir_(std::move(outputDir)), cancelled_(cancelled) {}

  bool OnInitDialog() override {
    for (int id : {Ctl::Side, Ctl::NeighbourSide})
      for (const char* e : {"1", "2", "3", "4"}) ListAdd(id, e);
    ListSetCurSel(Ctl::Side, s_->side >= 1 && s_->side <= 4 ? s_->side - 1 : 0);
    ListSetCurSel(Ctl::NeighbourSide, s_->neighbourSide >= 1 && s_->neighbourSide <= 4 ? s_->neighbourSide - 1 : 0);
    SetItemText(Ctl::Adjust, s_->adjustFile);
    SetItemText(Ctl::Neighbour, s_->neighbourFile);
    return true;
  }

  void OnControl(int id, Notify code) override {
    if (code == Notify::Click && (id == Ctl::BrowseAdjust || id == Ctl::BrowseNeighbour)) {
      const int field = id == Ctl::BrowseAdjust ? Ctl::Adjust : Ctl::Neighbour;
      std::string path = GetItemText(field);
      std::string ext = "pch";
      if (GetFileName(&path, "Patch files (*.pch)|*.pch||", &ext, 1)) SetItemText(field, path);
      return;
    }
    Dialog::OnControl(id, code);
  }

  void OnOK() override {
    // A file name longer than the box takes is refused whole, never cut.
    if (!CheckTextLength(*this, Ctl::Adjust, kNameLength, "Patch file to adjust") ||
        !CheckTextLength(*this, Ctl::Neighbour, kNameLength, "Patch file to match"))
      return;
    const auto name = [&](int id, std::string& kept) {
      std::string typed = GetItemText(id);
      if (typed.empty()) return;
      typed = fs::UpperName(typed);
      if (!HasPath(typed)) PrependDir(typed, outputDir_);
      if (fs::NamePart(typed).find('.') == std::string::npos) typed += ".PCH";
      kept = typed;
    };
    name(Ctl::Adjust, s_->adjustFile);
    name(Ctl::Neighbour, s_->neighbourFile);
    if (ListCurSel(Ctl::Side) >= 0) s_->side = ListCurSel(Ctl::Side) + 1;
    if (ListCurSel(Ctl::NeighbourSide) >= 0) s_->neighbourSide = ListCurSel(Ctl::NeighbourSide) + 1;
    *cancelled_ = false;
    EndDialog(IDOK);
  }

 private:
  ReconcileSettings* s_;
  std::string outputDir_;
  bool* cancelled_;
};

void Draw(CommandContext& c, const ReconcileSettings& s, std::vector<Patch> result) {
  const int printer = c.records.option(OptionSlot::PrinterPage);
  std::vector<Patch> neighbour;
  if (ReadPatchFile(PatchFileName(s.neighbourFile), neighbour) <= 0) return;
  FitViewToPatches(result);
  neighbour.resize(1);
  ShowPatches(neighbour, PatchFileColor, PatchFileColor, 1, printer, 1);
  ShowPatches(result, PatchFileColor, PatchFileColor, 1, printer, 1);
}

void Save(CommandContext& c, std::vector<Patch>& result) {
  Records& r = c.records;
  SaveFileRequest request;
  request.form = SaveForm::Patch;
  request.extension = "PCH";
  request.keptExtension = "PCH";
  const std::string path = SaveOutputPath(r, SaveTargetOf(c), request);
  if (!MayReplaceSaveOutput(r, path)) return;
  if (!WritePatchFileOwnFlags(path, result, false, PatchForms::Namelist, {r.fieldWidth, r.precision})) return;
  ShowMessage(StrFormat("2 patches written to %s", fs::ShownName(path).c_str()));
}

}  // namespace

void ReconcileCommand(CommandContext& c) {
  ReconcileSettings& s = Settings();
  // The sides and files of this run: those accepted in the dialog, or on a
  // replay those its object recorded; the remembered ones are only what
  // the next dialog opens on.
  ReconcileSettings run = s;
  std::vector<Patch> result;
  ObjectCommand cmd;
  cmd.commandId = ReconcileCommandId;
  cmd.guarded = false;
  cmd.dialog = [&] {
    bool cancelled = true;
    CReconcileDlg dlg(c.owner, &s, c.outputDir(), &cancelled);
    dlg.DoModal();
    run = s;
    return !cancelled;
  };
  cmd.settings = [&] { return std::vector<double>{double(run.side), double(run.neighbourSide)}; };
  cmd.restore = [&](const std::vector<double>& recorded) {
    if (recorded.size() < 2) return;
    run.side = static_cast<int>(recorded[0]);
    run.neighbourSide = static_cast<int>(recorded[1]);
  };
  cmd.texts = [&] { return std::vector<std::string>{run.adjustFile, run.neighbourFile}; };
  cmd.restoreTexts = [&](const std::vector<std::string>& recorded) {
    if (recorded.size() < 2) return;
    run.adjustFile = recorded[0];
    run.neighbourFile = recorded[1];
  };
  cmd.compute = [&] {
    return ReconcilePatches(run.adjustFile, run.side, run.neighbourFile, run.neighbourSide, result) == 1;
  };
  cmd.draw = [&] { Draw(c, run, result); };
  // Print data shows the same picture.
  cmd.print = [&] { Draw(c, run, result); };
  cmd.save = [&] { Save(c, result); };
  RunObjectCommand(c, cmd);
}

}  // namespace vx
