#pragma once
// Settings > Constants: the dialog CONSTANTS edits the general numeric
// settings (Increment, Step, Start, Stop, Bunch, CCC, Row spacing, Station
// count, Field, Precision, Tolerance, Surface offset and C of G).
//
// Typed numbers are taken as the longest valid prefix (text that does not
// start with a number reads 0); an empty field keeps its value, except Start
// and Stop, which then take the fore and aft ends of the loaded bodies' FS
// range. Values that would stall station loops or overflow output lines are
// refused with a message and the old value kept: Step or Increment not above
// 0, a field width outside 1..MaxFieldWidth, a precision outside
// 0..MaxPrecision.
#include <string>

#include "model/records.h"
#include "platform/dialog.h"

namespace vx {

// Control ids of CONSTANTS.
namespace ConstantsCtl {
enum : int {
  Increment = 100,
  Step = 101,
  Start = 102,
  Stop = 103,
  Bunch = 104,
  Ccc = 105,
  RowSpacing = 106,
  StationCount = 107,
  Field = 108,
  Precision = 109,
  Tolerance = 110,
  SurfaceOffset = 111,
  CenterOfGravity = 112,
};
}  // namespace ConstantsCtl

class CConstantsDlg : public Dialog {
 public:
  explicit CConstantsDlg(Window* owner = nullptr) : Dialog("CONSTANTS", owner) {}
  // The records to edit; the FS range that empty Start and Stop fields take
  // is copied now.
  void SetUp(Records* records);
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  Records* records_ = nullptr;
  double rangeFore_ = 0.0;
  double rangeAft_ = 0.0;
};

// The handler of Settings > Constants: runs the dialog, then (after OK or
// Cancel) copies the number format in use into IntConstants[24]/[25] and
// makes the prompts show numbers at the current precision.
void ConstantsCommand(Records& records, Window* owner = nullptr);

// Conversions of typed text: leading white space skipped, the longest valid

}  // namespace vx
