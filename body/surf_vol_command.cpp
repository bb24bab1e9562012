// Misc > Body info > Surf/vol, the command: the dialog SURFVOL, in which the
// surface area and the volume of the body between two stations, with their
// centroids, are recomputed whenever Start FS or Stop FS changes. The numbers
// come from body/surf_vol_totals.h.
#include <string>

#include "body/commands.h"
#include "body/surf_vol_totals.h"
#include "platform/backend.h"
#include "platform/dialog.h"
#include "platform/messages.h"
#include "platform/prompts.h"
#include "platform/strformat.h"

namespace vx {
namespace {

// Control ids of SURFVOL.
namespace SurfVolCtl {
enum : int { StartFs = 101, StopFs = 103, Area = 105, AreaCentroid = 107, Volume = 109, VolumeCentroid = 111 };
}

// There is no Cancel: Esc only closes.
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

bool CSurfVolDlg::OnInitDialog() {
  selfChange_ = false;
  const int p = records_->precision;
  for (int id : {SurfVolCtl::Area, SurfVolCtl::AreaCentroid, SurfVolCtl::Volume, SurfVolCtl::VolumeCentroid})
    SetItemReadOnly(id, true);
  // Both edits are filled before the first computation, so that the body
  // is integrated once when the dialog opens.
  opening_ = true;
  SetItemText(SurfVolCtl::StartFs, StrFormat("%.*f", p, first_));
  opening_ = false;
  SetItemText(SurfVolCtl::StopFs, StrFormat("%.*f", p, last_));
  return true;
}

void CSurfVolDlg::OnControl(int id, Notify code) {
  if (code != Notify::Change || (id != SurfVolCtl::StartFs && id != SurfVolCtl::StopFs)) {
    Dialog::OnControl(id, code);
    return;
  }
  if (opening_) return;
  if (selfChange_) {
    selfChange_ = false;
    Recompute();
    return;
  }
  const int p = records_->precision;
  // An empty edit stands for its end of the body and shows it again.
  // The value is stored before the edit is written back, so that the
  // recompute the write causes already uses it.
  // Text that is no number as a whole ("8x", "1,5") gives no station: the
  // results are cleared, and nothing is computed or stored for it.
  bool numbers = true;
  const auto read = [&](int edit, double whenEmpty, double& value) {
    const std::string t = GetItemText(edit);
    if (!t.empty()) {
      double typed = 0.0;
      if (ParseNumber(t, &typed))
        value = LimitToBody(typed, first_, last_);
      else
        numbers = false;
      return;
    }
    value = whenEmpty;
    selfChange_ = true;
    SetItemText(edit, StrFormat("%.*f", p, whenEmpty));
  };
  read(SurfVolCtl::StartFs, first_, start_);
  read(SurfVolCtl::StopFs, last_, stop_);
  if (!numbers) {
    for (const int id : {SurfVolCtl::Area, SurfVolCtl::Volume, SurfVolCtl::AreaCentroid, SurfVolCtl::VolumeCentroid})
      SetItemText(id, "");
    return;
  }
  Recompute();
}

void CSurfVolDlg::Recompute() {
  SurfVolResults r;
  {
    WaitCursor wait;
    r = UpdateSurfVol(*set_, *records_, start_, stop_);
  }
  SetItemText(SurfVolCtl::Area, r.area);
  SetItemText(SurfVolCtl::Volume, r.volume);
  SetItemText(SurfVolCtl::AreaCentroid, r.areaCentroid);
  SetItemText(SurfVolCtl::VolumeCentroid, r.volumeCentroid);
}

void CSurfVolDlg::OnOK() { EndDialog(IDOK); }

}  // namespace

void SurfVolCommand(CommandContext& context) {
  Records& r = context.records;
  if (context.data.BodyCount < 1) {
    ShowMessage("No body data");
    context.ResetRequest();
    return;
  }
  CSurfVolDlg dlg(context.owner);
  dlg.SetUp(&context.data, &r, r.c(ConstSlot::RangeFore), r.c(ConstSlot::RangeAft));
  dlg.DoModal();
  context.ResetRequest();
}

}  // namespace vx
