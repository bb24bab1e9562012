#pragma once
// The dialog of Object > Contours: CONTOURS chooses the contour kind
// (starboard or port buttlines, top or bottom waterlines) and the spacing.
// The handler is CMainWnd::OnContours; the computation is body/contours.h.
#include "body/contours.h"
#include "platform/dialog.h"

namespace vx {

// Control ids of CONTOURS.
namespace ContoursCtl {
enum : int { StarboardBL = 101, PortBL = 102, TopWL = 103, BottomWL = 104, Spacing = 105 };
}

class CContoursDlg : public Dialog {
 public:
  explicit CContoursDlg(Window* owner = nullptr) : Dialog("CONTOURS", owner) {}
  // A kind outside 0..3 is taken as "Starboard BL".
  void SetUp(int* kind, double* spacing, int precision, int* cancelled);
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  int* kind_ = nullptr;
  double* spacing_ = nullptr;
  int precision_ = 4;
  int* cancelled_ = nullptr;
};

}  // namespace vx
