// Misc > Body info > Section data, the command: the dialog SECDATA, which
// shows the data of the section at one station and recomputes them whenever
// the FS or the ring width changes. The data come from body/section_data.h.
#include <algorithm>
#include <string>
#include <vector>

#include "body/commands.h"
#include "body/section_data.h"
#include "platform/dialog.h"
#include "platform/messages.h"
#include "platform/prompts.h"
#include "platform/strformat.h"

namespace vx {
namespace {

// Tab stops of the list, in dialog units: Position, Slope and Radius
// columns.
const std::vector<int> kSecDataTabs{70, 130, 190};

// Control ids of SECDATA.
namespace SecDataCtl {
enum : int {
  Fs = 101, Lines = 102, BodyArea = 107, BodyPerimeter = 108, RingWidth = 112, RingArea = 114,
  TotalArea = 121, TotalPerimeter = 123,
};
}

bool InBody(double fs, const Records& r) {
  const double a = r.c(ConstSlot::RangeFore), b = r.c(ConstSlot::RangeAft);
  return fs >= std::min(a, b) && fs <= std::max(a, b);
}

// There is no Cancel: Esc only closes.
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

bool CSecDataDlg::OnInitDialog() {
  const int p = records_->precision;
  for (int id : {SecDataCtl::BodyArea, SecDataCtl::BodyPerimeter, SecDataCtl::TotalArea, SecDataCtl::TotalPerimeter,
                 SecDataCtl::RingArea})
    SetItemReadOnly(id, true);
  ListSetTabStops(SecDataCtl::Lines, kSecDataTabs);
  // The ring width first, so that the data the FS computes use it.
  SetItemText(SecDataCtl::RingWidth, StrFormat("%.*f", p, records_->c(ConstSlot::RingWidth)));
  SetItemText(SecDataCtl::Fs, StrFormat("%.*f", p, records_->c(ConstSlot::Fs)));
  return true;
}

void CSecDataDlg::ShowRingArea(double area) {
  SetItemText(SecDataCtl::RingArea, StrFormat("%.*f", RingAreaDecimals(records_->units), area));
}

void CSecDataDlg::FsChanged() {
  Records& r = *records_;
  const std::string t = GetItemText(SecDataCtl::Fs);
  // A text that is no number (yet) gives no data and leaves the station.
  const bool given = ParseNumber(t, &r.c(ConstSlot::Fs));
  ListReset(SecDataCtl::Lines);
  SectionData d;
  if (given) d = SectionDataAt(*set_, r, r.c(ConstSlot::Fs));
  for (const std::string& line : d.lines) ListAdd(SecDataCtl::Lines, line);
  const int p = r.precision;
  SetItemText(SecDataCtl::BodyArea, StrFormat("%.*f", p, d.bodyArea));
  SetItemText(SecDataCtl::BodyPerimeter, StrFormat("%.*f", p, d.bodyPerimeter));
  SetItemText(SecDataCtl::TotalArea, StrFormat("%.*f", p, d.totalArea));
  SetItemText(SecDataCtl::TotalPerimeter, StrFormat("%.*f", p, d.totalPerimeter));
  ShowRingArea(d.ringArea);
}

void CSecDataDlg::RingWidthChanged() {
  Records& r = *records_;
  const std::string t = GetItemText(SecDataCtl::RingWidth);
  const bool given = ParseNumber(t, &r.c(ConstSlot::RingWidth)) || t.empty();
  const double width = given ? r.c(ConstSlot::RingWidth) : 0.0;
  const double fs = r.c(ConstSlot::Fs);
  // A station outside the body has no section to take a ring from.
  const bool has = width != 0 && set_->BodyCount > 0 && fs != NoVal && InBody(fs, r);
  ShowRingArea(has ? RingArea(set_->parts[0], fs, width) : 0.0);
}

void CSecDataDlg::OnControl(int id, Notify code) {
  if (code == Notify::Change && id == SecDataCtl::Fs) FsChanged();
  else if (code == Notify::Change && id == SecDataCtl::RingWidth) RingWidthChanged();
  else Dialog::OnControl(id, code);
}

void CSecDataDlg::OnOK() {
  // A box that holds no number is refused by its name, and the dialog
  // stays open with what was typed.
  Records& r = *records_;
  double fs = r.c(ConstSlot::Fs), width = r.c(ConstSlot::RingWidth);
  if (!ReadNumberBox(*this, SecDataCtl::Fs, "FS", fs) ||
      !ReadNumberBox(*this, SecDataCtl::RingWidth, "Ring width", width))
    return;
  r.c(ConstSlot::Fs) = fs;
  r.c(ConstSlot::RingWidth) = width;
  EndDialog(IDOK);
}

}  // namespace

void SectionDataCommand(CommandContext& context) {
  if (context.data.BodyCount < 1) {
    ShowMessage("No body data");
    return;
  }
  CSecDataDlg dlg(context.owner);
  dlg.SetUp(&context.data, &context.records);
  dlg.DoModal();
}

}  // namespace vx
