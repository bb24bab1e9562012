#pragma once
// Edit > New body and Edit > New wing: the dialogs NSTRIPS "New body" and
// NEWWING "New wing", whose values are kept for the whole run, and the two
// routines that build a new body into a body record and a new wing into the
// data set (through the file "tempwing.wi" in the current output
// directory). The body and wing are left loaded as the data set, named
// "NEW", and not saved, and the line editor opens on them.
#include <functional>
#include <string>

#include "formats/new_data.h"
#include "model/body.h"
#include "model/records.h"
#include "platform/dialog.h"

namespace vx {

class CMainWnd;

// Control ids of NSTRIPS.
namespace NStripsCtl {
enum : int {
  ForeFs = 104, ForeBl = 105, ForeWl = 106,
  AftFs = 109, AftBl = 110, AftWl = 111,
  AType = 112, BType = 113, Strips = 115, Symmetric = 120,
  ForeBlLabel = 121, AftBlLabel = 122, StripsLabel = 123,
};
}  // namespace NStripsCtl

// Control ids of NEWWING.
namespace NewWingCtl {
enum : int { Axis = 102, Length = 104, RootChord = 106, AxisChord = 108, Dihedral = 110,
             Taper = 112, Panels = 114 };
}  // namespace NewWingCtl

// The values of the two dialogs, kept from one run of a command to the next
// (the FS of the body's ends is set from the FS range each time).
NewBodyShape& NewBodySettings();
NewWingShape& NewWingSettings();

class CNStripsDlg : public Dialog {
 public:
  explicit CNStripsDlg(Window* owner = nullptr) : Dialog("NSTRIPS", owner) {}
  // `units` chooses the length an empty aft FS gives the body.
  void SetUp(NewBodyShape* shape, UnitSystem units, int* cancelled) {
    shape_ = shape, units_ = units, cancelled_ = cancelled;
  }
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnControl(int id, Notify code) override;

 private:
  // The strips, BL and symmetry fields serve an A type only.
  void EnableATypeFields(bool aType);
  NewBodyShape* shape_ = nullptr;
  UnitSystem units_ = UnitSystem::English;
  int* cancelled_ = nullptr;
};

class CNewWingDlg : public Dialog {
 public:
  explicit CNewWingDlg(Window* owner = nullptr) : Dialog("NEWWING", owner) {}
  void SetUp(NewWingShape* shape, int* cancelled) { shape_ = shape, cancelled_ = cancelled; }
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  NewWingShape* shape_ = nullptr;
  int* cancelled_ = nullptr;
};

// Runs NSTRIPS with the body's ends at the FS range (Constants[10], [11])
// and builds the new body into `body`; the FS range then takes the body's
// ends (kept after Cancel) and `resetRange` runs (Settings > Range reset).
// OutputOptions[86] is set for a B type, [85] for an A type. Returns the
// new body's line count, 0 after Cancel (the body untouched).
int NewBody(Records& records, Body& body, Window* owner, const std::function<void()>& resetRange);

// Writes the new wing of `shape`, dated today, to `path`, in place of an
// older file only once complete; false after "Failed to open temporary
// file", or after "Unable to write %s" or "Unable to replace %s" when the
// complete text cannot take its place.
bool WriteNewWingFile(const std::string& path, const NewWingShape& shape);

// Runs NEWWING, writes the wing as "tempwing.wi" in the current output
// directory and reads it back into the data set's wing (which is released
// first). Returns the break count read, 0 after Cancel, after "Failed to
// open temporary file", or when the file cannot be read back; the wing's
// file name becomes "NEW" once breaks were read. The file stays.
int NewWing(CMainWnd& wnd);

}  // namespace vx
