#pragma once
// The dialog CHGDIMS of Edit > Body dimensions, declared here for its test;
// the command (BodyDimensionsCommand, body/commands.h) and the mirror choice
// it remembers are body/body_dimensions_command.cpp.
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

}  // namespace vx
