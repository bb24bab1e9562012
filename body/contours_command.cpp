#include "body/contours_command.h"

#include "body/commands.h"
#include "body/contours.h"
#include "display/export/save_output.h"
#include "platform/dialog.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/prompts.h"
#include "platform/strformat.h"

namespace vx {
namespace {

class CContoursDlg : public Dialog {
 public:
  explicit CContoursDlg(Window* owner = nullptr) : Dialog("CONTOURS", owner) {}
  // A kind outside 0..3 is taken as "Starboard BL".
  void SetUp(int* kind, double* spacing, int precision, int* cancelled) {
    kind_ = kind, spacing_ = spacing, precision_ = precision, cancelled_ = cancelled;
    if (*kind_ < ContourKind::StarboardBL || *kind_ > ContourKind::BottomWL) *kind_ = ContourKind::StarboardBL;
  }
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  int* kind_ = nullptr;
  double* spacing_ = nullptr;
  int precision_ = 4;
  int* cancelled_ = nullptr;
};

bool CContoursDlg::OnInitDialog() {
  CheckRadioButton(ContoursCtl::StarboardBL, ContoursCtl::BottomWL, ContoursCtl::StarboardBL + *kind_);
  SetItemText(ContoursCtl::Spacing, StrFormat("%.*f", precision_, *spacing_));
  return true;
}

void CContoursDlg::OnOK() {
  // An empty field keeps the spacing; one that holds no number is refused
  // by its name, and the dialog stays open.
  double spacing = *spacing_;
  if (!ReadNumberBox(*this, ContoursCtl::Spacing, "Spacing", spacing)) return;
  *spacing_ = spacing;
  if (GetCheck(ContoursCtl::BottomWL)) *kind_ = ContourKind::BottomWL;
  else if (GetCheck(ContoursCtl::PortBL)) *kind_ = ContourKind::PortBL;
  else if (GetCheck(ContoursCtl::TopWL)) *kind_ = ContourKind::TopWL;
  else *kind_ = ContourKind::StarboardBL;
  *cancelled_ = 0;
  EndDialog(IDOK);
}

ModuleState<ContourChoices> g_contourState;
}  // namespace

ContourChoices& ContourState() {
  return *g_contourState;
}

ObjectOutcome RunContoursCommand(CommandContext& c) {
  // A save without a destination is refused before anything else.
  if (c.list.replaying && c.records.request(RequestSlot::Save) && c.records.fileNames[FileSlot::Output].empty() &&
      c.data.BodyCount > 0) {
    ShowMessage("No destination file specified");
    return ObjectOutcome::Nothing;
  }
  ContourChoices& choices = ContourState();
  if (!(choices.spacing > 0.0)) choices.spacing = c.records.c(ConstSlot::Step);
  bool refused = false;
  // The spacing of the run: the one typed, or on a replay the one its
  // object recorded.
  double spacing = choices.spacing;
  auto run = [&c, &choices, &spacing, &refused] {
    // A replay draws or writes the object as it was recorded: its options
    // hold the kind it was made with, whatever kind was chosen since.
    if (!c.list.replaying) SetContourOptions(choices.kind, c.records);
    ContoursSetup setup;
    setup.lineColor = c.lineColor;
    setup.target = SaveTargetOf(c);
    refused = Contours(c.data, c.records, spacing, setup) < 0;
  };
  ObjectCommand cmd;
  cmd.commandId = ContoursId;
  cmd.family = FamilyBody;
  cmd.dialog = [&c, &choices, &spacing] {
    int cancelled = 1;
    CContoursDlg dlg(c.owner);
    dlg.SetUp(&choices.kind, &choices.spacing, c.records.precision, &cancelled);
    dlg.DoModal();
    spacing = choices.spacing;
    return cancelled == 0;
  };
  cmd.settings = [&spacing] { return std::vector<double>{spacing}; };
  cmd.restore = [&spacing](const std::vector<double>& recorded) {
    if (!recorded.empty()) spacing = recorded[0];
  };
  cmd.draw = run;
  cmd.drew = [&refused] { return !refused; };
  cmd.save = run;
  return RunObjectCommand(c, cmd);
}

void ContoursCommand(CommandContext& context) { RunContoursCommand(context); }

}  // namespace vx
