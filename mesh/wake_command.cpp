// Object > Body mesh > Wing/body wake and Object > Wing mesh > Wing/body
// wake, the command: the dialog WAKEMESH (the separation-line file, the
// label, the aft edge FS, rows, downwash, yaw, column squeeze and the port
// side), the choices remembered between runs and the run through the
// object-command frame (mesh/wake.h).
#include <string>

#include "mesh/commands.h"
#include "mesh/wake.h"
#include "platform/dialog.h"
#include "platform/file_dialogs.h"
#include "platform/module_state.h"
#include "platform/prompts.h"
#include "platform/strformat.h"

namespace vx {
namespace {

constexpr std::size_t kField = 256;  // a field: 255 characters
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
  void SetUp(WakeChoices* choices, Records* records, std::string* label, int* cancelled) {
    choices_ = choices, records_ = records, label_ = label, cancelled_ = cancelled;
  }
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnControl(int id, Notify code) override;

 private:
  WakeChoices* choices_ = nullptr;
  Records* records_ = nullptr;
  std::string* label_ = nullptr;
  int* cancelled_ = nullptr;
  std::string ext_ = "WSL";
};

bool CWakeMeshDlg::OnInitDialog() {
  const Records& r = *records_;
  const int d = r.precision;
  SetItemText(WakeCtl::Wsl, choices_->wsl);
  SetItemText(WakeCtl::Label, *label_);
  SetItemText(WakeCtl::AftFs, StrFormat("%.*f", d, r.c(ConstSlot::WakeAftFs)));
  SetItemText(WakeCtl::Downwash, StrFormat("%.*f", d, r.c(ConstSlot::WakeDownwash)));
  SetItemText(WakeCtl::Yaw, StrFormat("%.*f", d, r.c(ConstSlot::WakeYaw)));
  SetItemText(WakeCtl::Squeeze, StrFormat("%.*f", d, r.c(ConstSlot::WakeSqueeze)));
  SetItemText(WakeCtl::Rows, StrFormat("%d", r.ic(IntSlot::Rows)));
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
  Records& r = *records_;
  choices_->wsl = GetItemText(WakeCtl::Wsl, kField);
  const std::string label = GetItemText(WakeCtl::Label, kField);
  if (!label.empty()) *label_ = label;
  const std::pair<int, int> numbers[] = {{WakeCtl::AftFs, ConstSlot::WakeAftFs},
                                         {WakeCtl::Downwash, ConstSlot::WakeDownwash},
                                         {WakeCtl::Yaw, ConstSlot::WakeYaw},
                                         {WakeCtl::Squeeze, ConstSlot::WakeSqueeze}};
  for (const auto& [id, slot] : numbers) {
    const std::string text = GetItemText(id, kField);
    if (!text.empty()) r.c(slot) = TextToDouble(text);
  }
  const std::string rows = GetItemText(WakeCtl::Rows, kField);
  if (!rows.empty()) r.ic(IntSlot::Rows) = TextToInt(rows);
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

bool AskWake(CommandContext& context, WakeChoices& choices) {
  int cancelled = 1;
  CWakeMeshDlg dlg(context.owner);
  dlg.SetUp(&choices, &context.records, &context.label, &cancelled);
  dlg.DoModal();
  return cancelled == 0;
}

WakeChoices& RememberedWake() { return Choices(); }

void WakeCommand(CommandContext& context) {
  WakeChoices& choices = Choices();
  WingBodyWake(context, choices, [&] { return AskWake(context, choices); });
}

}  // namespace vx
