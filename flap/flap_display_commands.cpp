// The flap designer's Display commands and its picture: Redraw, Clear,
// Print screen, Plot, Zoom, Mooz, Locate, Underlayer and Reset. Zoom,
// Locate and Plot arm their modes; the mouse and keys act on them.
#include <memory>

#include "display/draw.h"
#include "display/underlay.h"
#include "display/view.h"
#include "flap/flap_picture.h"
#include "flap/flap_window.h"
#include "platform/backend.h"

namespace vx {
namespace {

constexpr const char* kUnderlayFilter =
    "All files (*.*)|*.*|Script files (*.scr)|*.scr|Intersections (*.int)|*.int|Sections (*.cs, *.ob)|*.cs;*.ob|"
    "Mold/control lines (*.ml)|*.ml|Ribs (*.rib)|*.rib||";

}  // namespace

void CFlapWnd::RedrawFlap() {
  ClearView(0);
  // Nothing is made or opened yet: there is no break to draw.
  if (!s_.BuffersReady || s_.BreakCount < 1) return;
  std::unique_ptr<DeviceContext> client;
  DeviceContext* dc = printing_ ? printer_.get() : nullptr;
  if (!dc) {
    if (!IsOpenFrame()) return;
    client = Ui().GetDC();
    SetupDC(*client, 1, 0);
    dc = client.get();
  }
  if (!DrawTrackMain(*dc)) DrawWing(s_, *dc, ctx_.lineColor);
  if (m_.FlapShown) DrawFlapSection(s_, *dc);
  const int type = s_.Breaks[static_cast<size_t>(s_.CurBreak)].FlapType;
  if (type != FlapTypeTrack) {
    DrawHingeCross(s_, *dc);
  } else if (s_.UseGhost) {
    DrawGhostSection(s_, *dc);
  } else if (s_.UseMorph) {
    DrawMorphSection(s_, *dc);
  } else {
    DrawTravelPicture(*dc);
  }
  // The working rollers of roller mode (a track flap's).
  if (type == FlapTypeTrack) DrawWorkRollers(*dc);
  if (s_.UnderlayOn) ShowScript(s_.UnderlayName, ctx_.records, ctx_.lineColor);
  if (View().axesShown) DrawGrid(*dc, 1, 15, View().gridShown);
  if (m_.PlotFrameOn) DrawPlotFrame(plot_.frame, *dc);
  if (IsOpenFrame()) Ui().ClipCursor(nullptr);
  if (client) client->Flush();
  s_.Drawn = 1;
}

void CFlapWnd::OnClear() {
  ClearView(0);
  m_.EditingMaster = m_.EditingSlave = 0;
  m_.BlendPickMode = m_.BlendEndPick = 0;
  for (int id : {FlapCmd::EditMaster, FlapCmd::EditSlave, FlapCmd::ViewRoller, FlapCmd::EditBreak,
                 FlapCmd::MarkBlend})
    PressModeButton(id, false);
  FreeRollers(s_);
  ResetModes();
  s_.Drawn = 0;
  if (IsOpenFrame())
    for (int pane = 0; pane < 5; ++pane) Ui().SetStatusText(pane, "");
}

void CFlapWnd::OnPrintScreen() {
  std::unique_ptr<DeviceContext> dc = CurrentBackend().RunPrintDialog();
  if (!dc) return;
  printer_ = std::move(dc);
  SetupPageDC(*printer_);
  if (printer_->StartDoc("Screen")) {
    printing_ = 1;
    RedrawFlap();
    printer_->EndDoc();
    printing_ = 0;
  }
  printer_.reset();
}

void CFlapWnd::ConfineCursor() {
  if (!IsOpenFrame()) return;
  const ISize client = Ui().ClientSize();
  const IRect clip{0, 0, client.cx, client.cy};
  Ui().ClipCursor(&clip);
}

void CFlapWnd::OnPlot() {
  Records& records = ctx_.records;
  switch (records.units) {
    case UnitSystem::English: s_.TickSpacing = 5.0; break;
    case UnitSystem::Metric: s_.TickSpacing = 0.2; break;
    case UnitSystem::Millimetric: s_.TickSpacing = 200.0; break;
  }
  // The dialog edits the designer's own scale and tick spacing with the
  // plotting area and printer corrections of the settings.
  std::array<double, 2> ownCorrection{1.0, 1.0};
  std::array<double, 2>& correction = ctx_.plotCorrection ? *ctx_.plotCorrection : ownCorrection;
  plot_.scale = s_.PlotScale;
  plot_.ticks = s_.TickSpacing;
  bool cancelled = true;
  CPlotDlg dlg(this);
  dlg.SetUp(&plot_, &records.plotArea, &correction, records.precision, &cancelled);
  dlg.DoModal();
  if (cancelled) return;
  s_.PlotScale = plot_.scale;
  s_.TickSpacing = plot_.ticks;
  m_.PlotFrameOn = 1;
  ConfineCursor();
  records.option(OptionSlot::PlotFromFile) = 0;
  // 1:50 may be typed as 50.
  if (s_.PlotScale > 1.0) s_.PlotScale = 1.0 / s_.PlotScale;
  plot_.scale = s_.PlotScale;
  const double u = PlotUnitFactor(records.units);
  View().plotScaleX = correction[0] * s_.PlotScale * u;
  View().plotScaleY = correction[1] * s_.PlotScale * u;
  if (std::unique_ptr<DeviceContext> chosen = CurrentBackend().RunPrintDialog()) {
    plot_.printer = std::move(chosen);
    // The page is plotted to scale: logical units are 0.001 inch, or
    // 0.01 mm in metric units, as the plot scales above assume.
    SetupDC(*plot_.printer, 0, 1);
  }
  const ViewArea& view = View().area;
  PlotFrame& frame = plot_.frame;
  frame.width = records.plotArea.width / s_.PlotScale;
  frame.height = records.plotArea.height / s_.PlotScale;
  frame.turnOffset = (frame.width - frame.height) * 0.5;
  frame.x = (view.xMin + view.xMax - frame.width) * 0.5;
  frame.y = (view.yMax + view.yMin - frame.height) * 0.5;
  frame.turned = false;
  if (!IsOpenFrame()) return;
  auto dc = Ui().GetDC();
  SetupDC(*dc, 1, 0);
  DrawPlotFrame(frame, *dc);
  dc->Flush();
}

void CFlapWnd::OnZoom() {
  ConfineCursor();
  m_.ZoomMode = 1;
  PressModeButton(FlapCmd::Zoom, true);
}

void CFlapWnd::OnMooz() {
  const ViewArea& v = View().area;
  const double w = v.xMax - v.xMin, h = v.yMax - v.yMin;
  const ViewBox box{v.yMax + 0.5 * h, v.yMin - 0.5 * h, v.xMin - 0.5 * w, v.xMax + 0.5 * w};
  SetViewAreaUnzoomed(box, 1.0, 0);
  RedrawFlap();
}

void CFlapWnd::OnLocate() {
  ConfineCursor();
  m_.LocateMode = 1;
}

void CFlapWnd::OnUnderlayer() {
  FileDialogRequest req;
  req.open = true;
  req.title = "Underlay image";
  req.filter = kUnderlayFilter;
  req.startDir = ctx_.outputDir();
  req.startName = "*.*";
  std::vector<std::string> chosen;
  if (CurrentBackend().RunFileDialog(req, chosen) && !chosen.empty()) {
    s_.UnderlayName = chosen.front();
    s_.UnderlayOn = 1;
  }
  RedrawFlap();
}

void CFlapWnd::OnReset() {
  // Before a flap is made there is no fitted view to go back to.
  if (s_.BuffersReady) {
    const ViewBox box = s_.ResetBox;
    ZoomToBox(&box, 2, 1.1, 0);
  }
  ClearView(0);
  RedrawFlap();
}

}  // namespace vx
