/*
 * Runs hydrostatic passes in a loop: an input dialog, the integration, then a report dialog whose
 * buttons decide whether to go round again. The dialogs hold no results of their own; they write
 * through pointers given to SetUp, which must therefore be called before DoModal. Inputs go into
 * the shared Records, while the step and increment live in the main window and carry over between
 * passes and commands. HydroReport is handed to RunHydrostatics as a callback, and the flag it
 * returns comes back to the loop as the request for another pass.
 */
#include "shell/hydrostatics_command.h"

#include "body/hydro_report.h"
#include "display/draw.h"
#include "model/points.h"
#include "platform/file_dialogs.h"
#include "platform/messages.h"
#include "platform/prompts.h"
#include "platform/strformat.h"
#include "shell/main_wnd.h"

namespace vx {
namespace {

// HYDRO reads at most 127 characters an edit; the search targets at most 10.
constexpr std::size_t kInputField = 128;
constexpr std::size_t kTargetField = 11;

}  // namespace

// --- HYDRO ---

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
  // OnOK reads this text back, so accepting the dialog stores the rounded figure: an increment of
  // 0.246 is shown, and then kept, as 0.25.
  SetItemText(HydroCtl::Increment, StrFormat("%.2f", *increment_));
  SetItemText(HydroCtl::Step, StrFormat("%.1f", *step_));
  return true;
}

void CHydroDlg::OnOK() {
  Records& r = *records_;
  const auto text = [&](int id) { return GetItemText(id, kInputField); };
  std::string t = text(HydroCtl::Waterline);
  // Empty edits differ by field: waterline, increment and step keep their old value, while heel
  // and pitch become 0.
  if (!t.empty()) r.c(ConstSlot::Waterline) = TextToDouble(t);
  t = text(HydroCtl::Heel);
  r.c(ConstSlot::Heel) = t.empty() ? 0.0 : TextToDouble(t);
  t = text(HydroCtl::Pitch);
  r.c(ConstSlot::Pitch) = t.empty() ? 0.0 : TextToDouble(t);
  t = text(HydroCtl::CgWl);
  // Must follow the waterline's own update, since an empty edit takes the value just stored: with
  // 12.5 typed as waterline and nothing here, both become 12.5.
  r.c(ConstSlot::CgWl) = t.empty() ? r.c(ConstSlot::Waterline) : TextToDouble(t);
  t = text(HydroCtl::Increment);
  if (!t.empty()) *increment_ = TextToDouble(t);
  t = text(HydroCtl::Step);
  if (!t.empty()) *step_ = TextToDouble(t);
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
  std::string ext = HydroFileExt;
  if (!GetFileName(&path, HydroFileFilter, &ext, 0)) return;
  WriteHydroFile(path, *lines_);
}

void CHydroOutDlg::Search(int request, int other, int edit, int target) {
  Records& r = *records_;
  // Setting one request and clearing the other keeps the two searches exclusive, whichever ran
  // before.
  r.option(request) = 1;
  r.option(other) = 0;
  *rerun_ = 1;
  // An empty target keeps the one from before.
  const std::string t = GetItemText(edit, kTargetField);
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
      Search(HydroOption::WaterlineSearch, HydroOption::PitchSearch, HydroOutCtl::TargetDisplacement,
             ConstSlot::TargetDisplacement);
      break;
    case HydroOutCtl::FindPitch:
      Search(HydroOption::PitchSearch, HydroOption::WaterlineSearch, HydroOutCtl::TargetLcb, ConstSlot::TargetLcb);
      break;
    default: Dialog::OnControl(id, code); break;
  }
}

int HydroReport(const HullTotals& totals, HydroResults& results, Records& records, int count) {
  const std::vector<std::string> lines = HydroReportLines(totals, results, records, count);
  // Starts at 0, so a dialog closed without a rerun or search button ends the loop.
  int rerun = 0;
  CHydroOutDlg dlg;
  dlg.SetUp(&lines, &rerun, &records);
  dlg.DoModal();
  return rerun;
}

void FirstHydroSpacing(const Records& records, double& step, double& increment) {
  const double range = records.c(ConstSlot::RangeAft) - records.c(ConstSlot::RangeFore);
  // A range from 0 to 500 gives a step of 5 and an increment of 1. The step comes first here, but
  // SetUp and RunHydrostatics take the increment first; both are doubles, so a swap would compile.
  step = range / 100;
  increment = range / 500;
}

// --- the command ---

void CMainWnd::Hydrostatics() {
  if (data_.BodyCount < 1) {
    ShowMessage("No body in use");
    return;
  }
  // The spacing is taken from the first run that has a body, so that a run
  // without one does not fix a step of 0 for the rest of the program.
  if (!hydroSpacingSet_) {
    FirstHydroSpacing(records_, hydroStep_, hydroIncrement_);
    hydroSpacingSet_ = true;
  }
  int rerun = 1;
  while (rerun != 0) {
    // Preset so that closing the dialog by any way other than OK leaves the loop before anything
    // is computed.
    bool cancelled = true;
    CHydroDlg dlg(this);
    dlg.SetUp(&records_, &hydroIncrement_, &hydroStep_, &cancelled);
    dlg.DoModal();
    if (cancelled) break;
    records_.option(HydroOption::WaterlineMode) = 1;
    records_.option(HydroOption::ReportMode) = 1;
    rerun = RunHydrostatics(data_, records_, hydroIncrement_, hydroStep_, HydroReport);
    // Cleared only ahead of another pass, so the last pass's drawing is left in view.
    if (rerun != 0) ClearView(0);
  }
  ResetRequest();
}

}  // namespace vx
