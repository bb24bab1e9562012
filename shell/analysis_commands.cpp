#include "shell/analysis_commands.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "body/area_distribution.h"
#include "display/object_command.h"
#include "body/section_data.h"
#include "body/surf_vol_totals.h"
#include "display/draw.h"
#include "display/view.h"
#include "platform/backend.h"
#include "platform/messages.h"
#include "platform/prompts.h"
#include "platform/strformat.h"
#include "shell/main_wnd.h"

namespace vx {
namespace {

// Surf/vol reads its stations as at most 255 characters; Section data reads
// its FS and ring width as at most 10 while they are typed.
constexpr std::size_t kStationField = 256;
constexpr std::size_t kShortField = 11;

// Tab stops of the Section data list, in dialog units: Position, Slope and
// Radius columns.
const std::vector<int> kSecDataTabs{70, 130, 190};

bool InBody(double fs, const Records& r) {
  const double a = r.c(ConstSlot::RangeFore), b = r.c(ConstSlot::RangeAft);
  return fs >= std::min(a, b) && fs <= std::max(a, b);
}

// Draws the area-distribution plot of the loaded parts: the radius of the
// circle of each section's area above and below the axis, or the area below
// the waterline (Constants[18]) over FS.
void DrawAreaDistribution(DataSet& set, Records& r, bool belowWaterline, int lineColor) {
  const AreaPlotRange range = AreaDistributionRange(set, r, belowWaterline);
  const std::vector<Point2> curve = AreaDistributionCurve(set, r, belowWaterline);
  ViewState& view = View();
  view.viewCode = Views::Flat;
  view.previousViewCode = Views::Flat;
  const double first = r.c(ConstSlot::RangeFore), last = r.c(ConstSlot::RangeAft);
  SetViewArea(ViewBox{range.hi, range.lo, first, last}, 1.1, 1);
  SetFitKind(2);
  DisplayDC display(r.option(OptionSlot::PrinterPage));
  DeviceContext* dc = display.Get();
  if (dc == nullptr) return;
  const Point2 origin[1] = {{first, 0.0}};
  ShowLine(*dc, origin, lineColor, PenSolid, 0, 0);
  if (belowWaterline) {
    if (curve.size() > 1) ShowLine(*dc, curve, lineColor, PenSolid, 0, 0);
  } else if (curve.size() > 1) {
    std::vector<Point2> below(curve);
    for (Point2& p : below) p.y = -p.y;
    ShowLine(*dc, curve, lineColor, PenSolid, 0, 0);
    ShowLine(*dc, below, lineColor, PenSolid, 0, 0);
  }
  DrawGrid(*dc, 1, 15, view.gridShown);
}

}  // namespace

// --- Surf/vol ---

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
  const auto read = [&](int edit, double whenEmpty, double& value) {
    const std::string t = GetItemText(edit, kStationField);
    if (!t.empty()) {
      value = LimitToBody(TextToDouble(t), first_, last_);
      return;
    }
    value = whenEmpty;
    selfChange_ = true;
    SetItemText(edit, StrFormat("%.*f", p, whenEmpty));
  };
  read(SurfVolCtl::StartFs, first_, start_);
  read(SurfVolCtl::StopFs, last_, stop_);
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

void CMainWnd::SurfVol() {
  if (data_.BodyCount < 1) {
    ShowMessage("No body data");
    ResetRequest();
    return;
  }
  CSurfVolDlg dlg(this);
  dlg.SetUp(&data_, &records_, records_.c(ConstSlot::RangeFore), records_.c(ConstSlot::RangeAft));
  dlg.DoModal();
  ResetRequest();
}

// --- Section data ---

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
  const std::string t = GetItemText(SecDataCtl::Fs, kShortField);
  if (!t.empty()) r.c(ConstSlot::Fs) = TextToDouble(t);
  ListReset(SecDataCtl::Lines);
  SectionData d;
  if (!t.empty()) d = SectionDataAt(*set_, r, r.c(ConstSlot::Fs));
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
  const std::string t = GetItemText(SecDataCtl::RingWidth, kShortField);
  if (!t.empty()) r.c(ConstSlot::RingWidth) = TextToDouble(t);
  const double width = r.c(ConstSlot::RingWidth);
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
  Records& r = *records_;
  const std::string fs = GetItemText(SecDataCtl::Fs, kStationField);
  if (!fs.empty()) r.c(ConstSlot::Fs) = TextToDouble(fs);
  const std::string width = GetItemText(SecDataCtl::RingWidth, kShortField);
  if (!width.empty()) r.c(ConstSlot::RingWidth) = TextToDouble(width);
  EndDialog(IDOK);
}

void CMainWnd::SectionData() {
  if (data_.BodyCount < 1) {
    ShowMessage("No body data");
    return;
  }
  CSecDataDlg dlg(this);
  dlg.SetUp(&data_, &records_);
  dlg.DoModal();
}

// --- Area distribution ---

void CMainWnd::AreaDistRevolution() {
  if (data_.BodyCount < 1) {
    ShowMessage("No body data");
    return;
  }
  ObjectCommandContext context = ObjectContext();
  ObjectCommand cmd;
  cmd.commandId = AreaDistRevolutionId;
  cmd.family = FamilyBody;
  cmd.draw = [this] { DrawAreaDistribution(data_, records_, false, CurrentLineColor()); };
  RunObjectCommand(context, cmd);
}

void CMainWnd::AreaDistBelowWL() {
  if (data_.BodyCount < 1) {
    ShowMessage("No body data");
    ResetRequest();
    return;
  }
  Records& r = records_;
  double& wl = r.c(ConstSlot::Waterline);
  if (wl == NoVal) wl = 0;
  double asked = wl;
  bool unsetAfter = false;
  if (GetDbl(&asked, "Set WL", r.precision)) {
    wl = asked;
  } else {
    // Cancelled: the whole sections, under a waterline just above the body.
    wl = AreaDistributionRange(data_, r, true).topWL + 1;
    unsetAfter = true;
  }
  r.option(16) = 1;
  DrawAreaDistribution(data_, r, true, CurrentLineColor());
  if (unsetAfter) wl = NoVal;
  ResetRequest();
}

}  // namespace vx
