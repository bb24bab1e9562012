/*
 * Runs two dialog calculators on one pattern: a Change notice from a field stores its number, or
 * NoVal, and the result is solved again at once. POLATE writes its answer into a field that is
 * itself an input, so flags separate the program's own writing from the user's typing. Its values
 * lie in module state and survive the dialog, while XING starts blank on each opening. Both need a
 * complete set of given points before they solve.
 */
#include "shell/line_tools.h"

#include <string>

#include "geometry/plane.h"
#include "platform/module_state.h"
#include "platform/prompts.h"
#include "platform/strformat.h"
#include "shell/main_wnd.h"

namespace vx {

namespace {

// Edits are read as at most 254 characters.

// An empty field is unset (NoVal), and so is one that holds no number as a
// whole ("5x", "1,5"): nothing is worked out from it until it is mended,
// and "Done" names it.
double ReadField(const Dialog& d, int id) {
  double value = 0.0;
  return ParseNumber(d.GetItemText(id), &value) ? value : NoVal;
}

std::string FieldText(double value) {
  return value == NoVal ? std::string() : StrFormat("%.*f", DisplayDecimals(), value);
}

ModuleState<InterpolateValues> g_keptInterpolateValues{InterpolateValues{NoVal, NoVal, NoVal, NoVal, NoVal, NoVal}};
}  // namespace

InterpolateValues& KeptInterpolateValues() {
  return *g_keptInterpolateValues;
}

// ---- Interpolate -------------------------------------------------------

double* CPolateDlg::Slot(int id) {
  // The null result for other ids is how OnControl tells value fields from the remaining controls.
  switch (id) {
    case PolateCtl::X1: return &v_->x1;
    case PolateCtl::Y1: return &v_->y1;
    case PolateCtl::X2: return &v_->x2;
    case PolateCtl::Y2: return &v_->y2;
    case PolateCtl::X: return &v_->x;
    case PolateCtl::Y: return &v_->y;
    default: return nullptr;
  }
}

bool CPolateDlg::OnInitDialog() {
  updating_ = false;
  priorityY_ = false;
  // Showing the kept values is not an edit: they stay as they are, unrounded.
  filling_ = true;
  for (const int id : {PolateCtl::X1, PolateCtl::Y1, PolateCtl::X2, PolateCtl::Y2, PolateCtl::X,
                       PolateCtl::Y})
    SetItemText(id, FieldText(*Slot(id)));
  filling_ = false;
  SetCheck(PolateCtl::PriorityY, 0);
  return true;
}

void CPolateDlg::OnControl(int id, Notify code) {
  // Ticking the box solves nothing by itself; the next field change uses it.
  if (id == PolateCtl::PriorityY && code == Notify::Click) {
    priorityY_ = GetCheck(PolateCtl::PriorityY) != 0;
    return;
  }
  double* slot = Slot(id);
  if (!slot || code != Notify::Change) {
    Dialog::OnControl(id, code);
    return;
  }
  if (filling_) return;
  if ((id == PolateCtl::X || id == PolateCtl::Y) && updating_) {
    updating_ = false;  // the echo of the solver's own writing
    return;
  }
  *slot = ReadField(*this, id);
  if (id == PolateCtl::Y) priorityY_ = true;
  Interpolate();
}

void CPolateDlg::Interpolate() {
  InterpolateValues& v = *v_;
  if (!priorityY_) priorityY_ = GetCheck(PolateCtl::PriorityY) != 0;
  if (v.x1 == NoVal || v.y1 == NoVal || v.x2 == NoVal || v.y2 == NoVal) return;
  // X leads unless Y has priority and holds a number. With points (0, 0) and (10, 20), X = 4 gives
  // Y = 8.
  if (v.x != NoVal && (!priorityY_ || v.y == NoVal)) {
    v.y = Interp(v.x1, v.y1, v.x2, v.y2, v.x);
    updating_ = true;
    SetItemText(PolateCtl::Y, FieldText(v.y));
  } else if (v.y != NoVal && priorityY_) {
    // The same line with its axes swapped: Y = 8 gives X = 4 in that example.
    v.x = Interp(v.y1, v.x1, v.y2, v.x2, v.y);
    // Set before the text is written, since the resulting Change notice must find it.
    updating_ = true;
    // A typed Y leads for one solve only; afterwards the tick box decides again.
    priorityY_ = GetCheck(PolateCtl::PriorityY) != 0;
    SetItemText(PolateCtl::X, FieldText(v.x));
  }
}

void CPolateDlg::OnOK() {
  // "Done": every field that holds text is taken once more.
  constexpr int kFields[] = {PolateCtl::X1, PolateCtl::Y1, PolateCtl::X2, PolateCtl::Y2, PolateCtl::X, PolateCtl::Y};
  // All fields are checked before any is stored, so a refused one leaves the dialog open and the
  // values untouched.
  for (const int id : kFields)
    if (!CheckNumberBox(*this, id)) return;
  for (const int id : kFields) {
    const std::string text = GetItemText(id);
    // The value is taken from the text, so a solved number is kept with the decimals shown.
    if (!text.empty()) *Slot(id) = TextToDouble(text);
  }
  EndDialog(IDOK);
}

void InterpolateCommand(Window* owner) {
  CPolateDlg dlg(owner);
  // Must precede DoModal, as OnInitDialog reads through this pointer. Edits go straight into the
  // kept values, without waiting for "Done".
  dlg.SetUp(&KeptInterpolateValues());
  dlg.DoModal();
}

// ---- Xing --------------------------------------------------------------

namespace {
constexpr int kXingFields[8] = {XingCtl::X1, XingCtl::Y1, XingCtl::X2, XingCtl::Y2,
                                XingCtl::X3, XingCtl::Y3, XingCtl::X4, XingCtl::Y4};
}

bool CXingDlg::OnInitDialog() {
  for (Point2& p : p_) p = {NoVal, NoVal};
  for (const int id : kXingFields) SetItemText(id, "");
  SetItemText(XingCtl::CrossX, "");
  SetItemText(XingCtl::CrossY, "");
  return true;
}

void CXingDlg::OnControl(int id, Notify code) {
  for (int i = 0; i < 8; ++i) {
    if (kXingFields[i] != id) continue;
    if (code == Notify::Change) {
      // Fields run in x, y pairs: index 5 (Y3) sets p_[2].y.
      Point2& p = p_[i / 2];
      (i % 2 == 0 ? p.x : p.y) = ReadField(*this, id);
      ShowCrossing();
    }
    return;
  }
  Dialog::OnControl(id, code);
}

void CXingDlg::ShowCrossing() {
  bool complete = true;
  for (const Point2& p : p_) complete = complete && p.x != NoVal && p.y != NoVal;
  Point2 cross;
  // LinesCross is asked only when all eight numbers are set; otherwise, or when it finds no
  // crossing, the old result is blanked.
  if (complete && LinesCross(p_[0], p_[1], p_[2], p_[3], cross)) {
    SetItemText(XingCtl::CrossX, FieldText(cross.x));
    SetItemText(XingCtl::CrossY, FieldText(cross.y));
  } else {
    SetItemText(XingCtl::CrossX, "");
    SetItemText(XingCtl::CrossY, "");
  }
}

void XingCommand(Window* owner) {
  CXingDlg dlg(owner);
  dlg.DoModal();
}

void CMainWnd::OnInterpolate() { InterpolateCommand(this); }
void CMainWnd::OnXing() { XingCommand(this); }

}  // namespace vx
