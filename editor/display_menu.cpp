// The editor's Display menu: zoom in with a rectangle, zoom out, stretch the
// vertical scale, reset the view to the line, the radii, section, planform
// and underlay overlays, hiding lines, and printing the picture. Every
// overlay is drawn by the redraw at its own scale over the line, so switching
// one off redraws the picture without it.
#include <algorithm>
#include <span>

#include "display/draw.h"
#include "display/pickers.h"
#include "display/underlay.h"
#include "display/view.h"
#include "editor/editor_display.h"
#include "editor/line_editor.h"
#include "geometry/csec.h"
#include "geometry/frames.h"
#include "geometry/pointlist.h"
#include "platform/backend.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/module_state.h"
#include "platform/prompts.h"

namespace vx {
namespace {

// The last underlay file and its extension, offered by the next Underlayer.
struct UnderlayChoice {
  std::string path = "*.*";
  std::string ext;
};
ModuleState<UnderlayChoice> g_lastUnderlay;
UnderlayChoice& LastUnderlay() {
  return *g_lastUnderlay;
}

// Display > Hide lines: the lines listed are every line with data except the
// selected one; the highlighted ones are hidden on OK.
class CHideLinesDlg : public Dialog {
 public:
  CHideLinesDlg(Window* owner, const Body& body, int selLine) : Dialog("HIDEML", owner) {
    entries_ = HideLineEntries(body, selLine);
  }
  bool OnInitDialog() override {
    for (const auto& e : entries_) ListAdd(101, e.first);
    return true;
  }
  void OnControl(int id, Notify code) override {
    if ((id == 102 || id == 103) && code == Notify::Click) {
      for (int i = 0; i < ListCount(101); ++i) ListSetSel(101, i, id == 102);
      return;
    }
    Dialog::OnControl(id, code);
  }
  void OnOK() override {
    hidden_.clear();
    for (int item : ListSelItems(101))
      if (item >= 0 && item < static_cast<int>(entries_.size())) hidden_.push_back(entries_[static_cast<size_t>(item)].second);
    Dialog::OnOK();
  }
  const std::vector<int>& Hidden() const { return hidden_; }

 private:
  std::vector<std::pair<std::string, int>> entries_;
  std::vector<int> hidden_;
};

}  // namespace

void CLineEditWnd::RegisterDisplayCommands() {
  SetCommand(EditCmd::Zoom, [this] { OnZoom(); });
  SetCommand(EditCmd::Mooz, [this] { OnMooz(); });
  SetCommand(EditCmd::StretchY, [this] { OnStretchY(); });
  SetCommand(EditCmd::Reset, [this] { OnReset(); });
  SetCommand(EditCmd::Radii, [this] { OnRadii(); });
  SetCommand(EditCmd::Section, [this] { OnSection(); });
  SetCommand(EditCmd::Underlayer, [this] { OnUnderlayer(); });
  SetCommand(EditCmd::PrintScreen, [this] { OnPrintScreen(); });
  if (s_.mode == EditMode::Body) SetCommand(EditCmd::HideLines, [this] { OnHideLines(); });
}

void CLineEditWnd::SetupEditorDC(DeviceContext& dc) {
  if (s_.printing)
    SetupPageDC(dc);
  else
    SetupDC(dc, 1, 0);
}

void CLineEditWnd::OnZoom() {
  if (!s_.lineReady) return;
  SetTool(EditCmd::Zoom);
  s_.toolFlags[Tool::ZoomArmed] = 1;
  ClipCursorToSpan(-1, -1, -1, -1);
}

void CLineEditWnd::OnMooz() {
  if (!s_.lineReady) return;
  // The box already has the extent wanted: the main window's zoom-out
  // factor is not applied over it.
  SetViewAreaUnzoomed(MoozBox(View().area.Box()), 1.0, s_.kLine ? 1 : 0);
  RedrawEditor();
}

void CLineEditWnd::OnStretchY() {
  if (!s_.lineReady) return;
  s_.homeView = StretchYBox(View().area.Box(), s_.homeView);
  ZoomToBox(&s_.homeView, 2, 1.1, 1);
  RedrawEditor();
}

void CLineEditWnd::OnReset() {
  if (!s_.lineReady) return;
  const bool boxGiven = s_.mode != EditMode::Body;
  SetViewAngles(s_.viewCode);
  FitView(ctx_.data, ctx_.records, s_.lineBox, s_.fitFlags, 0, boxGiven ? 1 : 0);
  s_.homeView = View().area.Box();
  ZoomToBox(&s_.homeView, 2, 1.0, 0);
  RedrawEditor();
}

void CLineEditWnd::OnRadii() {
  if (!s_.lineReady) return;
  s_.showRadii = s_.showRadii != 0 ? 0 : static_cast<int>(s_.sampleX.size());
  RedrawEditor();
}

void CLineEditWnd::OnSection() {
  if (!s_.lineReady) return;
  if (s_.mode == EditMode::Wing) {
    // The wing lines are no body parts: in wing mode the command switches
    // the planform overlay, as its menu text says.
    s_.planformShown = !s_.planformShown;
    RedrawEditor();
    return;
  }
  if (s_.showSection != 0) {
    s_.showSection = 0;
    s_.sectionPts.clear();
    RedrawEditor();
    return;
  }
  Records& r = ctx_.records;
  double fs = r.c(ConstSlot::Fs);
  if (!GetDbl(&fs, "Set FS", r.precision)) {
    s_.showSection = 0;
    return;
  }
  r.c(ConstSlot::Fs) = fs;
  s_.showSection = ComputeEditSection();
  RedrawEditor();
}

int CLineEditWnd::ComputeEditSection() {
  s_.sectionPts.clear();
  DataSet& set = ctx_.data;
  if (set.BodyCount <= 0) return 0;
  CSec sec;
  CSecRequest request = RequestOf(ctx_.records);
  if (GetCSec(PartsOf(set), ctx_.records.c(ConstSlot::Fs), sec, request, false) <= 0 || sec.spilled) return 0;
  // Around the section: the starboard points in order, then the port points
  // back to the first without the shared end point.
  for (const Point3& p : sec.starboard) s_.sectionPts.push_back({p.y, p.z});
  for (int i = static_cast<int>(sec.port.size()) - 2; i >= 0; --i) {
    const Point3& p = sec.port[static_cast<size_t>(i)];
    s_.sectionPts.push_back({p.y, p.z});
  }
  PlaneBox box{};
  if (s_.sectionPts.size() < 2 || !BoundBox(s_.sectionPts, box)) {
    s_.sectionPts.clear();
    return 0;
  }
  s_.sectionBox = {box[0], box[1], box[2], box[3]};
  return static_cast<int>(s_.sectionPts.size());
}

void CLineEditWnd::OnUnderlayer() {
  if (!s_.lineReady) return;
  UnderlayChoice& last = LastUnderlay();
  // The first time the dialog opens in the output directory; afterwards on
  // the last underlay file.
  std::string start = last.path;
  if (fs::DirPart(start).empty()) start = ctx_.dirs.current.output + start;
  FileDialogRequest request;
  request.open = true;
  request.title = "Underlay image";
  request.filter =
      "All files (*.*)|*.*|Script files (*.scr)|*.scr|Intersections (*.int)|*.int|"
      "Sections (*.cs, *.ob)|*.cs;*.ob|Mold/control lines (*.ml)|*.ml|Ribs (*.rib)|*.rib||";
  request.defExt = last.ext;
  request.startDir = fs::DirPart(start);
  request.startName = fs::NamePart(start);
  std::vector<std::string> chosen;
  if (CurrentBackend().RunFileDialog(request, chosen) && !chosen.empty()) {
    const std::string path = fs::UpperName(fs::Absolute(chosen.front()));
    const std::string name = fs::NamePart(path);
    const size_t dot = name.rfind('.');
    last.path = path;
    last.ext = dot == std::string::npos ? std::string() : name.substr(dot + 1, 3);
    s_.underlayFile = path;
    s_.showUnderlay = true;
  }
  RedrawEditor();
}

void CLineEditWnd::OnHideLines() {
  if (!s_.lineReady) return;
  CHideLinesDlg dlg(this, *s_.body, s_.selLine);
  // Cancel shows every line again.
  s_.hiddenLines.clear();
  if (dlg.DoModal() == IDOK) s_.hiddenLines = dlg.Hidden();
  RedrawEditor();
}

void CLineEditWnd::OnPrintScreen() {
  if (!s_.lineReady) return;
  std::unique_ptr<DeviceContext> printer = CurrentBackend().RunPrintDialog();
  if (!printer) return;
  // The picture goes on the page through the plot plane: the view's plot
  // rectangle fitted to the page, isotropic, as the main window prints.
  SetupPageDC(*printer);
  SetPrinterDC(printer.get());
  if (printer->StartDoc("Screen")) {
    s_.printing = true;
    RedrawEditor();
    s_.printing = false;
    printer->EndDoc();
  }
  SetPrinterDC(nullptr);
  // The window shows the picture again.
  RedrawEditor();
}

void CLineEditWnd::DrawOverlays(DeviceContext& dc) {
  if (s_.showRadii != 0) ShowEditRadii(dc);
  if (s_.showSection > 2 && !s_.sectionPts.empty()) {
    ZoomToBox(&s_.sectionBox, 0, 1.2, 0);
    SetupEditorDC(dc);
    ShowLine(dc, s_.sectionPts, 10, 0, 1, 0);
    ZoomToBox(&s_.homeView, 0, 1.0, 1);
    SetupEditorDC(dc);
  }
  if (s_.showUnderlay && !s_.underlayFile.empty()) {
    Records& r = ctx_.records;
    int& page = r.option(OptionSlot::PrinterPage);
    const int kept = page;
    page = s_.printing ? 1 : 0;
    ShowScript(s_.underlayFile, r, ctx_.lineColor);
    page = kept;
  }
}

void CLineEditWnd::ShowEditRadii(DeviceContext& dc) {
  const Moldline& line = s_.body->lines[static_cast<size_t>(s_.selLine)];
  const int n = std::min(s_.showRadii, static_cast<int>(s_.sampleX.size()));
  if (n <= 0 || !line.IsDefined()) return;
  // The radii are plotted from 0 to 1.05 over the line's stations.
  const ViewBox box{1.05, 0.0, s_.homeView[2], s_.homeView[3]};
  ZoomToBox(&box, 0, 1.0, 1);
  SetupEditorDC(dc);
  LineRadii(line, s_.sampleX, n, s_.kLine);
  ShowLine(dc, std::span<const Point2>(s_.sampleX.data(), static_cast<size_t>(n)), 9, 0, 1, 0);
  s_.sampleX0 = s_.sampleX;
  ZoomToBox(&s_.homeView, 0, 1.0, 1);
  SetupEditorDC(dc);
}

}  // namespace vx
