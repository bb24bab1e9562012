#pragma once
// The flap designer's two dialogs: MAKEFLAP "Create/edit flap", which File >
// New flap runs on the values that start a flap, and FLAPARMS "Flap break
// parameters", which Define flap > Edit parameters runs on copies of the
// current break's geometry, the morph values and the travel animation's
// settings. Both read an edit back only when it is not empty.
#include <string>

#include "flap/flap.h"
#include "platform/dialog.h"

namespace vx {

// The values that start a new flap; all but the name and the stations are
// kept between uses.
struct NewFlapValues {
  std::string name;
  double chordRatio = 0.2;
  double inboard = 0.0, outboard = 0.0;  // end break stations
  int type = FlapCenterlineHinge;
  double hingeDistance = 0.05;  // "Hingeline distance to surface"
  double oppositeArc = 30.0;    // degrees
  double upperArc = 30.0;
  double lowerArc = 30.0;
  double bulge = 0.5;
  // The span coordinates of the wing's first and last breaks, when known:
  // the end stations must lie between them, outboard after inboard.
  bool wingKnown = false;
  double wingFirst = 0.0, wingLast = 0.0;
};

class CMakeFlapDlg : public Dialog {
 public:
  explicit CMakeFlapDlg(Window* owner = nullptr) : Dialog("MAKEFLAP", owner) {}
  void SetUp(NewFlapValues* values, int precision, bool* cancelled);

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  NewFlapValues* v_ = nullptr;
  int precision_ = 4;
  bool* cancelled_ = nullptr;
};

// What FLAPARMS edits.
struct FlapParmsValues {
  int nacaDigits = 4;
  double camber = 0.0, camberXC = 0.0, thickness = 0.0, distortX = 0.0, distortY = 0.0;
  double bl = 0.0;
  Point2 hinge;
  double upperArc = 0.0, lowerArc = 0.0, bulge = 0.0, offset = 0.0;
  double rollerRadius = 0.0, angleStep = 0.0, blTolerance = 0.0;
  int eraseWhileAnimating = 0;
};

class CFlapParmsDlg : public Dialog {
 public:
  explicit CFlapParmsDlg(Window* owner = nullptr) : Dialog("FLAPARMS", owner) {}
  void SetUp(FlapParmsValues* values, int precision, bool* cancelled);
  // OK checks the values typed against this flap (FlapParmsFault): a
  // refused value is named and the dialog stays open with what was typed.
  void CheckAgainst(const FlapState* state) { state_ = state; }

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  FlapParmsValues* v_ = nullptr;
  const FlapState* state_ = nullptr;
  int precision_ = 4;
  bool* cancelled_ = nullptr;
};

// The dialog's values for the current break of the flap.
FlapParmsValues FlapParmsOf(const FlapState& state);
// The morph values FLAPARMS may set: a thickness above 0 and at most 0.4
// of the chord, a camber from 0 to 0.3 for four digits (0 to 3 for five).
inline constexpr double kMaxMorphThickness = 0.4;
inline constexpr double kMaxMorphCamber4 = 0.3;
inline constexpr double kMaxMorphCamber5 = 3.0;
// Why the values of an accepted FLAPARMS cannot be taken, naming the value
// and what it must be (NACA digits 4 or 5, the thickness, the camber in its
// family as ApplyFlapParms would store it); empty when they can.
std::string FlapParmsFault(const FlapState& state, const FlapParmsValues& values);
// Stores the values of an accepted FLAPARMS into the flap: a NACA family of
// 4 or 5 other than the current one replaces it (any other value is
// ignored); a camber left as shown follows the change (divided by 10 on
// going to four digits, multiplied by 10 on going to five), a camber typed
// anew is taken as typed; the break's CamberXC takes the camber position
// in use before; the new position is kept within the family's range
// (0.1..0.9 for four digits, 0.05..0.25 for five); the rest is stored as
// given. Nothing is rebuilt. Values that are all as FlapParmsOf gives them
// change nothing, and the flap stays saved.
void ApplyFlapParms(FlapState& state, const FlapParmsValues& values);

}  // namespace vx
