/*
 * Runs the commands that change the view and the dialogs behind some of them. A command with a
 * dialog copies its starting values into locals and lends the dialog their addresses. OnOK writes
 * the locals and clears a cancelled flag that starts at 1, so closing without it leaves the view
 * state untouched. Only after that does the command fill the shared ViewState, and the redraw
 * callback, where there is one, runs last to see the finished state.
 */
#include "display/rotations.h"

#include "platform/prompts.h"
#include "platform/strformat.h"

namespace vx {

// Entry i must carry control id 100 + i, because COrthogonalDlg::OnOK turns the checked button
// back into an index that way.
const std::array<OrthogonalView, 6> OrthogonalViews = {{
    {100, Views::Front, 1},
    {101, Views::Rear, 1},
    {102, Views::Port, 2},
    {103, Views::Starboard, 2},
    {104, Views::Bottom, 2},
    {105, Views::Top, 2},
}};

namespace {
std::string Fixed(double value, int decimals) { return StrFormat("%.*f", decimals, value); }

// An emptied edit keeps the value it had.
void ReadEdit(const Dialog& dlg, int id, double& value, double scale = 1.0) {
  const std::string text = dlg.GetItemText(id);
  // Dividing undoes the factor applied when the edit was filled: 90 with a scale of
  // DegreesPerRadian is stored as about 1.5708.
  if (!text.empty()) value = TextToDouble(text) / scale;
}

// The view change common to the free-view commands.
void ApplyFreeView() {
  // Callers with new angles put them in savedViewAngles before calling this.
  ViewState& v = View();
  v.gridAxisPosition = 0;
  v.refitNeeded = 1;
  SetFitKind(0);
  SetViewAngles(Views::Free);
}

void Redraw(const RedrawFn& redraw) {
  // Calling an empty std::function would throw, so a command may be given no callback.
  if (redraw) redraw();
}
}  // namespace

bool COrthogonalDlg::OnInitDialog() {
  int choice = *choice_;
  if (choice < 0 || choice > 5) choice = 0;
  CheckRadioButton(100, 105, OrthogonalViews[static_cast<size_t>(choice)].controlId);
  return true;
}

void COrthogonalDlg::OnOK() {
  for (int i = 0; i < 6; ++i) {
    if (GetCheck(100 + i)) {
      *choice_ = i;
      break;
    }
  }
  *cancelled_ = 0;
  EndDialog(IDOK);
}

bool CViewpointDlg::OnInitDialog() {
  SetItemText(101, Fixed(direction_->x, decimals_));
  SetItemText(103, Fixed(direction_->y, decimals_));
  SetItemText(105, Fixed(direction_->z, decimals_));
  SetItemText(107, Fixed(*twist_, decimals_));
  return true;
}

void CViewpointDlg::OnOK() {
  // Checked before the first write: a refused entry leaves the dialog open and all four values
  // unchanged.
  if (!CheckNumberBoxes(*this, {101, 103, 105, 107})) return;
  ReadEdit(*this, 101, direction_->x);
  ReadEdit(*this, 103, direction_->y);
  ReadEdit(*this, 105, direction_->z);
  ReadEdit(*this, 107, *twist_);
  *cancelled_ = 0;
  EndDialog(IDOK);
}

bool CSetRotDlg::OnInitDialog() {
  // Held in radians, shown in degrees: pi/4 appears as 45.0000 with four decimals.
  SetItemText(104, Fixed((*angles_)[0] * DegreesPerRadian, decimals_));
  SetItemText(105, Fixed((*angles_)[1] * DegreesPerRadian, decimals_));
  SetItemText(106, Fixed((*angles_)[2] * DegreesPerRadian, decimals_));
  return true;
}

void CSetRotDlg::OnOK() {
  if (!CheckNumberBoxes(*this, {104, 105, 106})) return;
  ReadEdit(*this, 104, (*angles_)[0], DegreesPerRadian);
  ReadEdit(*this, 105, (*angles_)[1], DegreesPerRadian);
  ReadEdit(*this, 106, (*angles_)[2], DegreesPerRadian);
  *cancelled_ = 0;
  EndDialog(IDOK);
}

int OrthogonalViewCommand(Window* owner, const RedrawFn& redraw) {
  ViewState& v = View();
  int choice = v.orthogonalChoice;
  int cancelled = 1;
  COrthogonalDlg dlg(owner);
  dlg.SetUp(&choice, &cancelled);
  dlg.DoModal();
  if (cancelled) return 0;
  v.orthogonalChoice = choice;
  // With no button checked the dialog leaves choice as it was, so the table index is limited again
  // here.
  if (choice < 0 || choice > 5) choice = 0;
  const OrthogonalView& o = OrthogonalViews[static_cast<size_t>(choice)];
  v.gridAxisPosition = o.gridAxisPosition;
  v.refitNeeded = 1;
  SetFitKind(0);
  SetViewAngles(o.code);
  Redraw(redraw);
  return 1;
}

int ViewpointCommand(Window* owner, int decimals, const RedrawFn& redraw) {
  ViewState& v = View();
  // The edits start from the viewing direction and the current twist.
  Point3 direction = v.viewDirection;
  double twist = v.viewAngles[2];
  int cancelled = 1;
  CViewpointDlg dlg(owner);
  dlg.SetUp(&direction, &twist, &cancelled, decimals);
  dlg.DoModal();
  if (cancelled) return 0;
  v.viewDirection = direction;
  v.savedViewAngles = VecAngles(direction, twist);
  ApplyFreeView();
  Redraw(redraw);
  return 1;
}

int LastNonOrthogonalCommand(const RedrawFn& redraw) {
  ApplyFreeView();
  Redraw(redraw);
  return 1;
}

int DefaultViewCommand(const RedrawFn& redraw) {
  // Replaces the saved free view, so LastNonOrthogonalCommand gives the default from then on.
  View().savedViewAngles = View().defaultViewAngles;
  return LastNonOrthogonalCommand(redraw);
}

int ViewAnglesDlg(Window* owner, const std::array<double, 3>& angles, int decimals) {
  std::array<double, 3> values = angles;
  int cancelled = 1;
  CSetRotDlg dlg(owner);
  dlg.SetUp(&values, &cancelled, decimals);
  dlg.DoModal();
  if (cancelled) return 0;
  ViewState& v = View();
  v.savedViewAngles = values;
  v.viewAngles = values;
  ApplyFreeView();
  return 1;
}

}  // namespace vx
