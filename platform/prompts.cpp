/*
 * Turns typed text into checked numbers, counts and names, and runs the one-value modal prompts on
 * top of those checks. The text helpers pass what was typed to the shared number grammar; the box
 * helpers fetch an edit's text and show a message when it is refused. A prompt function lends its
 * dialog a local copy and a cancelled flag that starts at 1. OnOK updates the copy and clears the
 * flag, and the caller's value changes after DoModal only if the flag is clear. SetUp must run
 * before DoModal, because the dialogs follow its pointers untested.
 */
#include "platform/prompts.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <string_view>

#include "platform/files.h"
#include "platform/frame.h"
#include "platform/messages.h"
#include "platform/number_text.h"
#include "platform/strformat.h"
#include "platform/module_state.h"
#include "platform/strformat.h"

namespace vx {

namespace {
// Read when an angle, point or curvature prompt opens; GetDbl is given its own number of decimals
// instead.
ModuleState<int> g_displayDecimals{4};

// A file name holds at most 254 characters.
constexpr size_t kNameMax = 254;
}  // namespace

void SetDisplayDecimals(int decimals) { *g_displayDecimals = decimals; }
int DisplayDecimals() { return *g_displayDecimals; }

std::string FormatFixed(double value, int decimals) { return StrFormat("%.*f", decimals, value); }

double TextToDouble(const std::string& text) {
  double value = 0.0;
  // The bound here is the largest double, not 1e9, so "1e12" gives 1e12 although ParseNumber
  // refuses it.
  return ReadReal(TrimNumberText(text), value, std::numeric_limits<double>::max()) == NumberFault::None ? value : 0.0;
}

bool ParseNumber(const std::string& text, double* value) {
  // Relies on ReadReal writing only on None to leave the target untouched; the pointer itself must
  // not be null.
  return ReadReal(TrimNumberText(text), *value) == NumberFault::None;
}

bool HoldsNumber(const std::string& text) {
  double ignored = 0.0;
  const NumberFault fault = ReadReal(TrimNumberText(text), ignored);
  return fault == NumberFault::None || fault == NumberFault::OutOfRange;
}

// Empty text counts as refused here, so callers that accept an empty box must test for that
// themselves. The message quotes the text as typed, blanks included.
std::string RealRefusal(const std::string& text) {
  double ignored = 0.0;
  const NumberFault fault = ReadReal(TrimNumberText(text), ignored);
  if (fault == NumberFault::None) return {};
  return "\"" + text + "\" " + RealFaultText(fault);
}

bool ParseNumberList(const std::string& text, std::vector<double>& values, std::string* bad) {
  values.clear();
  for (const std::string_view piece : NumberListEntries(text)) {
    double v = 0.0;
    if (ReadReal(piece, v) != NumberFault::None) {
      // The piece is only a view into the text, so the caller gets a string of its own.
      if (bad) *bad = std::string(piece);
      return false;
    }
    values.push_back(v);
  }
  return true;
}

bool CheckNumberListBox(const Dialog& dialog, int id) {
  const std::string t = dialog.GetItemText(id);
  std::vector<double> values;
  std::string bad;
  if (t.empty() || (ParseNumberList(t, values, &bad) && !values.empty())) return true;
  // The bad piece stays empty when the text has separators but no entries, as in ",;"; the whole
  // text is quoted then.
  const std::string why = RealRefusal(bad.empty() ? t : bad);
  ShowMessage(BoxLabel(dialog, id) + ": " + (why.empty() ? "\"" + t + "\" is not a number" : why));
  return false;
}


bool ReadNumberBox(const Dialog& dialog, int id, const std::string& box, double& value) {
  const std::string t = dialog.GetItemText(id);
  if (t.empty() || ParseNumber(t, &value)) return true;
  ShowMessage(box + ": " + RealRefusal(t));
  return false;
}

bool ReadScaleBox(const Dialog& dialog, int id, const std::string& box, double& value) {
  // Starting from the stored value means an empty edit has that value tested: with 0 stored,
  // leaving the box empty is refused too.
  double v = value;
  if (!ReadNumberBox(dialog, id, box, v)) return false;
  // Written as a negation so that NaN is refused as well; v <= 0.0 would let it through.
  if (!(v > 0.0)) {
    ShowMessage(StrFormat("%s %g: must be above 0", box.c_str(), v));
    return false;
  }
  value = v;
  return true;
}

// Walks the controls in template order and keeps the last caption met before the edit, so two
// edits after one static share its text. An id that is not found ends up with the last caption of
// the template.
std::string BoxLabel(const Dialog& dialog, int id) {
  const auto& controls = dialog.Template().controls;
  std::string label;
  for (const auto& c : controls) {
    if (c.id == id && c.kind != res::ControlKind::Static) break;
    if (c.kind == res::ControlKind::Static || c.kind == res::ControlKind::Radio || c.kind == res::ControlKind::Check)
      label = c.text;
  }
  // "Translate  X =" reads "Translate X".
  std::string shown;
  // Drops '&' and leading or doubled blanks, then strips the tail: "&Scale  X :" becomes "Scale
  // X".
  for (const char ch : label)
    if (ch != '&' && !(ch == ' ' && (shown.empty() || shown.back() == ' '))) shown += ch;
  while (!shown.empty() && (shown.back() == ' ' || shown.back() == ':' || shown.back() == '=')) shown.pop_back();
  return shown.empty() ? dialog.Title() : shown;
}

bool CheckNumberBox(const Dialog& dialog, int id, const std::string& box) {
  if (!dialog.IsItemEnabled(id)) return true;
  const std::string t = dialog.GetItemText(id);
  const std::string why = RealRefusal(t);
  // The test for empty text is needed beside the other, since RealRefusal gives a reason for empty
  // text too.
  if (t.empty() || why.empty()) return true;
  ShowMessage((box.empty() ? BoxLabel(dialog, id) : box) + ": " + why);
  return false;
}

bool CheckNumberBoxes(const Dialog& dialog, std::initializer_list<int> ids) {
  for (const int id : ids)
    if (!CheckNumberBox(dialog, id)) return false;
  return true;
}

// True means refused, the opposite sense of the Check functions, which return true when the text
// is taken.
bool CountRefused(const std::string& text, const std::string& what, int least, int most) {
  int ignored = 0;
  const NumberFault fault = ReadWhole(TrimNumberText(text), ignored, least, most);
  if (fault == NumberFault::None) return false;
  // Blanks alone also land here; there is nothing worth quoting, so the message follows the name
  // directly.
  if (fault == NumberFault::Empty)
    ShowMessage(what + " " + WholeFaultText(fault, least, most));
  else
    ShowMessage(what + ": \"" + text + "\" " + WholeFaultText(fault, least, most));
  return true;
}

bool CountListRefused(const std::string& text, const std::string& what, int least, int most, long long sumMost) {
  std::vector<int> values;
  std::string bad;
  const NumberFault fault = ReadWholeList(text, values, least, most, &bad);
  long long sum = 0;
  // The sum is tested before the fault, over the entries read ahead of a bad one. With a limit of
  // 100, "60 50 x" is refused for reaching 110, not for the "x".
  for (const int value : values) {
    sum += value;
    if (sum > sumMost) {
      ShowMessage(StrFormat("%s: \"%s\" add up to more than %lld", what.c_str(), text.c_str(), sumMost));
      return true;
    }
  }
  if (fault != NumberFault::None) {
    ShowMessage(what + ": \"" + bad + "\" " + WholeFaultText(fault, least, most));
    return true;
  }
  return false;
}

bool CheckWholeBox(const Dialog& dialog, int id, int least, int most, const std::string& box) {
  if (!dialog.IsItemEnabled(id)) return true;
  return !CountRefused(dialog.GetItemText(id), box.empty() ? BoxLabel(dialog, id) : box, least, most);
}

bool CheckTextLength(const Dialog& dialog, int id, size_t most, const std::string& box) {
  const size_t length = dialog.GetItemText(id).size();
  if (length <= most) return true;
  ShowMessage(StrFormat("%s is %zu characters long: at most %zu are taken",
                        (box.empty() ? BoxLabel(dialog, id) : box).c_str(), length, most));
  return false;
}

void ReadWholeText(const std::string& text, int& value, int least, int most) {
  // The result is dropped on purpose: on any fault the value simply stays as it was.
  ReadWhole(TrimNumberText(text), value, least, most);
}

// ---------------------------------------------------------------- GetAngle

bool CGetAngleDlg::OnInitDialog() {
  // The edit shows a rounded value, and OK reads it back: 1.23456 at 4 decimals is shown as 1.2346
  // and confirmed as that. Clearing the edit keeps the full value.
  text_ = FormatFixed(*angle_, DisplayDecimals());
  SetItemText(100, text_);
  return true;
}

void CGetAngleDlg::OnOK() {
  if (!ReadNumberBox(*this, 100, Title(), *angle_)) return;
  *cancelled_ = 0;
  EndDialog(IDOK);
}

int GetAngle(double* angle) {
  double value = *angle;
  // Any way out of the dialog other than an accepted OK leaves this at 1, so the result of DoModal
  // is not needed.
  int cancelled = 1;
  CGetAngleDlg dlg(ViewWindow());
  dlg.SetUp(&value, &cancelled);
  dlg.DoModal();
  if (cancelled) return 0;
  *angle = value;
  return 1;
}

// ---------------------------------------------------------------- GetCoor2

bool CGetCoor2Dlg::OnInitDialog() {
  text_ = FormatFixed(xy_[0], DisplayDecimals());
  SetItemText(102, text_);
  text_ = FormatFixed(xy_[1], DisplayDecimals());
  SetItemText(103, text_);
  return true;
}

void CGetCoor2Dlg::OnOK() {
  // Both coordinates are read into locals first, so a refused Y does not leave a new X stored
  // beside the old Y.
  double x = xy_[0], y = xy_[1];
  if (!ReadNumberBox(*this, 102, "X", x) || !ReadNumberBox(*this, 103, "Y", y)) return;
  xy_[0] = x, xy_[1] = y;
  *cancelled_ = 0;
  EndDialog(IDOK);
}

int GetCoor2(double xy[2]) {
  double value[2] = {xy[0], xy[1]};
  int cancelled = 1;
  CGetCoor2Dlg dlg(ViewWindow());
  dlg.SetUp(value, &cancelled);
  dlg.DoModal();
  if (cancelled) return 0;
  xy[0] = value[0];
  xy[1] = value[1];
  return 1;
}

// ----------------------------------------------------------------- GetCurv

bool CGetCurvDlg::OnInitDialog() {
  text_ = FormatFixed(*value_, DisplayDecimals());
  SetItemText(100, text_);
  return true;
}

void CGetCurvDlg::OnOK() {
  if (!ReadNumberBox(*this, 100, Title(), *value_)) return;
  *cancelled_ = 0;
  text_.clear();
  EndDialog(IDOK);
}

void CGetCurvDlg::OnCancel() {
  *cancelled_ = 1;
  text_.clear();
  EndDialog(IDCANCEL);
}

int GetCurv(Window* parent, double* value) {
  double v = *value;
  int cancelled = 1;
  CGetCurvDlg dlg(parent);
  dlg.SetUp(&v, &cancelled);
  dlg.DoModal();
  if (cancelled) return 0;
  *value = v;
  return 1;
}

// ------------------------------------------------------------------ GetDbl

bool CGetDblDlg::OnInitDialog() {
  text_ = FormatFixed(*value_, decimals_);
  SetItemText(100, text_);
  SetTitle(caption_ ? caption_ : "");
  return true;
}

void CGetDblDlg::OnOK() {
  text_ = GetItemText(100);
  if (!ReadNumberBox(*this, 100, Title(), *value_)) return;
  // An empty edit passes ReadNumberBox but leaves the flag at 1, so GetDbl reports a cancel; in
  // the angle, point and curvature prompts an empty edit confirms the old value.
  if (!text_.empty()) *cancelled_ = 0;
  EndDialog(IDOK);
}

int GetDbl(double* value, const char* caption, int decimals) {
  double v = *value;
  int cancelled = 1;
  CGetDblDlg dlg(ViewWindow());
  dlg.SetUp(&v, caption, decimals, &cancelled);
  dlg.DoModal();
  if (cancelled) return 0;
  *value = v;
  return 1;
}

// ----------------------------------------------------------------- GetFnam

bool CGetFnamDlg::OnInitDialog() {
  SetItemText(101, *name_);
  if (caption_) SetTitle(caption_);
  return true;
}

void CGetFnamDlg::OnOK() {
  if (!CheckTextLength(*this, 101, kNameMax, "File name")) return;
  text_ = GetItemText(101);
  // An empty field keeps the given name and still counts as confirmed, unlike in GetDbl and
  // GetInt.
  if (!text_.empty()) *name_ = fs::UpperName(text_);
  *cancelled_ = 0;
  EndDialog(IDOK);
}

int GetFnam(std::string* name, const char* caption) {
  // The name buffer holds 254 characters; a longer given name is cut there.
  std::string value = name->substr(0, kNameMax);
  int cancelled = 1;
  CGetFnamDlg dlg(ViewWindow());
  dlg.SetUp(&value, caption, &cancelled);
  dlg.DoModal();
  if (cancelled) return 0;
  *name = value;
  return 1;
}

// ------------------------------------------------------------------ GetInt

bool CGetIntDlg::OnInitDialog() {
  text_ = std::to_string(*value_);
  SetItemText(100, text_);
  SetTitle(caption_ ? caption_ : "");
  return true;
}

void CGetIntDlg::OnOK() {
  text_ = GetItemText(100);
  // An empty field is a cancel, as the prompt has always taken it.
  if (!text_.empty()) {
    // Returning before EndDialog keeps the prompt open: with a range of 1 to 10, "11" brings the
    // message and the user can type again.
    if (CountRefused(text_, Title(), least_, most_)) return;
    // Uses the same text and range as the check above, so this read succeeds.
    ReadWholeText(text_, *value_, least_, most_);
    *cancelled_ = 0;
  }
  EndDialog(IDOK);
}

int GetInt(int* value, const char* caption, int least, int most) {
  int v = *value;
  int cancelled = 1;
  CGetIntDlg dlg(ViewWindow());
  dlg.SetUp(&v, caption, &cancelled, least, most);
  dlg.DoModal();
  if (cancelled) return 0;
  *value = v;
  return 1;
}

}  // namespace vx
