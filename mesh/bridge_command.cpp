// Object > Wing mesh > Bridge between patches, the command: the dialog
// BRIDGE, the settings kept for the run, and the run of BridgePatches
// (mesh/bridge.h) on the object-command frame: drawn, or written by a Save
// output replay as a patch file or a DXF polygon mesh.
#include <string>
#include <vector>

#include "display/export/line_writers.h"
#include "display/export/save_output.h"
#include "display/object_command.h"
#include "display/patch_display.h"
#include "mesh/bridge.h"
#include "mesh/commands.h"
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

// A patch file's name holds at most 255 characters.
constexpr std::size_t kNameLength = 255;

namespace Ctl {
enum : int {
  Browse1 = 101, File1 = 102, Edge1 = 104, Edge1Spin = 105, Browse2 = 107, File2 = 108, Edge2 = 110,
  Edge2Spin = 111, Panels = 113, PanelsSpin = 114,
};
}

// What the dialog edits and a run starts from. The defaults join edge 3 of the first patch to edge
// 1 of the second with 4 panels, which makes 5 sections.
struct BridgeSettings {
  std::string file1, file2;
  int edge1 = 3;
  int edge2 = 1;
  int panels = 4;
};

ModuleState<BridgeSettings> g_settings;
BridgeSettings& Settings() {
  return *g_settings;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Edits the caller's settings in place, but only on an accepted OK. The caller sets the cancelled
// flag to true beforehand and OnOK alone clears it, so closing the dialog in another way counts as
// a cancel.
class CBridgeDlg : public Dialog {
 public:
  CBridgeDlg(Window* owner, BridgeSettings* s, bool* cancelled) : Dialog("BRIDGE", owner), s_(s), cancelled_(cancelled) {}

  bool OnInitDialog() override {
    SetItemText(Ctl::File1, s_->file1);
    SetItemText(Ctl::File2, s_->file2);
    SetItemText(Ctl::Edge1, StrFormat("%d", s_->edge1));
    SetItemText(Ctl::Edge2, StrFormat("%d", s_->edge2));
    SetItemText(Ctl::Panels, StrFormat("%d", s_->panels));
    // The spinners keep to edges 1 to 4 and to 10 panels; a typed panel count has its own bound,
    // MaxBoxCount, in OnOK.
    SetRange(Ctl::Edge1Spin, 1, 4);
    SetRange(Ctl::Edge2Spin, 1, 4);
    SetRange(Ctl::PanelsSpin, 1, 10);
    return true;
  }

  // A Browse click opens the file dialog on the name already in its box and writes the choice
  // back; a cancelled or empty choice leaves the box alone. Other events go to the base class.
  void OnControl(int id, Notify code) override {
    if (code == Notify::Click && (id == Ctl::Browse1 || id == Ctl::Browse2)) {
      const int field = id == Ctl::Browse1 ? Ctl::File1 : Ctl::File2;
      std::string path = GetItemText(field);
      std::string ext = "pch";
      if (GetFileName(&path, "Patch files (*.pch)|*.pch|All files (*.*)|*.*||", &ext, 1) && !path.empty())
        SetItemText(field, path);
      return;
    }
    Dialog::OnControl(id, code);
  }

  // The boxes are all checked before a setting is stored, so a refused one leaves the settings
  // untouched, the flag still set and the dialog open.
  void OnOK() override {
    if (!CheckWholeBox(*this, Ctl::Edge1, 1, 4, "Patch #1 edge") ||
        !CheckWholeBox(*this, Ctl::Edge2, 1, 4, "Patch #2 edge") ||
        !CheckWholeBox(*this, Ctl::Panels, 1, MaxBoxCount) || !CheckTextLength(*this, Ctl::File1, kNameLength) ||
        !CheckTextLength(*this, Ctl::File2, kNameLength))
      return;
    // An emptied file box does not erase the stored name: the earlier one stays in use.
    const auto text = [&](int id, std::string& kept) {
      const std::string t = GetItemText(id);
      if (!t.empty()) kept = t;
    };
    const auto number = [&](int id, int& kept) {
      const std::string t = GetItemText(id);
      ReadWholeText(t, kept);
    };
    text(Ctl::File1, s_->file1);
    text(Ctl::File2, s_->file2);
    number(Ctl::Edge1, s_->edge1);
    number(Ctl::Edge2, s_->edge2);
    number(Ctl::Panels, s_->panels);
    *cancelled_ = false;
    EndDialog(IDOK);
  }

 private:
  BridgeSettings* s_;
  bool* cancelled_;
};

// Writes the computed bridge as DXF when the record asks for it and as a patch file otherwise. The
// name, irev and idpat must be set before the bridge is copied into the set that WritePatches
// takes.
void Save(CommandContext& c, Patch& bridge) {
  Records& r = c.records;
  const bool dxf = SaveFormOf(r) == SaveForm::Dxf;
  SaveFileRequest request;
  request.form = dxf ? SaveForm::Dxf : SaveForm::Patch;
  request.extension = "pch";
  request.keptExtension = dxf ? "DXF" : "PCH";
  const std::string path = SaveOutputPath(r, SaveTargetOf(c), request);
  if (!MayReplaceSaveOutput(r, dxf ? SetExt(path, "DXF") : path)) return;
  bridge.name = c.label.empty() ? "BRIDGE" : c.label;
  bridge.irev = 0;
  bridge.idpat = 1;
  if (!dxf) {
    // The patch writer says nothing when it cannot create the file.
    fs::ReplacingFile probe(path);
    if (!probe.IsOpen()) {
      ShowMessage(fs::WithMissingFolder(StrFormat("Unable to open %s", fs::ShownName(path).c_str()), path));
      return;
    }
  }
  std::vector<Patch> set{bridge};
  WritePatches(set, path, dxf, g_patchForm, 0, true, {r.fieldWidth, r.precision});
}

}  // namespace

// Fills an ObjectCommand with steps that share `run` and `bridge` by reference: compute builds the
// bridge from `run`, and draw or save uses the result. The steps refer to locals of this function,
// so none may be called after it returns.
void BridgeCommand(CommandContext& c) {
  BridgeSettings& s = Settings();
  // The settings of this run: those accepted in the dialog, or on a replay
  // those its object recorded; the remembered ones are only what the next
  // dialog opens on.
  BridgeSettings run = s;
  Patch bridge;
  ObjectCommand cmd;
  cmd.commandId = BridgeCommandId;
  cmd.family = FamilyWing;
  cmd.guarded = false;
  cmd.dialog = [&] {
    bool cancelled = true;
    CBridgeDlg dlg(c.owner, &s, &cancelled);
    dlg.DoModal();
    run = s;
    return !cancelled;
  };
  cmd.settings = [&] { return std::vector<double>{double(run.edge1), double(run.edge2), double(run.panels)}; };
  // Reads the numbers in the order cmd.settings lists them, so the two must change together: {3,
  // 1, 4} is edge 3, edge 1 and 4 panels. A shorter list changes nothing, and the remembered
  // settings are not touched.
  cmd.restore = [&](const std::vector<double>& recorded) {
    if (recorded.size() < 3) return;
    run.edge1 = static_cast<int>(recorded[0]);
    run.edge2 = static_cast<int>(recorded[1]);
    run.panels = static_cast<int>(recorded[2]);
  };
  cmd.texts = [&] { return std::vector<std::string>{run.file1, run.file2}; };
  cmd.restoreTexts = [&](const std::vector<std::string>& recorded) {
    if (recorded.size() < 2) return;
    run.file1 = recorded[0];
    run.file2 = recorded[1];
  };
  cmd.compute = [&] {
    // Case is ignored, so Wing.pch and WING.PCH count as one file. Two names that are still empty
    // are equal too and stop here.
    if (Lower(run.file1) == Lower(run.file2)) {
      ShowMessage("Cannot bridge a patch to itself");
      return false;
    }
    return BridgePatches(run.file1, run.file2, run.edge1, run.edge2, run.panels, bridge) == 1;
  };
  cmd.draw = [&] {
    std::vector<Patch> set{bridge};
    ShowPatches(set, PatchFileColor, PatchFileColor, 1, c.records.option(OptionSlot::PrinterPage), 1);
  };
  cmd.save = [&] { Save(c, bridge); };
  RunObjectCommand(c, cmd);
}

}  // namespace vx
