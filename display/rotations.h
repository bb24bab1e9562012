#pragma once
// Display > Rotations: one of six orthogonal views, a free view from an eye
// position and a twist, the last free view again, the default free view,
// and the dialog that confirms the angles of a slew. Each command changes the
// view state and raises RefitNeeded; the caller then redraws the display list
// (a redraw callback, so this layer stays below the main window).
#include <array>
#include <functional>
#include <string>

#include "display/view.h"
#include "platform/dialog.h"

namespace vx {

// Redraws the whole display list (RerunDisplay in mode 2).
using RedrawFn = std::function<void()>;

// One orthogonal view of the ORTHOGON dialog.
struct OrthogonalView {
  int controlId;
  ViewCode code;
  int gridAxisPosition;
};
// By choice 0..5: Front, Rear, Port, Starboard, Bottom, Top.
extern const std::array<OrthogonalView, 6> OrthogonalViews;

class COrthogonalDlg : public Dialog {
 public:
  explicit COrthogonalDlg(Window* owner = nullptr) : Dialog("ORTHOGON", owner) {}
  void SetUp(int* choice, int* cancelled) { choice_ = choice, cancelled_ = cancelled; }
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  int* choice_ = nullptr;
  int* cancelled_ = nullptr;
};

class CViewpointDlg : public Dialog {
 public:
  explicit CViewpointDlg(Window* owner = nullptr) : Dialog("VIEWPT", owner) {}
  void SetUp(Point3* direction, double* twist, int* cancelled, int decimals) {
    direction_ = direction, twist_ = twist, cancelled_ = cancelled, decimals_ = decimals;
  }
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  Point3* direction_ = nullptr;
  double* twist_ = nullptr;
  int* cancelled_ = nullptr;
  int decimals_ = 4;
};

class CSetRotDlg : public Dialog {
 public:
  explicit CSetRotDlg(Window* owner = nullptr) : Dialog("SETROT", owner) {}
  void SetUp(std::array<double, 3>* angles, int* cancelled, int decimals) {
    angles_ = angles, cancelled_ = cancelled, decimals_ = decimals;
  }
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::array<double, 3>* angles_ = nullptr;
  int* cancelled_ = nullptr;
  int decimals_ = 4;
};

// The commands (10028, 10030, 10031, 10032). `decimals` is the precision in
// use. Each returns 1 when the view changed (and `redraw` ran), 0 when the
// dialog was cancelled.
int OrthogonalViewCommand(Window* owner, const RedrawFn& redraw);
int ViewpointCommand(Window* owner, int decimals, const RedrawFn& redraw);
int LastNonOrthogonalCommand(const RedrawFn& redraw);
int DefaultViewCommand(const RedrawFn& redraw);
// The Viewing angles dialog on the slew's angles; on OK they become the
// free view (nothing is drawn: the caller redraws). 1 on OK, 0 on Cancel.
int ViewAnglesDlg(Window* owner, const std::array<double, 3>& angles, int decimals);

}  // namespace vx
