#include "shell/plot_command.h"

#include <cmath>
#include <utility>

#include "display/draw.h"
#include "display/view.h"
#include "model/filenames.h"
#include "platform/backend.h"
#include "platform/file_dialogs.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/prompts.h"
#include "platform/strformat.h"
#include "shell/main_wnd.h"

namespace vx {

namespace {

// The File name field holds at most 255 characters.
constexpr std::size_t kNameRead = 256;
constexpr const char* kScriptFilter = "Script files (*.scr)|*.scr|All files (*.*)|*.*||";

// The plot scratch file in the output directory.
std::string ScratchPath(CMainWnd& wnd) {
  std::string path = PlotScratchName;
  return PrependDir(path, wnd.settings().dirs.current.output);
}

// The view as it was before the page was placed: the placing is over.
void LeavePlacing(CMainWnd& wnd) {
  PlotState& plot = wnd.plot();
  plot.pending = false;
  plot.printer.reset();
  wnd.Ui().ClipCursor(nullptr);
  ClearView(0);
  wnd.ResetLineColor();
  View().refitNeeded = 1;
  std::vector<int>& perLine = wnd.data().perLine;
  if (perLine.size() > 1) std::fill(perLine.begin() + 1, perLine.end(), 0);
  View().previousViewCode = 0;
  wnd.ResetRequest();
  wnd.Redraw();
}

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
  const int p = precision_;
  SetItemText(PlotCtl::Scale, StrFormat("%.*f", p, plot_->scale));
  SetItemText(PlotCtl::Spacing, StrFormat("%.*f", p, plot_->ticks));
  SetItemText(PlotCtl::Width, StrFormat("%.*f", p, area_->width));
  SetItemText(PlotCtl::Height, StrFormat("%.*f", p, area_->height));
  SetItemText(PlotCtl::CorrectionX, StrFormat("%.5f", (*correction_)[0]));
  SetItemText(PlotCtl::CorrectionY, StrFormat("%.5f", (*correction_)[1]));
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
  const auto number = [&](int id, double& value) {
    const std::string t = GetItemText(id, kNameRead);
    if (t.empty()) return;
    value = TextToDouble(t);
  };
  // A scale of 0 or below gives no page at all.
  double scale = plot_->scale;
  number(PlotCtl::Scale, scale);
  if (scale > 0.0 && std::isfinite(scale))
    plot_->scale = scale;
  else
    ShowMessage(StrFormat("Scale must be greater than 0. It stays %.*f.", precision_, plot_->scale));
  number(PlotCtl::Spacing, plot_->ticks);
  number(PlotCtl::Width, area_->width);
  number(PlotCtl::Height, area_->height);
  for (int k = 0; k < 2; ++k) {
    double& c = (*correction_)[static_cast<std::size_t>(k)];
    number(k == 0 ? PlotCtl::CorrectionX : PlotCtl::CorrectionY, c);
    if (c == 0.0) c = 1.0;
    c = std::fabs(c);
  }
  plot_->fileName = GetItemText(PlotCtl::FileName, kNameRead);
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

// ------------------------------------------------------------------ commands

void PlotView(CMainWnd& wnd) {
  PlotState& plot = wnd.plot();
  Records& records = wnd.records();
  if (!plot.ticksSet) {
    plot.ticks = DefaultsFor(records.units).plotScale;
    plot.ticksSet = true;
  }
  bool cancelled = true;
  CPlotDlg dlg(&wnd);
  dlg.SetUp(&plot, &records.plotArea, &wnd.settings().plotCorrection, records.precision, &cancelled);
  dlg.DoModal();
  if (cancelled) return;

  // A page placed before and not plotted is taken off first.
  if (plot.pending) {
    auto dc = wnd.Ui().GetDC();
    SetupDC(*dc, 1, 0);
    DrawPlotFrame(plot.frame, *dc);
    dc->Flush();
  }
  plot.pending = true;
  const ISize client = wnd.Ui().ClientSize();
  const IRect clip{0, 0, client.cx, client.cy};
  wnd.Ui().ClipCursor(&clip);

  records.c(ConstSlot::PlotScale) = plot.ticks;
  records.option(OptionSlot::PlotFromFile) = plot.fromFile;  // plot from file
  if (plot.scale > 1.0) plot.scale = 1.0 / plot.scale;
  const double u = PlotUnitFactor(records.units);
  const auto& correction = wnd.settings().plotCorrection;
  View().plotScaleX = correction[0] * plot.scale * u;
  View().plotScaleY = correction[1] * plot.scale * u;

  if (plot.fromFile) {
    plot.plotFile = plot.fileName;
    ClearView(0);
    ShowScript(plot.plotFile, records, wnd.CurrentLineColor());
  } else {
    // A scratch file left from an earlier plot must never stand in for the
    // object when the replay writes nothing.
    plot.plotFile = ScratchPath(wnd);
    fs::Remove(plot.plotFile);
    records.option(OptionSlot::Script) = 1;
    records.option(OptionSlot::Coords3D) = 1;
    wnd.displayList().lastOutputFormat = OptionSlot::Script;
    records.SetFileName(1, PlotScratchName);
    wnd.Replay(ReplayMode::Save);
    // The replay brought back the object's own settings; the spacing is the
    // one just chosen.
    records.c(ConstSlot::PlotScale) = plot.ticks;
  }
  plot.columns = ScriptExtent(plot.plotFile, plot.box);

  if (std::unique_ptr<DeviceContext> chosen = CurrentBackend().RunPrintDialog()) {
    if (!plot.printer) plot.printer = std::move(chosen);
    SetupPageDC(*plot.printer);
  }

  const PlotArea& area = records.plotArea;
  const ViewArea& view = View().area;
  PlotFrame& frame = plot.frame;
  frame.width = area.width / plot.scale;
  frame.height = area.height / plot.scale;
  frame.turnOffset = (frame.width - frame.height) * 0.5;
  frame.x = (view.xMin + view.xMax - frame.width) * 0.5;
  frame.y = (view.yMax + view.yMin - frame.height) * 0.5;
  frame.turned = false;

  auto dc = wnd.Ui().GetDC();
  SetupDC(*dc, 1, 0);
  DrawPlotFrame(frame, *dc);
  dc->Flush();
}

void PlotPlacedPage(CMainWnd& wnd) {
  PlotState& plot = wnd.plot();
  if (!plot.pending) return;
  // No printer was chosen when the page was put up: ask now; without one
  // the page stays where it is.
  if (!plot.printer) {
    plot.printer = CurrentBackend().RunPrintDialog();
    if (!plot.printer) return;
  }
  DeviceContext& printer = *plot.printer;
  SetupDC(printer, 0, 1);
  const bool started = printer.StartDoc("Screen");
  // The crosses take the spacing of the plot parameters: a redraw while the
  // page is placed restores an object's settings into the records.
  const int plotted = started ? PlotScriptFile(printer, plot.plotFile, plot.columns, plot.ticks, plot.label,
                                               plot.frame, wnd.records().plotArea.width)
                              : 0;
  if (!plotted) {
    ShowMessage("Plot scratch file not found: plot aborted");
    if (started) printer.EndDoc();
    LeavePlacing(wnd);
    return;
  }
  // The next page goes a little aside; the frame just plotted stays shown.
  const ViewArea& view = View().area;
  plot.frame.x += 10.0 * view.worldPerPixelX;
  plot.frame.y += 10.0 * view.worldPerPixelY;
  printer.EndDoc();
  auto dc = wnd.Ui().GetDC();
  SetupDC(*dc, 1, 0);
  DrawPlotFrame(plot.frame, *dc);
  dc->Flush();
}

void CancelPlotPage(CMainWnd& wnd) {
  PlotState& plot = wnd.plot();
  if (!plot.pending) return;
  const std::string scratch = ScratchPath(wnd);
  if (fs::Exists(scratch)) fs::Remove(scratch);
  LeavePlacing(wnd);
}

void CMainWnd::OnPlot() { PlotView(*this); }

}  // namespace vx
