#pragma once
// Misc > K Factor, the command (KFactorCommand, body/commands.h): the dialog
// CONIC takes a conic frame and up to ten shoulder points; "Calc K" fits the
// K factor, draws the frame, the points and the conic in the dialog's
// picture, and "Give X, get Y" answers on that conic. A calculator dialog:
// nothing is drawn in the view, recorded, written or reset. The computation
// is body/k_factor.h. The dialog class and the remembered frame and points
// are declared here for their tests.
#include <string>

#include "body/k_factor.h"
#include "platform/dialog.h"

namespace vx {

namespace ConicCtl {
enum : int {
  CornerX = 100, CornerY = 101, End1X = 102, End1Y = 103, End2X = 104, End2Y = 105,
  KFactor = 115, CalcK = 116, Picture = 117, FirstShoulder = 200, GiveX = 221, GetY = 223,
};
}

// The frame and the shoulder points of the run (not saved in the settings).
ConicFrame& ConicFrameOfRun();
ShoulderPoints& ShoulderPointsOfRun();

class CConicDlg : public Dialog {
 public:
  explicit CConicDlg(Window* owner = nullptr) : Dialog("CONIC", owner) {}
  void SetUp(ConicFrame* frame, ShoulderPoints* points) { frame_ = frame, points_ = points; }
  bool OnInitDialog() override;
  void OnOK() override;
  void OnControl(int id, Notify code) override;
  double K() const { return k_; }

 private:
  // The six frame edits and twenty shoulder edits; an empty edit is NoVal.
  void ReadConicFields(ConicFrame& frame, ShoulderPoints& points) const;
  // True when every frame and shoulder edit is empty or holds a number;
  // otherwise the first that does not is named.
  bool FieldsAreNumbers() const;
  void CalcK();
  void GiveX();
  void Draw(const ConicFrame& frame, const ShoulderPoints& points);

  ConicFrame* frame_ = nullptr;
  ShoulderPoints* points_ = nullptr;
  double k_ = NoVal;
};

}  // namespace vx
