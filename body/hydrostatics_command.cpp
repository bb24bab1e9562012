// Misc > Body info > Hydrostatics, the command: the inputs of a pass (dialog
// HYDRO), the integration and drawing (body/hydrostatics.h), and the report
// (dialog HYDROUT) with its Save, Print, rerun and search buttons, in a loop
// of passes until the user is done. The report's lines and files are
// body/hydro_report.h's.
#include <charconv>
#include <cstdlib>
#include <string>
#include <vector>

#include "body/commands.h"
#include "body/hydro_report.h"
#include "body/hydrostatics.h"
#include "display/draw.h"
#include "model/points.h"
#include "platform/dialog.h"
#include "platform/file_dialogs.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/prompts.h"
#include "platform/strformat.h"

namespace vx {
namespace {

// The filter and default extension of the report's Save.
constexpr const char* kHydroFileFilter = "Hydrostatics files (*.hyd)|*.hyd|All files (*.*)|*.*||";
constexpr const char* kHydroFileExt = "HYD";

// Control ids of HYDRO.
namespace HydroCtl {
enum : int { Waterline = 101, Heel = 103, Pitch = 105, CgWl = 107, Increment = 109, Step = 111 };
}

// Control ids of HYDROUT: the buttons 1 to 6 and the two search targets.
namespace HydroOutCtl {
enum : int {
  Done = 1, Save = 2, Print = 3, Rerun = 4, FindWaterline = 5, FindPitch = 6,
  Lines = 105, TargetDisplacement = 106, TargetLcb = 107,
};
}

// The inputs of a pass: Waterline, Heel, Pitch and WL of CG and the run's
// increment and step. The cancelled flag starts set; OK clears it.
class CHydroDlg : public Dialog {
 public:
  explicit CHydroDlg(Window* owner = nullptr) : Dialog("HYDRO", owner) {}
  void SetUp(Records* records, double* increment, double* step, bool* cancelled) {
    records_ = records, increment_ = increment, step_ = step, cancelled_ = cancelled;
  }
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  Records* records_ = nullptr;
  double* increment_ = nullptr;
  double* step_ = nullptr;
  bool* cancelled_ = nullptr;
};

// The report of a pass. Done (or Esc) ends the pass; Change inputs and rerun
// and the two searches set the rerun flag; a search also sets its request
// and, when its edit holds text, its target. Save and Print leave the dialog
// open.
class CHydroOutDlg : public Dialog {
 public:
  explicit CHydroOutDlg(Window* owner = nullptr) : Dialog("HYDROUT", owner) {}
  void SetUp(const std::vector<std::string>* lines, int* rerun, Records* records) {
    lines_ = lines, rerun_ = rerun, records_ = records;
  }
  bool OnInitDialog() override;
  void OnOK() override;
  void OnControl(int id, Notify code) override;

 private:
  void Save();
  void Search(int request, int other, int edit, int target);
  const std::vector<std::string>* lines_ = nullptr;
  int* rerun_ = nullptr;
  Records* records_ = nullptr;
};

// --- HYDRO ---

// `value` with `decimals` decimals, or, where those would show another value
// (an Increment of 0.0005 as 0.00, which OK would store as 0), in the fewest
// digits that read back as the value: the dialog gives back what was typed.
std::string ShownKeepingValue(double value, int decimals) {
  std::string text = StrFormat("%.*f", decimals, value);
  if (std::strtod(text.c_str(), nullptr) == value) return text;
  char digits[400];
  const auto r = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
  return r.ec == std::errc() ? std::string(digits, r.ptr) : text;
}

bool CHydroDlg::OnInitDialog() {
  const Records& r = *records_;
  const int p = r.precision;
  // An unset value (NoVal) shows as an empty edit, which OK keeps unset,
  // rather than as a number that OK would turn into a real setting.
  const auto show = [&](int id, double value) {
    SetItemText(id, value == NoVal ? std::string() : StrFormat("%.*f", p, value));
  };
  show(HydroCtl::Waterline, r.c(ConstSlot::Waterline));
  show(HydroCtl::Heel, r.c(ConstSlot::Heel));
  show(HydroCtl::Pitch, r.c(ConstSlot::Pitch));
  show(HydroCtl::CgWl, r.c(ConstSlot::CgWl));
  SetItemText(HydroCtl::Increment, ShownKeepingValue(*increment_, 2));
  SetItemText(HydroCtl::Step, ShownKeepingValue(*step_, 1));
  return true;
}

void CHydroDlg::OnOK() {
  // A box that holds no number is refused by its name, and the dialog
  // stays open with what was typed.
  Records& r = *records_;
  double waterline = r.c(ConstSlot::Waterline), heel = 0.0, pitch = 0.0, cgWl = NoVal;
  double increment = *increment_, step = *step_;
  if (!ReadNumberBox(*this, HydroCtl::Waterline, "Waterline", waterline) ||
      !ReadNumberBox(*this, HydroCtl::Heel, "Heel", heel) ||
      !ReadNumberBox(*this, HydroCtl::Pitch, "Pitch", pitch) ||
      !ReadNumberBox(*this, HydroCtl::CgWl, "WL of CG", cgWl) ||
      !ReadNumberBox(*this, HydroCtl::Increment, "Increment", increment) ||
      !ReadNumberBox(*this, HydroCtl::Step, "Step", step))
    return;
  r.c(ConstSlot::Waterline) = waterline;
  r.c(ConstSlot::Heel) = heel;
  r.c(ConstSlot::Pitch) = pitch;
  // An empty WL of CG is the waterline's.
  r.c(ConstSlot::CgWl) = GetItemText(HydroCtl::CgWl).empty() ? waterline : cgWl;
  *increment_ = increment;
  *step_ = step;
  *cancelled_ = false;
  EndDialog(IDOK);
}

void CHydroDlg::OnCancel() {
  *cancelled_ = true;
  EndDialog(IDCANCEL);
}

// --- HYDROUT ---

bool CHydroOutDlg::OnInitDialog() {
  for (const std::string& line : *lines_) ListAdd(HydroOutCtl::Lines, line);
  return true;
}

void CHydroOutDlg::OnOK() {
  *rerun_ = 0;
  EndDialog(IDOK);
}

void CHydroOutDlg::Save() {
  std::string path;
  std::string ext = kHydroFileExt;
  if (!GetFileName(&path, kHydroFileFilter, &ext, 0)) return;
  WriteHydroFile(path, *lines_);
}

void CHydroOutDlg::Search(int request, int other, int edit, int target) {
  // A target that is no number is refused before anything changes.
  if (!CheckNumberBox(*this, edit, edit == HydroOutCtl::TargetLcb ? "LCB" : "Displacement")) return;
  Records& r = *records_;
  r.option(request) = 1;
  r.option(other) = 0;
  *rerun_ = 1;
  // An empty target keeps the one from before.
  const std::string t = GetItemText(edit);
  if (!t.empty()) r.c(target) = TextToDouble(t);
  EndDialog(IDOK);
}

void CHydroOutDlg::OnControl(int id, Notify code) {
  if (code != Notify::Click) {
    Dialog::OnControl(id, code);
    return;
  }
  switch (id) {
    case HydroOutCtl::Done: OnOK(); break;
    case HydroOutCtl::Save: Save(); break;
    case HydroOutCtl::Print: PrintHydroReport(*lines_); break;
    case HydroOutCtl::Rerun:
      *rerun_ = 1;
      EndDialog(IDOK);
      break;
    case HydroOutCtl::FindWaterline:
      Search(OptionSlot::WaterlineSearch, OptionSlot::PitchSearch, HydroOutCtl::TargetDisplacement,
             ConstSlot::TargetDisplacement);
      break;
    case HydroOutCtl::FindPitch:
      Search(OptionSlot::PitchSearch, OptionSlot::WaterlineSearch, HydroOutCtl::TargetLcb, ConstSlot::TargetLcb);
      break;
    default: Dialog::OnControl(id, code); break;
  }
}

// The report of a pass: its lines in HYDROUT; returns the rerun flag.
int HydroReport(const HullTotals& totals, HydroResults& results, Records& records, int count) {
  const std::vector<std::string> lines = HydroReportLines(totals, results, records, count);
  int rerun = 0;
  CHydroOutDlg dlg;
  dlg.SetUp(&lines, &rerun, &records);
  dlg.DoModal();
  return rerun;
}

// What the command remembers between runs (not saved in vx.ini): the step
// and increment of the passes, taken at the first run that has a body from
// the bodies' FS range (a hundredth and a five-hundredth of it), so that a
// run without one does not fix a step of 0 for the rest of the program.
struct HydroChoices {
  double step = 0;
  double increment = 0;
  bool spacingSet = false;
};

ModuleState<HydroChoices> g_choices;
HydroChoices& Choices() {
  return *g_choices;
}

}  // namespace

void HydrostaticsCommand(CommandContext& context) {
  Records& r = context.records;
  if (context.data.BodyCount < 1) {
    ShowMessage("No body in use");
    return;
  }
  HydroChoices& choices = Choices();
  if (!choices.spacingSet) {
    const double range = r.c(ConstSlot::RangeAft) - r.c(ConstSlot::RangeFore);
    choices.step = range / 100;
    choices.increment = range / 500;
    choices.spacingSet = true;
  }
  int rerun = 1;
  while (rerun != 0) {
    bool cancelled = true;
    CHydroDlg dlg(context.owner);
    dlg.SetUp(&r, &choices.increment, &choices.step, &cancelled);
    dlg.DoModal();
    if (cancelled) break;
    r.option(OptionSlot::WaterlineMode) = 1;
    r.option(OptionSlot::ReportMode) = 1;
    rerun = RunHydrostatics(context.data, r, choices.increment, choices.step, HydroReport);
    if (rerun != 0) ClearForNewMapping();
  }
  context.ResetRequest();
}

}  // namespace vx
