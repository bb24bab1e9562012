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
    records.SetFileName(FileSlot::Output, PlotScratchName);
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
