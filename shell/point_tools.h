#pragma once
// Misc > Lines and points > Reverse, Rotate and Translate: rewrite a text
// file of points into a new file. Reverse writes its lines in reverse order,
// Rotate turns the points about a centre (2D) or an axis (3D), Translate
// shifts them by a vector. Rotate and Translate can instead keep the result
// under a keep name; any of them reads a kept file when its input is a keep
// name. Each ends with a message that tells what was written.
#include <string>

#include "model/keep_list.h"
#include "model/points.h"
#include "platform/dialog.h"

namespace vx {

// The dialog values of each tool, kept from program start to exit.
struct ReverseValues {
  std::string input, output;
};
struct RotateValues {
  std::string input, output;
  double angle = 0.0;  // degrees
  Point2 centre2;
  Point3 centre3;
  Point3 vector;        // the 3D axis runs from centre3 to centre3 + vector
  bool threeD = false;  // 2D unless set
  bool keep = false;    // save unless set
};
struct TranslateValues {
  std::string input, output;
  Point3 vector;
  bool keep = false;
};
ReverseValues& KeptReverseValues();
RotateValues& KeptRotateValues();
TranslateValues& KeptTranslateValues();

// `keep` (may be null) resolves an input that is a keep name and receives
// the results of keep mode.

// Writes the lines of `input` from the last to the first, each whole and
// ending with a line end, then one empty line. Returns the number of lines,
// 0 on failure (reported in a message) or when Esc or the application
// quitting stopped it, after "User abort" (the lines pump messages a block
// at a time; the output is then left as it was).
int ReverseFile(const std::string& input, const std::string& output, KeepList* keep);

// Rotates the points of v.input and writes them to v.output (or keeps them)
// at the field width and decimals. Returns the number of points written,
// 0 on failure (reported in a message).
int RotateLine(const RotateValues& v, int width, int decimals, KeepList* keep);

// Shifts the points of v.input by v.vector; 2D or 3D by the count of numbers
// on the first line that holds any. Returns the number of points written,
// 0 on failure (reported in a message).
int TranslatePoints(const TranslateValues& v, int width, int decimals, KeepList* keep);

// Control ids shared by the three dialogs.
namespace PointToolCtl {
enum : int { Browse = 101, Input = 102 };
}
namespace ReverseCtl {
enum : int { Output = 104 };
}
namespace RotateCtl {
enum : int {
  Angle = 104,
  TwoD = 107, CentreX2 = 108, CentreY2 = 110,
  ThreeD = 112, CentreX3 = 113, CentreY3 = 115, CentreZ3 = 117,
  VectorX = 119, VectorY = 121, VectorZ = 123,
  Save = 125, Keep = 126, Output = 128,
};
}
namespace TranslateCtl {
enum : int { X = 104, Y = 106, Z = 108, Save = 110, Keep = 111, Output = 113 };
}

// The dialog of one tool: REVERSE, ROTATE or TRANSLATE.
class CPointToolDlg : public Dialog {
 public:
  CPointToolDlg(const char* templateName, Window* owner) : Dialog(templateName, owner) {}
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnControl(int id, Notify code) override;

 protected:
  // The output field, the extension of a derived output name and, for Rotate
  // and Translate, the "save" and "keep" radios (0 for Reverse).
  virtual int OutputId() const = 0;
  virtual const char* OutputExt() const = 0;
  virtual int SaveId() const { return 0; }
  virtual int KeepId() const { return 0; }
  // Fills the fields other than the names; reads them back on OK.
  virtual void FillValues() {}
  virtual void ReadValues() {}
  // True when every number field is empty or holds a number; otherwise the
  // first that does not is named, and OK keeps the dialog open.
  virtual bool ValuesAreNumbers() const { return true; }

  std::string* input_ = nullptr;
  std::string* output_ = nullptr;
  int* cancelled_ = nullptr;

 private:
  void InputChanged();
  bool filling_ = false;
};

class CReverseDlg : public CPointToolDlg {
 public:
  explicit CReverseDlg(Window* owner = nullptr) : CPointToolDlg("REVERSE", owner) {}
  void SetUp(ReverseValues* v, int* cancelled) {
    input_ = &v->input, output_ = &v->output, cancelled_ = cancelled;
  }

 protected:
  int OutputId() const override { return ReverseCtl::Output; }
  const char* OutputExt() const override { return "REV"; }
};

class CRotateDlg : public CPointToolDlg {
 public:
  explicit CRotateDlg(Window* owner = nullptr) : CPointToolDlg("ROTATE", owner) {}
  void SetUp(RotateValues* v, int* cancelled) {
    v_ = v, input_ = &v->input, output_ = &v->output, cancelled_ = cancelled;
  }

 protected:
  int OutputId() const override { return RotateCtl::Output; }
  const char* OutputExt() const override { return "ROT"; }
  int SaveId() const override { return RotateCtl::Save; }
  int KeepId() const override { return RotateCtl::Keep; }
  void FillValues() override;
  void ReadValues() override;
  bool ValuesAreNumbers() const override;

 private:
  RotateValues* v_ = nullptr;
};

class CTranslateDlg : public CPointToolDlg {
 public:
  explicit CTranslateDlg(Window* owner = nullptr) : CPointToolDlg("TRANSLATE", owner) {}
  void SetUp(TranslateValues* v, int* cancelled) {
    v_ = v, input_ = &v->input, output_ = &v->output, cancelled_ = cancelled;
  }

 protected:
  int OutputId() const override { return TranslateCtl::Output; }
  const char* OutputExt() const override { return "TRA"; }
  int SaveId() const override { return TranslateCtl::Save; }
  int KeepId() const override { return TranslateCtl::Keep; }
  void FillValues() override;
  void ReadValues() override;
  bool ValuesAreNumbers() const override;

 private:
  TranslateValues* v_ = nullptr;
};

// The handlers of Misc > Lines and points > Reverse, Rotate and Translate:
// the dialog on the kept values, then the tool unless it was cancelled.
// `keep` is the main window's keep list (may be null).
void ReverseCommand(KeepList* keep, Window* owner = nullptr);
void RotateCommand(int width, int decimals, KeepList* keep, Window* owner = nullptr);
void TranslateCommand(int width, int decimals, KeepList* keep, Window* owner = nullptr);

}  // namespace vx
