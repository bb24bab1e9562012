#pragma once
// Settings > Screen (dialog SCREEN), Settings > Units (CHGUNITS) and
// Settings > System > Directories (DIRPATHS): what the settings file keeps
// of the display options, the unit system and the four working directories.
// Screen and Directories write the settings file after OK; Units only when
// its "Permanent" box is ticked. Changing the units converts nothing that is
// loaded.
#include <array>
#include <string>

#include "formats/settings.h"
#include "model/records.h"
#include "platform/dialog.h"

namespace vx {

// Control ids of SCREEN.
namespace ScreenCtl {
enum : int { ShowAxes = 100, ShowGrid = 101, MarkPoints = 102, LoadFiles = 105 };
}  // namespace ScreenCtl

// Control ids of CHGUNITS.
namespace UnitsCtl {
enum : int { English = 100, Metric = 101, Millimetric = 102, Permanent = 103 };
}  // namespace UnitsCtl

// Control ids of DIRPATHS.
namespace DirPathsCtl {
enum : int {
  Lft = 102, Wi = 104, Sd = 106, Output = 108,
  PermanentLft = 110,  // ... 113, one per directory in the same order
  Create = 114, Reset = 115, Clear = 116,
};
}  // namespace DirPathsCtl

// The four screen options the dialog shows (ticked = 1).
struct ScreenOptions {
  int showAxes = 1;
  int showGrid = 0;
  int markPoints = 0;
  int loadFiles = 0;
};

class CScreenDlg : public Dialog {
 public:
  explicit CScreenDlg(Window* owner = nullptr) : Dialog("SCREEN", owner) {}
  void SetUp(ScreenOptions* options, int* cancelled) { options_ = options, cancelled_ = cancelled; }
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  ScreenOptions* options_ = nullptr;
  int* cancelled_ = nullptr;
};

class CUnitsDlg : public Dialog {
 public:
  explicit CUnitsDlg(Window* owner = nullptr) : Dialog("CHGUNITS", owner) {}
  void SetUp(UnitSystem* units, int* permanent, int* cancelled) {
    units_ = units, permanent_ = permanent, cancelled_ = cancelled;
  }
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  UnitSystem* units_ = nullptr;
  int* permanent_ = nullptr;
  int* cancelled_ = nullptr;
};

// The dialog's values: the four directories in the order .LFT, .WI, .SD,
// output, their "Permanent" boxes and "Create directories as needed".
struct DirPathsValues {
  std::array<std::string, 4> current;    // in: shown; out: as read by OnOK
  std::array<std::string, 4> permanent;  // what "Reset" puts back
  std::array<int, 4> permanentBox{};
  int create = 0;
};

class CDirPathsDlg : public Dialog {
 public:
  explicit CDirPathsDlg(Window* owner = nullptr) : Dialog("DIRPATHS", owner) {}
  void SetUp(DirPathsValues* values, int* cancelled) { values_ = values, cancelled_ = cancelled; }
  bool OnInitDialog() override;
  void OnOK() override;
  void OnControl(int id, Notify code) override;

 private:
  // Fills the edits without taking the fill for the user's typing.
  void ShowDirectories(const std::array<std::string, 4>& dirs, int box);
  DirPathsValues* values_ = nullptr;
  int* cancelled_ = nullptr;
  bool filling_ = false;
};

// What OK in DIRPATHS does to the directories: each, in the order .LFT,
// .WI, .SD, output, is trimmed of blanks and, when relative, taken from the
// working directory; with `create` set a directory
// that does not exist is created, and one that cannot be is reported
// ("Unable to create directory: %s") and replaced by its permanent value;
// each gets a final separator; a ticked "Permanent" box copies it to its
// permanent value.
void ApplyDirectories(DirSettings& dirs, const DirPathsValues& values);

}  // namespace vx
