#pragma once
// Edit > Body dimensions (dialog CHGDIMS, handler CMainWnd::ChgDims) and
// Object > Frames (CMainWnd::ObjectFrames). The computation is
// body/body_dimensions.h; the frames are drawn by ShowFrames
// (display/body_display.h).
#include "body/body_dimensions.h"
#include "platform/dialog.h"

namespace vx {

inline constexpr const char* ChgDimsTemplate = "CHGDIMS";

// Control ids of CHGDIMS.
namespace ChgDimsCtl {
enum : int {
  ScaleFs = 104, ScaleBl = 105, ScaleWl = 106,
  DatumFs = 112, DatumBl = 113, DatumWl = 114,
  BlPlane = 116, WlPlane = 118, Mirror = 120,
  Roll = 123, Pitch = 125, Yaw = 127,
};
}

class CChgDimsDlg : public Dialog {
 public:
  explicit CChgDimsDlg(Window* owner = nullptr) : Dialog(ChgDimsTemplate, owner) {}
  // The dialog shows and takes back every value of `values`, the mirror
  // flag, plane kind and plane value included.
  void SetUp(BodyDimensions* values, int precision, int* cancelled) {
    values_ = values, precision_ = precision, cancelled_ = cancelled;
  }
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  BodyDimensions* values_ = nullptr;
  int precision_ = 4;
  int* cancelled_ = nullptr;
};

// The mirror choice that Edit > Body dimensions remembers for the run.
struct MirrorChoice {
  bool mirror = false;
  int kind = MirrorNone;
  double plane = 0.0;
};
MirrorChoice& BodyDimensionsMirror();

}  // namespace vx
