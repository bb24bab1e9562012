#include "shell/main_wnd.h"

#include <algorithm>

#include "display/draw.h"
#include "display/lister.h"
#include "display/rotations.h"
#include "display/view.h"
#include "formats/bld_file.h"
#include "geometry/cosspace.h"
#include "platform/backend.h"
#include "platform/file_dialogs.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/prompts.h"
#include "platform/strformat.h"
#include "shell/command_table.h"
#include "shell/constants_dialog.h"
#include "shell/data_load.h"
#include "shell/file_commands.h"
#include "shell/keep_commands.h"
#include "shell/view_input.h"

namespace vx {
namespace {

// Number of leading non-empty names of a table.
int NamedEntries(const auto& names) {
  int n = 0;
  while (n < static_cast<int>(names.size()) && !names[static_cast<size_t>(n)].empty()) ++n;
  return n;
}

}  // namespace

CMainWnd::CMainWnd() {
  programDir_ = fs::ProgramDir();
  // The program works in its own directory, wherever it was started from:
  // a file name typed without a directory is found beside the program, where
  // the data directories start and where the output commands write.
  fs::SetCurrentDir(programDir_);
  iniPath_ = programDir_ + "vx.ini";
  Create("VANTROSE", MainMenuName);
  SetViewWindow(this);

  ResetViewState();
  InitLineColors();
  nodeParameters_ = CosSpace(30, 0.0, 1.0);
  sectionStations_ = SectionStations();
  stations_.body.assign(2, 0.0);
  stations_.wing.assign(2, 0.0);
  SetAllDirectories(settings_, programDir_);

  ReadStartupSettings();

  toolTip = [](int id) {
    const char* text = ToolTipText(id);
    return text ? std::string(text) : std::string();
  };
  Ui().SetToolbar(MainToolbarName);
  Ui().ShowBars(settings_.toolbar != 0, settings_.statusLine != 0);

  ViewState& view = View();
  view.toolbarShown = settings_.toolbar;
  view.statusShown = settings_.statusLine;
  view.axesShown = settings_.showAxes;
  view.gridShown = settings_.showGrid;
  view.units = records_.units;
  view.savedViewAngles = view.defaultViewAngles;
  view.viewAngles = view.defaultViewAngles;
  SetViewAngles(Views::Free);
  SetFitKind(0);
  lastMinuteShown_ = -1;

  ViewInputHost host;
  host.window = this;
  host.redraw = [this] { Redraw(); };
  host.decimals = [this] { return records_.precision; };
  host.fittedView = [] { return View().previousViewCode; };
  host.data = &data_;
  host.dirs = &settings_.dirs;
  host.screenWidth = FullScreenSize().cx;
  host.plotPage = [this]() -> PlotFrame* { return plot_.pending ? &plot_.frame : nullptr; };
  host.plotNow = [this] { PlotPlacedPage(*this); };
  host.plotCancel = [this] { CancelPlotPage(*this); };
  input_ = std::make_unique<ViewInput>(std::move(host));

  // A drawing that clears the screen clears the objects drawn before it:
  // the list keeps what the screen shows. A replay keeps its own list.
  SetPictureClearedHandler([this] {
    if (ViewWindow() == this && !displayList_.replaying) ClearDisplayList(displayList_);
  });

  RegisterCommands();
}

CMainWnd::~CMainWnd() {
  SetPictureClearedHandler(nullptr);
  if (ViewWindow() == this) SetViewWindow(nullptr);
}

void CMainWnd::ReadStartupSettings() {
  ReadSettings(iniPath_, records_, settings_, data_);
  ApplyStartupSettings(records_, settings_);
  SetFileDialogDir(settings_.dirs.current.output);

  if (settings_.loadFiles) {
    LoadContext ctx{data_, records_, settings_.dirs, missing_, sectionStations_};
    LoadStartupData(ctx);
  } else {
    // The names stay in the tables (and go back into the settings file on
    // exit); nothing is loaded.
    data_.BodyCount = 0;
    data_.WingNameCount = 0;
    FreeWing(data_.wing);
  }
  PrecisionChanged();
}

void CMainWnd::RegisterCommands() {
  // A command chosen while a slew runs ends the slew first and works in
  // the view as it was; a replayed object is drawn in the view it is given.
  auto endSlew = [this] {
    if (!displayList_.replaying) input_->CancelSlew();
  };
  for (const MainCommand& c : MainCommands()) {
    if (c.handler.function) {
      SetCommand(c.id, [this, endSlew, function = c.handler.function] {
        endSlew();
        CommandContext context = Context();
        function(context);
      });
    } else if (c.handler.member) {
      SetCommand(c.id, [this, endSlew, member = c.handler.member] {
        endSlew();
        (this->*member)();
      });
    }
  }
  // Buttons of commands not built yet show disabled, as their menu items do.
  for (int id : ToolbarSlots())
    if (id != 0) Ui().EnableButton(id, HasCommand(id));
}

void CMainWnd::InitInstance() {
  SetViewWindow(this);
  Ui().SetTitle(MainWindowTitle);
  Ui().Show(true);

  ReadClientRect();
  SetViewArea({75.0, 0.0, 0.0, 100.0}, 1.0, 0);
  SetBarBands();
  View().refitNeeded = 1;

  Ui().ClipCursor(nullptr);
  ClearView(0);
  SetStatusPanes(Ui().ClientSize());

  Ui().SetTimer(ClockTimerId, 1000);
  timerId_ = ClockTimerId;
  clockStart_ = WallNow();
}

void CMainWnd::SetStatusPanes(ISize client) {
  Ui().SetStatusPanes({TruncToInt(0.92 * client.cx), TruncToInt(0.96 * client.cx), -1});
}

void CMainWnd::OnSize(ISize client) {
  SetStatusPanes(client);
  ReadClientRect();
  // New panes are empty: the next tick writes the clock again.
  lastMinuteShown_ = -1;
  if (timerId_ == 0) return;  // not started yet
  // The world window keeps its centre and takes the window's new shape, so
  // that the mouse keeps reading the world under it; the new backing store
  // gets the picture again.
  const bool refit = View().refitNeeded != 0;
  SetViewAreaUnzoomed(View().area.Box(), 1.0, 0);
  View().refitNeeded = refit;
  SetBarBands();
  Redraw();
}

void CMainWnd::OnTimer(int id) {
  if (id != ClockTimerId || timerId_ == 0) return;
  const WallTime now = WallNow();
  if (now.minute == lastMinuteShown_ || !settings_.statusLine) return;
  Ui().SetStatusText(StatusPane::Clock, ClockPaneText(now, records_.units));
  Ui().SetStatusText(StatusPane::Elapsed, ElapsedPaneText(clockStart_, now));
  lastMinuteShown_ = now.minute;
}

// The close box ends the program as File > Exit does: unsaved data is asked
// about and the settings are written. (While a long computation runs the
// platform keeps the close pending until it has stopped.)
void CMainWnd::OnClose() { OnFileExit(); }

void CMainWnd::PrecisionChanged() { SetDisplayDecimals(records_.precision); }

void CMainWnd::ResetRequest() { vx::ResetRequest(records_, data_.BodyCount > 0); }

CommandContext CMainWnd::Context() {
  CommandContext context{records_, data_, displayList_, stations_, settings_.dirs};
  context.lineColor = CurrentLineColor();
  context.label = SaveChoices().label;
  context.keepList = &keepList_;
  context.listWindow = ListerWindow(this);
  context.owner = this;
  context.plotCorrection = &settings_.plotCorrection;
  context.resetRequest = [this] { ResetRequest(); };
  context.setDataSaved = [this](bool saved) { SetDataSaved(saved); };
  context.setPartSaved = [](int part, bool saved) { vx::SetPartSaved(part, saved ? 1 : 0); };
  context.redraw = [this] { Redraw(); };
  return context;
}

int CMainWnd::Replay(int mode) {
  ReplayHost host{records_, displayList_, stations_,
                  [this](int id) { SendCommand(id); },
                  [this] { return data_.BodyCount > 0; },
                  [this] { return settings_.dirs.current.output; },
                  [] { ClearView(0); }};
  return RerunDisplay(host, mode);
}

void CMainWnd::WriteSettingsFile() {
  // Names read at start-up but not loaded are written back as they were.
  const int bodies = data_.BodyCount, wings = data_.WingNameCount;
  if (bodies == 0) data_.BodyCount = NamedEntries(data_.bodyNames);
  if (wings == 0) data_.WingNameCount = NamedEntries(data_.wingNames);
  WriteSettings(iniPath_, records_, settings_, data_);
  data_.BodyCount = bodies;
  data_.WingNameCount = wings;
}

// ---------------------------------------------------------------- File

void CMainWnd::OnFileExit() {
  if (!dataSaved_ && !AskOkCancel("Quit without saving?")) return;
  if (timerId_ != 0) {
    Ui().KillTimer(timerId_);
    timerId_ = 0;
  }
  keepList_.DeleteFiles();
  missing_.names.clear();
  WriteSettingsFile();
  FrameWindow::OnClose();
}

void CMainWnd::OnCreateBuildFile() {
  std::string path;
  std::string ext = "bld";
  if (!GetFileName(&path, "Build files (*.bld)|*.bld||", &ext, 0)) return;
  WriteBld(path, data_, records_.units, settings_.dirs);
}

void CMainWnd::OnResetTimer() {
  clockStart_ = WallNow();
  Ui().SetStatusText(StatusPane::Elapsed, "0.1");
}

// ---------------------------------------------------------------- Display

void CMainWnd::OnClear() {
  ClearView(0);
  ResetLineColor();
  ClearDisplayList(displayList_);
  View().refitNeeded = 1;
  if (data_.perLine.size() > 1) std::fill(data_.perLine.begin() + 1, data_.perLine.end(), 0);
  View().previousViewCode = 0;
  View().zoomOutFactor = 1;
}

void CMainWnd::OnZoomIn() { input_->Begin(ViewInput::Mode::ZoomBox); }
void CMainWnd::OnPan() { input_->Begin(ViewInput::Mode::Pan); }
void CMainWnd::OnLocate() { input_->Begin(ViewInput::Mode::Locate); }
void CMainWnd::OnAngle() { input_->Begin(ViewInput::Mode::Angle); }
void CMainWnd::OnDistance() { input_->Begin(ViewInput::Mode::Distance); }
void CMainWnd::OnSlew() { input_->StartSlew(); }

void CMainWnd::OnZoomOut() {
  ZoomOutView();
  Redraw();
}

void CMainWnd::OnViewAreaReset() {
  ViewState& view = View();
  view.previousViewCode = 0;
  view.refitNeeded = 1;
  SetFitKind(0);
  view.zoomOutFactor = 1;
  Redraw();
}

void CMainWnd::OnLinecolor() { lineColorStep_ = (lineColorStep_ + 1) % 10; }

void CMainWnd::OnOrthogonal() { OrthogonalViewCommand(this, [this] { Redraw(); }); }
void CMainWnd::OnViewpoint() { ViewpointCommand(this, records_.precision, [this] { Redraw(); }); }
void CMainWnd::OnLastNonOrthogonal() { LastNonOrthogonalCommand([this] { Redraw(); }); }
void CMainWnd::OnDefaultView() { DefaultViewCommand([this] { Redraw(); }); }

// ---------------------------------------------------------------- Action

void CMainWnd::OnList() {
  Replay(ReplayMode::List);
  ResetRequest();
}

void CMainWnd::OnPrintData() {
  Replay(ReplayMode::PrintData);
  ResetRequest();
}

void CMainWnd::OnPrintScreen() {
  std::unique_ptr<DeviceContext> dc = CurrentBackend().RunPrintDialog();
  if (!dc) return;
  printerDC_ = std::move(dc);
  SetupPageDC(*printerDC_);
  // The object displays find the page through PrinterDC() while the
  // replay sets OutputOptions[102].
  SetPrinterDC(printerDC_.get());
  if (printerDC_->StartDoc("Screen")) {
    Replay(ReplayMode::PrintScreen);
    printerDC_->EndDoc();
  }
  SetPrinterDC(nullptr);
  printerDC_.reset();
}

// ---------------------------------------------------------------- Settings, Misc, Object

void CMainWnd::OnDefaultsReset() {
  DefaultsReset(records_);
  ResetLineColor();
}

void CMainWnd::OnConstants() { ConstantsCommand(records_, this); }

void CMainWnd::OnHull() { MessageBoxEx("Not yet implemented", "", MsgButtons::Ok, MsgIcon::None); }

// ---------------------------------------------------------------- input

void CMainWnd::OnMouseMove(int keys, IPoint pt) { input_->OnMouse(kMove, keys, pt); }
void CMainWnd::OnLButtonDown(int keys, IPoint pt) { input_->OnMouse(kLDown, keys, pt); }
void CMainWnd::OnLButtonUp(int keys, IPoint pt) { input_->OnMouse(kLUp, keys, pt); }
void CMainWnd::OnRButtonDown(int keys, IPoint pt) { input_->OnMouse(kRDown, keys, pt); }
void CMainWnd::OnRButtonUp(int keys, IPoint pt) { input_->OnMouse(kRUp, keys, pt); }
void CMainWnd::OnChar(int ch) { input_->OnChar(ch); }

}  // namespace vx
