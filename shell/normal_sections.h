#pragma once
// The dialogs of Object > Normal section(s): NORMALSEC chooses the stations
// (slices at a step, Janus intervals, a typed list, or a user-defined
// section) and the display options; USERSEC takes the seven line values of
// a user-defined section. The handler is CMainWnd::OnNormalSections; the
// computation is body/normal_sections.h.
#include <string>

#include "body/normal_sections.h"
#include "model/records.h"
#include "platform/dialog.h"

namespace vx {

// Control ids of NORMALSEC.
namespace NormalSecCtl {
enum : int {
  Specified = 100, Slices = 101, Janus = 102, UserDefined = 103, ShowSolid = 104, ShowFrames = 105,
  Stations = 111, Step = 113, Count = 115, RowSpacing = 117, BayAxis = 119,
};
}

class CNormalSecDlg : public Dialog {
 public:
  explicit CNormalSecDlg(Window* owner = nullptr) : Dialog("NORMALSEC", owner) {}
  // Step, Count, Row spacing, Oblique bay axis and options 5 and 88 are read
  // from and written to `records`.
  void SetUp(Records* records, std::string* stationText, int* mode, int* cancelled) {
    records_ = records, stationText_ = stationText, mode_ = mode, cancelled_ = cancelled;
  }
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  Records* records_ = nullptr;
  std::string* stationText_ = nullptr;
  int* mode_ = nullptr;
  int* cancelled_ = nullptr;
};

class CUserSecDlg : public Dialog {
 public:
  explicit CUserSecDlg(Window* owner = nullptr) : Dialog("USERSEC", owner) {}
  void SetUp(UserSection* values, int precision, int* cancelled) {
    values_ = values, precision_ = precision, cancelled_ = cancelled;
  }
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  UserSection* values_ = nullptr;
  int precision_ = 4;
  int* cancelled_ = nullptr;
};

// Runs USERSEC until the values are valid ("Invalid parameter" and the
// dialog again otherwise) or the user cancels; `values` change only when
// valid values were confirmed. True when they were.
bool AskUserSection(Window* owner, UserSection& values, int precision);

}  // namespace vx
