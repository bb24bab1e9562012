#include "display/plot_dialog.h"

#include <cmath>

#include "platform/file_dialogs.h"
#include "platform/kept_real.h"
#include "platform/messages.h"
#include "platform/prompts.h"
#include "platform/strformat.h"

namespace vx {

namespace {

// The File name field holds at most 255 characters.
// The script file's name holds at most 255 characters.
constexpr std::size_t kNameLength = 255;
constexpr const char* kScriptFilter = "Script files (*.scr)|*.scr|All files (*.*)|*.*||";

}  // namespace

double PlotUnitFactor(UnitSystem units) {
  switch (units) {
    case UnitSystem::English: return 1000.0;
    case UnitSystem::Metric: return 100000.0;
    case UnitSystem::Millimetric: return 100.0;
  }
  return 1000.0;
}

// ------------------------------------------------------------------ CPlotDlg

void CPlotDlg::SetUp(PlotState* plot, PlotArea* area, std::array<double, 2>* correction, int precision,
                     bool* cancelled) {
  plot_ = plot;
  area_ = area;
  correction_ = correction;
  precision_ = precision;
  cancelled_ = cancelled;
  *cancelled_ = true;
}

bool CPlotDlg::OnInitDialog() {
  // Each number as its decimals show it when they show it whole, else in
  // the shortest form that does: OK on the dialog unchanged takes every
  // value back as it was (a plotting area of 0.00001 is no 0, a correction
  // of 1.000001 no 1).
  const int p = precision_;
  SetItemText(PlotCtl::Scale, KeptReal(plot_->scale, p));
  SetItemText(PlotCtl::Spacing, KeptReal(plot_->ticks, p));
  SetItemText(PlotCtl::Width, KeptReal(area_->width, p));
  SetItemText(PlotCtl::Height, KeptReal(area_->height, p));
  SetItemText(PlotCtl::CorrectionX, KeptReal((*correction_)[0], 5));
  SetItemText(PlotCtl::CorrectionY, KeptReal((*correction_)[1], 5));
  SetItemText(PlotCtl::FileName, plot_->fileName);
  SetCheck(PlotCtl::Ticks, plot_->ticks != 0.0 ? 1 : 0);
  SetCheck(PlotCtl::FromFile, plot_->fromFile ? 1 : 0);
  SetCheck(PlotCtl::Label, plot_->label ? 1 : 0);
  return true;
}

void CPlotDlg::OnControl(int id, Notify code) {
  if (id == PlotCtl::Browse && code == Notify::Click) {
    // A cancelled choice leaves the name as it was: a wildcard is no file
    // to plot from.
    std::string path;
    std::string ext = "scr";
    if (GetFileName(&path, kScriptFilter, &ext, 1)) SetItemText(PlotCtl::FileName, path);
    return;
  }
  Dialog::OnControl(id, code);
}

void CPlotDlg::OnOK() {
  if (!CheckNumberBoxes(*this, {PlotCtl::Scale, PlotCtl::Width, PlotCtl::Height, PlotCtl::CorrectionX,
                                PlotCtl::CorrectionY, PlotCtl::Spacing}) ||
      (GetCheck(PlotCtl::FromFile) && !CheckTextLength(*this, PlotCtl::FileName, kNameLength)))
    return;
  const auto number = [&](int id, double& value) {
    const std::string t = GetItemText(id);
    if (t.empty()) return;
    value = TextToDouble(t);
  };
  // A scale of 0 or below gives no page at all: refused with the dialog
  // kept open for correction, before any value is taken.
  double scale = plot_->scale;
  number(PlotCtl::Scale, scale);
  if (!(scale > 0.0 && std::isfinite(scale))) {
    ShowMessage(StrFormat("Scale must be greater than 0: %s was typed", GetItemText(PlotCtl::Scale).c_str()));
    return;
  }
  plot_->scale = scale;
  number(PlotCtl::Spacing, plot_->ticks);
  number(PlotCtl::Width, area_->width);
  number(PlotCtl::Height, area_->height);
  for (int k = 0; k < 2; ++k) {
    double& c = (*correction_)[static_cast<std::size_t>(k)];
    number(k == 0 ? PlotCtl::CorrectionX : PlotCtl::CorrectionY, c);
    if (c == 0.0) c = 1.0;
    c = std::fabs(c);
  }
  plot_->fileName = GetItemText(PlotCtl::FileName);
  if (!GetCheck(PlotCtl::Ticks)) plot_->ticks = 0.0;
  plot_->fromFile = GetCheck(PlotCtl::FromFile) ? 1 : 0;
  if (!plot_->fromFile) plot_->fileName.clear();
  plot_->label = GetCheck(PlotCtl::Label) ? 1 : 0;
  *cancelled_ = false;
  EndDialog(IDOK);
}

void CPlotDlg::OnCancel() {
  *cancelled_ = true;
  EndDialog(IDCANCEL);
}

}  // namespace vx
