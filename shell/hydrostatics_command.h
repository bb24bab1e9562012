#pragma once
// Misc > Body info > Hydrostatics (CMainWnd::Hydrostatics): the inputs of a
// pass (dialog HYDRO), the integration and drawing (body/hydrostatics.h),
// and the report (dialog HYDROUT) with its Save, Print, rerun and search
// buttons. The report's lines and files are body/hydro_report.h's.
#include <string>
#include <vector>

#include "body/hydrostatics.h"
#include "model/records.h"
#include "platform/dialog.h"

namespace vx {

// Control ids of HYDRO.
namespace HydroCtl {
enum : int { Waterline = 101, Heel = 103, Pitch = 105, CgWl = 107, Increment = 109, Step = 111 };
}

// Control ids of HYDROUT: the buttons 1 to 6 and the two search targets.
namespace HydroOutCtl {
enum : int {
  Done = 1, Save = 2, Print = 3, Rerun = 4, FindWaterline = 5, FindPitch = 6,
  Lines = 105, TargetDisplacement = 106, TargetLcb = 107,
};
}

// The filter and default extension of the report's Save.
inline constexpr const char* HydroFileFilter = "Hydrostatics files (*.hyd)|*.hyd|All files (*.*)|*.*||";
inline constexpr const char* HydroFileExt = "HYD";

// The inputs of a pass: Waterline, Heel, Pitch and WL of CG (Constants[18],
// [35], [21], [34]) and the run's increment and step. The cancelled flag
// starts set; OK clears it.
class CHydroDlg : public Dialog {
 public:
  explicit CHydroDlg(Window* owner = nullptr) : Dialog("HYDRO", owner) {}
  void SetUp(Records* records, double* increment, double* step, bool* cancelled) {
    records_ = records, increment_ = increment, step_ = step, cancelled_ = cancelled;
  }
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  Records* records_ = nullptr;
  double* increment_ = nullptr;
  double* step_ = nullptr;
  bool* cancelled_ = nullptr;
};

// The report of a pass. Done (or Esc) ends the pass; Change inputs and rerun
// and the two searches set the rerun flag; a search also sets its request
// (OutputOptions[106] or [107]) and, when its edit holds text, its target
// (Constants[64] or [65]). Save and Print leave the dialog open.
class CHydroOutDlg : public Dialog {
 public:
  explicit CHydroOutDlg(Window* owner = nullptr) : Dialog("HYDROUT", owner) {}
  void SetUp(const std::vector<std::string>* lines, int* rerun, Records* records) {
    lines_ = lines, rerun_ = rerun, records_ = records;
  }
  bool OnInitDialog() override;
  void OnOK() override;
  void OnControl(int id, Notify code) override;

 private:
  void Save();
  void Search(int request, int other, int edit, int target);
  const std::vector<std::string>* lines_ = nullptr;
  int* rerun_ = nullptr;
  Records* records_ = nullptr;
};

// The HydroReportFn of the command: builds the report's lines, shows them
// in HYDROUT and returns the rerun flag.
int HydroReport(const HullTotals& totals, HydroResults& results, Records& records, int count);

// The step and increment of the command's first run: a hundredth and a
// five-hundredth of the bodies' FS range (Constants[11] - [10]).
void FirstHydroSpacing(const Records& records, double& step, double& increment);

}  // namespace vx
