#pragma once
// Misc > Lines and points > Interpolate and Xing: two calculators that work
// inside their dialogs. POLATE completes a point on the straight line through
// two given points; XING shows where two straight lines cross. Both solve
// again on every change of a field.
#include "model/points.h"
#include "platform/dialog.h"

namespace vx {

// Control ids of POLATE.
namespace PolateCtl {
enum : int { X1 = 102, Y1 = 104, X2 = 106, Y2 = 108, X = 112, Y = 114, PriorityY = 115 };
}
// Control ids of XING.
namespace XingCtl {
enum : int {
  X1 = 102, Y1 = 104, X2 = 106, Y2 = 108,   // line 1
  X3 = 111, Y3 = 113, X4 = 115, Y4 = 117,   // line 2
  CrossX = 120, CrossY = 122,
};
}

// The values of Interpolate, kept from program start to exit; NoVal when unset.
struct InterpolateValues {
  double x1, y1, x2, y2, x, y;
};
InterpolateValues& KeptInterpolateValues();

class CPolateDlg : public Dialog {
 public:
  explicit CPolateDlg(Window* owner = nullptr) : Dialog("POLATE", owner) {}
  void SetUp(InterpolateValues* values) { v_ = values; }
  bool OnInitDialog() override;
  void OnOK() override;
  void OnControl(int id, Notify code) override;

 private:
  // Completes X or Y from the other on the line through the given points.
  void Interpolate();
  double* Slot(int id);

  InterpolateValues* v_ = nullptr;
  bool filling_ = false;    // OnInitDialog is filling the fields
  bool updating_ = false;   // the solver is writing X or Y (its echo is ignored)
  bool priorityY_ = false;  // Y was just typed, or "Priority Y" is ticked
};

class CXingDlg : public Dialog {
 public:
  explicit CXingDlg(Window* owner = nullptr) : Dialog("XING", owner) {}
  bool OnInitDialog() override;
  void OnControl(int id, Notify code) override;

 private:
  void ShowCrossing();

  // Line 1 from p_[0] to p_[1], line 2 from p_[2] to p_[3].
  Point2 p_[4];
};

// The handlers of Misc > Lines and points > Interpolate and Xing.
void InterpolateCommand(Window* owner = nullptr);
void XingCommand(Window* owner = nullptr);

}  // namespace vx
