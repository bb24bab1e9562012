// Object > Body mesh > Wing/body wake and Object > Wing mesh > Wing/body
// wake, the command: the dialog WAKEMESH (the separation-line file, the
// label, the aft edge FS, rows, downwash, yaw, column squeeze and the port
// side), the choices remembered between runs and the run through the
// object-command frame (mesh/wake.h).
#include <string>

#include "display/body_display.h"
#include "display/export/save_output.h"
#include "mesh/commands.h"
#include "mesh/wake.h"
#include "model/filenames.h"
#include "platform/dialog.h"
#include "platform/file_dialogs.h"
#include "platform/module_state.h"
#include "platform/messages.h"
#include "platform/prompts.h"
#include "platform/strformat.h"

namespace vx {
namespace {

constexpr std::size_t kNameLength = 255;  // the separation line and the label
constexpr const char* kWslFilter = "WSL files (*.wsl)|*.wsl|All files (*.*)|*.*||";

namespace WakeCtl {
enum : int {
  Browse = 102, Wsl = 103, Label = 104, AftFs = 106, Rows = 108, Downwash = 110, Yaw = 112, Squeeze = 114,
  Port = 115,
};
}

class CWakeMeshDlg : public Dialog {
 public:
  explicit CWakeMeshDlg(Window* owner = nullptr) : Dialog("WAKEMESH", owner) {}
  void SetUp(WakeChoices* choices, WakeSetup* typed, int precision, std::string* label, int* cancelled) {
    choices_ = choices, typed_ = typed, precision_ = precision, label_ = label, cancelled_ = cancelled;
  }
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnControl(int id, Notify code) override;

 private:
  WakeChoices* choices_ = nullptr;
  WakeSetup* typed_ = nullptr;
  int precision_ = 0;
  std::string* label_ = nullptr;
  int* cancelled_ = nullptr;
  std::string ext_ = "WSL";
};

bool CWakeMeshDlg::OnInitDialog() {
  const WakeSetup& t = *typed_;
  const int d = precision_;
  SetItemText(WakeCtl::Wsl, choices_->wsl);
  SetItemText(WakeCtl::Label, *label_);
  SetItemText(WakeCtl::AftFs, StrFormat("%.*f", d, t.aftFs));
  SetItemText(WakeCtl::Downwash, StrFormat("%.*f", d, t.downwash));
  SetItemText(WakeCtl::Yaw, StrFormat("%.*f", d, t.yaw));
  SetItemText(WakeCtl::Squeeze, StrFormat("%.*f", d, t.squeeze));
  SetItemText(WakeCtl::Rows, StrFormat("%d", t.rows));
  SetCheck(WakeCtl::Port, choices_->port ? 1 : 0);
  return true;
}

void CWakeMeshDlg::OnControl(int id, Notify code) {
  if (code == Notify::Click && id == WakeCtl::Browse) {
    std::string path;
    if (GetFileName(&path, kWslFilter, &ext_, 1)) SetItemText(WakeCtl::Wsl, path);
    return;
  }
  Dialog::OnControl(id, code);
}

void CWakeMeshDlg::OnOK() {
  // The rows count the separation line itself: a wake needs one row aft of it.
  if (!CheckNumberBox(*this, WakeCtl::AftFs) || CountRefused(GetItemText(WakeCtl::Rows), "Rows", 2, MaxBoxCount) ||
      !CheckNumberBoxes(*this, {WakeCtl::Downwash, WakeCtl::Yaw, WakeCtl::Squeeze}) ||
      !CheckTextLength(*this, WakeCtl::Wsl, kNameLength) || !CheckTextLength(*this, WakeCtl::Label, kNameLength))
    return;
  choices_->wsl = GetItemText(WakeCtl::Wsl);
  const std::string label = GetItemText(WakeCtl::Label);
  if (!label.empty()) *label_ = label;
  // The typed values serve this run; the command stores them once the wake
  // is built from them.
  const std::pair<int, double*> numbers[] = {{WakeCtl::AftFs, &typed_->aftFs},
                                             {WakeCtl::Downwash, &typed_->downwash},
                                             {WakeCtl::Yaw, &typed_->yaw},
                                             {WakeCtl::Squeeze, &typed_->squeeze}};
  for (const auto& [id, value] : numbers) {
    const std::string text = GetItemText(id);
    if (!text.empty()) *value = TextToDouble(text);
  }
  const std::string rows = GetItemText(WakeCtl::Rows);
  ReadWholeText(rows, typed_->rows);
  choices_->port = GetCheck(WakeCtl::Port) ? 1 : 0;
  *cancelled_ = choices_->wsl.empty() ? 1 : 0;
  EndDialog(IDOK);
}

void CWakeMeshDlg::OnCancel() {
  *cancelled_ = 1;
  EndDialog(IDCANCEL);
}

ModuleState<WakeChoices> g_choices;
WakeChoices& Choices() {
  return *g_choices;
}

}  // namespace

bool AskWake(CommandContext& context, WakeChoices& choices, WakeSetup& typed) {
  int cancelled = 1;
  CWakeMeshDlg dlg(context.owner);
  dlg.SetUp(&choices, &typed, context.records.precision, &context.label, &cancelled);
  dlg.DoModal();
  return cancelled == 0;
}

WakeChoices& RememberedWake() { return Choices(); }

void WakeCommand(CommandContext& context) {
  WakeChoices& choices = Choices();
  WingBodyWake(context, choices, [&](WakeSetup& typed) { return AskWake(context, choices, typed); });
}

namespace {

// The separation-line file a name stands for: with the extension WSL, in
// the output directory when it names none.
std::string WslPath(const std::string& name, const std::string& outputDir) {
  std::string path = SetExt(name, "WSL");
  if (!HasPath(path)) PrependDir(path, outputDir);
  return path;
}

// The wake's values as stored: those the dialog shows, and the sampling
// step and row bunching of every mesh.
WakeSetup StoredSetup(const Records& r) {
  WakeSetup setup;
  setup.aftFs = r.c(ConstSlot::WakeAftFs);
  setup.downwash = r.c(ConstSlot::WakeDownwash);
  setup.squeeze = r.c(ConstSlot::WakeSqueeze);
  setup.yaw = r.c(ConstSlot::WakeYaw);
  setup.rows = r.ic(IntSlot::Rows);
  setup.increment = r.c(ConstSlot::Increment);
  setup.ccc = r.c(ConstSlot::Ccc);
  return setup;
}

void StoreSetup(Records& r, const WakeSetup& setup) {
  r.c(ConstSlot::WakeAftFs) = setup.aftFs;
  r.c(ConstSlot::WakeDownwash) = setup.downwash;
  r.c(ConstSlot::WakeSqueeze) = setup.squeeze;
  r.c(ConstSlot::WakeYaw) = setup.yaw;
  r.ic(IntSlot::Rows) = setup.rows;
}

}  // namespace

ObjectOutcome WingBodyWake(CommandContext& c, WakeChoices& choices, std::function<bool(WakeSetup&)> dialog) {
  Records& r = c.records;
  WakeChoices run = choices;
  // A replay builds from the stored values; a run from the menu from those
  // typed.
  WakeSetup setup = StoredSetup(r);
  std::vector<std::vector<Point3>> rows;

  ObjectCommand cmd;
  cmd.commandId = WakeCommandId;
  cmd.family = FamilyBody;
  // Built from its own file: no body or wing needs to be loaded.
  cmd.guarded = false;
  if (dialog)
    cmd.dialog = [&] {
      if (!dialog(setup) || choices.wsl.empty()) return false;
      run = choices;
      return true;
    };
  cmd.settings = [&] { return std::vector<double>{static_cast<double>(run.port)}; };
  cmd.restore = [&](const std::vector<double>& settings) {
    if (!settings.empty()) run.port = settings[0] != 0 ? 1 : 0;
  };
  cmd.compute = [&] {
    if (run.wsl.empty()) return false;
    std::vector<Point3> points;
    setup.file = WslPath(run.wsl, c.outputDir());
    if (ReadWsl(setup.file, points) == 0) return false;
    setup.port = run.port != 0;
    if (WakeMesh(points, setup, rows, [](const std::string& text) { return AskOkCancel(text); }) != 1) return false;
    StoreSetup(r, setup);
    return true;
  };
  cmd.draw = [&] {
    FitViewToBodyWhenDue(c.data, r);
    DrawWake(rows, r.option(OptionSlot::PrinterPage));
  };
  cmd.save = [&] {
    SaveFileRequest q;
    q.form = SaveForm::Other;
    q.extension = "wak";
    q.keptExtension = q.extension;
    q.append = false;
    const std::string path = SaveOutputPath(r, SaveTargetOf(c), q);
    if (!MayReplaceSaveOutput(r, path)) return;
    WriteWakeFile(path, rows, g_patchForm, {r.fieldWidth, r.precision});
  };
  return RunObjectCommand(c, cmd);
}

}  // namespace vx
