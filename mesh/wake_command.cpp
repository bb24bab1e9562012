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
  choices_->wsl = GetItemText(WakeCtl::Wsl, kField);
  const std::string label = GetItemText(WakeCtl::Label, kField);
  if (!label.empty()) *label_ = label;
  // The typed values serve this run; the command stores them once the wake
  // is built from them.
  const std::pair<int, double*> numbers[] = {{WakeCtl::AftFs, &typed_->aftFs},
                                             {WakeCtl::Downwash, &typed_->downwash},
                                             {WakeCtl::Yaw, &typed_->yaw},
                                             {WakeCtl::Squeeze, &typed_->squeeze}};
  for (const auto& [id, value] : numbers) {
    const std::string text = GetItemText(id, kField);
    if (!text.empty()) *value = TextToDouble(text);
  }
  const std::string rows = GetItemText(WakeCtl::Rows, kField);
  if (!rows.empty()) typed_->rows = TextToInt(rows);
  choices_->port = GetCheck(WakeCtl::Port) ? 1 : 0;
  *cancelled_ = choices_->wsl.empty() ? 1 : 0;
  EndDialog(IDOK);
}

void CWakeMeshDlg::OnCancel() {
  *cancelled_ = 1;
  EndDialog(IDCANCEL);
}

WakeChoices& Choices() {
  static WakeChoices choices;
  return choices;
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

}  // namespace vx
