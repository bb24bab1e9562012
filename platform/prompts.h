#pragma once
// The one-value prompts: an angle, a 2D point, a curvature, a real number, a
// file name and an integer. Each returns 1 when the user confirmed and 0 when
// the user cancelled, and changes the caller's value only on 1.
#include <climits>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/dialog.h"

namespace vx {

// Decimals used to show values in the prompts (the precision setting).
void SetDisplayDecimals(int decimals);
int DisplayDecimals();

int GetAngle(double* angle);
int GetCoor2(double xy[2]);
int GetCurv(Window* parent, double* value);
int GetDbl(double* value, const char* caption, int decimals);
// `name` holds at most 254 characters; the file-name part of a confirmed
// name is upper-cased. A null caption keeps the title "Enter file name".
int GetFnam(std::string* name, const char* caption);
// The number is read whole and must lie within [least, most]; anything
// else is refused with the range said and the prompt kept open.
int GetInt(int* value, const char* caption, int least = INT_MIN, int most = INT_MAX);

// The dialog classes, for callers that build them directly.
class CGetAngleDlg : public Dialog {
 public:
  explicit CGetAngleDlg(Window* owner = nullptr) : Dialog("GETANGLE", owner) {}
  void SetUp(double* angle, int* cancelled) { angle_ = angle, cancelled_ = cancelled; }
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::string text_;
  double* angle_ = nullptr;
  int* cancelled_ = nullptr;
};

class CGetCoor2Dlg : public Dialog {
 public:
  explicit CGetCoor2Dlg(Window* owner = nullptr) : Dialog("GETCOOR2", owner) {}
  void SetUp(double* xy, int* cancelled) { xy_ = xy, cancelled_ = cancelled; }
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::string text_;
  double* xy_ = nullptr;
  int* cancelled_ = nullptr;
};

class CGetCurvDlg : public Dialog {
 public:
  explicit CGetCurvDlg(Window* owner) : Dialog("GETCURV", owner) {}
  void SetUp(double* value, int* cancelled) { value_ = value, cancelled_ = cancelled; }
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  std::string text_;
  double* value_ = nullptr;
  int* cancelled_ = nullptr;
};

class CGetDblDlg : public Dialog {
 public:
  explicit CGetDblDlg(Window* owner = nullptr) : Dialog("GETDBL", owner) {}
  void SetUp(double* value, const char* caption, int decimals, int* cancelled) {
    value_ = value, caption_ = caption, decimals_ = decimals, cancelled_ = cancelled;
  }
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::string text_;
  double* value_ = nullptr;
  const char* caption_ = nullptr;
  int decimals_ = 4;
  int* cancelled_ = nullptr;
};

class CGetFnamDlg : public Dialog {
 public:
  explicit CGetFnamDlg(Window* owner = nullptr) : Dialog("GETFNAM", owner) {}
  void SetUp(std::string* name, const char* caption, int* cancelled) {
    name_ = name, caption_ = caption, cancelled_ = cancelled;
  }
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::string text_;
  std::string* name_ = nullptr;
  const char* caption_ = nullptr;
  int* cancelled_ = nullptr;
};

class CGetIntDlg : public Dialog {
 public:
  explicit CGetIntDlg(Window* owner = nullptr) : Dialog("GETINT", owner) {}
  void SetUp(int* value, const char* caption, int* cancelled, int least = INT_MIN, int most = INT_MAX) {
    value_ = value, caption_ = caption, cancelled_ = cancelled, least_ = least, most_ = most;
  }
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::string text_;
  int* value_ = nullptr;
  const char* caption_ = nullptr;
  int* cancelled_ = nullptr;
  int least_ = INT_MIN, most_ = INT_MAX;
};

// The number a field holds, read whole with the one number grammar (blanks
// around it allowed); 0 when it holds none. Dialogs check their fields
// before they read them.
double TextToDouble(const std::string& text);
// "%.*f"
std::string FormatFixed(double value, int decimals);

// A number as typed in an edit, read whole with the one number grammar
// (ReadReal): blanks around it allowed, nothing else ("12x", "abc", "nan"
// and "1,5" are no numbers), within +/-1e9. False, with `value` untouched,
// for any other text.
bool ParseNumber(const std::string& text, double* value);
// Whether a box that takes a number or a name holds a number: text that
// the number grammar reads ("+60", "-1.5e3", blanks around it), within the
// bound or past it (for the box's number check to refuse), is a number;
// anything else ("12x", "-", "wing.le") is a name.
bool HoldsNumber(const std::string& text);
// Why `text` is no number a box takes ("\"abc\" is not a number",
// "\"1e12\" is outside -1e+09 to 1e+09"); empty when it is one.
std::string RealRefusal(const std::string& text);
// The numbers of a typed list, its entries parted as NumberListEntries
// parts them (blanks, ',' and ';'), each piece
// read as ParseNumber reads a box ("1e3" is 1000). False at the first piece
// that is none ("abc", "nan", "1e999"), which `bad` receives when given;
// `values` then holds the numbers before it.
bool ParseNumberList(const std::string& text, std::vector<double>& values, std::string* bad = nullptr);

// Reads edit `id` of `dialog` as a number into `value`; an empty edit keeps
// it. Text that is no number (blanks alone among it) is refused: a message
// names the box and the text ("Scale FS (X): \"abc\" is not a number") and
// the result is false, so that OnOK can keep the dialog open.
bool ReadNumberBox(const Dialog& dialog, int id, const std::string& box, double& value);
// ReadNumberBox for a scale: a value not above 0, which would fold or
// collapse what it scales, is refused too ("Scale Span 0: must be above 0").
bool ReadScaleBox(const Dialog& dialog, int id, const std::string& box, double& value);

// The most a count box takes when neither its quantity nor its work sets a
// lower limit: a mesh of more panels, a curve of more points or a list of
// more rows than this is no work that ends in a sitting.
inline constexpr int MaxBoxCount = 100000;

// True, after "<what>: \"<text>\" is not a whole number from <least> to
// <most>" (or "is outside <least> to <most>"), when `text` (a dialog field)
// is not a whole number within [least, most], read whole with the one
// number grammar: "2.5", "1e1" and "12x" are refused, not cut to their
// leading digits. An empty field is refused too ("<what> is empty: type a
// whole number from <least> to <most>"): a count is never taken from what
// was used before without a word. Dialogs check their counts
// before they store any value, so that a refused OK leaves every setting as
// it was and the dialog open.
bool CountRefused(const std::string& text, const std::string& what, int least, int most);
// CountRefused for a list of counts (a strip list), its entries parted as
// NumberListEntries parts them (blanks, tabs, ',' and ';'): every entry is
// read whole within [least, most] (ReadWholeList), and their
// sum may not pass `sumMost` ("... add up to N, more than M"). An empty
// list is taken (the stored list stays).
bool CountListRefused(const std::string& text, const std::string& what, int least, int most, long long sumMost);
// CountRefused for edit `id` of `dialog` (a disabled edit is not checked),
// named `box` or its template caption when empty; true when taken.
bool CheckWholeBox(const Dialog& dialog, int id, int least, int most, const std::string& box = {});
// The whole number a checked field holds: `value` is written when `text`
// is a whole number within [least, most] and kept otherwise (empty).
void ReadWholeText(const std::string& text, int& value, int least = INT_MIN, int most = INT_MAX);

// True when edit `id` holds at most `most` characters. A longer text is
// refused, not cut: a message names the box (`box`, or its template
// caption when empty) and says how long the text is and how much the box
// takes ("File name is 300 characters long: at most 254 are taken").
bool CheckTextLength(const Dialog& dialog, int id, size_t most, const std::string& box = {});

// The caption the template shows for edit `id`: the nearest static, radio
// or check box before it, without doubled blanks and a closing ':' or '=';
// the dialog's title when there is none.
std::string BoxLabel(const Dialog& dialog, int id);
// True when edit `id` is empty, disabled or holds a number (blanks alone
// are no number, as for ReadNumberBox). Otherwise a message names the box
// (`box`, or its template caption when empty) and the text ("Number of
// pts: \"abc\" is not a number"), and the result is false, so that OnOK
// can keep the dialog open with what was typed. Nothing is read.
bool CheckNumberBox(const Dialog& dialog, int id, const std::string& box = {});
// CheckNumberBox for a box that holds a list of numbers (stations): true
// when it is empty or every piece of it is a number and there is one at
// least; otherwise the message names the box and the first piece that is
// no number, and the result is false.
bool CheckNumberListBox(const Dialog& dialog, int id);
// CheckNumberBox for each of `ids`, named by their template captions; stops
// at the first refusal.
bool CheckNumberBoxes(const Dialog& dialog, std::initializer_list<int> ids);

}  // namespace vx
