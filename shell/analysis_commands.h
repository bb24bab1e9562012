#pragma once
// Misc > Body info: Surf/vol (dialog SURFVOL, CMainWnd::SurfVol), Section
// data (dialog SECDATA, CMainWnd::SectionData) and Area distribution > Body
// of revolution / Below waterline (CMainWnd::AreaDistRevolution,
// CMainWnd::AreaDistBelowWL). The numbers come from body/surf_vol_totals.h,
// body/section_data.h and body/area_distribution.h.
#include <string>

#include "model/dataset.h"
#include "model/records.h"
#include "platform/dialog.h"

namespace vx {

// Control ids of SURFVOL.
namespace SurfVolCtl {
enum : int { StartFs = 101, StopFs = 103, Area = 105, AreaCentroid = 107, Volume = 109, VolumeCentroid = 111 };
}

// Control ids of SECDATA.
namespace SecDataCtl {
enum : int {
  Fs = 101, Lines = 102, BodyArea = 107, BodyPerimeter = 108, RingWidth = 112, RingArea = 114,
  TotalArea = 121, TotalPerimeter = 123,
};
}

// The surface area and the volume between Start FS and Stop FS, recomputed
// whenever either text changes. There is no Cancel: Esc only closes.
class CSurfVolDlg : public Dialog {
 public:
  explicit CSurfVolDlg(Window* owner = nullptr) : Dialog("SURFVOL", owner) {}
  void SetUp(DataSet* set, Records* records, double first, double last) {
    set_ = set, records_ = records, first_ = first, last_ = last;
  }
  bool OnInitDialog() override;
  void OnOK() override;
  void OnControl(int id, Notify code) override;

 private:
  void Recompute();
  DataSet* set_ = nullptr;
  Records* records_ = nullptr;
  double first_ = 0, last_ = 0;
  double start_ = 0, stop_ = 0;
  // Set while the dialog writes an edit itself, so that the change it
  // causes only recomputes.
  bool selfChange_ = false;
  bool opening_ = false;
};

// The data of the section at one station, recomputed whenever the FS or the
// ring width changes. There is no Cancel: Esc only closes.
class CSecDataDlg : public Dialog {
 public:
  explicit CSecDataDlg(Window* owner = nullptr) : Dialog("SECDATA", owner) {}
  void SetUp(DataSet* set, Records* records) { set_ = set, records_ = records; }
  bool OnInitDialog() override;
  void OnOK() override;
  void OnControl(int id, Notify code) override;

 private:
  void FsChanged();
  void RingWidthChanged();
  void ShowRingArea(double area);
  DataSet* set_ = nullptr;
  Records* records_ = nullptr;
};

}  // namespace vx
