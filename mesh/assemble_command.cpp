// Edit > Patch > Assemble, the command: the dialog ASSEMBLE (the run
// parameters of the panel code, the list of patch files to assemble, the
// patch-list buttons) on the settings it keeps for the whole run, and the
// writing of the input file (mesh/assemble.h).
#include <string>
#include <vector>

#include "mesh/assemble.h"
#include "mesh/auto_assemble.h"
#include "mesh/commands.h"
#include "mesh/patch_list.h"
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

namespace AssembleCtl {
enum : int {
  Steps = 100, TimeStep = 102, Speed = 104, Alpha = 106, Yaw = 108, Cbar = 110, Sref = 112, Sspan = 114,
  Rmpx = 116, Rmpy = 118, Rmpz = 120, Mirror = 121, GroundPlane = 122, BothSides = 123, List = 125,
  SelectAll = 126, DeselectAll = 127, ClearList = 128, AddPatches = 130, CreateInput = 131, Wake = 133,
  CreateList = 140, GetList = 141, AutoAssemble = 143,
};
}

// The settings of the command, kept for the whole run.
struct AssembleSettings {
  InputFileRun run;
  bool momentRefTaken = false;  // the C of G was copied into the moment reference
  std::vector<std::string> patchList;
};

ModuleState<AssembleSettings> g_settings;
AssembleSettings& Settings() {
  return *g_settings;
}

class CAssembleDlg : public Dialog {
 public:
  explicit CAssembleDlg(Window* owner = nullptr) : Dialog("ASSEMBLE", owner) {}
  void SetUp(AssembleSettings* settings, CommandContext* context) { settings_ = settings, context_ = context; }
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnControl(int id, Notify code) override;

 private:
  bool ReadFields();
  void TakeSelected();
  void SelectAll(bool on);
  void AddPatchFiles();
  void CreateInputFile();
  void CreateListFile();
  void GetListFile();
  void AutoAssembleFromData();

  AssembleSettings* settings_ = nullptr;
  CommandContext* context_ = nullptr;
  bool filling_ = false;  // the fields are being filled from the settings
};

bool CAssembleDlg::OnInitDialog() {
  const InputFileRun& r = settings_->run;
  const int d = context_->records.precision;
  filling_ = true;
  SetItemText(AssembleCtl::Steps, StrFormat("%d", r.steps));
  SetItemText(AssembleCtl::TimeStep, FormatFixed(r.timeStep, d));
  SetItemText(AssembleCtl::Speed, FormatFixed(r.speed, d));
  SetItemText(AssembleCtl::Alpha, FormatFixed(r.alpha, d));
  SetItemText(AssembleCtl::Yaw, FormatFixed(r.yaw, d));
  SetItemText(AssembleCtl::Cbar, FormatFixed(r.cbar, d));
  SetItemText(AssembleCtl::Sref, FormatFixed(r.sref, d));
  SetItemText(AssembleCtl::Sspan, FormatFixed(r.sspan, d));
  SetItemText(AssembleCtl::Rmpx, FormatFixed(r.momentRef.x, d));
  SetItemText(AssembleCtl::Rmpy, FormatFixed(r.momentRef.y, d));
  SetItemText(AssembleCtl::Rmpz, FormatFixed(r.momentRef.z, d));
  filling_ = false;
  SetCheck(AssembleCtl::Mirror, r.mirror ? 1 : 0);
  SetCheck(AssembleCtl::GroundPlane, r.groundPlane ? 1 : 0);
  SetCheck(AssembleCtl::BothSides, r.bothSides ? 1 : 0);
  SetCheck(AssembleCtl::Wake, r.wakeForPatch1 ? 1 : 0);
  ListReset(AssembleCtl::List);
  for (const std::string& name : settings_->patchList) ListAdd(AssembleCtl::List, name);
  return true;
}

// False, after a message naming the box, when a box holds no number or
// Steps is below 0.
bool CAssembleDlg::ReadFields() {
  // Steps 0 is the run without time steps; a count below it means nothing.
  if (CountRefused(GetItemText(AssembleCtl::Steps), "Steps (NSTPS)", 0, MaxBoxCount) ||
      !CheckNumberBoxes(*this, {AssembleCtl::TimeStep, AssembleCtl::Speed, AssembleCtl::Alpha,
                                AssembleCtl::Yaw, AssembleCtl::Cbar, AssembleCtl::Sref, AssembleCtl::Sspan,
                                AssembleCtl::Rmpx, AssembleCtl::Rmpy, AssembleCtl::Rmpz}))
    return false;
  InputFileRun& r = settings_->run;
  auto number = [&](int id, double& value) {
    const std::string text = GetItemText(id);
    if (!text.empty()) value = TextToDouble(text);
  };
  const std::string steps = GetItemText(AssembleCtl::Steps);
  ReadWholeText(steps, r.steps);
  number(AssembleCtl::TimeStep, r.timeStep);
  number(AssembleCtl::Speed, r.speed);
  number(AssembleCtl::Alpha, r.alpha);
  number(AssembleCtl::Yaw, r.yaw);
  number(AssembleCtl::Cbar, r.cbar);
  number(AssembleCtl::Sref, r.sref);
  number(AssembleCtl::Sspan, r.sspan);
  number(AssembleCtl::Rmpx, r.momentRef.x);
  number(AssembleCtl::Rmpy, r.momentRef.y);
  number(AssembleCtl::Rmpz, r.momentRef.z);
  r.mirror = GetCheck(AssembleCtl::Mirror) != 0;
  r.groundPlane = GetCheck(AssembleCtl::GroundPlane) != 0;
  r.bothSides = GetCheck(AssembleCtl::BothSides) != 0;
  r.wakeForPatch1 = GetCheck(AssembleCtl::Wake) != 0;
  return true;
}

// The stored patch list becomes the selected entries, in list order, each
// whole: the file dialog and the list files refuse a name too long to be a
// file's.
void CAssembleDlg::TakeSelected() {
  settings_->patchList.clear();
  for (int i : ListSelItems(AssembleCtl::List)) settings_->patchList.push_back(ListText(AssembleCtl::List, i));
}

void CAssembleDlg::SelectAll(bool on) {
  const int n = ListCount(AssembleCtl::List);
  for (int i = 0; i < n; ++i) ListSetSel(AssembleCtl::List, i, on);
}

void CAssembleDlg::AddPatchFiles() {
  std::vector<std::string> names;
  if (GetFileNames(&names, "Patch files (*.pch)|*.pch||", "PCH") <= 0) return;
  for (const std::string& name : names) ListAdd(AssembleCtl::List, name);
}

void CAssembleDlg::CreateInputFile() {
  TakeSelected();
  std::string path = "*.in";
  std::string ext = "IN";
  if (!GetFileName(&path, "Tirel input files (*.in)|*.in||", &ext, 0)) return;
  if (fs::NamePart(path).find('.') == std::string::npos) path += ".IN";
  if (!HasPath(path)) PrependDir(path, context_->outputDir());
  if (!ReadFields()) return;
  const RowFormat format{context_->records.fieldWidth, context_->records.precision};
  const int count = WriteInputFile(settings_->patchList, path, settings_->run, nullptr, format);
  if (count > 0)
    ShowMessage(StrFormat("Created %s from %d patch%s", fs::ShownName(path).c_str(), count, count > 1 ? "es" : ""));
}

void CAssembleDlg::CreateListFile() {
  std::string path = "*.PAL";
  std::string ext = "PAL";
  if (!GetFileName(&path, "Patch lists (*.pal)|*.pal||", &ext, 0)) return;
  TakeSelected();
  std::vector<std::string> names = settings_->patchList;
  WritePatchList(path, names);
}

void CAssembleDlg::GetListFile() {
  std::vector<std::string> names;
  GetPatchList(names);
  for (const std::string& name : names) ListAdd(AssembleCtl::List, name);
}

// The input file in one step from the loaded body and wing; the dialog then
// closes as with Cancel.
void CAssembleDlg::AutoAssembleFromData() {
  if (context_->data.BodyCount <= 0 && context_->data.wing.breakCount() == 0) {
    ShowMessage("No body or wing data");
  } else {
    std::string path = "*.in";
    std::string ext = "IN";
    if (GetFileName(&path, "Tirel input files (*.in)|*.in||", &ext, 0)) {
      if (fs::NamePart(path).find('.') == std::string::npos) path += ".IN";
      if (!HasPath(path)) PrependDir(path, context_->outputDir());
      AutoAssemble(*context_, PlatformWingPrompts(), path, settings_->run);
    }
  }
  OnCancel();
}

void CAssembleDlg::OnControl(int id, Notify code) {
  if (id == AssembleCtl::Cbar && code == Notify::Change) {
    // The time step follows the mean chord as it is typed; text that is no
    // number as a whole ("12x") gives none, and the time step stays.
    double cbar = 0.0;
    if (!filling_ && ParseNumber(GetItemText(AssembleCtl::Cbar), &cbar))
      SetItemText(AssembleCtl::TimeStep, StrFormat("%.1f", cbar));
    return;
  }
  if (code == Notify::Click) {
    switch (id) {
      case AssembleCtl::AddPatches: AddPatchFiles(); return;
      case AssembleCtl::SelectAll: SelectAll(true); return;
      case AssembleCtl::DeselectAll: SelectAll(false); return;
      case AssembleCtl::ClearList: ListReset(AssembleCtl::List); return;
      case AssembleCtl::CreateInput: CreateInputFile(); return;
      case AssembleCtl::CreateList: CreateListFile(); return;
      case AssembleCtl::GetList: GetListFile(); return;
      case AssembleCtl::AutoAssemble: AutoAssembleFromData(); return;
      default: break;
    }
  }
  Dialog::OnControl(id, code);
}

void CAssembleDlg::OnOK() {
  if (!ReadFields()) return;
  EndDialog(IDOK);
}

void CAssembleDlg::OnCancel() {
  settings_->patchList.clear();
  EndDialog(IDCANCEL);
}

}  // namespace

void AssembleCommand(CommandContext& context) {
  AssembleSettings& settings = Settings();
  if (!settings.momentRefTaken) {
    settings.run.momentRef = context.records.centerOfGravity;
    settings.momentRefTaken = true;
  }
  CAssembleDlg dlg(context.owner);
  dlg.SetUp(&settings, &context);
  dlg.DoModal();
}

}  // namespace vx
